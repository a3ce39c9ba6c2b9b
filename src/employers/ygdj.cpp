/*
 * Runs one dialog for three tasks on a 用工登记 row: entering, correcting and viewing. The Open
 * functions refill the choice lists, load or clear the controls, set the state that saving depends
 * on, and then show the dialog modally. The field table built in the constructor ties each control
 * to its column and SQL parameter, so loading, checking and binding all go through it.
 * BitBtn1Click picks the insert or the update by newMode, writes it through the data module and
 * then offers the bulletin-board notice. The same dialog object is reused, so state left by one
 * opening is still there at the next.
 */
#include "employers/ygdj.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "employers/dwmcxz.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "settings/gglsz.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TygdjForm* ygdjForm = nullptr;

// The parameter names must match the last argument of the fields.Add calls in the constructor,
// since fields.Bind supplies them. Two are not in that table: :djsj and :zt, which BitBtn1Click
// sets itself for a new opening.
const QString TygdjForm::InsertSql = QStringLiteral(
    "insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称],[性别],[年龄要求],[学历],"
    "[专业],[外语要求],[工作经验],[其它条件],[工资],[提成],[休息日],[工作时间],[保险],[公积金],"
    "[试用期时间],[试用期待遇],[食宿],[交通],[其它待遇])"
    " values(:djsj,:zt,:gzdd,:gwmc,:xb,:nlyq,:xl,:zy,:wyyq,:gzjy,:qttj,:gz,:tc,:xxr,:gzsj,:bx,"
    ":gjj,:syqsj,:syqdy,:ss,:jt,:qtdy)");

// A correction keeps the opening's 状态 and 登记时间.
const QString TygdjForm::UpdateSql = QStringLiteral(
    "update [用工登记] set [工作地点]=:gzdd,[岗位名称]=:gwmc,[性别]=:xb,[年龄要求]=:nlyq,"
    "[学历]=:xl,[专业]=:zy,[外语要求]=:wyyq,[工作经验]=:gzjy,[其它条件]=:qttj,[工资]=:gz,"
    "[提成]=:tc,[休息日]=:xxr,[工作时间]=:gzsj,"
    "[保险]=:bx,[公积金]=:gjj,[试用期时间]=:syqsj,[试用期待遇]=:syqdy,[食宿]=:ss,[交通]=:jt,"
    "[其它待遇]=:qtdy where [编号]=:bh");

