#include "fees/sftjreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/mypreview.h"
#include "store/tessaryDM.h"

TsftjreportForm* sftjreportForm = nullptr;

namespace {

// The five columns: the column printed, its heading and its box width in report pixels.
struct Column {
  const char16_t* name;
  const char16_t* heading;
  double width;
};
constexpr Column kColumns[] = {
    {u"姓名", u"姓名", 80},         {u"收退", u"收退", 60},          {u"金额", u"金额", 80},
    {u"发生时间", u"发生时间", 80}, {u"说明", u"说        明", 300},
};

constexpr double kRowHeight = 6.6;  // header and detail rows, mm
constexpr double kInset = 1.0;      // text inside its box, mm
constexpr double kTextTop = 1.6;

}  // namespace

TsftjreportForm::TsftjreportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sftjreportForm"));
  setWindowTitle(QStringLiteral("收费统计"));

  QuickRep1 = new report::Report(this);
  QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
  QuickRep1->setPage(QPageSize::A4, report::Orientation::Portrait);
  QuickRep1->setMargins(15, 15, 25, 25);
  QuickRep1->setBaseFont({QStringLiteral("宋体"), 9});

  report::Band* title = QuickRep1->addBand(report::BandKind::Title, 18.5);
  QRLabel1 = &title->addLabel(QStringLiteral("收退费记录报表"), 0, 2.1)
                  .alignToBand(Qt::AlignHCenter)
                  .setFont({QStringLiteral("华文中宋"), 15, true});
  QRLabel2 = &title->addLabel(QStringLiteral("打印日期："), 0, 13.2);
  QRLabel3 = &title->addLabel(QString(), 16.9, 13.2);
  QRLabel1->setObjectName(QStringLiteral("QRLabel1"));
  QRLabel2->setObjectName(QStringLiteral("QRLabel2"));
  QRLabel3->setObjectName(QStringLiteral("QRLabel3"));

  report::Band* header = QuickRep1->addBand(report::BandKind::ColumnHeader, kRowHeight);
  report::Band* detail = QuickRep1->addBand(report::BandKind::Detail, kRowHeight);
  double left = 0;
  for (const Column& c : kColumns) {
    const double w = report::Px(c.width);
    header->addBox(left, 0, w, kRowHeight);
    header->addLabel(QString::fromUtf16(c.heading), left + kInset, kTextTop, w - 2 * kInset,
                     kRowHeight - kTextTop);
    detail->addBox(left, 0, w, kRowHeight);
    detail->addField(QString::fromUtf16(c.name), left + kInset, kTextTop, w - 2 * kInset);
    left += w;
  }
  QuickRep1->addBand(report::BandKind::PageFooter, 7.9)->addPageNumber(2.1);

  QuickRep1->setDataSet(tessaryDMForm->ADOQ_sfdjxx);
  Connect(QuickRep1, &report::Report::previewRequested, this, &TsftjreportForm::QuickRep1Preview);
}

TsftjreportForm::~TsftjreportForm() {
  if (sftjreportForm == this) sftjreportForm = nullptr;
}

void TsftjreportForm::Print() {
  QRLabel3->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  QuickRep1->preview();
}

void TsftjreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
