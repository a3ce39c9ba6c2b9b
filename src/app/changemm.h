#pragma once
// Password change for one operator (the current one when opened from the main window).
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TchangemmForm : public QDialog {
  Q_OBJECT
 public:
  explicit TchangemmForm(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QLabel* Label3;
  QLineEdit* Edit3;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

  // The operator whose password is changed.
  QString userName;

  // Empties the fields and shows the window for `user`.
  void OpenChange(const QString& user);

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
};

extern TchangemmForm* changemmForm;
