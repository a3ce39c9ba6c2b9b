#pragma once
// The fee records report: the movements of the last period queried.
#include <QDate>
#include <QWidget>

class TsftjreportForm : public QWidget {
  Q_OBJECT
 public:
  explicit TsftjreportForm(QWidget* parent = nullptr);
  ~TsftjreportForm() override;

  // Sets the print date and previews the rows of ADOQ_sfdjxx.
  void PreviewFees(const QDate& printDate);
};

extern TsftjreportForm* sftjreportForm;
