#include "employers/ygdwreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/listreport.h"
#include "printing/mypreview.h"
#include "store/tessaryDM.h"

TygdwreportForm* ygdwreportForm = nullptr;

namespace {

// Box left and width, the column (also the title) and the title's left, in mm.
struct Column {
  double left, width;
  const char16_t* name;
  double titleLeft;
};
constexpr Column kColumns[] = {
    {0, 39.7, u"单位名称", 12.7},      {39.7, 39.7, u"单位地址", 52.9},
    {79.4, 31.8, u"乘车路线", 88.9},   {111.1, 18.5, u"联系人", 115.4},
    {129.6, 31.8, u"联系方式", 139.2}, {161.4, 23.8, u"执照注册号", 165.1},
};

constexpr double kRowHeight = 6.6;
constexpr double kTextTop = 2.1;
constexpr double kValueInset = 2.1;
constexpr double kRightPad = 0.4;  // a value stops short of its box's right edge

}  // namespace

TygdwreportForm::TygdwreportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ygdwreportForm"));
  setWindowTitle(QStringLiteral("用工单位列表"));

  QuickRep1 = MakeListReport(this, report::Orientation::Portrait, 15, 15, 12, 12,
                             QStringLiteral("用工单位列表"), {&QRLabel1, &QRLabel2, &QRLabel3});

  report::Band* header = QuickRep1->addBand(report::BandKind::ColumnHeader, kRowHeight);
  report::Band* detail = QuickRep1->addBand(report::BandKind::Detail, kRowHeight);
  for (const Column& c : kColumns) {
    const QString name = QString::fromUtf16(c.name);
    const double right = c.left + c.width;
    header->addBox(c.left, 0, c.width, kRowHeight);
    header->addLabel(name, c.titleLeft, kTextTop, right - c.titleLeft - kRightPad,
                     kRowHeight - kTextTop);
    detail->addBox(c.left, 0, c.width, kRowHeight);
    detail->addField(name, c.left + kValueInset, kTextTop, c.width - kValueInset - kRightPad);
  }
  AddListFooter(QuickRep1);

  QuickRep1->setDataSet(tessaryDMForm->ADODS_dwdjds);
  Connect(QuickRep1, &report::Report::previewRequested, this, &TygdwreportForm::QuickRep1Preview);
}

void TygdwreportForm::Print() {
  PrintListReport(QuickRep1, QRLabel3);
}

void TygdwreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
