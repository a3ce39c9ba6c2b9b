/*
 * Edits one job seeker, either as a new registration or as a change to the current record of the
 * seeker list. A field table ties each control to its column and statement parameter, and the same
 * table clears, loads, checks and binds the fields. The opener sets newMode, seekerNo and
 * standalone, and the save step reads them to choose the statement and the list to refresh. While
 * the user types, two red lines warn about a faulty ID number and about duplicates; they do not
 * block saving, which asks its own questions.
 */
#include "seekers/qzdj.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "seekers/gzxz.h"
#include "store/idcard.h"
#include "store/oplog.h"
#include "store/registration.h"
#include "store/schema.h"
#include "store/seekercheck.h"
#include "store/tessaryDM.h"
#include "platform/os/clock.h"

TqzdjForm* qzdjForm = nullptr;

const QString TqzdjForm::InsertSql = registration::SeekerInsertSql();

// A modification keeps the stored registration date, so 登记时间 is not written here.
const QString TqzdjForm::UpdateSql = QStringLiteral(
    "update [求职登记] set [姓名]=:xm,[性别]=:xb,[身份证号]=:sfzh,[出生日期]=:csrq,[身高]=:sg,"
    "[专业]=:zy,[学历]=:xl,[毕业时间]=:bysj,[固话]=:gh,[手机]=:sj,[QQ]=:qq,[电子邮箱]=:dzyx,"
    "[欲从事岗位]=:ycsgw,[家庭住址]=:jtzz,[待遇要求]=:dyyq,[求职区域意向]=:qzqyyx,"
    "[工作经历]=:gzjl,[备注]=:bz,[照片]=:zp where [编号]=:bh");

