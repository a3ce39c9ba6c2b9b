/*
 * Builds a one-page recommendation letter and fills it for each referral. The constructor lays out
 * the fixed wording once and keeps pointers to the empty labels, and Fill only replaces the texts
 * of those labels. Preview then starts the report's preview, whose previewRequested signal leads
 * to QuickRep1Preview and on to the preview window. Fill has to run before Preview, since the
 * labels otherwise hold the previous referral or nothing.
 */
#include "referrals/tjxreport.h"

#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/mypreview.h"
#include "store/session.h"
#include "store/tessaryDM.h"

// Callers test this pointer before use, as the referral form does.
TtjxreportForm* tjxreportForm = nullptr;

namespace {
const QString kKai = QStringLiteral("楷体_GB2312");
const report::Font kBold{kKai, 14, true};
const report::Font kTitle{kKai, 16, true};
}  // namespace

TtjxreportForm::TtjxreportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("tjxreportForm"));
  QuickRep1 = new report::Report(this);
  QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
  QuickRep1->setPage(QPageSize::A4, report::Orientation::Portrait);
  QuickRep1->setMargins(15, 15, 10, 10);
  QuickRep1->setBaseFont({kKai, 14});
  // The whole page is this one band, and positions are given within it. The lowest label starts at
  // 258.2, inside the height of 272.
  report::Band* b = QuickRep1->addBand(report::BandKind::Title, 272);

  // Returns a reference so that alignment and font can be chained onto a fixed text.
  auto text = [b](const QString& t, double left, double top) -> report::Label& {
    return b->addLabel(t, left, top);
  };
  // Creates an empty label under an object name and returns its address, which is kept in a member
  // for Fill.
  auto filled = [b](const char* name, double left, double top) -> report::Label* {
    report::Label* l = &b->addLabel(QString(), left, top);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };

  // The stub.
  QRLabel1 = filled("QRLabel1", 0, 4.2);
  QRLabel1->alignToBand(Qt::AlignHCenter).setFont(kTitle);
  text(QStringLiteral("推荐时间:"), 0, 14.8);
  QRLabel3 = filled("QRLabel3", 24.3, 14.8);
  text(QStringLiteral("姓名:"), 67.7, 14.8);
  QRLabel5 = filled("QRLabel5", 81.5, 14.8);
  text(QStringLiteral("电话:"), 145.0, 14.8);
  QRLabel7 = filled("QRLabel7", 158.8, 14.8);
  text(QStringLiteral("联系电话:"), 0, 23.3);
  QRLabel9 = filled("QRLabel9", 24.3, 23.3);
  text(QStringLiteral("推荐单位:"), 57.1, 23.3);
  QRLabel11 = filled("QRLabel11", 81.5, 23.3);
  text(QStringLiteral("推荐岗位:"), 134.4, 23.3);
  QRLabel13 = filled("QRLabel13", 158.8, 23.3);
  // This line at 31.8 ends the stub, and the dash-dot line at 158.8 ends the letter. Texts moved
  // across either one land in another part of the page.
  b->addLine(31.8, report::LineStyle::Solid);

  // The letter.
  QRLabel14 = filled("QRLabel14", 0, 38.1);
  QRLabel14->alignToBand(Qt::AlignHCenter).setFont(kTitle);
  text(QStringLiteral("推 荐 信"), 0, 48.7).alignToBand(Qt::AlignHCenter).setFont(kTitle);
  QRLabel16 = filled("QRLabel16", 0, 65.6);
  text(QStringLiteral("    根据贵单位的招聘条件，现推荐"), 0, 76.2);
  QRLabel18 = filled("QRLabel18", 95.2, 76.2);
  text(QStringLiteral("同志前往贵处应聘，"), 131.2, 76.2);
  text(QStringLiteral("请予接待为盼。"), 0, 86.8);
  text(QStringLiteral("面试单位："), 10.6, 97.4).setFont(kBold);
  QRLabel22 = filled("QRLabel22", 42.3, 97.4);
  text(QStringLiteral("负 责 人："), 10.6, 108.0).setFont(kBold);
  QRLabel24 = filled("QRLabel24", 42.3, 108.0);
  text(QStringLiteral("联系方式："), 10.6, 118.5).setFont(kBold);
  QRLabel26 = filled("QRLabel26", 42.3, 118.5);
  QRLabel27 = filled("QRLabel27", 0, 135.5);
  QRLabel27->alignToBand(Qt::AlignRight).setFont(kBold);
  QRLabel28 = filled("QRLabel28", 133.9, 144.5);
  QRLabel28->setFont(kBold);
  b->addLine(158.8, report::LineStyle::DashDot);

  // The receipt.
  text(QStringLiteral("回    执"), 93.1, 167.2).setFont(kBold);
  text(QStringLiteral("姓名："), 0, 182.0);
  QRLabel31 = filled("QRLabel31", 16.9, 182.0);
  text(QStringLiteral("“录用”或“不录用”原因："), 0, 192.6).setFont(kBold);
  text(QStringLiteral("单位盖章"), 0, 220.1);
  text(QStringLiteral("    年    月    日"), 42.3, 220.1);
  // The note is one sentence broken by hand over three labels about 7.5 apart, so a change of
  // wording may mean moving the breaks.
  text(QStringLiteral("注：应聘人员必须请用人单位签署回执并加盖单位公章，签署后由求职者一周"), 0,
       232.8)
      .setFont(kBold);
  text(QStringLiteral("内送交本公司，如有特殊情况请电话或其它方式告知（无签署意见或一周内不"), 0,
       240.3)
      .setFont(kBold);
  text(QStringLiteral("送交并不告知我公司，视为已到推荐单位工作）。"), 0, 247.7).setFont(kBold);
  QRLabel37 = filled("QRLabel37", 0, 258.2);
  QRLabel37->setFont(kBold);

  Connect(QuickRep1, &report::Report::previewRequested, this, &TtjxreportForm::QuickRep1Preview);
}

