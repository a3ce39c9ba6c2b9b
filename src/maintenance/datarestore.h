#pragma once
// The restore: a checked backup file put in place of the live database.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TrestoreForm : public QDialog {
  Q_OBJECT
 public:
  explicit TrestoreForm(QWidget* parent = nullptr);
  ~TrestoreForm() override;

  QLabel* Label2;        // 数据恢复
  QLabel* Label1;        // 恢复文件
  QLineEdit* Edit1;      // the file to restore from
  QPushButton* BitBtn2;  // 选择文件
  QPushButton* BitBtn1;  // 恢复
  QPushButton* BitBtn3;  // 取消

  // The file-open dialog's filter.
  static inline const QString OpenDialog1Filter = QStringLiteral("*.zrb");

  // Puts the default folder "<home>/backup" into Edit1 and shows the window.
  void OpenRestore();

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
};

extern TrestoreForm* restoreForm;
