#pragma once
// A small banded report laid out in millimetres and painted with QPainter.
//
// A report host builds its report once and fills it before each preview:
//
//   report::Report* QuickRep1 = new report::Report(this);
//   QuickRep1->setPage(QPageSize::A4, report::Orientation::Landscape);
//   QuickRep1->setMargins(15, 15, 13, 13);                   // top, bottom, left, right (mm)
//   QuickRep1->setBaseFont({"宋体", 9});
//   report::Band* title = QuickRep1->addBand(report::BandKind::Title, 18.5);
//   title->addLabel("用工单位列表", 0, 2.1).alignToBand(Qt::AlignHCenter).setFont({"华文中宋", 15,
//   true}); QRLabel3 = &title->addLabel("", 16.9, 13.2);             // its text is set before
//   previewing report::Band* detail = QuickRep1->addBand(report::BandKind::Detail, 6.6);
//   detail->addBox(0, 0, 39.7, 6.6);
//   detail->addField("单位名称", 2.1, 2.1, 37.6);            // clipped to 37.6 mm
//   QuickRep1->setDataSet(tessaryDMForm->ADODS_dwdjds);
//   connect(QuickRep1, &report::Report::previewRequested, this, &Host::QuickRep1Preview);
//   ...
//   QRLabel3->setText(os::Today().toString("yyyy-MM-dd"));
//   QuickRep1->preview();    // lays the pages out, then raises previewRequested
//
// The host's QuickRep1Preview hands the report to the preview window (printing/mypreview.h).
// prepare() takes a snapshot of the label texts and the data set's rows, so the pages stay
// as they were laid out whatever happens to the data afterwards. paintPage() draws one page
// onto any painter: preview, printer and PDF share it.
#include <QFont>
#include <QObject>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace db {
class DataSet;
}

namespace report {

enum class Orientation { Portrait, Landscape };
enum class BandKind { Title, ColumnHeader, Detail, PageFooter };
enum class LineStyle { Solid, DashDot };

// Millimetres from report pixels (96 per inch).
constexpr double Px(double px) { return px * 25.4 / 96.0; }

// A face by its design name (宋体, 楷体_GB2312, 华文中宋); reports resolve these to the
// AR PL faces, whose text reads back exactly from a PDF.
struct Font {
  QString family = QStringLiteral("宋体");
  double points = 9;
  bool bold = false;
};
// The installed face a report uses for a design name.
QString ReportFace(const QString& designName);

class Report;

// A text placed in a band: fixed or set by the host before previewing. The box starts at
// (left, top); an auto-sized label takes the width of its text (up to the band's right
// edge or the next label or field on its line, or its wrap width when word-wrapping) and the
// height of its lines. Text that does not fit its box — labels' and fields' alike — is set
// smaller (down to 70 %), then wrapped when the box has the height, and only then cut with
// "…"; nothing is drawn outside the box.
class Label : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QString caption READ text WRITE setText)
 public:
  QString text() const { return text_; }
  void setText(const QString& t) { text_ = t; }

  Label& setFont(const Font& f) {
    font_ = f;
    hasFont_ = true;
    return *this;
  }
  // Aligned across the whole band width (the box becomes the band's width).
  Label& alignToBand(Qt::Alignment a) {
    bandAligned_ = true;
    align_ = a;
    return *this;
  }
  Label& setAlignment(Qt::Alignment a) {
    align_ = a;
    return *this;
  }
  // Word-wrap within `width` mm (0: up to the band's right edge), growing downwards.
  Label& setWordWrap(double width = 0) {
    wordWrap_ = true;
    wrapWidth_ = width;
    return *this;
  }

  double left() const { return left_; }
  double top() const { return top_; }

 private:
  friend class Band;
  friend class Report;
  explicit Label(QObject* parent) : QObject(parent) {}
  QString text_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // width/height 0: auto-size
  Font font_;
  bool hasFont_ = false;
  bool bandAligned_ = false;
  Qt::Alignment align_ = Qt::AlignLeft;
  bool wordWrap_ = false;
  double wrapWidth_ = 0;
};

// A drawing in a band's box, made by the host's routine: the routine in force when the pages
// are laid out stays with them. It paints into `box` (painter coordinates).
class Picture : public QObject {
  Q_OBJECT
 public:
  using Paint = std::function<void(QPainter& painter, const QRectF& box)>;
  void setPaint(Paint paint) { paint_ = std::move(paint); }
  const Paint& paint() const { return paint_; }

 private:
  friend class Band;
  explicit Picture(QObject* parent) : QObject(parent) {}
  Paint paint_;
};

class Band {
 public:
  BandKind kind() const { return kind_; }
  double height() const { return height_; }