TygdjForm::TygdjForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ygdjForm"));
  setWindowTitle(QStringLiteral("用工登记"));

  // clang-format off
  fields.Add(Edit1, "Edit1", "工作地点：", "工作地点", "gzdd").Required("请选择工作地点！");
  // The last two arguments are the column in 用工登记 and the parameter name in InsertSql and
  // UpdateSql. A new field needs its entry here and its place in both statements.
  fields.Add(ComboBox1, "ComboBox1", "岗位名称：", "岗位名称", "gwmc").Required("请选择岗位名称！");
  fields.Add(ComboBox2, "ComboBox2", "性    别：", "性别", "xb");
  fields.Add(ComboBox3, "ComboBox3", "年龄要求：", "年龄要求", "nlyq");
  fields.Add(ComboBox4, "ComboBox4", "学    历：", "学历", "xl");
  fields.Add(Edit2, "Edit2", "专    业：", "专业", "zy");
  fields.Add(ComboBox5, "ComboBox5", "外语要求：", "外语要求", "wyyq");
  fields.Add(ComboBox6, "ComboBox6", "工作经验：", "工作经验", "gzjy");
  fields.Add(Edit3, "Edit3", "其它条件：", "其它条件", "qttj");
  fields.Add(ComboBox7, "ComboBox7", "工    资：", "工资", "gz");
  fields.Add(ComboBox8, "ComboBox8", "提    成：", "提成", "tc");
  fields.Add(ComboBox9, "ComboBox9", "休 息 日：", "休息日", "xxr");
  fields.Add(Edit4, "Edit4", "工作时间：", "工作时间", "gzsj");
  fields.Add(ComboBox10, "ComboBox10", "保    险：", "保险", "bx");
  fields.Add(ComboBox11, "ComboBox11", "公 积 金：", "公积金", "gjj");
  fields.Add(ComboBox12, "ComboBox12", "试用期时间：", "试用期时间", "syqsj");
  fields.Add(Edit5, "Edit5", "试用期待遇：", "试用期待遇", "syqdy");
  fields.Add(ComboBox13, "ComboBox13", "食    宿：", "食宿", "ss");
  fields.Add(ComboBox14, "ComboBox14", "交    通：", "交通", "jt");
  fields.Add(Edit6, "Edit6", "其它待遇：", "其它待遇", "qtdy");
  // clang-format on

  SpeedButton1 = MakePickerButton(this, "SpeedButton1", QStringLiteral("选择用工单位"),
                                  &TygdjForm::SpeedButton1Click);
  Edit1->setReadOnly(true);
  Edit1->setToolTip(QStringLiteral("请点击后面按钮选择用工单位"));
  Edit1->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(204, 236, 255); }"));
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* panel = MakeNamed<QFrame>(this, "Panel1");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(8);
  fields.LayOut(grid);
  // The picker button sits beside 工作地点.
  int row = 0, col = 0, rows = 0, cols = 0;
  // The cell is read before Edit1 leaves the grid; after removeWidget the layout no longer knows
  // the position that the edit and its button must take over together.
  grid->getItemPosition(grid->indexOf(Edit1), &row, &col, &rows, &cols);
  grid->removeWidget(Edit1);
  auto* place = new QHBoxLayout;
  place->setContentsMargins(0, 0, 0, 0);
  place->setSpacing(0);
  place->addWidget(Edit1, 1);
  place->addWidget(SpeedButton1);
  grid->addLayout(place, row, col, rows, cols);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  for (QWidget* w : fields.FocusOrder()) w->setMinimumWidth(120);
  // Comes after the loop, which would otherwise set this width back to 120.
  Edit1->setMinimumWidth(170);  // room for a whole employer name

  FrameRecordDialog(this, panel, fields.FocusOrder(), BitBtn1, BitBtn2, EnterVariant::AlwaysMoves);
  Connect(BitBtn1, this, &TygdjForm::BitBtn1Click);
  Connect(BitBtn2, this, &TygdjForm::BitBtn2Click);
  FormCreate();
  resize(sizeHint().expandedTo(QSize(460, 446)));
  MakeFixedDialog(this);
}

TygdjForm::~TygdjForm() {
  // Clears the global only if it still points to this object, so destroying another instance
  // leaves it intact.
  if (ygdjForm == this) ygdjForm = nullptr;
}

void TygdjForm::FormCreate() {
  ComboBox2->clear();
  ComboBox2->addItems({QStringLiteral("不限"), QStringLiteral("男"), QStringLiteral("女")});
  // QComboBox selects its first entry when an empty list is filled; -1 undoes that, so 不限 is not
  // taken for a choice the user made.
  ComboBox2->setCurrentIndex(-1);
  newMode = false;
  standalone = false;
  recordNo = 0;
  employerBrief.clear();
}

void TygdjForm::SetInputMethodName(const QString& name) { fields.SetImeName(name); }

void TygdjForm::FillChoiceLists() {
  struct Source {
    QComboBox* list;
    const char* table;
    const char* column;
  };
  // ComboBox2 is absent because FormCreate gives it three fixed entries. 工种设置 is the one table
  // here read by 工种名称 instead of 名称.
  const Source sources[] = {{ComboBox1, "工种设置", "工种名称"}, {ComboBox3, "年龄要求", "名称"},
                            {ComboBox4, "学历", "名称"},         {ComboBox5, "外语要求", "名称"},
                            {ComboBox6, "工作经验", "名称"},     {ComboBox7, "工资", "名称"},
                            {ComboBox8, "提成", "名称"},         {ComboBox9, "休息日", "名称"},
                            {ComboBox10, "保险", "名称"},        {ComboBox11, "公积金", "名称"},
                            {ComboBox12, "试用期时间", "名称"},  {ComboBox13, "食宿", "名称"},
                            {ComboBox14, "交通", "名称"}};
  // The lists are reread at every opening of the dialog, so entries changed in the settings tables
  // since the last showing appear. This has to run before the stored values are loaded, because
  // refilling drops the selection.
  for (const Source& s : sources) {
    s.list->clear();
    s.list->addItems(
        tessaryDMForm->ReadList(QString::fromUtf8(s.table), QString::fromUtf8(s.column)));
    s.list->setCurrentIndex(-1);
  }
}

void TygdjForm::LoadOpening(const db::DataSet& opening) { fields.Load(opening); }

void TygdjForm::Show() {
  Edit1->setFocus();
  ShowModal(this);
}

