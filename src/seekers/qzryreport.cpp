#include "seekers/qzryreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/mypreview.h"
#include "store/tessaryDM.h"

TqzryreportForm* qzryreportForm = nullptr;

namespace {

// The twelve columns: caption (also the column printed) and box width in report pixels.
struct Column {
  const char16_t* name;
  double width;
};
constexpr Column kColumns[] = {
    {u"姓名", 60},      {u"状态", 60},     {u"性别", 50},        {u"交费", 50},
    {u"身份证号", 120}, {u"出生日期", 70}, {u"专业", 120},       {u"学历", 60},
    {u"毕业时间", 70},  {u"手机", 80},     {u"欲从事岗位", 180}, {u"求职区域意向", 100},
};

constexpr double kRowHeight = 6.6;  // header and detail rows, mm
constexpr double kInset = 1.0;      // text inside its box, mm
constexpr double kTextTop = 1.6;

}  // namespace

TqzryreportForm::TqzryreportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzryreportForm"));
  setWindowTitle(QStringLiteral("求职人员列表"));

  QuickRep1 = new report::Report(this);
  QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
  QuickRep1->setPage(QPageSize::A4, report::Orientation::Landscape);
  QuickRep1->setMargins(15, 15, 13, 13);
  QuickRep1->setBaseFont({QStringLiteral("宋体"), 9});

  report::Band* title = QuickRep1->addBand(report::BandKind::Title, 18.5);
  QRLabel1 = &title->addLabel(QStringLiteral("求职人员列表"), 0, 2.1)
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
    const QString name = QString::fromUtf16(c.name);
    const double w = report::Px(c.width);
    header->addBox(left, 0, w, kRowHeight);
    header->addLabel(name, left + kInset, kTextTop, w - 2 * kInset, kRowHeight - kTextTop);
    detail->addBox(left, 0, w, kRowHeight);
    detail->addField(name, left + kInset, kTextTop, w - 2 * kInset);
    left += w;
  }
  QuickRep1->addBand(report::BandKind::PageFooter, 7.9)->addPageNumber(2.1);

  QuickRep1->setDataSet(tessaryDMForm->ADODS_qzdj);
  Connect(QuickRep1, &report::Report::previewRequested, this, &TqzryreportForm::QuickRep1Preview);
}

void TqzryreportForm::Print() {
  QRLabel3->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  QuickRep1->preview();
}

void TqzryreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
