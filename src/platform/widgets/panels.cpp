/*
 * Paints the decorative parts of a main window and keeps two bands attached to the edges of a
 * client widget. The widgets draw themselves from stored fields or fixed colours, so a setter
 * stores its value and calls update() to queue a repaint. The caption panel turns a press and a
 * release into `clicked`. The strip moves on a timer that starts on show and stops on hide, and
 * the bands follow the client's resize events through an event filter.
 */
#include "platform/widgets/panels.h"

#include <qdrawutil.h>

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/appstyle.h"

namespace {

// Keeps the two bands at the edges of the client.
class EdgeLayout : public QObject {
 public:
  EdgeLayout(QWidget* client, QWidget* top, int topHeight, QWidget* bottom, int bottomHeight)
      : QObject(client), client_(client), top_(top), bottom_(bottom), topHeight_(topHeight),
        bottomHeight_(bottomHeight) {
    client->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // The client already has its new size when this event arrives. Positions are in the client's
    // coordinates: with a client 600 high and a bottom band of 40, the band goes to y = 560.
    if (o == client_ && e->type() == QEvent::Resize) {
      top_->setGeometry(0, 0, client_->width(), topHeight_);
      bottom_->setGeometry(0, client_->height() - bottomHeight_, client_->width(), bottomHeight_);
    }
    // False passes the event on, so the client still handles its own resize.
    return false;
  }

 private:
  QWidget* client_;
  // Plain pointers: both bands must live for as long as the client can be resized.
  QWidget* top_;
  QWidget* bottom_;
  int topHeight_, bottomHeight_;
};

}  // namespace

void PinToEdges(QWidget* client, QWidget* top, int topHeight, QWidget* bottom, int bottomHeight) {
  // The client owns the object as its child and deletes it, so no pointer is kept here.
  new EdgeLayout(client, top, topHeight, bottom, bottomHeight);
}

// ---------------------------------------------------------------------------------------
// BevelPanel, CoolBarFrame

BevelPanel::BevelPanel(const QColor& top, const QColor& bottom, QWidget* parent)
    : QFrame(parent), top_(top), bottom_(bottom) {}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, top_);
  g.setColorAt(1, bottom_);
  p.fillRect(rect(), g);
  // The bevel comes after the fill, which would otherwise cover it.
  qDrawShadePanel(&p, rect(), palette(), true, 1);
}

void CoolBarFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
  g.setColorAt(1, QColor(0xdc, 0xe4, 0xee));
  p.fillRect(rect(), g);
  p.setPen(QColor(0xa9, 0xb6, 0xc6));
  p.drawLine(0, height() - 1, width(), height() - 1);
  p.setPen(Qt::white);
  p.drawLine(0, 0, width(), 0);
}

// ---------------------------------------------------------------------------------------
// CaptionPanel

CaptionPanel::CaptionPanel(const QString& caption, bool pressEffect, QWidget* parent)
    : QLabel(caption, parent), pressEffect_(pressEffect) {
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
  setFont(SongFont(14, true));
}

void CaptionPanel::setPressed(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  update();
}

void CaptionPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (pressed_) {
    p.fillRect(rect(), QColor(255, 255, 0));
    qDrawShadePanel(&p, rect(), palette(), true, 1);
    p.setPen(QColor(255, 0, 0));
  } else {
    p.fillRect(rect(), palette().color(QPalette::Midlight));
    qDrawShadePanel(&p, rect(), palette(), false, 1);
    p.setPen(Qt::black);
  }
  p.setFont(font());
  // The pressed caption moves one pixel right and down, in step with the sunken bevel.
  p.drawText(rect().translated(pressed_ ? 1 : 0, pressed_ ? 1 : 0), Qt::AlignCenter, text());
}

void CaptionPanel::mousePressEvent(QMouseEvent* e) {
  down_ = true;
  if (pressEffect_) setPressed(true);
  e->accept();
}

// Qt keeps sending mouse events to the widget that was pressed, so a release outside the panel
// arrives here too and must be told apart from a click. `down_` is cleared before the signal
// because a slot may run its own event loop. The panel is used again after the signal, so a slot
// must not delete it directly.
void CaptionPanel::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasDown = down_;
  down_ = false;
  if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    emit clicked();
  if (pressEffect_) setPressed(false);
  e->accept();
}

// ---------------------------------------------------------------------------------------
// PanelStatusBar

PanelStatusBar::PanelStatusBar(const QList<int>& widths, QWidget* parent)
    : QStatusBar(parent), widths_(widths) {
  setSizeGripEnabled(false);
  // One text for each width: painting indexes both lists with the same i.
  for (int i = 0; i < widths_.size(); ++i) texts_.append(QString());
}

void PanelStatusBar::setPanelText(int i, const QString& text) {
  if (i < 0 || i >= texts_.size()) return;
  texts_[i] = text;
  update();
}

QSize PanelStatusBar::sizeHint() const {
  int w = 0;
  for (int x : widths_) w += x + 2;
  return QSize(w, fontMetrics().height() + 8);
}

QSize PanelStatusBar::minimumSizeHint() const { return QSize(0, fontMetrics().height() + 8); }

void PanelStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  int x = 0;
  for (int i = 0; i < widths_.size(); ++i) {
    // The last panel stretches to the right edge. With widths 100 and 200 in a bar 400 wide it
    // starts at 100 and gets max(200, 300) = 300; in a bar 250 wide it keeps 200 and is cut off.
    const int w = i + 1 == widths_.size() ? qMax(widths_[i], width() - x) : widths_[i];
    const QRect r(x, 1, w - 2, height() - 2);
    qDrawShadePanel(&p, r, palette(), true, 1);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, texts_[i]);
    x += w;
  }
}

// ---------------------------------------------------------------------------------------
// StripAnimator

StripAnimator::StripAnimator(const QPixmap& tile, QWidget* parent) : QWidget(parent), tile_(tile) {
  setFixedHeight(tile_.height());
  // Qt does not clear the background for an opaque widget, so paintEvent must cover the whole
  // rectangle, which the tiled band does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_.setInterval(50);
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

void StripAnimator::advance() {
  // Wrapping at a multiple of the tile width keeps the band seamless: with a tile 100 wide, 799 is
  // followed by 0, and the tile offset goes from 99 to 0. The width is a divisor, so the tile must
  // not be empty.
  offset_ = (offset_ + 1) % (tile_.width() * 8);
  update();
}

void StripAnimator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The band moves left one pixel a frame; a light sweeps across it faster.
  p.drawTiledPixmap(rect(), tile_, QPoint(offset_ % tile_.width(), 0));
  const int span = width() + 240;
  // The light's centre moves six pixels a frame and starts and ends out of sight. In a strip 400
  // wide the span is 640, so x runs from -120 to at most 519; at offset 100 it is 480 and the
  // light covers 390 to 570.
  const int x = (offset_ * 6) % span - 120;
  QLinearGradient sweep(x - 90, 0, x + 90, 0);
  sweep.setColorAt(0, QColor(255, 255, 255, 0));
  sweep.setColorAt(0.5, QColor(255, 255, 255, 46));
  sweep.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRect(x - 90, 0, 180, height()), sweep);
}

void StripAnimator::showEvent(QShowEvent*) { timer_.start(); }
void StripAnimator::hideEvent(QHideEvent*) { timer_.stop(); }
void StripAnimator::resizeEvent(QResizeEvent*) { update(); }
