#pragma once
// The job-type picker: builds the desired-jobs text of the registration dialog.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QKeyEvent;
class StringGrid;

class TgzxzForm : public QDialog {
  Q_OBJECT
 public:
  explicit TgzxzForm(QWidget* parent = nullptr);
  ~TgzxzForm() override;

  StringGrid* StringGrid1;
  QLineEdit* Edit1;      // 求职内容
  QPushButton* BitBtn1;  // 确定

  // Fills the grid with every job type, five to a row, empties Edit1 and shows the picker;
  // when it closes, its text goes to `receiver`.
  void OpenPicker(std::function<void(const QString&)> receiver);

 public slots:
  void StringGrid1MouseDown(int col, int row);
  void BitBtn1Click();
  void FormClose();

 private:
  std::function<void(const QString&)> receiver_;
};

extern TgzxzForm* gzxzForm;
