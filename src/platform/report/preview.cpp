/*
 * Shows one page of a report's layout in a scroll area and keeps its zoom in step with the window.
 * Binding takes a handle on the report's pages; a page, zoom or fit change then alters the state
 * in the control, and the inner sheet reads that state when it paints. Changes of scale go through
 * setFactor, which resizes the sheet and reports the new percentage. While a fit mode is on, each
 * resize works the scale out again; setting a zoom by hand turns the mode off.
 */
#include "platform/report/preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace report {

namespace {
constexpr int kGap = 12;  // green border around the page, in pixels
}

// The scrolled widget: the page on its green ground.
class PageSheet : public QWidget {
 public:
  explicit PageSheet(PreviewControl* owner) : QWidget(nullptr), owner_(owner) {
    // Qt does not clear the background for this widget, so paintEvent has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), QColor(0x00, 0x80, 0x00));
    if (!owner_->report_ || owner_->pageCount() == 0) return;
    const QSizeF size = owner_->pagePixels(owner_->factor_);
    // Centres the page when the sheet is wider than it, but never closer to the left edge than the
    // gap.
    const QRectF paper(std::max<double>(kGap, (width() - size.width()) / 2.0), kGap, size.width(),
                       size.height());
    p.fillRect(paper.translated(3, 3), QColor(0, 0x50, 0));
    p.fillRect(paper, Qt::white);
    // Keeps the report's drawing on the paper and within the part that needs repainting.
    p.setClipRect(paper.intersected(QRectF(e->rect())));
    owner_->report_->paintPage(p, owner_->page_ - 1, paper, owner_->pages_);
    // Ended before the signal, so receivers run with no painter active on the sheet.
    p.end();
    emit owner_->pagePainted(owner_->page_);
  }

 private:
  PreviewControl* owner_;
};

PreviewControl::PreviewControl(QWidget* parent) : QScrollArea(parent) {
  sheet_ = new PageSheet(this);
  setWidget(sheet_);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x00, 0x80, 0x00));
  setPalette(pal);
  setBackgroundRole(QPalette::Window);
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
  relayout();
}

void PreviewControl::bind(Report* report) {
  report_ = report;
  pages_ = report ? report->pages() : Report::Pages();
  page_ = 1;
  fit_ = Fit::Width;
  applyFit();
  relayout();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  emit pageNumberChanged(page_);
}

void PreviewControl::setPageNumber(int page) {
  // With no report bound pageCount is 0, so every page number is turned away.
  if (page < 1 || page > pageCount() || page == page_) return;
  page_ = page;
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  sheet_->update();
  emit pageNumberChanged(page_);
}

int PreviewControl::zoom() const { return int(std::lround(factor_ * 100.0)); }

void PreviewControl::setZoom(int percent) {
  if (percent < 2 || percent > 2000) return;
  fit_ = Fit::None;
  setFactor(percent / 100.0);
}

void PreviewControl::fitToWidth() {
  fit_ = Fit::Width;
  applyFit();
}

void PreviewControl::fitToPage() {
  fit_ = Fit::Page;
  applyFit();
}

QSizeF PreviewControl::pagePixels(double factor) const {
  const QSizeF mm = report_ ? report_->paperSize() : QSizeF(210, 297);
  const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
  // At 96 dpi and factor 1, A4 is 210 / 25.4 * 96 = 793.7 pixels wide.
  return QSizeF(mm.width() / 25.4 * dpiX * factor, mm.height() / 25.4 * dpiY * factor);
}

void PreviewControl::applyFit() {
  if (fit_ == Fit::None) return;
  const QSizeF real = pagePixels(1.0);
  // Room as if no scroll bar took any, less a scroll bar's width so that fitting does not
  // make one appear.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Counts the same room whether the bar shows or not, so fitting cannot flip back and forth. With
  // a 15 pixel bar, a viewport of 850 without it or 835 with it gives 850 - 15 - 24 = 811.
  const double w = std::max(
      1, viewport()->width() + (verticalScrollBar()->isVisible() ? bar : 0) - bar - 2 * kGap);
  const double h =
      std::max(1, viewport()->height() + (horizontalScrollBar()->isVisible() ? bar : 0) - 2 * kGap);
  double f = w / real.width();
  if (fit_ == Fit::Page) f = std::min(f, h / real.height());
  setFactor(std::clamp(f, 0.02, 20.0));
}

void PreviewControl::setFactor(double f) {
  const int before = zoom();
  factor_ = f;
  relayout();
  // Compares rounded percentages: going from 1.001 to 1.004 rescales the page but sends no signal.
  if (zoom() != before) emit zoomChanged(zoom());
}

void PreviewControl::relayout() {
  const QSizeF s = pagePixels(factor_);
  // At least as large as the viewport, so the sheet's own green covers the space beside a small
  // page.
  sheet_->resize(std::max(int(std::ceil(s.width())) + 2 * kGap, viewport()->width()),
                 std::max(int(std::ceil(s.height())) + 2 * kGap, viewport()->height()));
  sheet_->update();
}

void PreviewControl::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  if (fit_ != Fit::None)
    applyFit();
  else
    relayout();
}

}  // namespace report
