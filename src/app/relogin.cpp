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
#include "store/schema.h"
#include "store/tessaryDM.h"
#include "app/dbtx.h"
#include "store/oplog.h"

TreloginForm* reloginForm = nullptr;

TreloginForm::TreloginForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("reloginForm"));
  setWindowTitle(QStringLiteral("换班登录"));

  Label1 = new QLabel(QStringLiteral("操作人员："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumWidth(170);
  Label2 = new QLabel(QStringLiteral("用户密码："), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setEchoMode(QLineEdit::Password);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("登录"));
  BitBtn1->setIcon(SvgIcon(QStringLiteral("shift-change")));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(12);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit1, 1, 1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(28, 24, 28, 18);
  box->setSpacing(18);
  box->addLayout(grid);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 10));

  setTabOrder(ComboBox1, Edit1);
  setTabOrder(Edit1, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  Connect(ComboBox1, &QComboBox::activated, this, &TreloginForm::ComboBox1Change);
  Connect(BitBtn1, this, &TreloginForm::BitBtn1Click);
  Connect(BitBtn2, this, &TreloginForm::BitBtn2Click);
  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  InstallEscButton(this, BitBtn2);
  MakeFixedDialog(this);
}

void TreloginForm::FillOperators() {
  ComboBox1->clear();
  ComboBox1->addItems(tessaryDMForm->ReadList(schema::kOperators, QStringLiteral("职员姓名")));
  ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
  Edit1->clear();
  (ComboBox1->currentIndex() >= 0 ? static_cast<QWidget*>(Edit1) : ComboBox1)->setFocus();
}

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
  if (!ConfirmOperatorCheck(check, ComboBox1, Edit1,
                            QStringLiteral("您输入的密码不对，不能换班登录！")))
    return;
  const QString before = operatorName;
  operatorName = ComboBox1->currentText();
  NameServerConnection();
  oplog::Record(*tessaryDMForm->mainADOC,
                {oplog::kShiftChange, QString(), QString(),
                 QStringLiteral("交班 %1，接班 %2").arg(before, operatorName)});
  accept();
  if (dbtxForm) dbtxForm->ShowDue();
}

void TreloginForm::BitBtn2Click() { reject(); }
