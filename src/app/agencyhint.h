#pragma once
// The slim bar across the top of the main window's work area while the agency's own
// information (用户名称) is not filled in yet.
#include <QFrame>

class QLabel;
class QPushButton;

class AgencyHintBar : public QFrame {
  Q_OBJECT
 public:
  explicit AgencyHintBar(QWidget* parent);

  QLabel* HintLabel;        // "尚未填写本单位信息，推荐信和报表都要用到。"
  QPushButton* FillButton;  // "填写": asks for the company-information window

  // Lies at `top` in its parent, from `left` to the parent's right edge, and stays there.
  void Place(int left, int top);
  // Moves below `other` while that one is shown (a bar that opens in the same place).
  void StayBelow(QWidget* other);
  // Shown while `agencyName` is empty (blanks count as empty), hidden as soon as it is not.
  void ShowFor(const QString& agencyName);

 signals:
  void fillRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void relayout();
  int left_ = 0, top_ = 0;
  QWidget* below_ = nullptr;
};
