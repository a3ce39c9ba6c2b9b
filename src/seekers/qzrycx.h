#pragma once
// The comprehensive seeker query: nineteen criteria filtering the seeker list.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <functional>

#include "platform/widgets/criteria.h"
#include "platform/widgets/dateedit.h"

class QCheckBox;
class QPushButton;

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
  // Each input's change handler ticks or clears its own criterion's box.
  void Edit1Change() { criteria.Tick(Edit1); }
  void Edit2Change() { criteria.Tick(Edit2); }
  void Edit3Change() { criteria.Tick(Edit3); }
  void Edit4Change() { criteria.Tick(Edit4); }
  void Edit5Change() { criteria.Tick(Edit5); }
  void Edit6Change() { criteria.Tick(Edit6); }
  void Edit7Change() { criteria.Tick(Edit7); }
  void Edit8Change() { criteria.Tick(Edit8); }
  void Edit9Change() { criteria.Tick(Edit9); }
  void Edit10Change() { criteria.Tick(Edit10); }
  void Edit11Change() { criteria.Tick(Edit11); }
  void Edit12Change() { criteria.Tick(Edit12); }
  void ComboBox1Change() { criteria.Tick(ComboBox1); }
  void ComboBox2Change() { criteria.Tick(ComboBox2); }
  void ComboBox3Change() { criteria.Tick(ComboBox3); }
  void ComboBox4Change() { criteria.Tick(ComboBox4); }
  void DateEdit1Change() { criteria.Tick(DateEdit1); }
  void DateEdit2Change() { criteria.Tick(DateEdit2); }
  void DateEdit3Change() { criteria.Tick(DateEdit3); }
  void DateEdit4Change() { criteria.Tick(DateEdit4); }
  void DateEdit5Change() { criteria.Tick(DateEdit5); }
  void DateEdit6Change() { criteria.Tick(DateEdit6); }

 private:
  // The nineteen criteria in the order they are applied; typing ticks a criterion's box.
  CriteriaTable criteria{this};
  std::function<void()> applied_;
};

extern TqzrycxForm* qzrycxForm;
