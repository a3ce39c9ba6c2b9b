#include "fees/sftjreport.h"

TsftjreportForm* sftjreportForm = nullptr;

TsftjreportForm::TsftjreportForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sftjreportForm"));
  setWindowTitle(QStringLiteral("收费统计"));
}

TsftjreportForm::~TsftjreportForm() {
  if (sftjreportForm == this) sftjreportForm = nullptr;
}

void TsftjreportForm::PreviewFees(const QDate&) {}
