/*
 * Hands the program from one operator to the next without a restart. OpenShiftChange refills the
 * operator list and shows this one reused dialog; the login button checks the chosen name and
 * password, and only a confirmed check replaces operatorName, renames the server connection and
 * writes the log entry. A refused check leaves the dialog open for another try, and cancelling
 * changes nothing.
 */
#include "app/relogin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/operatorcheck.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/modal.h"
#include "store/server.h"
#include "store/tessaryDM.h"
#include "app/dbtx.h"
#include "store/oplog.h"

TreloginForm* reloginForm = nullptr;

TreloginForm::TreloginForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("reloginForm"));
  setWindowTitle(QStringLiteral("换班登录"));

  // ComboBox1 and Edit1 come from the OperatorFields base, so this must stay ahead of the tab
  // order and the connections that use them.
  QGridLayout* grid = MakeOperatorFields(this, QStringLiteral("："), 170, 10);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("登录"));
  BitBtn1->setIcon(SvgIcon(QStringLiteral("shift-change")));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(28, 24, 28, 18);
  box->setSpacing(18);
  box->addLayout(grid);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 10));

  SetTabOrder({ComboBox1, Edit1, BitBtn1, BitBtn2});

  // activated fires only when the user picks an entry, so refilling the list from code does not
  // move the focus.
  Connect(ComboBox1, &QComboBox::activated, this, &TreloginForm::ComboBox1Change);
  Connect(BitBtn1, this, &TreloginForm::BitBtn1Click);
  Connect(BitBtn2, this, &TreloginForm::BitBtn2Click);
  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  InstallEscButton(this, BitBtn2);
  MakeFixedDialog(this);
}

void TreloginForm::FillOperators() { FillOperatorBox(); }

void TreloginForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (ComboBox1->currentIndex() >= 0) Edit1->setFocus(Qt::OtherFocusReason);
}

void TreloginForm::OpenShiftChange() {
  FillOperators();
  ShowModal(this);
}

void TreloginForm::ComboBox1Change() { Edit1->setFocus(); }

void TreloginForm::BitBtn1Click() {
  const OperatorCheck check =
      CheckOperator(ComboBox1->currentText().trimmed(), Edit1->text().trimmed(), true);
  if (!ConfirmOperatorCheck(check, QStringLiteral("您输入的密码不对，不能换班登录！")))
    return;
  // The outgoing name must be saved before the assignment, since the log entry names both
  // operators.
  const QString before = operatorName;
  operatorName = ComboBox1->currentText();
  NameServerConnection();
  oplog::Record(*tessaryDMForm->mainADOC,
                {oplog::kShiftChange, QString(), QString(),
                 QStringLiteral("交班 %1，接班 %2").arg(before, operatorName)});
  accept();
  // Runs after accept() has hidden this dialog. dbtxForm is the last window created and the first
  // destroyed, so it can be null.
  if (dbtxForm) dbtxForm->ShowDue();
}

void TreloginForm::BitBtn2Click() { reject(); }