TqzdjForm::TqzdjForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzdjForm"));
  setWindowTitle(QStringLiteral("求职登记"));

  // Created before the field table, because the row of Edit9 takes this label as its caption.
  Label12 = MakeLinkLabel(this, "Label12", QStringLiteral("欲从事岗位："),
                          QStringLiteral("请点击选择欲从事岗位"));
  const QString dateText = QStringLiteral("不是有效的日期（yyyy-mm-dd）！");
  // clang-format off
  fields.Add(Edit1, "Edit1", "姓    名：", "姓名", "xm").Required("请输入求职人姓名！").MaxLength(30);
  fields.Add(ComboBox1, "ComboBox1", "性    别：", "性别", "xb");
  fields.Add(Edit2, "Edit2", "身份证号：", "身份证号", "sfzh").MaxLength(30);
  fields.Add(DateEdit1, "DateEdit1", "出生日期：", "出生日期", "csrq").Invalid("出生日期" + dateText)
      .NotAfterToday("出生日期不能晚于今天！");
  // Height is optional, but a value has to be a number from 0 to 300.
  fields.Add(Edit3, "Edit3", "身    高：", "身高", "sg", FieldKind::Number)
      .Invalid("身高必须是数字！").Suffix("(厘米)").Range(0, 300).MaxLength(20);
  fields.Add(Edit4, "Edit4", "专    业：", "专业", "zy").MaxLength(50);
  fields.Add(ComboBox2, "ComboBox2", "学    历：", "学历", "xl");
  fields.Add(DateEdit2, "DateEdit2", "毕业时间：", "毕业时间", "bysj").Invalid("毕业时间" + dateText);
  fields.Add(Edit5, "Edit5", "固    话：", "固话", "gh").MaxLength(30);
  fields.Add(Edit6, "Edit6", "手    机：", "手机", "sj").MaxLength(30);
  fields.Add(Edit7, "Edit7", "QQ 号 码：", "QQ", "qq").MaxLength(20);
  fields.Add(Edit8, "Edit8", "电子邮箱：", "电子邮箱", "dzyx").MaxLength(100);
  fields.Add(Edit9, "Edit9", "欲从事岗位：", "欲从事岗位", "ycsgw")
      .Required("请输入求职人欲从事岗位！").Wide().CaptionWidget(Label12).MaxLength(1000);
  fields.Add(Edit10, "Edit10", "家庭住址：", "家庭住址", "jtzz").Wide();
  fields.Add(Edit11, "Edit11", "待遇要求：", "待遇要求", "dyyq");
  fields.Add(ComboBox3, "ComboBox3", "求职区域：", "求职区域意向", "qzqyyx");
  fields.Add(Edit12, "Edit12", "备    注：", "备注", "bz").Wide().MaxLength(1000);
  fields.Add(Memo1, "Memo1", "工作经历：", "工作经历", "gzjl").Wide();
  // The column is tied to photoPath and not to the label, so what is saved is the path; LoadPhoto
  // is handed over to show it.
  fields.Add(Image1, "Image1", "照片", "zp")
      .PicturePath(&photoPath, [this](const QString& path) { LoadPhoto(path); });
  // clang-format on
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("选择照片"), ButtonRole::Plain);
  BitBtn4 = MakeButton(this, "BitBtn4", QStringLiteral("清理照片"), ButtonRole::Plain);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"), ButtonRole::Plain);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"), ButtonRole::Plain);

  IdHint = MakeNamed<QLabel>(this, "IdHint");
  DuplicateHint = MakeNamed<QLabel>(this, "DuplicateHint");
  for (QLabel* hint : {IdHint, DuplicateHint}) {
    hint->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    hint->setWordWrap(true);
    hint->hide();
  }

  Edit9->setToolTip(QStringLiteral("请点击前面文字选择欲从事岗位"));
  Edit3->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Memo1->setMinimumHeight(90);

  Image1->setScaledContents(true);
  Image1->setFixedSize(103, 123);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setFrameShape(QFrame::Panel);
  Image1->setFrameShadow(QFrame::Sunken);

  for (QWidget* w : QList<QWidget*>{Edit1, Edit2, Edit4, Edit5, Edit6, Edit7, Edit8, ComboBox1,
                                    ComboBox2, DateEdit1, DateEdit2})
    w->setMinimumWidth(150);

  // Fields in two columns, the photo panel at the right.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  fields.LayOut(grid);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* photoPanel = MakeNamed<QFrame>(this, "Panel1");
  photoPanel->setFrameShape(QFrame::StyledPanel);
  auto* photo = new QVBoxLayout(photoPanel);
  photo->setContentsMargins(8, 8, 8, 8);
  photo->addWidget(Image1, 0, Qt::AlignHCenter);
  photo->addWidget(BitBtn3);
  photo->addWidget(BitBtn4);

  auto* side = new QVBoxLayout;
  side->addWidget(photoPanel);
  side->addStretch(1);
  side->addWidget(BitBtn1);
  side->addWidget(BitBtn2);

  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(12, 12, 12, 12);
  top->setSpacing(12);
  auto* left = new QVBoxLayout;
  left->addLayout(grid);
  left->addWidget(IdHint);
  left->addWidget(DuplicateHint);
  left->addStretch(1);
  top->addLayout(left, 1);
  top->addLayout(side);

  SetTabOrder(fields.FocusOrder() << BitBtn3 << BitBtn4 << BitBtn1 << BitBtn2);

  Connect(BitBtn1, this, &TqzdjForm::BitBtn1Click);
  Connect(BitBtn2, this, &TqzdjForm::BitBtn2Click);
  Connect(BitBtn3, this, &TqzdjForm::BitBtn3Click);
  Connect(BitBtn4, this, &TqzdjForm::BitBtn4Click);
  Connect(Label12, this, &TqzdjForm::Label12Click);
  // textEdited is emitted only for typing, so loading a record does not fill in birth date or sex.
  // The hints use textChanged, which also follows text set by code.
  Connect(Edit2, &QLineEdit::textEdited, this, &TqzdjForm::Edit2Edited);
  Connect(Edit2, &QLineEdit::textChanged, this, &TqzdjForm::UpdateHints);
  Connect(Edit6, &QLineEdit::textChanged, this, &TqzdjForm::UpdateHints);
  FilterTypedKeys(Edit3, [this](QChar& key) { Edit3KeyPress(key); });

  InstallEnterNavigation(this, EnterVariant::MemoNewLine);
  IgnoreEscape(this);
  // Comes after the controls are built, since it fills the combo boxes and draws the empty photo.
  FormCreate();
  resize(sizeHint().expandedTo(QSize(640, 470)));
  MakeFixedDialog(this);
}

