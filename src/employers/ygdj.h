#pragma once
// The opening dialog "用工登记": new openings, corrections, and read-only viewing.
#include <QDialog>
#include <QString>

#include "platform/widgets/fieldtable.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace db {
class DataSet;
}

class TygdjForm : public QDialog {
  Q_OBJECT
 public:
  explicit TygdjForm(QWidget* parent = nullptr);
  ~TygdjForm() override;

  QLineEdit* Edit1;           // 工作地点 (read-only; filled by SpeedButton1)
  QToolButton* SpeedButton1;  // 选择用工单位
  QComboBox* ComboBox1;       // 岗位名称
  QComboBox* ComboBox2;       // 性别
  QComboBox* ComboBox3;       // 年龄要求
  QComboBox* ComboBox4;       // 学历
  QLineEdit* Edit2;           // 专业
  QComboBox* ComboBox5;       // 外语要求
  QComboBox* ComboBox6;       // 工作经验
  QLineEdit* Edit3;           // 其它条件
  QComboBox* ComboBox7;       // 工资
  QComboBox* ComboBox8;       // 提成
  QComboBox* ComboBox9;       // 休息日
  QLineEdit* Edit4;           // 工作时间
  QComboBox* ComboBox10;      // 保险
  QComboBox* ComboBox11;      // 公积金
  QComboBox* ComboBox12;      // 试用期时间
  QLineEdit* Edit5;           // 试用期待遇
  QComboBox* ComboBox13;      // 食宿
  QComboBox* ComboBox14;      // 交通
  QLineEdit* Edit6;           // 其它待遇
  QPushButton* BitBtn1;       // 确定
  QPushButton* BitBtn2;       // 取消

  bool newMode = false;
  bool standalone = false;
  int recordNo = 0;
  QString employerBrief;

  // Every table-fed list emptied and refilled from its table, in the order read.
  void FillChoiceLists();
  // One 用工登记 row (the current record of `opening`) into the controls; a list that does not
  // hold the stored value shows no entry.
  void LoadOpening(const db::DataSet& opening);

  // A new opening. From the main window's tool bar: no employer, `standalone`. From the
  // list window: its current employer's name and business description.
  void OpenNew(const QString& employer, const QString& brief, bool standalone);
  // Correction of the current record of `opening` (the list window's openings).
  void OpenModify(const db::DataSet& opening, const QString& brief);
  // Read-only viewing of the current record of `opening` (the opening picker): "确定" disabled.
  void OpenView(const db::DataSet& opening);
  // The employer-name picker's choice.
  void PickEmployer(const QString& name, const QString& brief);
  void SetInputMethodName(const QString& name);

  FieldTable fields{this};
  static const QString InsertSql;
  static const QString UpdateSql;

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
  void SpeedButton1Click();

 private:
  // The bulletin-board dialog prepared with this opening's employer, description and job.
  void OpenBulletinBoard();
  void Show();
};

extern TygdjForm* ygdjForm;