void TygdjForm::OpenNew(const QString& employer, const QString& brief, bool standaloneCall) {
  FillChoiceLists();
  fields.Clear();
  // Set after fields.Clear, which would wipe the name again. Edit1 is read-only for typing, so its
  // text comes from here, from LoadOpening or from PickEmployer.
  Edit1->setText(employer);
  employerBrief = brief;
  newMode = true;
  standalone = standaloneCall;
  // OpenView leaves this button disabled on the shared dialog, so both editing modes must enable
  // it again.
  BitBtn1->setEnabled(true);
  Show();
}

void TygdjForm::OpenModify(const db::DataSet& opening, const QString& brief) {
  // Without a current record there is nothing to correct, so the call returns without showing the
  // dialog.
  if (!opening.active() || opening.recordCount() == 0) return;
  FillChoiceLists();
  LoadOpening(opening);
  employerBrief = brief;
  // UpdateSql finds the row by this number. It is fixed when the dialog opens, so the save does
  // not depend on where the list stands by then.
  recordNo = int(opening.field(QStringLiteral("编号")).toInt());
  newMode = false;
  standalone = false;
  BitBtn1->setEnabled(true);
  Show();
}

// newMode, standalone and recordNo keep their earlier values here. That has no effect while
// viewing, because BitBtn1Click returns at once when the button is disabled.
void TygdjForm::OpenView(const db::DataSet& opening) {
  if (!opening.active() || opening.recordCount() == 0) return;
  FillChoiceLists();
  LoadOpening(opening);
  BitBtn1->setEnabled(false);
  Show();
}

// Name and description change together, because OpenBulletinBoard puts both into one notice.
void TygdjForm::PickEmployer(const QString& name, const QString& brief) {
  Edit1->setText(name);
  employerBrief = brief;
}

void TygdjForm::SpeedButton1Click() {
  if (dwmcxzForm)
    dwmcxzForm->OpenPicker(
        [this](const QString& name, const QString& brief) { PickEmployer(name, brief); });
}

void TygdjForm::BitBtn1Click() {
  if (!BitBtn1->isEnabled()) return;
  if (!fields.Check()) return;
  // From the list window its openings are reread for the employer current there.
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  std::vector<db::DataSet*> lists;
  // Opened from the tool bar, the dialog has no employer list behind it, so no list is handed over
  // for rereading.
  if (!standalone) lists.push_back(openings);
  tessaryDMForm->Write(lists, [this, openings] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    if (newMode) {
      q->setSQL(InsertSql);
      q->setParam(QStringLiteral("djsj"), os::Today());
      // Date and status are set for a new opening only; UpdateSql has no such parameters.
      q->setParam(QStringLiteral("zt"), schema::kValid);
    } else {
      q->setSQL(UpdateSql);
      q->setParam(QStringLiteral("bh"), recordNo);
    }
    fields.Bind(*q);
    oplog::NoteSave(*tessaryDMForm->mainADOC, newMode, schema::kOpenings, QStringLiteral("编号"),
                    recordNo, [q, openings] {
                      tessaryDMForm->WriteOne(q, openings);  // an opening removed elsewhere
                    });
    if (!standalone) {
      db::DataSet* employers = tessaryDMForm->ADODS_dwdjds;
      const bool any = employers->active() && employers->recordCount() > 0;
      // The list's own employer is used, not Edit1, because the picker may have moved the opening
      // elsewhere. If an opening of A is saved under B while A is current, the list still shows
      // A's openings. With no employer row the placeholder takes the name's place.
      openings->setParam(
          QStringLiteral("ygdw"),
          any ? employers->field(QStringLiteral("单位名称")).toString() : schema::kPlaceholder);
    }
  });
  // Asked only after Write has returned; an exception from it skips both the question and done.
  if (ShowMessage(kPromptCaption, QStringLiteral("需要打印公告栏吗？"), MsgIcon::Question,
                  MsgButtons::OkCancel) == MsgResult::Ok)
    OpenBulletinBoard();
  // Comes after the notice, which still reads the employer and job from the controls.
  done(QDialog::Accepted);
}

void TygdjForm::BitBtn2Click() { done(QDialog::Rejected); }

void TygdjForm::OpenBulletinBoard() {
  if (gglszForm)
    gglszForm->ComposeNotice(Edit1->text().trimmed(), employerBrief,
                             ComboBox1->currentText().trimmed());
}
