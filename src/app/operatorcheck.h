#pragma once
// What the login and shift-change windows share: their operator and password fields, and the
// answer to a refused operator.
#include <QString>

#include "store/session.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The operator box and password field of the login and shift-change windows, with their
// captions: Label1 "操作人员" before ComboBox1, Label2 "用户密码" before Edit1.
struct OperatorFields {
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;

  // Creates the four on `window`, the captions ending in `colon`, the box at least `boxWidth`
  // wide, in a two-row grid `spacing` pixels across.
  QGridLayout* MakeOperatorFields(QWidget* window, const QString& colon, int boxWidth, int spacing);
  // Fills the box with every operator (without change signals) and selects the first, empties
  // the password, and gives the focus to the password when a name is selected, else to the box.
  void FillOperatorBox();
  // Tells the operator why `check` failed and puts the focus where to correct it: an unknown
  // operator empties the box, a wrong password (`wrongPasswordText`) the password field.
  // True when the check passed.
  bool ConfirmOperatorCheck(OperatorCheck check, const QString& wrongPasswordText);
};

// The gate of the super user's commands: true for the super user; anyone else gets `refusal`
// in the "提示信息" error box.
bool SuperUserGate(const QString& refusal);
