#pragma once
// Shift change: another operator takes over without restarting.
#include <QDialog>

#include "app/operatorcheck.h"

class QPushButton;

class TreloginForm : public QDialog, public OperatorFields {
  Q_OBJECT
 public:
  explicit TreloginForm(QWidget* parent = nullptr);

  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

  // Refills the operator list, selects the first entry and empties the password.
  void FillOperators();
  // Fills the window and shows it; a successful change sets operatorName.
  void OpenShiftChange();

 public slots:
  void ComboBox1Change();
  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  // With an operator preselected the password field takes the first keystrokes.
  void showEvent(QShowEvent* e) override;
};

extern TreloginForm* reloginForm;
