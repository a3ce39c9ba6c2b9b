#pragma once
// The fee dialog: one fee taken or refunded, moving the seeker's running total with it.
#include <QDialog>
#include <QString>

#include "platform/widgets/fieldtable.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class CurrencyEdit;

// Which movement the dialog records; shown as its title.
enum class FeeKind { Receive, Refund };

class TsfdjForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsfdjForm(QWidget* parent = nullptr);
  ~TsfdjForm() override;

  QLineEdit* Edit1;             // 缴费人 (read-only, chosen)
  QToolButton* SpeedButton1;    // opens the seeker picker
  CurrencyEdit* CurrencyEdit1;  // 金额
  QLineEdit* Edit3;             // 说明
  QPushButton* BitBtn1;         // 确定
  QPushButton* BitBtn2;         // 取消

  int seekerNo = 0;
  bool standalone = false;

  // From the seeker list, for its current seeker (any status; empty when the list is empty).
  void OpenForCurrentSeeker(FeeKind kind);
  // From the main window: the seeker is chosen with the picker.
  void OpenStandalone(FeeKind kind);
  // The picker's choice.
  void PickSeeker(int bh, const QString& name);
  void SetInputMethodName(const QString& name);

  // The dialog's fields and its two statements.
  FieldTable fields{this};
  static const QString InsertSql;
  static const QString UpdateSql;
  static const QString ReceiveTitle;  // "收费登记"
  static const QString RefundTitle;   // "退费登记"

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void BitBtn2Click();
  void SpeedButton1Click();

 private:
  void Prepare(FeeKind kind);
};

extern TsfdjForm* sfdjForm;
