#include "employers/ygdwreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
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

  QuickRep1 = new report::Report(this);
  QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
  QuickRep1->setPage(QPageSize::A4, report::Orientation::Portrait);
  QuickRep1->setMargins(15, 15, 12, 12);
  QuickRep1->setBaseFont({QStringLiteral("宋体"), 9});

  report::Band* title = QuickRep1->addBand(report::BandKind::Title, 18.5);
  QRLabel1 = &title->addLabel(QStringLiteral("用工单位列表"), 0, 2.1)
                  .alignToBand(Qt::AlignHCenter)
                  .setFont({QStringLiteral("华文中宋"), 15, true});
  QRLabel2 = &title->addLabel(QStringLiteral("打印日期："), 0, 13.2);
  QRLabel3 = &title->addLabel(QString(), 16.9, 13.2);
  QRLabel1->setObjectName(QStringLiteral("QRLabel1"));
  QRLabel2->setObjectName(QStringLiteral("QRLabel2"));
  QRLabel3->setObjectName(QStringLiteral("QRLabel3"));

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
  QuickRep1->addBand(report::BandKind::PageFooter, 7.9)->addPageNumber(2.1);

  QuickRep1->setDataSet(tessaryDMForm->ADODS_dwdjds);
  Connect(QuickRep1, &report::Report::previewRequested, this, &TygdwreportForm::QuickRep1Preview);
}

void TygdwreportForm::Print() {
  QRLabel3->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  QuickRep1->preview();
}

void TygdwreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
