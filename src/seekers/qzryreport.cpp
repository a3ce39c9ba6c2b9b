#include "seekers/qzryreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/listreport.h"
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

  QuickRep1 = MakeListReport(this, report::Orientation::Landscape, 15, 15, 13, 13,
                             QStringLiteral("求职人员列表"), {&QRLabel1, &QRLabel2, &QRLabel3});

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
  AddListFooter(QuickRep1);

  QuickRep1->setDataSet(tessaryDMForm->ADODS_qzdj);
  Connect(QuickRep1, &report::Report::previewRequested, this, &TqzryreportForm::QuickRep1Preview);
}

void TqzryreportForm::Print() {
  PrintListReport(QuickRep1, QRLabel3);
}

void TqzryreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
