#pragma once
// The printed seeker list: the seekers as the list window holds them, twelve ruled columns.
#include <QDialog>

namespace report {
class Label;
class Report;
}  // namespace report

class TqzryreportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TqzryreportForm(QWidget* parent = nullptr);

  report::Report* QuickRep1;
  report::Label* QRLabel1;  // 求职人员列表
  report::Label* QRLabel2;  // 打印日期：
  report::Label* QRLabel3;  // the print date

  // The seeker list's "打印": today's date on the report, then its preview.
  void Print();

 public slots:
  void QuickRep1Preview();
};

extern TqzryreportForm* qzryreportForm;
