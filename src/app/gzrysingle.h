#pragma once
// Adding or modifying one operator.
#include <QDialog>
#include <QString>

#include "platform/widgets/fieldtable.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TgzrysingleForm : public QDialog {
  Q_OBJECT
 public:
  explicit TgzrysingleForm(QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;  // 职员姓名
  QLabel* Label2;
  QLineEdit* Edit2;  // 职员编号
  QLabel* Label3;
  QLineEdit* Edit3;  // 电话号码
  QLabel* Label4;
  QLineEdit* Edit4;  // 手机号码
  QLabel* Label5;
  QLineEdit* Edit5;  // 所在部门
  QLabel* Label6;
  QLineEdit* Edit6;  // 操作密码
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

  bool newMode = true;  // adding (true) or modifying
  int recordNo = 0;     // 编号 of the operator being modified

  void SetInputMethodName(const QString& name);
  // An empty dialog for a new operator.
  void OpenNew();
  // The current operator of ADODS_gzry, to modify (nothing when the list is empty).
  void OpenModify();

  FieldTable fields{this};
  static const QString InsertSql, UpdateSql, UpdatePasswordSql;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
};

extern TgzrysingleForm* gzrysingleForm;
