#pragma once
// The printed fee records: the movements of the last period queried, five ruled columns.
#include <QDialog>

namespace report {
class Label;
class Report;
}  // namespace report

class TsftjreportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsftjreportForm(QWidget* parent = nullptr);
  ~TsftjreportForm() override;

  report::Report* QuickRep1;
  report::Label* QRLabel1;  // 收退费记录报表
  report::Label* QRLabel2;  // 打印日期：
  report::Label* QRLabel3;  // the print date

  // The fee records' "打印": today's date on the report, then its preview.
  void Print();

 public slots:
  void QuickRep1Preview();
};

extern TsftjreportForm* sftjreportForm;
