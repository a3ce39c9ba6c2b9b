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

void AddListColumns(report::Report* r, const QList<ListColumn>& columns, double height,
                    double textTop) {
  report::Band* header = r->addBand(report::BandKind::ColumnHeader, height);
  report::Band* detail = r->addBand(report::BandKind::Detail, height);
  for (const ListColumn& c : columns) {
    header->addBox(c.left, 0, c.width, height);
    header->addLabel(c.heading, c.headingLeft, textTop, c.headingWidth, height - textTop);
    detail->addBox(c.left, 0, c.width, height);
    detail->addField(c.field, c.valueLeft, textTop, c.valueWidth);
  }
}

QList<ListColumn> SideBySide(std::initializer_list<PxColumn> columns, double inset) {
  QList<ListColumn> out;
  double left = 0;
  for (const PxColumn& c : columns) {
    const double w = report::Px(c.width);
    const double inner = w - 2 * inset;
    const QString field = QString::fromUtf16(c.field);
    out.append({field, c.heading ? QString::fromUtf16(c.heading) : field, left, w, left + inset,
                inner, left + inset, inner});
    left += w;
  }
  return out;
}

void PrintListReport(report::Report* r, report::Label* date) {
  date->setText(os::Today().toString(QStringLiteral("yyyy-MM-dd")));
  r->preview();
}
