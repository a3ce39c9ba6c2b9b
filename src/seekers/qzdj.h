#pragma once
// The job-seeker registration dialog: new registrations and modifications.
#include <QDialog>
#include <QString>

#include "platform/widgets/choosers.h"
#include "platform/widgets/fieldtable.h"

class QLineEdit;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QKeyEvent;
class DateEdit;

class TqzdjForm : public QDialog {
  Q_OBJECT
 public:
  explicit TqzdjForm(QWidget* parent = nullptr);
  ~TqzdjForm() override;

  QLineEdit* Edit1;       // 姓名
  QComboBox* ComboBox1;   // 性别
  QLineEdit* Edit2;       // 身份证号
  DateEdit* DateEdit1;    // 出生日期
  QLineEdit* Edit3;       // 身高
  QLineEdit* Edit4;       // 专业
  QComboBox* ComboBox2;   // 学历
  DateEdit* DateEdit2;    // 毕业时间
  QLineEdit* Edit5;       // 固话
  QLineEdit* Edit6;       // 手机
  QLineEdit* Edit7;       // QQ
  QLineEdit* Edit8;       // 电子邮箱
  QLabel* Label12;        // the link that opens the job-type picker
  QLineEdit* Edit9;       // 欲从事岗位
  QLineEdit* Edit10;      // 家庭住址
  QLineEdit* Edit11;      // 待遇要求
  QComboBox* ComboBox3;   // 求职区域意向
  QLineEdit* Edit12;      // 备注
  QPlainTextEdit* Memo1;  // 工作经历
  QLabel* Image1;         // the photo, stretched in its frame
  QPushButton* BitBtn3;   // 选择照片
  QPushButton* BitBtn4;   // 清理照片
  QPushButton* BitBtn1;   // 确定
  QPushButton* BitBtn2;   // 取消
  QLabel* IdHint;         // red line: why the ID number is not valid
  QLabel* DuplicateHint;  // red line: other seekers with the same ID number or mobile
  Choice OpenPictureDialog1;

  bool newMode = false;
  bool standalone = false;
  int seekerNo = 0;
  // The ID number as loaded for a modification: an unchanged one is not questioned again.
  QString loadedId;
  QString photoPath;

  // A new registration; `standalone` when opened from the main window (refreshes no list).
  void OpenNew(bool standalone);
  // Modification of the current record of ADODS_qzdj (nothing when it is closed or empty).
  void OpenModify();
  // The input-method name of the text fields.
  void SetInputMethodName(const QString& name);
  // The job-type picker's choice for 欲从事岗位.
  void PickJobs(const QString& jobs);

  // The dialog's fields and its two statements.
  FieldTable fields{this};
  static const QString InsertSql;
  static const QString UpdateSql;

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void Label12Click();
  // Height field key filter: clears `key` for anything but digits, "." and backspace.
  void Edit3KeyPress(QChar& key);
  // ID number typed: fills an empty 出生日期 and an unchosen 性别 from a valid number.
  void Edit2Edited();
  // Refreshes IdHint and DuplicateHint from 身份证号 and 手机.
  void UpdateHints();

 private:
  void LoadPhoto(const QString& path);
  void RefillRegions();
};

extern TqzdjForm* qzdjForm;
