#pragma once
// The printed seeker list: the seekers as the list window holds them, twelve ruled columns.
#include "printing/listreport.h"

class TqzryreportForm : public ListReportForm {
  Q_OBJECT
 public:
  explicit TqzryreportForm(QWidget* parent = nullptr);
};

extern TqzryreportForm* qzryreportForm;
