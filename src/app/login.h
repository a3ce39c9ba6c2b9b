#pragma once
// The login window: the application's main window. It holds the current operator and
// the background picture's area for the whole run.
#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;

extern QString operatorName;
extern int pictureWidth, pictureHeight;

// True when the current operator is the super user.
bool IsSuperUser();

// Opens ADOQ_findkey on the operator of that name; false when there is none.
bool FindOperator(const QString& name);
// Stores the hash form of `password` as that operator's password (ADOQ_change).
void StoreOperatorPassword(const QString& name, const QString& password);

enum class OperatorCheck { NotFound, WrongPassword, Passed };
// Looks the operator up with ADOQ_findkey and verifies `typed` against the stored password.
// With `upgradeLegacy`, a matching plain-text value is replaced by its hash form.
OperatorCheck CheckOperator(const QString& name, const QString& typed, bool upgradeLegacy);
// Tells the operator why `check` failed and puts the focus where to correct it: an unknown
// operator empties the name box, a wrong password (`wrongPasswordText`) the password field.
// True when the check passed.
bool ConfirmOperatorCheck(OperatorCheck check, QComboBox* names, QLineEdit* password,
                          const QString& wrongPasswordText);

class TLoginForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLoginForm(QWidget* parent = nullptr);

  static QString& operatorName;
  static int& pictureWidth;
  static int& pictureHeight;

  QLabel* Label1;
  QComboBox* ComboBox1;
  QLabel* Label2;
  QLineEdit* Edit1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QLabel* Panel2;

  // Set once the window has been closed: the connection is closed and the program ends.
  bool ended = false;

 public slots:
  void FormCreate();
  void ComboBox1Change();
  void BitBtn1Click();
  void BitBtn2Click();
  void FormClose();

 signals:
  void programEnding();

 public:
  // Esc does not close the login window.
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  // With an operator preselected the password field takes the first keystrokes.
  void showEvent(QShowEvent* e) override;

 private:
  QPixmap banner_;
};

extern TLoginForm* LoginForm;