TqzdjForm::~TqzdjForm() {
  if (qzdjForm == this) qzdjForm = nullptr;
}

void TqzdjForm::FormCreate() {
  ComboBox1->clear();
  ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
  // Adding items to an empty combo box selects the first one. Setting -1 restores the unchosen
  // state, which Edit2Edited tests before it fills in the sex.
  ComboBox1->setCurrentIndex(-1);
  ComboBox2->clear();
  ComboBox2->addItems(schema::SeekerEducationLevels());
  ComboBox2->setCurrentIndex(-1);
  OpenPictureDialog1.caption = QStringLiteral("选择照片");
  OpenPictureDialog1.filter = PictureFileFilter();
  newMode = false;
  standalone = false;
  seekerNo = 0;
  photoPath.clear();
  LoadPhoto(QString());
}

void TqzdjForm::SetInputMethodName(const QString& name) { fields.SetImeName(name); }

void TqzdjForm::PickJobs(const QString& jobs) { Edit9->setText(jobs); }

// Rebuilds the region list at each opening, so regions changed in the meantime appear. It drops
// the selection and therefore has to run before fields.Load.
void TqzdjForm::RefillRegions() {
  const QStringList regions =
      tessaryDMForm->ReadList(QStringLiteral("工作区域"), QStringLiteral("名称"));
  ComboBox3->clear();
  ComboBox3->addItems(regions);
  ComboBox3->setCurrentIndex(-1);
}

void TqzdjForm::LoadPhoto(const QString& path) {
  ShowPictureFile(Image1, path, QStringLiteral("（照片）"));
}

void TqzdjForm::OpenNew(bool standaloneCall) {
  RefillRegions();
  fields.Clear();
  newMode = true;
  standalone = standaloneCall;
  seekerNo = 0;
  loadedId.clear();
  // Clearing the fields may already have refreshed the hints while newMode and seekerNo still held
  // old values, so they are worked out again once the state is set.
  UpdateHints();
  Edit1->setFocus();
  ShowModal(this);
}

void TqzdjForm::OpenModify() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  // Without a current record there is nothing to modify, and the dialog does not open.
  if (!ds->active() || ds->recordCount() == 0) return;
  RefillRegions();
  fields.Load(*ds);
  newMode = false;
  seekerNo = int(ds->field(QStringLiteral("编号")).toInt());
  standalone = false;
  // Taken from the control after loading, so BitBtn1Click compares the edit text with the text the
  // same control first showed.
  loadedId = Edit2->text();
  // Needs the new seekerNo; with an old one the seeker could be listed as a duplicate of their own
  // record.
  UpdateHints();
  Edit1->setFocus();
  ShowModal(this);
}

