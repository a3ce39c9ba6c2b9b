/*
 * Shows a one-line strip over its parent widget while the agency name is blank, with a button
 * whose click is passed on as a signal. It sits in no layout: event filters on the parent and an
 * optional neighbour trigger a fresh placement whenever either moves, resizes, shows or hides.
 */
#include "app/agencyhint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/widgets/formkit.h"

namespace {
const int kHeight = 31;
}

AgencyHintBar::AgencyHintBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("AgencyHint"));
  HintLabel = MakeNamed<QLabel>(this, "HintLabel",
                             QStringLiteral("尚未填写本单位信息，推荐信和报表都要用到。"));
  FillButton = MakeButton(this, "FillButton", QStringLiteral("填写"), ButtonRole::Plain);
  FillButton->setFixedHeight(25);
  FillButton->setMinimumWidth(std::max(75, FillButton->sizeHint().width()));
  QPalette p = HintLabel->palette();
  p.setColor(QPalette::WindowText, QColor(0x6b, 0x4a, 0x00));
  HintLabel->setPalette(p);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 3, 6, 3);  // the button's 25 pixels and a frame
  row->setSpacing(10);
  row->addWidget(HintLabel);
  row->addWidget(FillButton);
  row->addStretch(1);
  connect(FillButton, &QPushButton::clicked, this, &AgencyHintBar::fillRequested);
  // Must not be null; the bar's width follows the parent's, so it has to see the parent's resizes.
  parent->installEventFilter(this);
  hide();
}

void AgencyHintBar::Place(int left, int top) {
  left_ = left;
  top_ = top;
  relayout();
}

void AgencyHintBar::StayBelow(QWidget* other) {
  if (below_) below_->removeEventFilter(this);
  below_ = other;
  if (below_) below_->installEventFilter(this);
  relayout();
}

void AgencyHintBar::ShowFor(const QString& agencyName) {
  setVisible(agencyName.trimmed().isEmpty());
  if (isVisible()) raise();
}

bool AgencyHintBar::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
      if (watched == parent() || watched == below_) relayout();
      break;
    default:
      break;
  }
  return QFrame::eventFilter(watched, e);
}

void AgencyHintBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xff, 0xf4, 0xc8));
  p.setPen(QColor(0xd9, 0xb8, 0x4a));
  // drawRect paints one pixel past the rectangle's width and height, so shrinking keeps the right
  // and bottom edges visible.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void AgencyHintBar::relayout() {
  auto* host = parentWidget();
  if (!host) return;
  int top = top_;
  // A hidden neighbour, or one parked beyond the host's right edge, doesn't push the bar down.
  // Otherwise, with top_ 40 and a neighbour's bottom() of 69, the bar starts at 74.
  if (below_ && below_->isVisible() && below_->geometry().left() < host->width())
    top = std::max(top, below_->geometry().bottom() + 1 + 4);
  setGeometry(left_, top, std::max(0, host->width() - left_ - 3), kHeight);
}
