#pragma once
// The job-seeker list: categories, search, status actions and the seeker's records.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class QSplitter;
class DBGrid;
namespace db {
class DataSet;
}

class TqzryForm : public QDialog {
  Q_OBJECT
 public:
  explicit TqzryForm(QWidget* parent = nullptr);
  ~TqzryForm() override;

  QPushButton* BitBtn1;   // 登记
  QPushButton* BitBtn2;   // 修改
  QPushButton* BitBtn4;   // 删除
  QPushButton* BitBtn5;   // 失效 / 有效
  QPushButton* BitBtn6;   // 收费
  QPushButton* BitBtn7;   // 退费
  QPushButton* BitBtn8;   // 介绍
  QPushButton* BitBtn9;   // 匹配
  QPushButton* BitBtn10;  // 打印
  QPushButton* BitBtn3;   // 返回
  QComboBox* ComboBox1;   // 求职类别
  QLineEdit* Edit1;       // 求职内容
  QPushButton* BitBtn11;  // 收费记录查询
  QPushButton* BitBtn12;  // 求职人员查询
  QPushButton* BitBtn13;  // 招工信息选择
  QPushButton* ExportButton;  // 导出
  QPushButton* ImportButton;  // 导入
  DBGrid* DBGrid1;        // seekers
  QLabel* ListStatus;     // under DBGrid1: how many seekers and which filter
  DBGrid* DBGrid2;        // fee records
  DBGrid* DBGrid3;        // referral records
  QSplitter* Splitter1;   // seekers above, records below
  QSplitter* Splitter2;   // fee records beside referral records

  // Opens the data sets with all seekers and shows the window, maximised.
  void OpenList();
  void SetInputMethodName(const QString& name);

  // Routines that other screens run after changing the seekers.
  void LayoutSeekerGrid();
  void ShowSeekerRecords();
  void SetSeekerStatusButton(const QString& defaultCaption);
  // The write guard reopened `list`: the seeker list is laid out again with its records.
  void SeekersRewritten(db::DataSet* list);

  // The filter expression of a category index (empty for all seekers).
  static QString CategoryFilter(int index);
  // The status change and the deletion name the status the operator saw.
  static const QString StatusSql;
  static const QString DeleteSql;
  // The filter of the chosen category and the search text (empty for all seekers).
  QString ListFilter() const;
  // What ListStatus names: the category and the search text, or "综合查询结果" when the
  // list shows a comprehensive query's result.
  QStringList ListStatusParts() const;

 public slots:
  void FormCreate();
  void FormClose();
  void DBGrid1CellClick();
  void DBGrid1DblClick();
  void ComboBox1Change();
  void Edit1Change() { ComboBox1Change(); }
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn8Click();
  void BitBtn9Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn11Click();
  void BitBtn10Click();
  void BitBtn12Click();
  void BitBtn13Click();
  void ImportButtonClick();

 protected:

 private:
  void BindGrids();
};

extern TqzryForm* qzryForm;
