/*
 * Builds the recruitment notice as one title band on a landscape A4 page and fills it on request.
 * The constructor fixes the headings and the position of the content labels once; ShowNotice then
 * replaces the variable texts and starts the preview. The report's previewRequested signal leads
 * to QuickRep1Preview, which hands the same report to the preview window.
 */
#include "settings/gglreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/mypreview.h"
#include "platform/os/clock.h"

TgglreportForm* gglreportForm = nullptr;

namespace {

constexpr double kContentLeft = 40.2;
// Each content label wraps from its left edge to the band's right edge and stops above the
// next heading, so a long text never runs into the next one.
constexpr double kBriefTop = 42.3, kJobTop = 76.7, kRequirementsTop = 87.8, kBenefitsTop = 122.8,
                 kDateTop = 161.9;

// Takes the reference that ends a chain of label settings and returns it as a pointer, so a label
// can be built, named and stored in one expression. The label itself is not copied.
report::Label* Named(report::Label& l, const char* name) {
  l.setObjectName(QString::fromLatin1(name));
  return &l;
}

}  // namespace

TgglreportForm::TgglreportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gglreportForm"));
  setWindowTitle(QStringLiteral("公告栏"));

  QuickRep1 = new report::Report(this);
  QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
  QuickRep1->setPage(QPageSize::A4, report::Orientation::Landscape);
  QuickRep1->setMargins(15, 15, 20, 20);
  QuickRep1->setBaseFont({QStringLiteral("宋体"), 22});

  report::Band* b = QuickRep1->addBand(report::BandKind::Title, 175.7);
  QRLabel1 = Named(b->addLabel(QStringLiteral("公  告  栏"), 0, 10.6, 0, kBriefTop - 10.6)
                       .alignToBand(Qt::AlignHCenter)
                       .setWordWrap()
                       .setFont({QStringLiteral("华文中宋"), 42, true}),
                   "QRLabel1");
  QRLabel2 = Named(b->addLabel(QStringLiteral("公司简介："), 0, kBriefTop), "QRLabel2");
  // The height is the distance to the next heading, here 76.7 - 42.3 = 34.4. Moving one of the
  // k…Top constants therefore resizes the text above it as well as shifting its own row.
  QRLabel7 =
      Named(b->addLabel(QString(), kContentLeft, kBriefTop, 0, kJobTop - kBriefTop).setWordWrap(),
            "QRLabel7");
  QRLabel6 = Named(b->addLabel(QStringLiteral("招聘岗位："), 0, kJobTop), "QRLabel6");
  QRLabel8 = Named(
      b->addLabel(QString(), kContentLeft, kJobTop, 0, kRequirementsTop - kJobTop).setWordWrap(),
      "QRLabel8");
  QRLabel3 = Named(b->addLabel(QStringLiteral("岗位要求："), 0, kRequirementsTop), "QRLabel3");
  QRLabel9 = Named(
      b->addLabel(QString(), kContentLeft, kRequirementsTop, 0, kBenefitsTop - kRequirementsTop)
          .setWordWrap(),
      "QRLabel9");
  QRLabel4 = Named(b->addLabel(QStringLiteral("岗位待遇："), 0, kBenefitsTop), "QRLabel4");
  QRLabel10 = Named(
      b->addLabel(QString(), kContentLeft, kBenefitsTop, 0, kDateTop - kBenefitsTop).setWordWrap(),
      "QRLabel10");
  // The date here only holds the place: ShowNotice overwrites it before the preview.
  QRLabel5 = Named(b->addLabel(QStringLiteral("2006年11月08日"), 176.7, kDateTop).setWordWrap(),
                   "QRLabel5");

  Connect(QuickRep1, &report::Report::previewRequested, this, &TgglreportForm::QuickRep1Preview);
}

void TgglreportForm::ShowNotice(const QString& title, const QString& brief, const QString& job,
                                const QString& requirements, const QString& benefits) {
  QRLabel1->setText(title);
  // Capital MM is the month in Qt's date formats, and two letters pad with a zero, so 8 November
  // 2006 reads 2006年11月08日.
  QRLabel5->setText(os::Today().toString(QStringLiteral("yyyy年MM月dd日")));
  QRLabel7->setText(brief);
  QRLabel8->setText(job);
  QRLabel9->setText(requirements);
  QRLabel10->setText(benefits);
  QuickRep1->preview();
}

void TgglreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
