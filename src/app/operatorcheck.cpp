#include "app/operatorcheck.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/widgets/formkit.h"
#include "platform/widgets/msgbox.h"

bool ConfirmOperatorCheck(OperatorCheck check, QComboBox* names, QLineEdit* password,
                          const QString& wrongPasswordText) {
  switch (check) {
    case OperatorCheck::NotFound:
      ShowMessage(kPromptCaption, QStringLiteral("查无此人！"), MsgIcon::Error);
      names->setCurrentIndex(-1);
      names->setFocus();
      return false;
    case OperatorCheck::WrongPassword:
      ShowMessage(kPromptCaption, wrongPasswordText, MsgIcon::Error);
      password->clear();
      password->setFocus();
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
