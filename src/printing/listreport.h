#pragma once
// The printed lists' host window: A4 in 9-pt 宋体 with the given margins (mm), a title band
// with the bold 15-pt 华文中宋 heading (QRLabel1) and "打印日期：" (QRLabel2) followed by the
// print date (QRLabel3), one ruled column-header row and one ruled detail row over the list,
// and a page-number footer.
#include <QDialog>
#include <QList>
#include <QString>
#include <span>

#include "platform/report/report.h"

namespace db {
class DataSet;
}

// One ruled column, in mm: its box, its heading's and its value's place in the row, the column
// printed and its heading.
struct ListColumn {
  QString field;
  QString heading;
  double left, width;
  double headingLeft, headingWidth;
  double valueLeft, valueWidth;
};
// Boxes side by side from the left margin, widths in report pixels, heading and value `inset`
// mm inside each box.
struct PxColumn {
  const char16_t* field;
  double width;
  const char16_t* heading = nullptr;  // none: the field's name
};
QList<ListColumn> SideBySide(std::span<const PxColumn> columns, double inset);

struct ListReportShape {
  const char* name;  // the window's
  QString title;     // the window's caption
  QString heading;   // the report's
  report::Orientation orientation;
  double top, bottom, left, right;  // the margins
  QList<ListColumn> columns;
  double textTop;  // texts below their row's top, mm
};

class ListReportForm : public QDialog {
  Q_OBJECT
 public:
  ListReportForm(QWidget* parent, const ListReportShape& shape, db::DataSet* list);

  report::Report* QuickRep1;
  report::Label* QRLabel1;  // the heading
  report::Label* QRLabel2;  // 打印日期：
  report::Label* QRLabel3;  // the print date

  // The list window's "打印": today's date on the report, then its preview.
  void Print();

 public slots:
  void QuickRep1Preview();
};
