#include "fees/sftjreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/listreport.h"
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

  QuickRep1 = MakeListReport(this, report::Orientation::Portrait, 15, 15, 25, 25,
                             QStringLiteral("收退费记录报表"), {&QRLabel1, &QRLabel2, &QRLabel3});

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
  AddListFooter(QuickRep1);

  QuickRep1->setDataSet(tessaryDMForm->ADOQ_sfdjxx);
  Connect(QuickRep1, &report::Report::previewRequested, this, &TsftjreportForm::QuickRep1Preview);
}

TsftjreportForm::~TsftjreportForm() {
  if (sftjreportForm == this) sftjreportForm = nullptr;
}

void TsftjreportForm::Print() {
  PrintListReport(QuickRep1, QRLabel3);
}

void TsftjreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