// Runs from the cheapest test to the write: field rules, ID number, duplicates, then the database.
// Each refusal returns before anything is written and leaves the dialog open with the input
// intact.
void TqzdjForm::BitBtn1Click() {
  if (!fields.Check()) return;
  const idcard::Reading id = idcard::Read(Edit2->text());
  const bool idChanged = newMode || Edit2->text() != loadedId;
  // A blank ID number passes without a question, and any other fault can be overridden with OK. An
  // old faulty number that was not touched is not asked about when, say, only the phone number
  // changes.
  if (idChanged && id.fault != idcard::Fault::None && id.fault != idcard::Fault::Blank &&
      ShowMessage(kPromptCaption, QStringLiteral("身份证号码可能有误，仍要保存吗？"),
                  MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok) {
    Edit2->setFocus();
    return;
  }
  if (newMode) {
    // Asked for new registrations only, and by ID number alone: unlike in UpdateHints, the mobile
    // number is not passed.
    for (const seekercheck::Duplicate& d :
         seekercheck::FindDuplicates(*tessaryDMForm->mainADOC, Edit2->text(), QString(), 0)) {
      const QString text =
          QStringLiteral("身份证号与已登记的求职人员“%1”（编号 %2）相同，仍要登记吗？")
              .arg(d.name)
              .arg(d.no);
      if (ShowMessage(kPromptCaption, text, MsgIcon::Question, MsgButtons::OkCancel) !=
          MsgResult::Ok) {
        Edit2->setFocus();
        return;
      }
      // One confirmation is enough, even if several seekers share the number.
      break;
    }
  }
  std::vector<db::DataSet*> lists;
  // A standalone call names no list to refresh; otherwise the seeker list is handed to Write.
  if (!standalone) lists.push_back(tessaryDMForm->ADODS_qzdj);
  tessaryDMForm->Write(lists, [this] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    if (newMode) {
      q->setSQL(InsertSql);
      // These three values have no control in the dialog: a new seeker starts as waiting, with 0
      // for 交费 and today as the registration date.
      q->setParam(QStringLiteral("zt"), schema::kWaiting);
      q->setParam(QStringLiteral("jf"), 0);
      q->setParam(QStringLiteral("djsj"), os::Today());
    } else {
      q->setSQL(UpdateSql);
      // Selects the row in the where clause; this is the number remembered at opening, not the
      // list's current record at this moment.
      q->setParam(QStringLiteral("bh"), seekerNo);
    }
    // Follows setSQL in both branches, as it fills the parameters of the statement chosen there.
    fields.Bind(*q);
    // The write is passed in as a callback, so NoteSave decides when it runs. For a new
    // registration seekerNo is still 0.
    oplog::NoteSave(*tessaryDMForm->mainADOC, newMode, schema::kSeekers, QStringLiteral("编号"),
                    seekerNo, [q] {
                      tessaryDMForm->WriteOne(q, tessaryDMForm->ADODS_qzdj);  // removed elsewhere
                    });
  });
  done(QDialog::Accepted);
}

void TqzdjForm::BitBtn2Click() { done(QDialog::Rejected); }

void TqzdjForm::BitBtn3Click() {
  const QString file = ChoosePicture(OpenPictureDialog1);
  // An empty name means no file was chosen, and the present photo stays.
  if (file.isEmpty()) return;
  photoPath = file;
  LoadPhoto(file);
}

void TqzdjForm::BitBtn4Click() {
  // Path and picture have to change together: the path is what gets saved, the picture is what the
  // user sees.
  photoPath.clear();
  LoadPhoto(QString());
}

void TqzdjForm::Label12Click() {
  // The picker calls back when it closes, and its text replaces the content of Edit9 instead of
  // being added to it.
  if (gzxzForm) gzxzForm->OpenPicker([this](const QString& jobs) { PickJobs(jobs); });
}

void TqzdjForm::Edit3KeyPress(QChar& key) {
  const bool allowed = (key >= QLatin1Char('0') && key <= QLatin1Char('9')) ||
                       key == QLatin1Char('.') || key == QChar(0x08);
  // A null character stands for a swallowed key: "7" passes unchanged, "a" is cleared. This looks
  // at single keys only; the number as a whole is left to the field rules.
  if (!allowed) key = QChar();
}

void TqzdjForm::Edit2Edited() {
  const idcard::Reading id = idcard::Read(Edit2->text());
  if (!id.valid()) return;
  // Only empty fields are filled, so a date or sex entered by hand is kept even if the number says
  // otherwise.
  if (DateEdit1->isEmpty()) DateEdit1->setDate(id.birth);
  if (ComboBox1->currentIndex() < 0) ComboBox1->setCurrentIndex(ComboBox1->findText(id.sex));
}

void TqzdjForm::UpdateHints() {
  const QString fault = idcard::FaultText(idcard::Read(Edit2->text()).fault);
  IdHint->setText(fault);
  IdHint->setVisible(!fault.isEmpty());
  QString line;
  // The duplicate search needs an open database; without one the line stays empty and hidden.
  if (tessaryDMForm && tessaryDMForm->mainADOC->isOpen())
    line = seekercheck::DuplicateLine(seekercheck::FindDuplicates(
        *tessaryDMForm->mainADOC, Edit2->text(), Edit6->text(), newMode ? 0 : seekerNo));
  DuplicateHint->setText(line);
  DuplicateHint->setVisible(!line.isEmpty());
}
