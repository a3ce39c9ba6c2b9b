/*
 * Enters a new job type or changes the current one through the same two fields. OpenAdd and
 * OpenChange set the adding flag, and OpenChange also the number, before showing the dialog;
 * BitBtn1Click relies on both to choose the statement and its parameters. Saving goes through the
 * data module's Write together with an entry in the operation log. After an addition the dialog
 * stays open for the next one, after a change it closes.
 */
#include "settings/gzszsingle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TgzszsingleForm* gzszsingleForm = nullptr;

// The placeholders gzmc and gzjj are the parameter names given to the fields in the constructor,
// so they must be renamed together. The insert leaves 编号 out; only the update has :bh.
const QString TgzszsingleForm::InsertSql =
    QStringLiteral("insert into [工种设置] ([工种名称],[工种简介]) values(:gzmc,:gzjj)");
const QString TgzszsingleForm::UpdateSql =
    QStringLiteral("update [工种设置] set [工种名称]=:gzmc,[工种简介]=:gzjj where [编号]=:bh");

TgzszsingleForm::TgzszsingleForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gzszsingleForm"));
  setWindowTitle(QStringLiteral("工种录入与修改"));

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("工种名称："));
  Label2 = MakeNamed<QLabel>(this, "Label2", QStringLiteral("工种简介："));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // clang-format off
  fields.Add(Edit1, "Edit1", "", "工种名称", "gzmc").Required("请输入工种名称！")
      .CaptionWidget(Label1);
  // Unlike the name, the description is not marked as required.
  fields.Add(Memo1, "Memo1", "", "工种简介", "gzjj").CaptionWidget(Label2);
  // clang-format on
  Memo1->setTabChangesFocus(false);  // Tab is typed into the description
  Memo1->setMinimumHeight(110);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(10);
  fields.LayOut(grid, 1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(14, 16, 14, 12);
  box->setSpacing(14);
  box->addLayout(grid, 1);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 16));

  SetTabOrder(fields.FocusOrder() << BitBtn1 << BitBtn2);
  Connect(BitBtn1, this, &TgzszsingleForm::BitBtn1Click);
  Connect(BitBtn2, this, &TgzszsingleForm::BitBtn2Click);
  InstallEnterNavigation(this, EnterVariant::MemoNewLine);
  InstallEscButton(this, BitBtn2);
  resize(284, 228);
  MakeFixedDialog(this);
}

TgzszsingleForm::~TgzszsingleForm() {
  if (gzszsingleForm == this) gzszsingleForm = nullptr;
}

void TgzszsingleForm::SetInputMethodName(const QString& name) { fields.SetImeName(name); }

void TgzszsingleForm::OpenAdd() {
  fields.Clear();
  adding = true;
  Edit1->setFocus();
  ShowModal(this);
}

void TgzszsingleForm::OpenChange() {
  db::DataSet* ds = tessaryDMForm->ADODS_gzsz;
  // Without a current record the dialog does not open at all.
  if (!ds->active() || ds->recordCount() == 0) return;
  fields.Load(*ds);
  adding = false;
  // The number is kept from the moment of opening, so the update goes to the record that was
  // loaded, whatever record is current when the operator confirms.
  number = int(ds->field(QStringLiteral("编号")).toInt());
  Edit1->setFocus();
  ShowModal(this);
}

void TgzszsingleForm::BitBtn1Click() {
  if (!fields.Check()) return;
  // The list is reopened on its first row; the list window lays it out again.
  tessaryDMForm->Write({tessaryDMForm->ADODS_gzsz}, [this] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(adding ? InsertSql : UpdateSql);
    // Bound only for the update, since the insert has no :bh placeholder.
    if (!adding) q->setParam(QStringLiteral("bh"), number);
    fields.Bind(*q);
    // The statement is handed over as a function, so NoteSave runs it as part of its own work
    // instead of finding it already done.
    oplog::NoteSave(*tessaryDMForm->mainADOC, adding, schema::kJobTypes, QStringLiteral("编号"),
                    number, [q] { q->execSQL(); }, oplog::kAdd);
  });
  if (!adding) {
    accept();
    return;
  }
  ShowMessage(kPromptCaption, QStringLiteral("已成功录入工种！"), MsgIcon::Warning);
  // Cleared for the next job type; adding stays true, so another confirmation inserts another
  // record.
  fields.Clear();
  Edit1->setFocus();
}

void TgzszsingleForm::BitBtn2Click() { reject(); }
