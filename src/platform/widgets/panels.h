#pragma once
// Parts of a main window: caption panels, a status bar of fixed-width panels, an animated
// strip, bevelled panels and a tool-bar band.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// A large caption panel with a resting and a pressed look. Panels with a press effect are
// pressed while the mouse button is down; `clicked` runs before the release ends the press,
// so a panel that opens a modal window stays pressed until that window closes.
class CaptionPanel : public QLabel {
  Q_OBJECT
 public:
  CaptionPanel(const QString& caption, bool pressEffect, QWidget* parent = nullptr);
  bool pressed() const { return pressed_; }
  void setPressed(bool on);
  QString caption() const { return text(); }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool pressEffect_;
  bool pressed_ = false;
  bool down_ = false;
};

// The status bar's fixed-width panels.
class PanelStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit PanelStatusBar(const QList<int>& widths, QWidget* parent = nullptr);
  int panelCount() const { return int(widths_.size()); }
  int panelWidth(int i) const { return widths_.value(i); }
  QString panelText(int i) const { return texts_.value(i); }
  void setPanelText(int i, const QString& text);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QList<int> widths_;
  QStringList texts_;
};

// The animated strip across the bottom: a band that scrolls continuously while shown.
class StripAnimator : public QWidget {
  Q_OBJECT
 public:
  // `tile` is one repeat of the band; the strip is as high as the tile.
  explicit StripAnimator(const QPixmap& tile, QWidget* parent = nullptr);
  bool playing() const { return timer_.isActive(); }
  int frame() const { return offset_; }
  void advance();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QTimer timer_;
  QPixmap tile_;
  int offset_ = 0;
};

// A plain panel with a lowered inner bevel over a flat colour or a vertical gradient.
class BevelPanel : public QFrame {
 public:
  BevelPanel(const QColor& top, const QColor& bottom, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor top_, bottom_;
};

// The light band behind a tool bar, with a dark bottom edge.
class CoolBarFrame : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Keeps `top` across the top of `client` (`topHeight` high) and `bottom` across its bottom
// (`bottomHeight` high) whenever the client is resized.
void PinToEdges(QWidget* client, QWidget* top, int topHeight, QWidget* bottom, int bottomHeight);
