/*
 * Adds employers and corrects existing ones in one modal dialog. OpenNew and OpenModify set the
 * mode, the list link and the refresh callback before showing it, and BitBtn1Click reads that
 * state to choose between insert and update. The field table filled in the constructor carries the
 * data: it clears, loads, checks and binds the inputs under the parameter names used in the SQL. A
 * save runs inside one Write call, and the dialog is accepted only after that call returns.
 */
#include "employers/ygdwdj.h"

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
#include "platform/db/error.h"
#include "platform/os/clock.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/oplog.h"
#include "store/registration.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TygdwdjForm* ygdwdjForm = nullptr;

const QString TygdwdjForm::DuplicateSql =
    QStringLiteral("select * from [单位登记] where [单位名称]=:dwmc");
const QString TygdwdjForm::DuplicateText =
    QStringLiteral("用工单位列表已存在该单位名称，请输入其它名称！");
// Besides the parameters bound from the field table, the insert takes djsj, which BitBtn1Click
// sets to today.
const QString TygdwdjForm::InsertSql = registration::EmployerInsertSql();
// The registration date is not among the columns set, so a correction keeps it; bh picks the row.
const QString TygdwdjForm::UpdateSql = QStringLiteral(
    "update [单位登记] set [单位名称]=:dwmc,[单位地址]=:dwdz,[乘车路线]=:cclx,[联系人]=:lxr,"
    "[联系方式]=:lxfs,[执照注册号]=:zzzch,[主营项目简介]=:zyxmjj,[备注]=:bz where [编号]=:bh");

namespace {

// The memo's caption: three green labels stacked.
QWidget* BriefCaption(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* lines = new QVBoxLayout(box);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  for (const char* text : {"主  营", "项  目", "简  介"}) {
    auto* label = new QLabel(QString::fromUtf8(text), box);
    label->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    label->setAlignment(Qt::AlignCenter);
    lines->addWidget(label);
  }
  // The stretch takes the spare height, so the three lines stay together at the top beside the
  // taller memo.
  lines->addStretch(1);
  return box;
}

}  // namespace

TygdwdjForm::TygdwdjForm(QWidget* parent) : QDialog(parent) {
  // Each fields.Add fills in the widget pointer passed to it, so the edits and Memo1 can be used
  // only after their Add call, and LayOut and FocusOrder only after all of them.
  setObjectName(QStringLiteral("ygdwdjForm"));
  setWindowTitle(QStringLiteral("用工单位登记"));

  // clang-format off
  fields.Add(Edit1, "Edit1", "单位名称：", "单位名称", "dwmc").Required("请输入用工单位名称！");
  fields.Add(Edit2, "Edit2", "单位地址：", "单位地址", "dwdz").Required("请输入用工单位地址！");
  fields.Add(Edit3, "Edit3", "乘车路线：", "乘车路线", "cclx");
  fields.Add(Edit4, "Edit4", "联 系 人：", "联系人", "lxr").Required("请输入用工单位联系人！");
  fields.Add(Edit5, "Edit5", "联系方式：", "联系方式", "lxfs").Required("请输入用工单位联系方式！");
  fields.Add(Edit6, "Edit6", "执照注册号：", "执照注册号", "zzzch");
  fields.Add(Memo1, "Memo1", "主营项目简介：", "主营项目简介", "zyxmjj")
      .CaptionWidget(BriefCaption(this));
  fields.Add(Edit7, "Edit7", "备    注：", "备注", "bz");
  // clang-format on
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
  Memo1->setFixedHeight(90);
  // Tab moves on to the next field instead of putting a tab character into the text.
  Memo1->setTabChangesFocus(true);

  auto* panel = MakeNamed<QFrame>(this, "Panel1");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(12, 12, 12, 12);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(10);
  fields.LayOut(grid, 1);
  grid->setColumnStretch(1, 1);

  FrameRecordDialog(this, panel, fields.FocusOrder(), BitBtn1, BitBtn2, EnterVariant::MemoNewLine);
  Connect(BitBtn1, this, &TygdwdjForm::BitBtn1Click);
  Connect(BitBtn2, this, &TygdwdjForm::BitBtn2Click);
  FormCreate();
  // The size hint depends on the finished layout, so this stays after FrameRecordDialog and before
  // the size is fixed.
  resize(sizeHint().expandedTo(QSize(330, 396)));
  MakeFixedDialog(this);
}

