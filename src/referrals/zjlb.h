#pragma once
// The referral records: three pages of referrals by result, the result setting and the
// referral query.
#include <QDialog>
#include <QString>

class QFrame;
class QPushButton;
class QTabWidget;
class QWidget;
class DBGrid;
namespace db {
class DataSet;
}

class TzjlbForm : public QDialog {
  Q_OBJECT
 public:
  explicit TzjlbForm(QWidget* parent = nullptr);
  ~TzjlbForm() override;

  QFrame* Panel1;
  QPushButton* BitBtn1;  // 求职结果设置
  QPushButton* BitBtn3;  // 查询纪录
  QPushButton* BitBtn2;  // 返回
  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // 正在介绍中记录
  QWidget* TabSheet2;  // 求职失败待推荐库
  QWidget* TabSheet3;  // 求职成功库
  QPushButton* ExportButton;  // 导出
  DBGrid* DBGrid1;     // green
  DBGrid* DBGrid2;     // black
  DBGrid* DBGrid3;     // blue

  // Opens ADODS_zjlb on page 0's filter, lays the three grids out and shows the window.
  void OpenList();
  // Column layout of the three grids.
  void LayoutReferralGrids();
  // The write guard reopened `list`: the grids are laid out again.
  void ListRewritten(db::DataSet* list);

  // The filter of a page (0 介绍中, 1 失败, 2 成功).
  static QString PageFilter(int page);

 public slots:
  void PageControl1Change();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void FormClose();
};

extern TzjlbForm* zjlbForm;
