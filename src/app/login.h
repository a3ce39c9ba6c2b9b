#pragma once
// The login window: the application's main window. It holds the current operator and
// the background picture's area for the whole run.
#include <QDialog>
#include <QPixmap>
#include <QString>

#include "app/operatorcheck.h"
#include "store/session.h"

class QPushButton;

class TLoginForm : public QDialog, public OperatorFields {
  Q_OBJECT
 public:
  explicit TLoginForm(QWidget* parent = nullptr);

  static QString& operatorName;
  static int& pictureWidth;
  static int& pictureHeight;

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
