#pragma once
// "待办提醒": after a login or a shift change, what needs following up, beside the main
// window and without blocking it. Shown only when something is due.
#include <QDialog>
#include <QPointer>
#include <QString>

#include "store/followups.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TdbtxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TdbtxForm(QWidget* parent = nullptr);
  ~TdbtxForm() override;

  QLabel* Label1;              // what the pages hold
  QTabWidget* PageControl1;    // three pages, counts in their titles
  QTableWidget* StringGrid1;   // referrals without a result
  QTableWidget* StringGrid2;   // seekers 介绍中
  QTableWidget* StringGrid3;   // openings 有效 for long
  QCheckBox* CheckBox1;        // 今天不再提醒
  QPushButton* BitBtn1;        // 关闭

  followups::Due due;          // the lines shown

  // Computes the reminders of today for the logged-in operator; shows the window (show(),
  // never modal) when something is due and the operator has not muted today, else hides it.
  // True when shown.
  bool ShowDue();
  // The window the reminders stand beside when it is shown (the main window).
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

 public slots:
  void StringGrid1DblClick();
  void StringGrid2DblClick();
  void StringGrid3DblClick();
  void CheckBox1Click();
  void BitBtn1Click();

 private:
  void Fill();
  QPointer<QWidget> mainWindow_;
};

extern TdbtxForm* dbtxForm;
