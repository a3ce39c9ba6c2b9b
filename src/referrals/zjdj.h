#pragma once
// The referral dialog: sends one waiting seeker to one valid opening, marks the seeker
// "介绍中" and prints the recommendation letter.
#include <QDialog>
#include <QString>

#include "platform/widgets/fieldtable.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct SeekerPick;

class TzjdjForm : public QDialog {
  Q_OBJECT
 public:
  explicit TzjdjForm(QWidget* parent = nullptr);
  ~TzjdjForm() override;

  QLineEdit* Edit1;           // 求职人员 (姓名)
  QToolButton* SpeedButton1;  // the seeker picker
  QLineEdit* Edit2;           // 用工单位 (the opening's 工作地点)
  QToolButton* SpeedButton2;  // the opening picker
  QLineEdit* Edit3;           // 用工工种 (the opening's 岗位名称)
  QPlainTextEdit* Memo1;      // 说明
  QPushButton* BitBtn1;       // 介绍
  QPushButton* BitBtn2;       // 取消

  bool standalone = false;
  int seekerNo = 0;
  QString seekerMobile;
  QString contactPerson;
  QString contactWay;

  // From the main window's tool bar: everything empty; the seeker list is not refreshed.
  void OpenStandalone();
  // From the seeker list: the current seeker of ADODS_qzdj (none when the list is empty).
  void OpenForSeeker();
  // From matching: seeker and opening chosen; the employer's contact is looked up.
  void OpenMatched(int seekerNo, const QString& name, const QString& mobile,
                   const QString& employer, const QString& job);
  void SetInputMethodName(const QString& name);

  // The pickers' hand-over.
  void PickSeeker(const SeekerPick& pick);
  void PickOpening(const QString& employer, const QString& job);

  FieldTable fields{this};
  static const QString InsertSql;
  static const QString StatusSql;

 public slots:
  void FormCreate();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void Edit2Change();
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  void LookUpEmployer(const QString& name);
};

extern TzjdjForm* zjdjForm;
