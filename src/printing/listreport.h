#pragma once
// What the printed lists share: A4 in 9-pt 宋体 with the given margins (mm), a title band with
// the bold 15-pt 华文中宋 heading (QRLabel1) and "打印日期：" (QRLabel2) followed by the print
// date (QRLabel3), and a page-number footer.
#include <QList>
#include <QString>
#include <initializer_list>

#include "platform/report/report.h"

class QObject;

struct ListReportLabels {
  report::Label** heading;
  report::Label** dateCaption;
  report::Label** date;
};

// The report object QuickRep1 of `host` with its title band; the caller adds its columns and
// then calls AddListFooter.
report::Report* MakeListReport(QObject* host, report::Orientation orientation, double top,
                               double bottom, double left, double right, const QString& heading,
                               const ListReportLabels& labels);
void AddListFooter(report::Report* r);

// One ruled column, in mm: its box, its heading's and its value's place in the row, the column
// printed and its heading.
struct ListColumn {
  QString field;
  QString heading;
  double left, width;
  double headingLeft, headingWidth;
  double valueLeft, valueWidth;
};
// The column-header row and the detail row, `height` mm high, each column a box with its
// heading (header) or its value (detail) `textTop` mm below the row's top.
void AddListColumns(report::Report* r, const QList<ListColumn>& columns, double height,
                    double textTop);
// Boxes side by side from the left margin, widths in report pixels, heading and value `inset`
// mm inside each box.
struct PxColumn {
  const char16_t* field;
  double width;
  const char16_t* heading = nullptr;  // none: the field's name
};
QList<ListColumn> SideBySide(std::initializer_list<PxColumn> columns, double inset);
// Sets today as the print date and asks for the preview.
void PrintListReport(report::Report* r, report::Label* date);
