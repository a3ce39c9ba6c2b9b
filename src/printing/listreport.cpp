/*
 * Builds a dialog that hosts a printable list and opens its preview on request. The constructor
 * turns the column geometry into matching header and detail cells and binds the dataset. Print
 * fills in the date and asks the report for a preview, and the report's signal leads to the
 * preview window.
 */
#include "printing/listreport.h"

#include "platform/os/clock.h"
#include "platform/widgets/formkit.h"
#include "printing/mypreview.h"

namespace {

constexpr double kRowHeight = 6.6;  // the header and detail rows, mm

}  // namespace

// Each box starts where the previous one ends. With widths of 20 and 30 mm and an inset of 1, the
// second box starts at 20, its texts at 21, and they are 28 wide. The inset must stay below half
// the narrowest width, or no room is left for text.
QList<ListColumn> SideBySide(std::span<const PxColumn> columns, double inset) {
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

ListReportForm::ListReportForm(QWidget* parent, const ListReportShape& shape, db::DataSet* list)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(shape.name));
  setWindowTitle(shape.title);

  QuickRep1 = new report::Report(this);
  QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
  QuickRep1->setPage(QPageSize::A4, shape.orientation);
  QuickRep1->setMargins(shape.top, shape.bottom, shape.left, shape.right);
  QuickRep1->setBaseFont({QStringLiteral("宋体"), 9});

  report::Band* title = QuickRep1->addBand(report::BandKind::Title, 18.5);
  // The address of the chain's result is kept, so the setters must return the label itself and not
  // a copy.
  QRLabel1 = &title->addLabel(shape.heading, 0, 2.1)
                  .alignToBand(Qt::AlignHCenter)
                  .setFont({QStringLiteral("华文中宋"), 15, true});
  QRLabel2 = &title->addLabel(QStringLiteral("打印日期："), 0, 13.2);
  QRLabel3 = &title->addLabel(QString(), 16.9, 13.2);
  QRLabel1->setObjectName(QStringLiteral("QRLabel1"));
  QRLabel2->setObjectName(QStringLiteral("QRLabel2"));
  QRLabel3->setObjectName(QStringLiteral("QRLabel3"));

  report::Band* header = QuickRep1->addBand(report::BandKind::ColumnHeader, kRowHeight);
  report::Band* detail = QuickRep1->addBand(report::BandKind::Detail, kRowHeight);
  for (const ListColumn& c : shape.columns) {
    // The boxes are as high as their band, so the rulings of successive rows meet.
    header->addBox(c.left, 0, c.width, kRowHeight);
    header->addLabel(c.heading, c.headingLeft, shape.textTop, c.headingWidth,
                     kRowHeight - shape.textTop);
    detail->addBox(c.left, 0, c.width, kRowHeight);
    detail->addField(c.field, c.valueLeft, shape.textTop, c.valueWidth);
  }
  QuickRep1->addBand(report::BandKind::PageFooter, 7.9)->addPageNumber(2.1);

  QuickRep1->setDataSet(list);
  Connect(QuickRep1, &report::Report::previewRequested, this, &ListReportForm::QuickRep1Preview);
}

void ListReportForm::Print() {
  // Set at each print, so a form left open overnight still prints the current date.
  QRLabel3->setText(os::Today().toString(QStringLiteral("yyyy-MM-dd")));
  QuickRep1->preview();
}

void ListReportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
