#pragma once
// The preview control: one page of a bound report at a zoom, on a green ground.
// Zoom is in percent of the page's real size; pages are 1-based. Values out of range
// (zoom below 2 or above 2000, a page outside 1..pageCount) are ignored.
#include <QPointer>
#include <QScrollArea>

#include "platform/report/report.h"

namespace report {

class PreviewControl : public QScrollArea {
  Q_OBJECT
  Q_PROPERTY(int pageCount READ pageCount)
  Q_PROPERTY(int pageNumber READ pageNumber WRITE setPageNumber NOTIFY pageNumberChanged)
  Q_PROPERTY(int zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
 public:
  explicit PreviewControl(QWidget* parent = nullptr);

  // Shows the report's laid-out pages from page 1, fitted to the width. The control keeps
  // those pages: a later layout of the report does not change them.
  void bind(Report* report);
  Report* report() const { return report_; }
  const Report::Pages& pages() const { return pages_; }

  int pageCount() const { return report_ ? report_->pageCount(pages_) : 0; }
  int pageNumber() const { return page_; }
  void setPageNumber(int page);
  int zoom() const;
  void setZoom(int percent);
  double zoomFactor() const { return factor_; }

  void fitToWidth();
  void fitToPage();  // the whole page in view

 signals:
  void pageNumberChanged(int page);
  void zoomChanged(int percent);
  // A page has been painted on screen.
  void pagePainted(int page);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  enum class Fit { None, Width, Page };
  friend class PageSheet;
  void applyFit();
  void setFactor(double f);
  QSizeF pagePixels(double factor) const;  // the page's size on screen at `factor`
  void relayout();

  QPointer<Report> report_;
  Report::Pages pages_;
  class PageSheet* sheet_ = nullptr;
  int page_ = 1;
  double factor_ = 1.0;
  Fit fit_ = Fit::None;
};

}  // namespace report
