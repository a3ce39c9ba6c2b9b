#pragma once
// The answer to a refused operator, shared by the login and shift-change windows.
#include <QString>

#include "store/session.h"

class QComboBox;
class QLineEdit;

// Tells the operator why `check` failed and puts the focus where to correct it: an unknown
// operator empties the name box, a wrong password (`wrongPasswordText`) the password field.
// True when the check passed.
bool ConfirmOperatorCheck(OperatorCheck check, QComboBox* names, QLineEdit* password,
                          const QString& wrongPasswordText);

// The gate of the super user's commands: true for the super user; anyone else gets `refusal`
// in the "提示信息" error box.
bool SuperUserGate(const QString& refusal);
