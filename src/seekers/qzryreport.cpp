#include "seekers/qzryreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/listreport.h"
#include "printing/mypreview.h"
#include "store/tessaryDM.h"

TqzryreportForm* qzryreportForm = nullptr;

namespace {

// The twelve columns: the column printed (also its heading) and its box width in report pixels.
const QList<ListColumn> kColumns = SideBySide(
    {
        {u"姓名", 60},      {u"状态", 60},     {u"性别", 50},        {u"交费", 50},
        {u"身份证号", 120}, {u"出生日期", 70}, {u"专业", 120},       {u"学历", 60},
        {u"毕业时间", 70},  {u"手机", 80},     {u"欲从事岗位", 180}, {u"求职区域意向", 100},
    },
    1.0);

}  // namespace

TqzryreportForm::TqzryreportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzryreportForm"));
  setWindowTitle(QStringLiteral("求职人员列表"));

  QuickRep1 = MakeListReport(this, report::Orientation::Landscape, 15, 15, 13, 13,
                             QStringLiteral("求职人员列表"), {&QRLabel1, &QRLabel2, &QRLabel3});

  AddListColumns(QuickRep1, kColumns, 6.6, 1.6);
  AddListFooter(QuickRep1);

  QuickRep1->setDataSet(tessaryDMForm->ADODS_qzdj);
  Connect(QuickRep1, &report::Report::previewRequested, this, &TqzryreportForm::QuickRep1Preview);
}

void TqzryreportForm::Print() {
  PrintListReport(QuickRep1, QRLabel3);
}

void TqzryreportForm::QuickRep1Preview() { PreviewReport(QuickRep1); }
