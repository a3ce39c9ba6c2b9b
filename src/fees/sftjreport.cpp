#include "fees/sftjreport.h"

#include <QDate>

#include "platform/report/report.h"
#include "platform/widgets/formkit.h"
#include "printing/listreport.h"
#include "printing/mypreview.h"
#include "store/tessaryDM.h"

TsftjreportForm* sftjreportForm = nullptr;

namespace {

// The five columns: the column printed, its box width in report pixels and its heading.
const QList<ListColumn> kColumns = SideBySide({{u"姓名", 80},
                                               {u"收退", 60},
                                               {u"金额", 80},
                                               {u"发生时间", 80},
                                               {u"说明", 300, u"说        明"}},
                                              1.0);

}  // namespace

TsftjreportForm::TsftjreportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sftjreportForm"));
  setWindowTitle(QStringLiteral("收费统计"));

  QuickRep1 = MakeListReport(this, report::Orientation::Portrait, 15, 15, 25, 25,
                             QStringLiteral("收退费记录报表"), {&QRLabel1, &QRLabel2, &QRLabel3});

  AddListColumns(QuickRep1, kColumns, 6.6, 1.6);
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
