#pragma once
// About window: product, version and copyright.
#include <QDialog>

class QLabel;
class QPushButton;

class TbqxxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TbqxxForm(QWidget* parent = nullptr);
  QLabel* Image1;
  QLabel* Label1;  // product name
  QLabel* Label2;  // version
  QLabel* Label3;  // copyright
  QLabel* Label4;  // notice
  QPushButton* BitBtn1;

 public slots:
  void BitBtn1Click();
};

extern TbqxxForm* bqxxForm;
