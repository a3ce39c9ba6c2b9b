#pragma once
// The recommendation letter: the agency's stub, the letter and the employer's receipt on one
// A4 page. Created at start-up and never shown itself; each referral fills it and asks for
// its preview.
#include <QDate>
#include <QDialog>
#include <QString>

namespace report {
class Report;
class Label;
}  // namespace report

// What one referral puts on the letter.
struct LetterFacts {
  QDate date;
  QString seeker, seekerMobile;
  QString employer, job;
  QString contactPerson, contactWay;
};

class TtjxreportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TtjxreportForm(QWidget* parent = nullptr);
  ~TtjxreportForm() override;

  report::Report* QuickRep1;

  // The filled-in texts, top to bottom.
  report::Label* QRLabel1;   // agency name + 推荐就业存根
  report::Label* QRLabel3;   // stub: date
  report::Label* QRLabel5;   // stub: seeker
  report::Label* QRLabel7;   // stub: seeker's mobile
  report::Label* QRLabel9;   // stub: employer's contact way
  report::Label* QRLabel11;  // stub: employer
  report::Label* QRLabel13;  // stub: job
  report::Label* QRLabel14;  // letter: agency name
  report::Label* QRLabel16;  // letter: addressee
  report::Label* QRLabel18;  // letter: seeker
  report::Label* QRLabel22;  // 面试单位
  report::Label* QRLabel24;  // 负责人
  report::Label* QRLabel26;  // 联系方式
  report::Label* QRLabel27;  // agency name at the signature
  report::Label* QRLabel28;  // the date in words
  report::Label* QRLabel31;  // receipt: seeker
  report::Label* QRLabel37;  // agency name and telephone

  // Fills every text of the letter; the agency telephone is read now from 用户信息.
  void Fill(const LetterFacts& facts);
  // Lays the page out and hands it to the print preview.
  void Preview();

 public slots:
  void QuickRep1Preview();
};

extern TtjxreportForm* tjxreportForm;
