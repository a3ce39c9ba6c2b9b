#include "seekers/qzryreport.h"

#include "store/tessaryDM.h"

TqzryreportForm* qzryreportForm = nullptr;

namespace {

// The twelve columns: the column printed (also its heading) and its box width in report pixels.
constexpr PxColumn kColumns[] = {
    {u"姓名", 60},      {u"状态", 60},     {u"性别", 50},        {u"交费", 50},
    {u"身份证号", 120}, {u"出生日期", 70}, {u"专业", 120},       {u"学历", 60},
    {u"毕业时间", 70},  {u"手机", 80},     {u"欲从事岗位", 180}, {u"求职区域意向", 100},
};

}  // namespace

TqzryreportForm::TqzryreportForm(QWidget* parent)
    : ListReportForm(
          parent,
          {"qzryreportForm", QStringLiteral("求职人员列表"), QStringLiteral("求职人员列表"),
           report::Orientation::Landscape, 15, 15, 13, 13, SideBySide(kColumns, 1.0), 1.6},
          tessaryDMForm->ADODS_qzdj) {}
