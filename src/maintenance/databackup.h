#pragma once
// The manual backup: the live database copied into a chosen folder as tessary.zrb.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TbackupForm : public QDialog {
  Q_OBJECT
 public:
  explicit TbackupForm(QWidget* parent = nullptr);
  ~TbackupForm() override;

  QLabel* Label2;        // 数据备份
  QLabel* Label1;        // 备份路径
  QLineEdit* Edit1;      // the backup folder
  QPushButton* BitBtn2;  // 选择路径
  QPushButton* BitBtn1;  // 备份
  QPushButton* BitBtn3;  // 取消

  // Puts the default folder "<home>/backup" into Edit1 and shows the window.
  void OpenBackup();
  // The chosen folder from the folder chooser.
  void SetFolder(const QString& folder);

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
};

extern TbackupForm* backupForm;
