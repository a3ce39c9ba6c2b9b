#pragma once
// The thirteen lookup lists, one page each, edited in their grids and written at close.
#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;
class DBGrid;
namespace db {
class DataSet;
}

class TqtszForm : public QDialog {
  Q_OBJECT
 public:
  explicit TqtszForm(QWidget* parent = nullptr);
  ~TqtszForm() override;

  QTabWidget* PageControl1;
  DBGrid* DBGrid1;  // 工作区域
  DBGrid* DBGrid2;  // 学历要求
  DBGrid* DBGrid3;  // 年龄要求
  DBGrid* DBGrid4;  // 外语要求
  DBGrid* DBGrid5;  // 工作经验
  DBGrid* DBGrid6;  // 工资
  DBGrid* DBGrid7;  // 提成
  DBGrid* DBGrid8;  // 休息日
  DBGrid* DBGrid9;  // 保险
  DBGrid* DBGrid10;  // 公积金
  DBGrid* DBGrid11;  // 试用期时间
  DBGrid* DBGrid12;  // 食宿
  DBGrid* DBGrid13;  // 交通
  QPushButton* BitBtn1;  // 增加
  QPushButton* BitBtn2;  // 删除
  QPushButton* BitBtn4;  // 关闭

  // The grids and their data sets, in page order.
  QList<DBGrid*> grids() const { return grids_; }
  QList<db::DataSet*> dataSets() const;

  // Opens the thirteen lists, lays the grids out and shows the window on page 0.
  void OpenLists();
  // A list read again (another desk changed it): its grid laid out again.
  void ListRewritten(db::DataSet* list);

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();
  // Writes every pending change of each open list, in page order, then closes them all.
  // A write that fails leaves the lists open (the window stays open).
  void FormClose();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  static void LayoutGrid(DBGrid* grid);
  db::DataSet* ActiveDataSet() const;
  bool Release();
  QList<DBGrid*> grids_;
};

extern TqtszForm* qtszForm;
