#pragma once
// Adding or changing one job type.
#include <QDialog>
#include <QString>

#include "platform/widgets/fieldtable.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TgzszsingleForm : public QDialog {
  Q_OBJECT
 public:
  explicit TgzszsingleForm(QWidget* parent = nullptr);
  ~TgzszsingleForm() override;

  QLabel* Label1;
  QLineEdit* Edit1;       // 工种名称
  QLabel* Label2;
  QPlainTextEdit* Memo1;  // 工种简介
  QPushButton* BitBtn1;   // 确定
  QPushButton* BitBtn2;   // 取消

  bool adding = false;  // adding a job type (true) or changing one
  int number = 0;       // 编号 of the job type being changed

  // An empty dialog for a series of new job types.
  void OpenAdd();
  // The current job type of ADODS_gzsz, to change (nothing when the list is closed or empty).
  void OpenChange();
  void SetInputMethodName(const QString& name);

  FieldTable fields{this};
  static const QString InsertSql, UpdateSql;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
};

extern TgzszsingleForm* gzszsingleForm;
