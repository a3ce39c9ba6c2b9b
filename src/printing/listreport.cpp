#include "printing/listreport.h"

#include <QDate>
#include "platform/os/clock.h"

report::Report* MakeListReport(QObject* host, report::Orientation orientation, double top,
                               double bottom, double left, double right, const QString& heading,
                               const ListReportLabels& labels) {
  auto* r = new report::Report(host);
  r->setObjectName(QStringLiteral("QuickRep1"));
  r->setPage(QPageSize::A4, orientation);
  r->setMargins(top, bottom, left, right);
  r->setBaseFont({QStringLiteral("宋体"), 9});

  report::Band* title = r->addBand(report::BandKind::Title, 18.5);
  *labels.heading = &title->addLabel(heading, 0, 2.1)
                         .alignToBand(Qt::AlignHCenter)
                         .setFont({QStringLiteral("华文中宋"), 15, true});
  *labels.dateCaption = &title->addLabel(QStringLiteral("打印日期："), 0, 13.2);
  *labels.date = &title->addLabel(QString(), 16.9, 13.2);
  (*labels.heading)->setObjectName(QStringLiteral("QRLabel1"));
  (*labels.dateCaption)->setObjectName(QStringLiteral("QRLabel2"));
  (*labels.date)->setObjectName(QStringLiteral("QRLabel3"));
  return r;
}

void AddListFooter(report::Report* r) {
  r->addBand(report::BandKind::PageFooter, 7.9)->addPageNumber(2.1);
}

void PrintListReport(report::Report* r, report::Label* date) {
  date->setText(os::Today().toString(QStringLiteral("yyyy-MM-dd")));
  r->preview();
}
