#pragma once
// The start-up picture, shown behind the login window until the first successful login.
#include <QDialog>

class QLabel;

class TsplashForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsplashForm(QWidget* parent = nullptr);
  QLabel* Image1;
};

extern TsplashForm* splashForm;
