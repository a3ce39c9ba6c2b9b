#include "fees/sftjreport.h"

#include "store/tessaryDM.h"

TsftjreportForm* sftjreportForm = nullptr;

namespace {

// The five columns: the column printed, its box width in report pixels and its heading.
constexpr PxColumn kColumns[] = {
    {u"姓名", 80}, {u"收退", 60}, {u"金额", 80}, {u"发生时间", 80}, {u"说明", 300, u"说        明"},
};

}  // namespace

TsftjreportForm::TsftjreportForm(QWidget* parent)
    : ListReportForm(
          parent,
          {"sftjreportForm", QStringLiteral("收费统计"), QStringLiteral("收退费记录报表"),
           report::Orientation::Portrait, 15, 15, 25, 25, SideBySide(kColumns, 1.0), 1.6},
          tessaryDMForm->ADOQ_sfdjxx) {}

TsftjreportForm::~TsftjreportForm() {
  if (sftjreportForm == this) sftjreportForm = nullptr;
}