TygdwdjForm::~TygdwdjForm() {
  // The global is cleared only when it points at this instance; another dialog registered there
  // stays reachable.
  if (ygdwdjForm == this) ygdwdjForm = nullptr;
}

void TygdwdjForm::FormCreate() {
  newMode = false;
  standalone = false;
  recordNo = 0;
}

void TygdwdjForm::SetInputMethodName(const QString& name) { fields.SetImeName(name); }

void TygdwdjForm::OpenNew(bool standaloneCall, Refresh refresh) {
  fields.Clear();
  // OpenModify disables the name on this same dialog. It must be enabled again before setFocus
  // below, as a disabled widget can't take the focus.
  Edit1->setEnabled(true);
  newMode = true;
  standalone = standaloneCall;
  // A standalone call drops any callback passed in, and also one left from an earlier opening.
  refresh_ = standaloneCall ? Refresh() : std::move(refresh);
  Edit1->setFocus();
  ShowModal(this);
}

void TygdwdjForm::OpenModify(Refresh refresh) {
  db::DataSet* ds = tessaryDMForm->ADODS_dwdjds;
  // With no current employer the dialog isn't shown and its earlier state stays untouched.
  if (!ds->active() || ds->recordCount() == 0) return;
  fields.Load(*ds);
  // The name stays locked during a correction, which is why BitBtn1Click looks for duplicates only
  // in new mode.
  Edit1->setEnabled(false);
  // The number is kept from the moment of opening, so the update addresses this record whatever
  // row is current at saving.
  recordNo = int(ds->field(QStringLiteral("编号")).toInt());
  newMode = false;
  standalone = false;
  refresh_ = std::move(refresh);
  Edit2->setFocus();
  ShowModal(this);
}

void TygdwdjForm::BitBtn1Click() {
  if (!fields.Check()) return;
  const QString name = Edit1->text().trimmed();
  db::Query* q = tessaryDMForm->ADOQ_change;
  if (newMode) {
    // ADOQ_change is shared with other windows, so it is closed before its SQL is replaced and
    // again once the count is read.
    q->close();
    q->setSQL(DuplicateSql);
    q->setParam(QStringLiteral("dwmc"), name);
    q->open();
    const bool taken = q->recordCount() > 0;
    q->close();
    if (taken) return void(Refuse(Edit1, DuplicateText));
  }
  std::vector<db::DataSet*> lists;
  // A standalone save names no list to Write; otherwise the employer list goes with it.
  if (!standalone) lists.push_back(tessaryDMForm->ADODS_dwdjds);
  try {
    tessaryDMForm->Write(lists, [this, q] {
      q->close();
      if (newMode) {
        q->setSQL(InsertSql);
        q->setParam(QStringLiteral("djsj"), os::Today());
      } else {
        q->setSQL(UpdateSql);
        q->setParam(QStringLiteral("bh"), recordNo);
      }
      fields.Bind(*q);
      oplog::NoteSave(*tessaryDMForm->mainADOC, newMode, schema::kEmployers, QStringLiteral("编号"),
                      recordNo, [q] {
                        tessaryDMForm->WriteOne(q,
                                                tessaryDMForm->ADODS_dwdjds);  // removed elsewhere
                      });
    });
  } catch (const db::UniqueViolation&) {
    // Another desk saved the name since the look-up above.
    return void(Refuse(Edit1, DuplicateText));
  }
  // Reached only after a successful Write, so the list window never shows values that failed to
  // save. The name goes out trimmed, the memo as typed: " ABC " arrives as "ABC".
  if (!standalone && refresh_) refresh_(name, Memo1->toPlainText());
  done(QDialog::Accepted);
}

void TygdwdjForm::BitBtn2Click() { done(QDialog::Rejected); }
