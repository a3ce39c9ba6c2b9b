#pragma once
// What the login and shift-change windows share: their operator and password fields, and the
// answer to a refused operator.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "platform/widgets/formkit.h"

#include "store/session.h"

// The window's Label1 "操作人员" with its operator box ComboBox1 (`boxWidth` wide at least) and
// Label2 "用户密码" with its password field Edit1, captions ending in `colon`, in a two-row
// grid `spacing` pixels across.
template <class Window>
QGridLayout* MakeOperatorFields(Window* w, const QString& colon, int boxWidth, int spacing) {
  w->Label1 = MakeNamed<QLabel>(w, "Label1", QStringLiteral("操作人员") + colon);
  w->ComboBox1 = MakeNamed<QComboBox>(w, "ComboBox1");
  w->ComboBox1->setEditable(false);
  w->ComboBox1->setMinimumWidth(boxWidth);
  w->Label2 = MakeNamed<QLabel>(w, "Label2", QStringLiteral("用户密码") + colon);
  w->Edit1 = MakeNamed<QLineEdit>(w, "Edit1");
  w->Edit1->setEchoMode(QLineEdit::Password);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(spacing);
  grid->setVerticalSpacing(12);
  grid->addWidget(w->Label1, 0, 0);
  grid->addWidget(w->ComboBox1, 0, 1);
  grid->addWidget(w->Label2, 1, 0);
  grid->addWidget(w->Edit1, 1, 1);
  return grid;
}

// Tells the operator why `check` failed and puts the focus where to correct it: an unknown
// operator empties the name box, a wrong password (`wrongPasswordText`) the password field.
// True when the check passed.
bool ConfirmOperatorCheck(OperatorCheck check, QComboBox* names, QLineEdit* password,
                          const QString& wrongPasswordText);

// Fills `names` with every operator (without change signals) and selects the first, empties
// `password`, and gives the focus to the password when a name is selected, else to the box.
void FillOperatorBox(QComboBox* names, QLineEdit* password);

// The gate of the super user's commands: true for the super user; anyone else gets `refusal`
// in the "提示信息" error box.
bool SuperUserGate(const QString& refusal);
