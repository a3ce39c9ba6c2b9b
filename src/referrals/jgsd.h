#pragma once
// The result of a referral in progress: success places the seeker, failure returns the
// seeker to the waiting list.
#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TjgsdForm : public QDialog {
  Q_OBJECT
 public:
  explicit TjgsdForm(QWidget* parent = nullptr);
  ~TjgsdForm() override;

  QGroupBox* GroupBox1;
  QRadioButton* RadioButton1;  // 介绍成功
  QRadioButton* RadioButton2;  // 介绍失败
  QPushButton* BitBtn1;        // 确定
  QPushButton* BitBtn2;        // 取消

  int referralId = 0;  // ID of the referral being decided
  int seekerNo = 0;    // its seeker's 编号

  // Clears both choices, takes the referral and its seeker and shows the dialog.
  void OpenResult(int referralId, int seekerNo);

  static const QString ResultSql;
  static const QString SeekerSql;

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
};

extern TjgsdForm* jgsdForm;
