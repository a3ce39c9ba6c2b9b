#pragma once
// The start-up picture, shown behind the login window until the first successful login.
#include <QDialog>

class QLabel;

class TsplashForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsplashForm(QWidget* parent = nullptr);
  QLabel* Image1;
  // The login window is up: the picture no longer says that the program is starting.
  void StartupDone();
  bool starting = true;
};

extern TsplashForm* splashForm;
