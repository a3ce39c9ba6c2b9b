/*
 * Declares the about dialog; its public widget pointers belong to the dialog, which deletes them
 * as its children.
 */
#pragma once
// About window: what the system does.
#include <QDialog>

class QLabel;
class QPushButton;

class TxtjsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TxtjsForm(QWidget* parent = nullptr);
  QLabel* Image1;
  QLabel* Label1;
  QLabel* Memo1;
  QPushButton* BitBtn1;

 public slots:
  void BitBtn1Click();
};

extern TxtjsForm* xtjsForm;
