#include "app/operatorcheck.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/widgets/formkit.h"
#include "platform/widgets/msgbox.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

bool ConfirmOperatorCheck(OperatorCheck check, QComboBox* names, QLineEdit* password,
                          const QString& wrongPasswordText) {
  switch (check) {
    case OperatorCheck::NotFound:
      Refuse(names, QStringLiteral("查无此人！"), MsgIcon::Error);
      names->setCurrentIndex(-1);
      return false;
    case OperatorCheck::WrongPassword:
      Refuse(password, wrongPasswordText, MsgIcon::Error);
      password->clear();
      return false;
    case OperatorCheck::Passed:
      break;
  }
  return true;
}

void FillOperatorBox(QComboBox* names, QLineEdit* password) {
  {
    const QSignalBlocker block(names);
    names->clear();
    names->addItems(tessaryDMForm->ReadList(schema::kOperators, QStringLiteral("职员姓名")));
    names->setCurrentIndex(names->count() > 0 ? 0 : -1);
  }
  password->clear();
  (names->currentIndex() >= 0 ? static_cast<QWidget*>(password) : names)->setFocus();
}

bool SuperUserGate(const QString& refusal) {
  if (IsSuperUser()) return true;
  ShowMessage(kPromptCaption, refusal, MsgIcon::Error);
  return false;
}
