/*
 * Edits one operator in a modal dialog, either empty for a new one or filled from the current
 * record of ADODS_gzry. OpenNew and OpenModify set newMode, and for a modification recordNo,
 * before showing the window; BitBtn1Click relies on both to choose the checks and the statement.
 * Five inputs go through the field table, which loads, checks and binds them. The password input
 * is handled by hand beside it.
 */
#include "app/gzrysingle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/error.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/password.h"
#include "store/session.h"
#include "store/tessaryDM.h"

TgzrysingleForm* gzrysingleForm = nullptr;

const QString TgzrysingleForm::InsertSql = QStringLiteral(
    "insert into [工作人员] ([职员姓名],[职员编号],[电话号码],[手机号码],[所在部门],[操作密码]) "
    "values(:zyxm,:zybh,:dhhm,:sjhm,:szbm,:czmm)");
const QString TgzrysingleForm::UpdatePasswordSql = QStringLiteral(
    "update [工作人员] set [职员姓名]=:zyxm,[职员编号]=:zybh,[电话号码]=:dhhm,[手机号码]=:sjhm,"
    "[所在部门]=:szbm,[操作密码]=:czmm where [编号]=:bh");
// Leaves 操作密码 out, so the stored hash survives when no new password was typed.
const QString TgzrysingleForm::UpdateSql = QStringLiteral(
    "update [工作人员] set [职员姓名]=:zyxm,[职员编号]=:zybh,[电话号码]=:dhhm,[手机号码]=:sjhm,"
    "[所在部门]=:szbm where [编号]=:bh");

TgzrysingleForm::TgzrysingleForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gzrysingleForm"));
  setWindowTitle(QStringLiteral("工作人员录入"));

  auto caption = [this](const char* name, const char* text) {
    return MakeNamed<QLabel>(this, name, QString::fromUtf8(text));
  };
  // clang-format off
  fields.Add(Edit1, "Edit1", "", "职员姓名", "zyxm").Required("职员姓名不能为空！")
      .CaptionWidget(Label1 = caption("Label1", "职员姓名："));
  fields.Add(Edit2, "Edit2", "", "职员编号", "zybh").NoIme()
      .CaptionWidget(Label2 = caption("Label2", "职员编号："));
  fields.Add(Edit3, "Edit3", "", "电话号码", "dhhm").NoIme()
      .CaptionWidget(Label3 = caption("Label3", "电话号码："));
  fields.Add(Edit4, "Edit4", "", "手机号码", "sjhm").NoIme()
      .CaptionWidget(Label4 = caption("Label4", "手机号码："));
  fields.Add(Edit5, "Edit5", "", "所在部门", "szbm")
      .CaptionWidget(Label5 = caption("Label5", "所在部门："));
  // clang-format on
  // The password is not loaded and is written hashed, so it stays outside the table.
  Label6 = caption("Label6", "操作密码：");
  Edit6 = MakeNamed<QLineEdit>(this, "Edit6");
  Edit6->setEchoMode(QLineEdit::Password);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(9);
  // LayOut returns the next free row, which puts the password line directly below the table's own
  // fields.
  const int passwordRow = fields.LayOut(grid, 1);
  grid->addWidget(Label6, passwordRow, 0);
  grid->addWidget(Edit6, passwordRow, 1);
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->setMinimumWidth(190);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(26, 20, 26, 16);
  box->setSpacing(16);
  box->addLayout(grid);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 10));

  // The password comes after the table's fields here as well, so the tab order follows the layout.
  SetTabOrder(fields.FocusOrder() << Edit6 << BitBtn1 << BitBtn2);

  Connect(BitBtn1, this, &TgzrysingleForm::BitBtn1Click);
  Connect(BitBtn2, this, &TgzrysingleForm::BitBtn2Click);
  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  MakeFixedDialog(this);
}

void TgzrysingleForm::SetInputMethodName(const QString& name) { fields.SetImeName(name); }

void TgzrysingleForm::OpenNew() {
  fields.Clear();
  Edit6->clear();
  // The same dialog object is reused, so the lock that OpenModify puts on the name has to be taken
  // off again.
  Edit1->setEnabled(true);
  newMode = true;
  setWindowTitle(QStringLiteral("工作人员录入"));
  ShowModal(this);
}

void TgzrysingleForm::OpenModify() {
  db::DataSet* ds = tessaryDMForm->ADODS_gzry;
  if (!ds->active() || ds->recordCount() == 0) return;
  fields.Load(*ds);
  // The stored password is a hash and is not shown; an empty box means that it stays unchanged.
  Edit6->clear();
  // The name is fixed once an operator exists, which is why BitBtn1Click looks for duplicates only
  // when adding.
  Edit1->setEnabled(false);
  newMode = false;
  // Kept as a copy, so that saving addresses this record even if the list moves on while the
  // dialog is open.
  recordNo = int(ds->field(QStringLiteral("编号")).toInt());
  setWindowTitle(QStringLiteral("工作人员修改"));
  ShowModal(this);
}

// Checks the input, writes the record and closes the dialog. Each refusal returns before accept(),
// so the dialog stays open with what was typed.
void TgzrysingleForm::BitBtn1Click() {
  if (!fields.Check(MsgIcon::Error)) return;
  const QString name = Edit1->text().trimmed();
  // Trimmed, so a password of blanks counts as empty: it is refused for a new operator and means
  // "unchanged" for an existing one.
  const QString password = Edit6->text().trimmed();
  if (newMode && password.isEmpty())
    return void(Refuse(Edit6, QStringLiteral("操作密码不能为空！"), MsgIcon::Error));
  if (newMode && FindOperator(name))
    return void(Refuse(Edit1, QStringLiteral("重复的职员姓名！"), MsgIcon::Error));

  try {
    tessaryDMForm->Write({tessaryDMForm->ADODS_gzry}, [&] {
      db::Query* c = tessaryDMForm->ADOQ_change;
      c->close();
      // A new operator always has a password by now, so InsertSql gets its czmm. Modifying with an
      // empty box takes UpdateSql, and with "abc" typed it takes UpdatePasswordSql.
      c->setSQL(newMode ? InsertSql : password.isEmpty() ? UpdateSql : UpdatePasswordSql);
      fields.Bind(*c);
      // The conditions here must agree with the choice of statement above. InsertSql takes the
      // five fields and czmm, UpdateSql the five and bh, UpdatePasswordSql all seven.
      if (!password.isEmpty()) c->setParam(QStringLiteral("czmm"), HashPassword(password));
      if (!newMode) c->setParam(QStringLiteral("bh"), recordNo);
      tessaryDMForm->WriteOne(c, tessaryDMForm->ADODS_gzry);  // an operator removed elsewhere
    });
  } catch (const db::UniqueViolation&) {
    // Another desk saved the name since the look-up above.
    return void(Refuse(Edit1, QStringLiteral("重复的职员姓名！"), MsgIcon::Error));
  }
  accept();
}

void TgzrysingleForm::BitBtn2Click() { reject(); }
