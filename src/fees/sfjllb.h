#pragma once
// The fee records of a period with their counts and sums.
#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class DateEdit;
class DBGrid;

class TsfjllbForm : public QDialog {
  Q_OBJECT
 public:
  explicit TsfjllbForm(QWidget* parent = nullptr);
  ~TsfjllbForm() override;

  DateEdit* DateEdit1;        // first day
  DateEdit* DateEdit2;        // last day
  QPushButton* BitBtn3;       // 查询
  QPushButton* BitBtn1;       // 打印
  QPushButton* BitBtn2;       // 退出
  QPushButton* ExportButton;  // 导出
  DBGrid* DBGrid1;            // the period's movements
  QLabel* Label10;            // 收费次数
  QLabel* Label11;            // 收费总额
  QLabel* Label12;            // 退费次数
  QLabel* Label13;            // 退费总额
  QLabel* Label14;            // 交易次数
  QLabel* Label15;            // 借贷差额

  // Opens the window on today's movements.
  void OpenToday();
  // The statistics and the list of the period from `first` to `last`, both inclusive.
  void ShowPeriod(const QDate& first, const QDate& last);
  void LayoutFeeGrid();
  // The statistics of the period shown, read again; the grid laid out (after a reopen).
  void ListRewritten();

  // The two statistics statements.
  static const QString ReceivedSql;
  static const QString RefundedSql;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void FormClose();

 private:
  void ShowTotals();
  QDate first_, last_;  // the period shown
};

extern TsfjllbForm* sfjllbForm;
