#pragma once
// Company information: the agency's particulars in the single row of 用户信息. The agency's
// name is a run-wide value: set at login and whenever the company information is saved;
// printed on recommendation letters.
#include <QDialog>
#include <QString>

#include "platform/widgets/fieldtable.h"
#include "store/session.h"  // agencyName

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TuserinfoForm : public QDialog {
  Q_OBJECT
 public:
  explicit TuserinfoForm(QWidget* parent = nullptr);
  ~TuserinfoForm() override;

  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLineEdit* Edit1;  // 用户名称
  QLabel* Label2;
  QLineEdit* Edit2;  // 联系电话
  QLabel* Label3;
  QLineEdit* Edit3;  // 电子邮箱
  QLabel* Label4;
  QLineEdit* Edit4;  // 公司网址
  QLabel* Label5;
  QLineEdit* Edit5;  // 联系地址
  QPushButton* BitBtn1;  // 确定
  QPushButton* BitBtn2;  // 取消

  // Loads the row and shows the dialog; a save sets agencyName and announces it with
  // AgencyNameSaved (the main window's caption and status bar).
  void OpenInfo();
  void SetInputMethodName(const QString& name);

  FieldTable fields{this};
  static const QString UpdateSql;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 signals:
  void AgencyNameSaved(const QString& name);
};

extern TuserinfoForm* userinfoForm;
