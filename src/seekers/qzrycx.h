#pragma once
// The comprehensive seeker query: nineteen criteria filtering the seeker list.
#include <QDialog>
#include <functional>
#include <QString>

#include "platform/widgets/criteria.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class DateEdit;

class TqzrycxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TqzrycxForm(QWidget* parent = nullptr);
  ~TqzrycxForm() override;

  QCheckBox* CheckBox1;
  QLineEdit* Edit1;  // 姓名
  QCheckBox* CheckBox2;
  QComboBox* ComboBox1;  // 状态
  QCheckBox* CheckBox3;
  QComboBox* ComboBox2;  // 性别
  QCheckBox* CheckBox4;
  QLineEdit* Edit2;  // 身份证号
  QCheckBox* CheckBox5;
  QLineEdit* Edit3;  // 专业
  QCheckBox* CheckBox6;
  QComboBox* ComboBox3;  // 学历
  QCheckBox* CheckBox7;
  QLineEdit* Edit4;  // 固话
  QCheckBox* CheckBox8;
  QLineEdit* Edit5;  // 手机
  QCheckBox* CheckBox9;
  QLineEdit* Edit6;  // QQ
  QCheckBox* CheckBox10;
  QLineEdit* Edit7;  // 电子邮箱
  QCheckBox* CheckBox11;
  QLineEdit* Edit8;  // 欲从事岗位
  QCheckBox* CheckBox12;
  QLineEdit* Edit9;  // 家庭住址
  QCheckBox* CheckBox13;
  QLineEdit* Edit10;  // 待遇要求
  QCheckBox* CheckBox14;
  QComboBox* ComboBox4;  // 求职区域意向
  QCheckBox* CheckBox15;
  QLineEdit* Edit11;  // 工作经历
  QCheckBox* CheckBox16;
  QLineEdit* Edit12;  // 备注
  QCheckBox* CheckBox17;
  DateEdit* DateEdit1;
  DateEdit* DateEdit2;  // 出生日期
  QCheckBox* CheckBox18;
  DateEdit* DateEdit3;
  DateEdit* DateEdit4;  // 毕业时间
  QCheckBox* CheckBox19;
  DateEdit* DateEdit5;
  DateEdit* DateEdit6;   // 登记时间
  QPushButton* BitBtn1;  // 确定
  QPushButton* BitBtn2;  // 取消

  // Empties every input and box and shows the window; once a query has been applied to
  // ADODS_qzdj, `applied` lets the list show it.
  void OpenQuery(std::function<void()> applied = {});
  void SetInputMethodName(const QString& name);
  // The filter expression of the ticked criteria (empty when none is ticked).
  QString BuildFilter() const;

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  // The nineteen criteria in the order they are applied; typing ticks a criterion's box.
  CriteriaTable criteria{this};
  std::function<void()> applied_;
};

extern TqzrycxForm* qzrycxForm;