  // A label at (left, top); width and height 0 size it to its text.
  Label& addLabel(const QString& text, double left, double top, double width = 0,
                  double height = 0);
  // The current record's column, one line from (left, top) within `width`; its box reaches
  // down to the band's bottom, room for wrapping a value that does not fit.
  void addField(const QString& column, double left, double top, double width,
                const Font* font = nullptr, Qt::Alignment align = Qt::AlignLeft);
  // A picture in the box (left, top, width, height).
  Picture& addPicture(double left, double top, double width, double height);
  // A ruled rectangle.
  void addBox(double left, double top, double width, double height);
  // A line across the band.
  void addLine(double top, LineStyle style = LineStyle::Solid);
  // The page number; `format` holds %1 (default: the bare number) and is aligned on the band.
  void addPageNumber(double top, Qt::Alignment align = Qt::AlignHCenter,
                     const QString& format = QStringLiteral("%1"));

 private:
  friend class Report;
  struct Element;
  Band(Report* r, BandKind k, double h) : report_(r), kind_(k), height_(h) {}
  Report* report_;
  BandKind kind_;
  double height_;
  std::vector<std::shared_ptr<Element>> elements_;
};

// The rows a detail band prints: a count and a column's display text of a row.
struct DataSource {
  std::function<int()> rowCount;
  std::function<QString(int row, const QString& column)> text;
};

// A table after the detail rows: its header band starts it and heads every further page it
// runs on; its detail band prints once per row of its own source. `gap` mm come before it.
// A section starts on a new page unless its header and one row fit on the current one.
struct Section {
  Band* header;
  Band* detail;
  DataSource source;
  double gap = 0;
};

class Report : public QObject {
  Q_OBJECT
 public:
  explicit Report(QObject* parent = nullptr);
  ~Report() override;

  void setPage(QPageSize::PageSizeId size, Orientation orientation);
  void setMargins(double top, double bottom, double left, double right);
  void setBaseFont(const Font& f) { baseFont_ = f; }
  const Font& baseFont() const { return baseFont_; }
  Orientation orientation() const { return orientation_; }
  QPageSize pageSize() const { return QPageSize(sizeId_); }
  QSizeF paperSize() const;  // mm, as oriented
  double bandWidth() const;  // paper width less the side margins

  // One band of each kind at most; the report owns them.
  Band* addBand(BandKind kind, double height);
  Band* band(BandKind kind) const;

  // A further table, after the detail rows and the sections before it.
  Section* addSection(double headerHeight, double detailHeight, double gap = 0);

  // The data set's visible rows, in its current order and filter, in display form.
  void setDataSet(db::DataSet* ds);
  void setDataSource(DataSource source) { source_ = std::move(source); }

  // Lays the pages out from the labels' texts and the data as they are now; returns the
  // page count (at least 1).
  int prepare();
  // The laid-out pages, kept by whoever shows or prints them: a later layout leaves them
  // as they are. Each routine below without `pages` works on the last layout.
  struct Layout;
  using Pages = std::shared_ptr<const Layout>;
  Pages pages() const { return current(); }
  int pageCount() const;
  int pageCount(const Pages& pages) const;
  // Paints page `index` (0-based) with the paper mapped onto `paper` (painter coordinates).
  // Nothing outside the page's elements is painted.
  void paintPage(QPainter& painter, int index, const QRectF& paper) const {
    paintPage(painter, index, paper, current());
  }
  void paintPage(QPainter& painter, int index, const QRectF& paper, const Pages& pages) const;

  // Lays the report out and raises previewRequested; returns when its handler has. The
  // pages then belong to whoever took them (the preview): they are freed when it closes,
  // and a later print or PDF without pages lays the report out again.
  void preview();

  // The printer set-up of this report: kept for its following prints.
  QPrinter* printer();
  // Prints the pages on `printer` with its page range and copies.
  void print(QPrinter* printer) { print(printer, current()); }
  void print(QPrinter* printer, Pages pages);
  // Writes the pages as a PDF; false when the file cannot be written.
  bool writePdf(const QString& file) { return writePdf(file, current()); }
  bool writePdf(const QString& file, Pages pages);

 signals:
  void previewRequested(report::Report* report);

 private:
  friend class Band;
  struct Table;
  void paintBand(QPainter& p, const Layout& layout, const Band& band, double y, int row,
                 int page, const Table* table = nullptr) const;

  QPageSize::PageSizeId sizeId_ = QPageSize::A4;
  Orientation orientation_ = Orientation::Portrait;
  double top_ = 15, bottom_ = 15, left_ = 10, right_ = 10;
  Font baseFont_;
  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<std::unique_ptr<Band>> sectionBands_;
  std::vector<std::unique_ptr<Section>> sections_;
  DataSource source_;
  Pages current() const { return layout_ ? layout_ : handedOver_.lock(); }
  std::shared_ptr<const Layout> layout_;
  std::weak_ptr<const Layout> handedOver_;  // after a preview: alive while it is shown
  int lastPageCount_ = 0;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace report
