#pragma once
// 统计分析: a period's business by month, quarter or year, the job types' seekers, openings
// and referrals, two charts, printing and export. It only reads.
#include <QDialog>
#include <QString>
#include <vector>

#include "stats/figures.h"

class QChartView;
class QComboBox;
class QPushButton;
class QTabWidget;
class QWidget;
class DateEdit;
class StringGrid;
struct ExportSheet;

namespace report {
class Label;
class Picture;
class Report;
}  // namespace report

class TtjfxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TtjfxForm(QWidget* parent = nullptr);
  ~TtjfxForm() override;

  DateEdit* DateEdit1;    // first day
  DateEdit* DateEdit2;    // last day
  QComboBox* ComboBox1;   // 按月, 按季度, 按年
  QPushButton* BitBtn1;   // 统计
  QPushButton* BitBtn2;   // 打印
  QPushButton* BitBtn3;   // 导出
  QPushButton* BitBtn4;   // 关闭
  QTabWidget* PageControl1;
  QWidget* TabSheet1;     // 业务概况
  QWidget* TabSheet2;     // 工种分析
  QWidget* TabSheet3;     // 图表
  StringGrid* StringGrid1;
  StringGrid* StringGrid2;
  QChartView* ChartView1;  // referrals and net income by period
  QChartView* ChartView2;  // openings-to-seekers ratio by job type

  report::Report* QuickRep1;
  report::Label* QRLabel1;  // the title
  report::Label* QRLabel2;  // the agency's name
  report::Label* QRLabel3;  // 打印日期
  report::Picture* QRChart1;
  report::Picture* QRChart2;

  // The figures shown: those of the last period computed.
  stats::Figures figures;

  // Opens the window on the current year by month.
  void OpenStatistics();
  // Computes and shows the period.
  void ShowPeriod(const QDate& from, const QDate& to, stats::Grain grain);
  // The two tables as export sheets.
  std::vector<ExportSheet> Sheets() const;
  // The print's title for the figures shown.
  QString ReportTitle() const;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void QuickRep1Preview();

 private:
  void BuildReport();
};

extern TtjfxForm* tjfxForm;
