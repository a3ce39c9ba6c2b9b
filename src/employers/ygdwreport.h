#pragma once
// The printed employer list: one row of six ruled boxes per employer, newest first.
#include <QDialog>

namespace report {
class Label;
class Report;
}  // namespace report

class TygdwreportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TygdwreportForm(QWidget* parent = nullptr);

  report::Report* QuickRep1;
  report::Label* QRLabel1;  // 用工单位列表
  report::Label* QRLabel2;  // 打印日期：
  report::Label* QRLabel3;  // the print date

  // The employer list's "打印": today's date on the report, then its preview.
  void Print();

 public slots:
  void QuickRep1Preview();
};

extern TygdwreportForm* ygdwreportForm;
