/*
 * Builds and fills the operator and password fields for the windows that share them, answers a
 * failed operator check, and guards super-user commands. MakeOperatorFields has to run first,
 * because the other two methods use the widgets it creates.
 */
#include "app/operatorcheck.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/widgets/formkit.h"
#include "platform/widgets/msgbox.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

QGridLayout* OperatorFields::MakeOperatorFields(QWidget* window, const QString& colon, int boxWidth,
                                                int spacing) {
  Label1 = MakeNamed<QLabel>(window, "Label1", QStringLiteral("操作人员") + colon);
  ComboBox1 = MakeNamed<QComboBox>(window, "ComboBox1");
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumWidth(boxWidth);
  Label2 = MakeNamed<QLabel>(window, "Label2", QStringLiteral("用户密码") + colon);
  Edit1 = MakeNamed<QLineEdit>(window, "Edit1");
  Edit1->setEchoMode(QLineEdit::Password);
  // Made without a parent: the caller has to place the grid in the window's layout.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(spacing);
  grid->setVerticalSpacing(12);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit1, 1, 1);
  return grid;
}

void OperatorFields::FillOperatorBox() {
  {
    // Clearing, adding and selecting could each emit a change signal. The inner braces end the
    // blocking before the focus moves.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(tessaryDMForm->ReadList(schema::kOperators, QStringLiteral("职员姓名")));
    // With no operators stored, -1 leaves nothing selected, and the focus goes to the box.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
  }
  Edit1->clear();
  (ComboBox1->currentIndex() >= 0 ? static_cast<QWidget*>(Edit1) : ComboBox1)->setFocus();
}

bool OperatorFields::ConfirmOperatorCheck(OperatorCheck check, const QString& wrongPasswordText) {
  switch (check) {
    case OperatorCheck::NotFound:
      Refuse(ComboBox1, QStringLiteral("查无此人！"), MsgIcon::Error);
      // Signals are not blocked here, so the window's handler for a changed selection can run.
      ComboBox1->setCurrentIndex(-1);
      return false;
    case OperatorCheck::WrongPassword:
      Refuse(Edit1, wrongPasswordText, MsgIcon::Error);
      Edit1->clear();
      return false;
    case OperatorCheck::Passed:
      break;
  }
  return true;
}

bool SuperUserGate(const QString& refusal) {
  if (IsSuperUser()) return true;
  ShowMessage(kPromptCaption, refusal, MsgIcon::Error);
  return false;
}
