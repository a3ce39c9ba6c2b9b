#pragma once
// The referral query: narrows the referral records to a period, names, job and remark,
// within the result of the page it was opened from.
#include <QDialog>
#include <QString>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class DateEdit;

class TzjcxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TzjcxForm(QWidget* parent = nullptr);
  ~TzjcxForm() override;

  QFrame* Panel1;
  QCheckBox* CheckBox1;  // 介绍时间
  DateEdit* DateEdit1;
  DateEdit* DateEdit2;
  QCheckBox* CheckBox2;  // 求职人员
  QLineEdit* Edit1;
  QCheckBox* CheckBox3;  // 招工单位
  QLineEdit* Edit2;
  QCheckBox* CheckBox4;  // 招工工种
  QLineEdit* Edit3;
  QCheckBox* CheckBox5;  // 说明
  QLineEdit* Edit4;
  QPushButton* BitBtn1;  // 确定
  QPushButton* BitBtn2;  // 取消

  int pageIndex = -1;  // the records window's page: 0 介绍中, 1 失败, 2 成功

  // Empties the fields, clears the ticks, takes the page and shows the dialog.
  void OpenQuery(int pageIndex);
  void SetInputMethodName(const QString& name);
  // The filter of the ticked criteria and the page, in that order (empty: none).
  QString BuildFilter() const;

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
  void DateEdit1Change();
  void DateEdit2Change() { DateEdit1Change(); }
  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
};

extern TzjcxForm* zjcxForm;
