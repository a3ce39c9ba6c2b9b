#pragma once
// What the printed lists share: A4 in 9-pt 宋体 with the given margins (mm), a title band with
// the bold 15-pt 华文中宋 heading (QRLabel1) and "打印日期：" (QRLabel2) followed by the print
// date (QRLabel3), and a page-number footer.
#include <QString>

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
// Sets today as the print date and asks for the preview.
void PrintListReport(report::Report* r, report::Label* date);
