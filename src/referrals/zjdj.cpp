/*
 * Registers a referral of a seeker to an employer and produces the recommendation letter. The form
 * opens empty, with the current seeker of the seeker list, or with a matched pair, and the pickers
 * can fill in or replace the seeker and the opening. The seeker's number and mobile and the
 * employer's contact data are kept in members beside the visible fields, so they must change
 * together with them. BitBtn1Click validates, writes the referral and the seeker's new status in
 * one Write call, and then fills and previews the letter.
 */
#include "referrals/zjdj.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "employers/ygdwxz.h"
#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "referrals/tjxreport.h"
#include "seekers/qzryxz.h"
#include "platform/widgets/msgbox.h"
#include "store/schema.h"
#include "store/seekercheck.h"
#include "store/tessaryDM.h"
#include "platform/os/clock.h"

TzjdjForm* zjdjForm = nullptr;

// The parameters qzry, zgdw, zggz and sm are the keys given to fields.Add in the constructor and
// are set by fields.Bind. The other three are set by hand in BitBtn1Click, so a renamed parameter
// has to change in both places.
const QString TzjdjForm::InsertSql = QStringLiteral(
    "insert into [职介登记] ([介绍时间],[编号],[求职人员],[招工单位],[招工工种],[介绍结果],[说明]) "
    "values(:jssj,:bh,:qzry,:zgdw,:zggz,:jsjg,:sm)");
// The seeker moves from 待介绍 only: one already referred elsewhere refuses the referral.
const QString TzjdjForm::StatusSql = QStringLiteral(
    "update [求职登记] set [状态]=:zt where [编号]=:bh and [状态]='待介绍'");

namespace {
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const QString& hint) {
  auto* b = MakeNamed<QToolButton>(parent, name);
  b->setAutoRaise(true);
  b->setText(QStringLiteral("…"));
  b->setToolTip(hint);
  // The button never takes the keyboard focus, so a click leaves it where it was.
  b->setFocusPolicy(Qt::NoFocus);
  b->setFixedSize(23, 22);
  return b;
}
}  // namespace

TzjdjForm::TzjdjForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("zjdjForm"));
  setWindowTitle(QStringLiteral("职介登记"));

  // clang-format off
  fields.Add(Edit1, "Edit1", "求职人员：", "求职人员", "qzry").Required("请选择招工求职人员！");
  fields.Add(Edit2, "Edit2", "用工单位：", "招工单位", "zgdw").Required("请选择用工单位！");
  // The job and the remark are not marked as required, unlike the seeker and the employer.
  fields.Add(Edit3, "Edit3", "用工工种：", "招工工种", "zggz");
  fields.Add(Memo1, "Memo1", "说    明：", "说明", "sm");
  // clang-format on
  const QString pale = QStringLiteral("QLineEdit { background: rgb(200, 230, 255); }");
  const std::pair<QLineEdit*, const char*> readOnly[] = {
      {Edit1, "请点击后面按钮选择求职人员"},
      {Edit2, "请点击后面按钮选择用工单位"},
      {Edit3, "用工工种由系统自动生成"}};
  // Read-only stops typing but not setText, so these fields change only through the open methods
  // and the pickers. That keeps the visible name in step with the hidden members.
  for (auto [edit, hint] : readOnly) {
    edit->setReadOnly(true);
    edit->setStyleSheet(pale);
    edit->setToolTip(QString::fromUtf8(hint));
  }
  SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", QStringLiteral("选择求职人员"));
  SpeedButton2 = MakeSpeedButton(this, "SpeedButton2", QStringLiteral("选择用工单位"));
  Memo1->setTabChangesFocus(true);
  Memo1->setFixedHeight(96);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("介绍"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(10);
  fields.LayOut(grid, 1);
  // Rows 0 and 1 are those of the seeker and the employer, the two fields that have a picker.
  grid->addWidget(SpeedButton1, 0, 2);
  grid->addWidget(SpeedButton2, 1, 2);
  grid->setColumnStretch(1, 1);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(16, 16, 16, 12);
  top->addLayout(grid, 1);
  top->addSpacing(6);
  top->addLayout(CenteredButtons(BitBtn1, BitBtn2, 40));

  SetTabOrder(fields.FocusOrder() << BitBtn1 << BitBtn2);

  Connect(SpeedButton1, this, &TzjdjForm::SpeedButton1Click);
  Connect(SpeedButton2, this, &TzjdjForm::SpeedButton2Click);
  // textChanged also fires when code sets a different text, so a picked employer is looked up
  // without a further call.
  Connect(Edit2, &QLineEdit::textChanged, this, &TzjdjForm::Edit2Change);
  Connect(BitBtn1, this, &TzjdjForm::BitBtn1Click);
  Connect(BitBtn2, this, &TzjdjForm::BitBtn2Click);
  InstallEnterNavigation(this, EnterVariant::MemoNewLine);
  IgnoreEscape(this);
  FormCreate();
  resize(QSize(344, 270).expandedTo(sizeHint()));
  MakeFixedDialog(this);
}

TzjdjForm::~TzjdjForm() {
  // Another instance may own the global pointer, which is then left alone.
  if (zjdjForm == this) zjdjForm = nullptr;
}

void TzjdjForm::FormCreate() {
  standalone = false;
  seekerNo = 0;
  seekerMobile.clear();
  contactPerson.clear();
  contactWay.clear();
}

void TzjdjForm::SetInputMethodName(const QString& name) { fields.SetImeName(name); }

void TzjdjForm::OpenStandalone() {
  fields.Clear();
  contactPerson.clear();
  contactWay.clear();
  seekerMobile.clear();
  // Makes BitBtn1Click leave the seeker list out of the datasets it passes to Write.
  standalone = true;
  ShowModal(this);
}

