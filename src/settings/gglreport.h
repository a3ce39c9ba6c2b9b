#pragma once
// The printed recruitment notice: one landscape page of wrapping labels.
#include <QDialog>

namespace report {
class Label;
class Report;
}  // namespace report

class TgglreportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TgglreportForm(QWidget* parent = nullptr);

  report::Report* QuickRep1;
  report::Label* QRLabel1;   // the title
  report::Label* QRLabel2;   // 公司简介：
  report::Label* QRLabel3;   // 岗位要求：
  report::Label* QRLabel4;   // 岗位待遇：
  report::Label* QRLabel5;   // the date
  report::Label* QRLabel6;   // 招聘岗位：
  report::Label* QRLabel7;   // company description
  report::Label* QRLabel8;   // job
  report::Label* QRLabel9;   // requirements
  report::Label* QRLabel10;  // benefits

  // Replaces every text of the notice (the date is today's) and previews it.
  void ShowNotice(const QString& title, const QString& brief, const QString& job,
                  const QString& requirements, const QString& benefits);

 public slots:
  void QuickRep1Preview();
};

extern TgglreportForm* gglreportForm;
