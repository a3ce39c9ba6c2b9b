#pragma once
// The printed fee records: the movements of the last period queried, five ruled columns.
#include "printing/listreport.h"

class TsftjreportForm : public ListReportForm {
  Q_OBJECT
 public:
  explicit TsftjreportForm(QWidget* parent = nullptr);
  ~TsftjreportForm() override;
};

extern TsftjreportForm* sftjreportForm;
