#pragma once
// Shift change: another operator takes over without restarting.
#include <QDialog>

class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;

class TreloginForm : public QDialog {
  Q_OBJECT
 public:
  explicit TreloginForm(QWidget* parent = nullptr);

  QLabel* Label1;
  QComboBox* ComboBox1;
  QLabel* Label2;
  QLineEdit* Edit1;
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