TtjxreportForm::~TtjxreportForm() {
  // Resets the global only when it still points to this form.
  if (tjxreportForm == this) tjxreportForm = nullptr;
}

void TtjxreportForm::Fill(const LetterFacts& f) {
  QString telephone;
  db::DataSet* info = tessaryDMForm->ADODS_yhxx;
  // The dataset is shared, so its open state is remembered: an open one is requeried for current
  // data, a closed one is opened here and closed again below.
  const bool wasOpen = info->active();
  if (wasOpen) info->requery();
  else info->open();
  // With no record the telephone stays empty, and the last line of the letter ends after 联系电话：.
  if (info->recordCount() > 0) {
    info->first();
    telephone = info->field(QStringLiteral("联系电话")).toString();
  }
  if (!wasOpen) info->close();

  // The stub and the letter show the same date in two forms: 5 March 2024 gives 2024-03-05 here
  // and 2024年03月05日 at the signature.
  const QString date = f.date.toString(QStringLiteral("yyyy-MM-dd"));
  QRLabel1->setText(agencyName + QStringLiteral("推荐就业存根"));
  QRLabel3->setText(date);
  // The seeker's name goes to three labels, one each in the stub, the letter and the receipt. A
  // new name must reach all three.
  QRLabel5->setText(f.seeker);
  QRLabel7->setText(f.seekerMobile);
  QRLabel9->setText(f.contactWay);
  QRLabel11->setText(f.employer);
  QRLabel13->setText(f.job);
  QRLabel14->setText(agencyName);
  QRLabel16->setText(f.employer);
  QRLabel18->setText(f.seeker);
  QRLabel22->setText(f.employer);
  QRLabel24->setText(f.contactPerson);
  QRLabel26->setText(f.contactWay);
  // The label is right-aligned, so the trailing spaces hold the name away from the right edge.
  QRLabel27->setText(agencyName + QStringLiteral("     "));
  QRLabel28->setText(f.date.toString(QStringLiteral("yyyy'年'MM'月'dd'日'")));
  QRLabel31->setText(f.seeker);
  QRLabel37->setText(agencyName + QStringLiteral("联系电话：") + telephone);
}

void TtjxreportForm::Preview() { QuickRep1->preview(); }

// PreviewReport returns only when the preview window has closed. With a direct signal connection,
// the caller of Preview waits that long too.
void TtjxreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
