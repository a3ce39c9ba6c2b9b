#pragma once
// The printed employer list: one row of six ruled boxes per employer, newest first.
#include "printing/listreport.h"

class TygdwreportForm : public ListReportForm {
  Q_OBJECT
 public:
  explicit TygdwreportForm(QWidget* parent = nullptr);
};

extern TygdwreportForm* ygdwreportForm;