void TzjdjForm::OpenForSeeker() {
  fields.Clear();
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  // The seeker is the list's current record. With a closed or empty list the name stays blank, and
  // the operator has to pick a seeker to get past the required check.
  if (ds->active() && ds->recordCount() > 0) {
    Edit1->setText(ds->field(QStringLiteral("姓名")).toString());
    seekerMobile = ds->field(QStringLiteral("手机")).toString();
    seekerNo = int(ds->field(QStringLiteral("编号")).toInt());
  } else {
    seekerMobile.clear();
  }
  contactPerson.clear();
  contactWay.clear();
  standalone = false;
  ShowModal(this);
}

// Takes a ready pair of seeker and opening, so neither picker is needed.
void TzjdjForm::OpenMatched(int bh, const QString& name, const QString& mobile,
                            const QString& employer, const QString& job) {
  Edit1->setText(name);
  seekerMobile = mobile;
  seekerNo = bh;
  Edit2->setText(employer);
  Edit3->setText(job);
  Memo1->clear();
  contactPerson.clear();
  contactWay.clear();
  // The look-up is repeated here because the clears above wipe what Edit2Change has just found,
  // and because setText with an unchanged employer sends no signal at all.
  LookUpEmployer(Edit2->text());
  standalone = false;
  ShowModal(this);
}

// Sets name, number and mobile together: the name is displayed, the number is the key for the
// writes, and the mobile goes on the letter.
void TzjdjForm::PickSeeker(const SeekerPick& pick) {
  Edit1->setText(pick.name);
  seekerNo = pick.seekerNo;
  seekerMobile = pick.mobile;
}

// Setting a different employer runs Edit2Change, which fetches the contact data. Picking the same
// employer again sends no signal and keeps the data already held.
void TzjdjForm::PickOpening(const QString& employer, const QString& job) {
  Edit2->setText(employer);
  Edit3->setText(job);
}

void TzjdjForm::SpeedButton1Click() {
  // Nothing happens when the picker window does not exist. The callback works on this form, which
  // must therefore outlive the picking.
  if (qzryxzForm) qzryxzForm->OpenPicker(2, [this](const SeekerPick& p) { PickSeeker(p); });
}

void TzjdjForm::SpeedButton2Click() {
  if (ygdwxzForm)
    ygdwxzForm->OpenPicker(1, [this](const QString& employer, const QString& job) {
      PickOpening(employer, job);
    });
}

void TzjdjForm::Edit2Change() {
  // Cleared before the look-up, so that an empty or unknown name does not keep the former
  // employer's contact on the letter.
  contactPerson.clear();
  contactWay.clear();
  const QString name = Edit2->text().trimmed();
  if (!name.isEmpty()) LookUpEmployer(name);
}

// Sets the contact members only when a record is found and otherwise leaves them unchanged, so
// both callers clear them first.
void TzjdjForm::LookUpEmployer(const QString& name) {
  db::Query* q = tessaryDMForm->ADOQ_dwdjdwmc;
  // The query is closed before its parameter changes, so that open runs it for the new name.
  if (q->active()) q->close();
  q->setParam(QStringLiteral("dwmc"), name);
  q->open();
  if (q->recordCount() > 0) {
    contactPerson = q->field(QStringLiteral("联系人")).toString();
    contactWay = q->field(QStringLiteral("联系方式")).toString();
  }
  q->close();
}

void TzjdjForm::BitBtn1Click() {
  if (!fields.Check()) return;
  QString minor;
  // The age is checked before anything is written. An under-age seeker brings a warning with the
  // text returned in minor, and the form stays open for another choice.
  if (seekercheck::SeekerUnderAge(*tessaryDMForm->mainADOC, seekerNo, os::Today(),
                                  &minor)) {
    ShowMessage(kPromptCaption, seekercheck::UnderAgeText(minor), MsgIcon::Warning);
    return;
  }
  std::vector<db::DataSet*> lists;
  if (!standalone) lists.push_back(tessaryDMForm->ADODS_qzdj);
  // Read once for both uses, so the stored referral and the letter carry the same date even if
  // midnight passes between them.
  const QDate today = os::Today();
  tessaryDMForm->Write(lists, [&] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(InsertSql);
    q->setParam(QStringLiteral("jssj"), today);
    q->setParam(QStringLiteral("bh"), seekerNo);
    q->setParam(QStringLiteral("jsjg"), schema::kReferred);
    // Adds the seeker's name, the employer, the job and the remark to the three parameters set
    // above, which completes the insert.
    fields.Bind(*q);
    q->execSQL();
    q->close();
    q->setSQL(StatusSql);
    q->setParam(QStringLiteral("zt"), schema::kReferred);
    q->setParam(QStringLiteral("bh"), seekerNo);
    tessaryDMForm->WriteOne(q, tessaryDMForm->ADODS_qzdj);
  });
  // The letter comes after the write, so it is made only once Write has returned. Without the
  // letter form the referral is still stored and just the preview is skipped.
  if (tjxreportForm) {
    LetterFacts letter;
    letter.date = today;
    letter.seeker = Edit1->text().trimmed();
    letter.seekerMobile = seekerMobile;
    letter.employer = Edit2->text().trimmed();
    letter.job = Edit3->text().trimmed();
    // Contact person and contact way have no field on this form. They come from the last employer
    // look-up and are empty if it found nothing.
    letter.contactPerson = contactPerson;
    letter.contactWay = contactWay;
    tjxreportForm->Fill(letter);
    tjxreportForm->Preview();
  }
  done(QDialog::Accepted);
}

// Closes without writing; whatever was picked is cleared or replaced at the next opening.
void TzjdjForm::BitBtn2Click() { done(QDialog::Rejected); }
