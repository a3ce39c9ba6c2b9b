/*
 * Lays bands of labels, fields, boxes, lines and pictures out on pages and paints those pages to
 * the screen, a printer or a PDF. prepare copies the rows, label texts and picture routines into a
 * Layout and deals the rows out to pages; paintPage then draws one page of a Layout, band by band,
 * through paintBand and DrawFitted. Geometry is kept in millimetres and turned into hundredths
 * when painting. Band heights, margins and element positions are not copied: painting reads them
 * from the report, so they should stay as they were when prepare ran.
 */
#include "platform/report/report.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/db/dataset.h"

namespace report {

namespace {

// Painting runs in hundredths of a millimetre from the paper's top-left corner.
constexpr double kUnit = 100.0;
constexpr double kRule = 0.26 * kUnit;  // one report pixel
// Slack for comparing sums of fractions, so that a rounding error does not push out a row or a
// character that fits exactly.
constexpr double kEps = 1e-6;

// A font name as report designs give it, and the face that stands in for it.
struct FaceName {
  const char16_t* design;
  const char16_t* face;
};
constexpr FaceName kFaces[] = {
    {u"宋体", u"AR PL UMing CN"},
    {u"华文中宋", u"AR PL UMing CN"},
    {u"楷体_GB2312", u"AR PL UKai CN"},
    {u"楷体", u"AR PL UKai CN"},
};

// A report font at painting size, with its character advances remembered: cutting a
// text to its box then costs a sum, not a shaping run per cell.
struct FontRes {
  QFont font;
  QFontMetricsF metrics;
  QHash<char32_t, qreal> advances;
  explicit FontRes(const QFont& f) : font(f), metrics(f) {}

  // Measures each code point once and on its own. The sum over a text matches its drawn width only
  // while the font has no kerning, which Resolve sees to.
  qreal advance(char32_t c) {
    auto it = advances.constFind(c);
    if (it != advances.constEnd()) return *it;
    const qreal a = metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    advances.insert(c, a);
    return a;
  }
  // The longest prefix of `text` no wider than `width`.
  QString fit(const QString& text, qreal width, qreal* used = nullptr) {
    qreal sum = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
      char32_t c = text.at(i).unicode();
      qsizetype len = 1;
      // A surrogate pair is measured and taken as one character, so a cut never splits it.
      if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
        c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        len = 2;
      }
      const qreal a = advance(c);
      // Stops at the first character that does not fit, even if a later, narrower one would.
      if (sum + a > width + kEps) break;
      sum += a;
      i += len;
    }
    if (used) *used = sum;
    return i == n ? text : text.left(i);
  }
  qreal width(const QString& text) {
    qreal w = 0;
    // The limit is far beyond any real text, so fit runs to the end and hands back the full sum.
    fit(text, 1e12, &w);
    return w;
  }
  qreal lineHeight() const { return metrics.height(); }
  // One line cut to `box`'s width, aligned in it, its top at the box's top.
  void draw(QPainter& p, const QRectF& box, Qt::Alignment align, const QString& text) {
    qreal used = 0;
    // Alignment uses the width of what is left after cutting. A text that had to be cut nearly
    // fills the box, so it looks much the same at any alignment.
    const QString shown = fit(text, box.width(), &used);
    if (shown.isEmpty()) return;
    qreal x = box.left();
    if (align & Qt::AlignHCenter)
      x += (box.width() - used) / 2;
    else if (align & Qt::AlignRight)
      x += box.width() - used;
    if (p.font() != font) p.setFont(font);
    // drawText takes the baseline, so the ascent is added to put the top of the line at the top of
    // the box.
    p.drawText(QPointF(x, box.top() + metrics.ascent()), shown);
  }
};

// Gives the shared font for a family, size and weight, building it on first use. Entries are never
// removed and sit behind pointers, so a reference stays valid while the cache grows. The cache has
// no lock, and advance changes its entries, so painting and measuring belong on one thread.
FontRes& Resolve(const Font& f) {
  static QHash<QString, std::shared_ptr<FontRes>> cache;
  const QString key = f.family + QLatin1Char('|') + QString::number(f.points) +
                      (f.bold ? QStringLiteral("|b") : QString());
  auto it = cache.find(key);
  if (it != cache.end()) return **it;
  QFont font;
  font.setFamilies({ReportFace(f.family), f.family});
  // Pixels here are painting units: 12 points are 12 * 25.4 / 72 = 4.233 mm, so 423 units. Never
  // below 1, since Qt refuses a pixel size of 0.
  font.setPixelSize(std::max(1, int(std::lround(f.points * 25.4 / 72.0 * kUnit))));
  font.setBold(f.bold);
  // Kerning would make drawn text differ from the sum of single advances that fit and width work
  // with.
  font.setKerning(false);
  // Hinting would tie glyph shapes to one device's pixels, while the same layout is drawn at many
  // scales.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
  auto res = std::make_shared<FontRes>(font);
  cache.insert(key, res);
  return *res;
}

QRectF Units(double left, double top, double width, double height) {
  return QRectF(left * kUnit, top * kUnit, width * kUnit, height * kUnit);
}

// The sizes a text that does not fit its box is tried at, down to 70 %.
constexpr double kScales[] = {1.0, 0.95, 0.9, 0.85, 0.8, 0.75, 0.7};
const QString kEllipsis = QStringLiteral("\u2026");

// `paragraphs` wrapped at `width` (units) in `f`, each line no wider than it.
QStringList Wrap(FontRes& f, const QStringList& paragraphs, qreal width) {
  QStringList lines;
  for (const QString& para : paragraphs) {
    // An empty paragraph keeps its place as an empty line, so blank lines in the text still take
    // up height.
    if (para.isEmpty()) {
      lines.append(QString());
      continue;
    }
    QTextLayout tl(para, f.font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(opt);
    tl.beginLayout();
    for (;;) {
      QTextLine line = tl.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      QString s = para.mid(line.textStart(), line.textLength());
      // A wrapped line's break blank is not part of it.
      while (s.endsWith(QLatin1Char(' ')) && line.textStart() + line.textLength() < para.size())
        s.chop(1);
      // Never wider than the box, whatever the shaper thought.
      for (QString rest = s; !rest.isEmpty();) {
        // Cuts the shaped line again by the summed advances. What does not fit becomes a further
        // line, so one line from the layout can give several here.
        const QString piece = f.fit(rest, width);
        if (piece.isEmpty()) {  // not even one character fits
          rest.clear();
          break;
        }
        lines.append(piece);
        rest = rest.mid(piece.size());
      }
    }
    tl.endLayout();
  }
  return lines;
}

bool AllFit(FontRes& f, const QStringList& lines, qreal width) {
  for (const QString& l : lines)
    if (f.width(l) > width + kEps) return false;
  return true;
}

// Draws `text` inside `box` (units) and nowhere else: at the font's size when it fits, else
// set smaller (down to 70 %), then wrapped when the box has the height for the lines, and
// only then cut with "…". `wrap` lets the text wrap at full size already (word-wrapping
// labels). Line breaks in `text` start new lines.
void DrawFitted(QPainter& p, const Font& font, const QRectF& box, Qt::Alignment align,
                const QString& text, bool wrap) {
  // A box without area shows nothing, and the steps below can count on a positive width and
  // height.
  if (box.width() <= 0 || box.height() <= 0) return;
  QString t = text;
  // Leaves only the line feed of a CRLF, so the split below has no stray carriage returns to
  // measure.
  t.remove(QLatin1Char('\r'));
  const QStringList paragraphs = t.split(QLatin1Char('\n'));
  FontRes& full = Resolve(font);
  const qreal fullH = full.lineHeight();

  auto paint = [&](FontRes& f, const QStringList& lines) {
    const qreal lineH = f.lineHeight();
    // A single smaller line sits in the middle of where the full-size line would be.
    qreal top = box.top();
    // The second bound keeps the line inside a low box: with a full line of 400, a smaller one of
    // 320 and a box of 350, the shift is min(40, 30) = 30.
    if (lines.size() == 1 && lineH < fullH)
      top += std::min((fullH - lineH) / 2, box.height() - lineH);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QString s = lines.at(i);
      if (wrap)
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
      // Nothing is drawn for a blank line, but its index still counts, so the lines after it keep
      // their distance.
      if (s.trimmed().isEmpty()) continue;
      f.draw(p, QRectF(box.left(), top + i * lineH, box.width(), lineH), align, s);
    }
  };
  auto fitsHeight = [&](FontRes& f, qsizetype n) {
    // Lines are set without extra leading, so n lines need n times the font's height.
    return n * f.lineHeight() <= box.height() + kEps;
  };

  // The usual case: one line that fits.
  if (!wrap && paragraphs.size() == 1 && fitsHeight(full, 1) &&
      full.width(paragraphs.first()) <= box.width() + kEps) {
    full.draw(p, QRectF(box.left(), box.top(), box.width(), fullH), align, paragraphs.first());
    return;
  }
  auto scaled = [&](double s) -> FontRes& {
    Font f = font;
    f.points = font.points * s;
    return Resolve(f);
  };
  // Smaller, on the lines as they are (as wrapped, for a wrapping label).
  for (double s : kScales) {
    // The first size that passes wins, so the text stays as large as it can. Size 1.0 is tried
    // again here because several lines at full size have not been tested yet.
    FontRes& f = scaled(s);
    const QStringList lines = wrap ? Wrap(f, paragraphs, box.width()) : paragraphs;
    if (fitsHeight(f, lines.size()) && AllFit(f, lines, box.width())) return paint(f, lines);
  }
  // Wrapped inside the box.
  for (double s : kScales) {
    // Starts over at full size, since a box with height to spare may hold the text wrapped and
    // unshrunk. For a wrapping label this repeats the same wrapping and only serves the texts that
    // failed above.
    FontRes& f = scaled(s);
    const QStringList lines = Wrap(f, paragraphs, box.width());
    if (fitsHeight(f, lines.size())) return paint(f, lines);
  }
  // Cut: as many lines as the box holds at 70 %, the last ending with "…".
  FontRes& f = scaled(kScales[std::size(kScales) - 1]);
  // A box 1000 high with lines of 300 has room for 3. When not even one line of the smallest size
  // fits, nothing is drawn.
  const int room = int(std::floor(box.height() / f.lineHeight() + kEps));
  if (room <= 0) return;
  QStringList lines = Wrap(f, paragraphs, box.width());
  QString rest;
  // Gathers the last visible line and all that follow it, so that line can be filled up to the
  // ellipsis instead of ending at its old break.
  for (qsizetype i = room - 1; i < lines.size(); ++i) rest += lines.at(i);
  lines = lines.mid(0, room);
  // The ellipsis gets its width first and the text takes what is left. Wrapping at the smallest
  // size has just failed, so there are enough lines for index room - 1 to exist.
  const QString kept = f.fit(rest, std::max<qreal>(0, box.width() - f.width(kEllipsis)));
  lines[room - 1] = kept + kEllipsis;
  paint(f, lines);
}

}  // namespace

// Compares the whole name exactly. A name without an entry is handed back as it is, so Resolve
// then asks for the same family twice, which does no harm.
QString ReportFace(const QString& designName) {
  for (const auto& f : kFaces)
    if (designName == QStringView(f.design)) return QString::fromUtf16(f.face);
  return designName;
}

// One item on a band; kind says which of the fields count. Positions are in millimetres from the
// band's left and top. A label keeps its position, size and text in the Label itself, so the
// geometry here stays 0 for it and has to be read through the label pointer.
struct Band::Element {
  enum Kind { LabelKind, FieldKind, BoxKind, LineKind, PageNumberKind, PictureKind } kind;
  Label* label = nullptr;  // LabelKind
  Picture* picture = nullptr;  // PictureKind
  QString column;          // FieldKind
  QString format;          // PageNumberKind
  double left = 0, top = 0, width = 0, height = 0;
  Font font;
  bool hasFont = false;
  Qt::Alignment align = Qt::AlignLeft;
  LineStyle style = LineStyle::Solid;
  int columnSlot = -1;  // FieldKind: position in the layout's snapshot
};

// The element only points to the label, so changes made through the returned reference show up in
// later layouts and painting.
Label& Band::addLabel(const QString& text, double left, double top, double width, double height) {
  auto* l = new Label(report_);
  l->text_ = text;
  l->left_ = left;
  l->top_ = top;
  l->width_ = width;
  l->height_ = height;
  auto e = std::make_shared<Element>();
  e->kind = Element::LabelKind;
  e->label = l;
  elements_.push_back(e);
  return *l;
}

void Band::addField(const QString& column, double left, double top, double width, const Font* font,
                    Qt::Alignment align) {
  auto e = std::make_shared<Element>();
  e->kind = Element::FieldKind;
  e->column = column;
  e->left = left;
  e->top = top;
  e->width = width;
  e->align = align;
  // The font is copied. Without one the field follows baseFont_ as it is when the page is painted,
  // not as it was when the field was added.
  if (font) {
    e->font = *font;
    e->hasFont = true;
  }
  elements_.push_back(e);
}

Picture& Band::addPicture(double left, double top, double width, double height) {
  auto* pic = new Picture(report_);
  auto e = std::make_shared<Element>();
  e->kind = Element::PictureKind;
  e->picture = pic;
  // Unlike a label, a picture has its box in the element; the Picture object only supplies the
  // drawing routine.
  e->left = left;
  e->top = top;
  e->width = width;
  e->height = height;
  elements_.push_back(e);
  return *pic;
}

void Band::addBox(double left, double top, double width, double height) {
  auto e = std::make_shared<Element>();
  e->kind = Element::BoxKind;
  e->left = left;
  e->top = top;
  e->width = width;
  e->height = height;
  elements_.push_back(e);
}

void Band::addLine(double top, LineStyle style) {
  auto e = std::make_shared<Element>();
  e->kind = Element::LineKind;
  e->top = top;
  e->style = style;
  elements_.push_back(e);
}

void Band::addPageNumber(double top, Qt::Alignment align, const QString& format) {
  auto e = std::make_shared<Element>();
  e->kind = Element::PageNumberKind;
  e->top = top;
  e->align = align;
  e->format = format;
  elements_.push_back(e);
}

// A detail band's rows at layout time: its columns by slot, and rows × columns texts.
struct Report::Table {
  QStringList columns;
  std::vector<QString> cells;
};

// The result of prepare, which painting only reads. The inherited table holds the rows of the
// report's own detail band, and sections holds one further table for each section, in the order of
// the report's sections_. Label and picture pointers serve as lookup keys.
struct Report::Layout : Report::Table {
  ~Layout();
  // Rows of a section placed on a page, from `y` mm below the paper's top edge.
  struct Chunk {
    int section = 0;
    int firstRow = 0;
    int rows = 0;
    double y = 0;
  };
  // firstRow and rows are a range in the main table. A page made only for sections has no rows and
  // no title, just chunks.
  struct Page {
    int firstRow = 0;
    int rows = 0;
    bool title = false;
    std::vector<Chunk> chunks;
  };
  std::vector<Page> pages;
  QHash<const Label*, QString> texts;  // labels' texts at layout time
  QHash<const Picture*, Picture::Paint> paints;  // pictures' routines at layout time
  std::vector<Table> sections;
};

// A big layout's strings go back to the system with it, not only to the allocator.
Report::Layout::~Layout() {
#ifdef __GLIBC__
  constexpr size_t kTrimAfterCells = 50000;
  if (cells.size() >= kTrimAfterCells) {
    // Frees the strings now. Members are destroyed only after this body has run, so without the
    // swap the trim would come while they still hold their memory. 5000 rows of 10 columns reach
    // the limit.
    std::vector<QString>().swap(cells);
    malloc_trim(0);
  }
#endif
}

Report::Report(QObject* parent) : QObject(parent) {}
Report::~Report() = default;

void Report::setPage(QPageSize::PageSizeId size, Orientation orientation) {
  sizeId_ = size;
  orientation_ = orientation;
  // The printer carries the old page size, so it is dropped and printer() builds a new one when
  // next asked. A pointer got from it earlier must not be used after this.
  printer_.reset();
}

void Report::setMargins(double top, double bottom, double left, double right) {
  top_ = top;
  bottom_ = bottom;
  left_ = left;
  right_ = right;
}

QSizeF Report::paperSize() const {
  const QSizeF s = QPageSize(sizeId_).size(QPageSize::Millimeter);
  // Landscape swaps the sides: A4 becomes 297 by 210 mm.
  return orientation_ == Orientation::Landscape ? s.transposed() : s;
}

double Report::bandWidth() const { return paperSize().width() - left_ - right_; }

Band* Report::addBand(BandKind kind, double height) {
  for (auto& b : bands_)
    if (b->kind_ == kind) {
      // There is one band of each kind. Asking again changes its height and keeps the elements
      // already on it.
      b->height_ = height;
      return b.get();
    }
  bands_.push_back(std::unique_ptr<Band>(new Band(this, kind, height)));
  return bands_.back().get();
}

Section* Report::addSection(double headerHeight, double detailHeight, double gap) {
  // Section bands live in their own list, so band() does not find them and a section's header is
  // not taken for the report's column header.
  sectionBands_.push_back(
      std::unique_ptr<Band>(new Band(this, BandKind::ColumnHeader, headerHeight)));
  Band* header = sectionBands_.back().get();
  sectionBands_.push_back(std::unique_ptr<Band>(new Band(this, BandKind::Detail, detailHeight)));
  Band* detail = sectionBands_.back().get();
  // The source starts empty, and until it is set the section has no rows and prints just its
  // header.
  sections_.push_back(std::make_unique<Section>(Section{header, detail, {}, gap}));
  return sections_.back().get();
}

Band* Report::band(BandKind kind) const {
  for (auto& b : bands_)
    if (b->kind_ == kind) return b.get();
  return nullptr;
}

void Report::setDataSet(db::DataSet* ds) {
  if (!ds) {
    // Without its functions the source counts as having no rows in prepare.
    source_ = {};
    return;
  }
  // The data set is held by plain pointer and read at each prepare, so it has to outlive this
  // source or be replaced first.
  source_.rowCount = [ds] { return ds->active() ? ds->recordCount() : 0; };
  // Column positions are remembered and checked by name, so a reopened statement is safe.
  auto positions = std::make_shared<QHash<QString, int>>();
  source_.text = [ds, positions](int row, const QString& column) {
    // Shared by all copies of the function. The remembered position is used only if the field
    // there still has the wanted name; otherwise it is looked up again.
    int pos = positions->value(column, -1);
    if (pos < 0 || pos >= ds->fieldCount() || ds->fieldName(pos) != column) {
      pos = ds->fieldIndex(column);
      positions->insert(column, pos);
    }
    // An unknown column gives an empty text, so its field stays blank while the rest of the row
    // prints.
    return pos < 0 ? QString() : ds->value(row, pos).displayText();
  };
}

// Builds a new layout and makes it current. The work goes into a separate object, so pages that a
// preview holds from an earlier call are left alone. Returns the page count, which is at least 1
// even without rows.
int Report::prepare() {
  auto l = std::make_shared<Layout>();
  for (const auto* list : {&bands_, &sectionBands_})
    for (auto& b : *list)
      for (auto& e : b->elements_) {
        // Texts and routines are copied, so changing a label later does not alter pages already
        // laid out.
        if (e->kind == Band::Element::LabelKind) l->texts.insert(e->label, e->label->text_);
        if (e->kind == Band::Element::PictureKind) l->paints.insert(e->picture, e->picture->paint());
      }

  const Band* title = band(BandKind::Title);
  const Band* header = band(BandKind::ColumnHeader);
  const Band* detail = band(BandKind::Detail);
  const Band* footer = band(BandKind::PageFooter);

  // The rows of a detail band from its source, as text.
  const auto snapshot = [](const Band* band, const DataSource& source, Table& table) {
    if (!band || !source.rowCount || !source.text) return 0;
    const int rows = std::max(0, source.rowCount());
    for (auto& e : band->elements_)
      if (e->kind == Band::Element::FieldKind) {
        // Fields that name the same column share one slot, so its text is fetched once for each
        // row.
        qsizetype slot = table.columns.indexOf(e->column);
        if (slot < 0) {
          slot = table.columns.size();
          table.columns.append(e->column);
        }
        e->columnSlot = int(slot);
      }
    const int cols = int(table.columns.size());
    // Cells lie row by row: with 3 columns, row 2 and slot 1 are at 2 * 3 + 1 = 7. paintBand finds
    // them by the same sum.
    table.cells.resize(size_t(rows) * size_t(cols));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        table.cells[size_t(r) * size_t(cols) + size_t(c)] = source.text(r, table.columns[c]);
    return rows;
  };
  const int rows = snapshot(detail, source_, *l);

  // Detail rows fill the room between the header and the footer; the detail band never grows.
  const double room = paperSize().height() - top_ - bottom_ - (footer ? footer->height_ : 0);
  const double headerH = header ? header->height_ : 0;
  const double titleH = title ? title->height_ : 0;
  const double detailH = detail ? detail->height_ : 0;
  auto fits = [&](double used) {
    if (detailH <= 0) return 0;
    // At least one row goes on a page even if it is too tall, otherwise the loop below would never
    // get to the end.
    return std::max(1, int(std::floor((room - used) / detailH + kEps)));
  };
  // The title stands on the first page only. With room 270, title 20, header 10 and rows of 8, the
  // first page holds 240 / 8 = 30 rows and later ones 260 / 8 = 32, so 70 rows give pages of 30,
  // 32 and 8.
  const int first = fits(titleH + headerH);
  const int later = fits(headerH);
  int row = 0;
  Layout::Page p;
  p.title = true;
  p.rows = std::min(rows, first);
  l->pages.push_back(p);
  row = p.rows;
  while (row < rows) {
    Layout::Page q;
    q.firstRow = row;
    q.rows = std::min(rows - row, later);
    l->pages.push_back(q);
    row += q.rows;
  }

  // Sections follow in the room the last page has left.
  const Layout::Page& last = l->pages.back();
  // The height already taken below the top margin. The reference is read only here, since adding
  // pages further down may move them in memory.
  double used = (last.title ? titleH : 0) + headerH + last.rows * detailH;
  for (size_t s = 0; s < sections_.size(); ++s) {
    const Section& sec = *sections_[s];
    l->sections.emplace_back();
    const int n = snapshot(sec.detail, sec.source, l->sections.back());
    const double headH = sec.header->height_;
    const double rowH = sec.detail->height_;
    int done = 0;
    bool firstChunk = true;
    do {
      const double gap = firstChunk ? sec.gap : 0;
      // The header is placed together with at least one row, so it does not stand alone at the
      // foot of a page. A section without rows needs room for its header only.
      const double need = headH + (n > done ? rowH : 0);
      // With room 270, used 255, gap 5, header 8 and a row of 6, the sum is 274, so a new page
      // starts and the gap is dropped. A page with nothing on it is never left, since a new one
      // would offer no more room.
      if (used > kEps && used + gap + need > room + kEps) {
        l->pages.push_back(Layout::Page{});
        // paintPage draws the report's column header on every page, also on those that hold only
        // sections.
        used = headerH;
      } else {
        used += gap;
      }
      Layout::Chunk c;
      c.section = int(s);
      c.firstRow = done;
      // Counted from the paper's edge, so the top margin is added to the height used.
      c.y = top_ + used;
      used += headH;
      // At least one row in each chunk lets the loop end even when a row is taller than the page.
      // Rows without height all go into one chunk.
      const int fit = rowH > 0 ? std::max(1, int(std::floor((room - used) / rowH + kEps))) : n;
      c.rows = std::min(n - done, fit);
      used += c.rows * rowH;
      done += c.rows;
      l->pages.back().chunks.push_back(c);
      firstChunk = false;
    } while (done < n);
  }
  layout_ = std::move(l);
  handedOver_.reset();
  // Kept for pageCount(), which falls back to it when there is no current layout.
  lastPageCount_ = int(layout_->pages.size());
  return lastPageCount_;
}

int Report::pageCount() const {
  const Pages p = current();
  return p ? pageCount(p) : lastPageCount_;
}

int Report::pageCount(const Pages& pages) const { return pages ? int(pages->pages.size()) : 0; }

// Draws one band with its top at y millimetres. Row -1 means a band without data, whose fields
// then print nothing. Boxes go first, so texts and lines lie on top of them.
void Report::paintBand(QPainter& p, const Layout& layout, const Band& band, double y, int row,
                       int page, const Table* table) const {
  // The report's own bands read the table the layout inherits; section bands are given their own.
  if (!table) table = &layout;
  const double bw = bandWidth();
  const double bandBottom = band.height_;
  p.save();
  p.translate(left_ * kUnit, y * kUnit);
  // The band's ruled boxes go out as one path: a table row is one drawing operation.
  QPainterPath boxes;
  for (const auto& e : band.elements_)
    if (e->kind == Band::Element::BoxKind)
      boxes.addRect(Units(e->left, e->top, e->width, e->height));
  if (!boxes.isEmpty()) {
    p.setPen(QPen(Qt::black, kRule, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(boxes);
  }
  // Where an element's line ends: the band's right edge, or a millimetre before the nearest
  // label or field that begins to its right on the same line.
  auto roomBeside = [&](const Band::Element& self, double height) {
    const double top = self.kind == Band::Element::LabelKind ? self.label->top_ : self.top;
    const double left = self.kind == Band::Element::LabelKind ? self.label->left_ : self.left;
    double right = bw;
    for (const auto& o : band.elements_) {
      if (o.get() == &self) continue;
      double oLeft, oTop, oHeight;
      if (o->kind == Band::Element::LabelKind) {
        if (o->label->bandAligned_) continue;
        oLeft = o->label->left_;
        oTop = o->label->top_;
        oHeight = o->label->height_ > 0
                      ? o->label->height_
                      : Resolve(o->label->hasFont_ ? o->label->font_ : baseFont_).lineHeight() / kUnit;
      } else if (o->kind == Band::Element::FieldKind) {
        oLeft = o->left;
        oTop = o->top;
        oHeight = Resolve(o->hasFont ? o->font : baseFont_).lineHeight() / kUnit;
      } else {
        continue;
      }
      // Only elements that begin further right can limit the line, so one starting at the same
      // place is passed over.
      if (oLeft <= left + kEps) continue;
      // Passes over elements that lie wholly above or below this line; touching edges do not count
      // as sharing it.
      if (oTop >= top + height - kEps || oTop + oHeight <= top + kEps) continue;
      // A label at 10 with a neighbour at 40 may reach to 39, which the caller turns into a width
      // of 29.
      right = std::min(right, oLeft - 1.0);
    }
    return right;
  };
  // How far down an element's box reaches: the band's bottom, or half a millimetre above
  // the nearest element below it that it would run into.
  auto roomBelow = [&](const Band::Element& self, double top, double left, double width) {
    double bottom = bandBottom;
    const double right = left + width;
    for (const auto& o : band.elements_) {
      if (o.get() == &self) continue;
      double oLeft = 0, oTop = 0, oRight = bw;
      switch (o->kind) {
        case Band::Element::LabelKind:
          oTop = o->label->top_;
          if (!o->label->bandAligned_) {
            // A band-aligned label keeps the preset range and so counts as spanning the whole
            // band, as it does when drawn.
            oLeft = o->label->left_;
            oRight = o->label->width_ > 0 ? oLeft + o->label->width_ : bw;
          }
          break;
        case Band::Element::FieldKind:
          oLeft = o->left;
          oTop = o->top;
          oRight = o->left + o->width;
          break;
        case Band::Element::BoxKind:
          oLeft = o->left;
          oTop = o->top;
          oRight = o->left + o->width;
          break;
        case Band::Element::LineKind:
        case Band::Element::PageNumberKind:
          // Lines and page numbers run across the band, so they limit every element above them
          // whatever its left edge.
          oTop = o->top;
          break;
      }
      // Only elements that start lower and overlap sideways count. A box that starts above and
      // encloses the text is passed over, so its bottom edge sets no limit. Pictures leave oTop at
      // 0 and do not limit what lies at or below the band's top.
      if (oTop <= top + kEps || oLeft >= right - kEps || oRight <= left + kEps) continue;
      // An element at 2 with another at 8 below it ends at 7.5 and gets a height of 5.5.
      bottom = std::min(bottom, oTop - 0.5);
    }
    return bottom - top;
  };
  for (const auto& e : band.elements_) {
    switch (e->kind) {
      case Band::Element::BoxKind:
        break;
      case Band::Element::PictureKind: {
        const Picture::Paint paint = layout.paints.value(e->picture);
        if (!paint) break;
        p.save();
        const QRectF box = Units(e->left, e->top, e->width, e->height);
        // Intersecting keeps the clip already set by the caller, such as the preview's. The save
        // and restore around it undo whatever the picture's routine changes on the painter.
        p.setClipRect(box, Qt::IntersectClip);
        paint(p, box);
        p.restore();
        break;
      }
      case Band::Element::LineKind: {
        QPen pen(Qt::black, kRule, e->style == LineStyle::DashDot ? Qt::DashDotLine : Qt::SolidLine,
                 Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(0, e->top * kUnit), QPointF(bw * kUnit, e->top * kUnit));
        break;
      }
      case Band::Element::FieldKind:
      case Band::Element::PageNumberKind: {
        QString text;
        double left = e->left, width = e->width;
        if (e->kind == Band::Element::FieldKind) {
          const int cols = int(table->columns.size());
          // Stops before the cell lookup for bands without a row and for fields that no layout has
          // given a slot.
          if (row < 0 || e->columnSlot < 0) break;
          text = table->cells[size_t(row) * size_t(cols) + size_t(e->columnSlot)];
          // A value prints on one line: a line break inside it ends what prints.
          const qsizetype nl = text.indexOf(QLatin1Char('\n'));
          if (nl >= 0) text.truncate(nl);
          text.remove(QLatin1Char('\r'));
        } else {
          // Pages are counted from 0 inside and printed from 1. The number replaces the lowest
          // "%n" mark in the format, and the text is aligned across the whole band.
          text = e->format.arg(page + 1);
          left = 0;
          width = bw;
        }
        // The field's line and the room below it.
        const double height = std::max(0.0, roomBelow(*e, e->top, left, width));
        // An element below that starts within half a millimetre leaves no height, and the text is
        // not drawn.
        if (height <= 0) break;
        DrawFitted(p, e->hasFont ? e->font : baseFont_,
                   QRectF(left * kUnit, e->top * kUnit, width * kUnit, height * kUnit), e->align,
                   text, false);
        break;
      }
      case Band::Element::LabelKind: {
        const Label* l = e->label;
        FontRes& f = Resolve(l->hasFont_ ? l->font_ : baseFont_);
        // Takes the text as it was at layout time. A label added since then is not in the table
        // and shows its present text.
        const QString text = layout.texts.value(l, l->text_);
        double left = l->left_;
        double width = l->width_;
        if (l->bandAligned_) {
          left = 0;
          width = bw;
        } else if (l->wordWrap_) {
          width = l->wrapWidth_ > 0 ? l->wrapWidth_ : bw - left;
        } else if (width <= 0) {
          // Auto-size: as wide as the text, never past the band's edge nor into the next
          // label or field on its line.
          width = roomBeside(*e, f.lineHeight() / kUnit) - left;
        }
        // Whatever the mode above chose, the label ends at the band's right edge, and one that
        // starts beyond it gets no width.
        width = std::max(0.0, std::min(width, bw - left));
        // A set height is cut at the band's bottom; without one, the label reaches down to the
        // next element below.
        const double maxHeight = l->height_ > 0 ? std::min(l->height_, bandBottom - l->top_)
                                                : roomBelow(*e, l->top_, left, width);
        if (width <= 0 || maxHeight <= 0) break;
        DrawFitted(p, l->hasFont_ ? l->font_ : baseFont_,
                   QRectF(left * kUnit, l->top_ * kUnit, width * kUnit, maxHeight * kUnit),
                   l->align_, text, l->wordWrap_);
        break;
      }
    }
  }
  p.restore();
}

// Draws the page with this 0-based index into the given rectangle, which is in the painter's own
// coordinates. An index without a page draws nothing. Bands follow each other downwards from the
// top margin in the order in which prepare added up their heights, so both have to be changed
// together.
void Report::paintPage(QPainter& p, int index, const QRectF& paper, const Pages& pages) const {
  if (!pages || index < 0 || index >= int(pages->pages.size())) return;
  const QSizeF size = paperSize();
  p.save();
  p.translate(paper.topLeft());
  // From here on one unit is a hundredth of a millimetre on paper, whatever the device's
  // resolution or the preview's zoom.
  p.scale(paper.width() / (size.width() * kUnit), paper.height() / (size.height() * kUnit));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::black);

  const Layout::Page& page = pages->pages[size_t(index)];
  double y = top_;
  if (page.title)
    if (const Band* b = band(BandKind::Title)) {
      paintBand(p, *pages, *b, y, -1, index);
      y += b->height_;
    }
  if (const Band* b = band(BandKind::ColumnHeader)) {
    paintBand(p, *pages, *b, y, -1, index);
    y += b->height_;
  }
  if (const Band* b = band(BandKind::Detail))
    for (int r = 0; r < page.rows; ++r) {
      paintBand(p, *pages, *b, y, page.firstRow + r, index);
      y += b->height_;
    }
  for (const Layout::Chunk& c : page.chunks) {
    // The chunk's number picks the bands from the report and the rows from the layout; prepare
    // fills both in the same order.
    const Section& sec = *sections_[size_t(c.section)];
    const Table* table = &pages->sections[size_t(c.section)];
    // Sections are placed by the y from the layout, not by the running y of the bands above.
    double cy = c.y;
    paintBand(p, *pages, *sec.header, cy, -1, index, table);
    cy += sec.header->height_;
    for (int r = 0; r < c.rows; ++r) {
      paintBand(p, *pages, *sec.detail, cy, c.firstRow + r, index, table);
      cy += sec.detail->height_;
    }
  }
  if (const Band* b = band(BandKind::PageFooter))
    paintBand(p, *pages, *b, size.height() - bottom_ - b->height_, -1, index);
  p.restore();
}

void Report::preview() {
  prepare();
  emit previewRequested(this);
  // The layout leaves layout_ only after the signal, so receivers connected directly still find it
  // there when they fetch the pages, as PreviewControl::bind does.
  handedOver_ = layout_;
  layout_.reset();
}

QPrinter* Report::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Full page with zero margins puts the origin at the paper's corner; the report applies its
    // own margins when painting.
    printer_->setFullPage(true);
    printer_->setPageLayout(QPageLayout(
        QPageSize(sizeId_),
        orientation_ == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer_->setCopyCount(1);
  }
  return printer_.get();
}

namespace {

// The paper rectangle of `device` in its painter's coordinates when the paper is `size`
// mm: the whole page, scaled down to fit when the device's paper is turned or smaller.
QRectF PaperOn(QPaintDevice* device, const QSizeF& size, const QSizeF& devicePaperMm) {
  const double sx = device->width() / devicePaperMm.width();
  const double sy = device->height() / devicePaperMm.height();
  // One scale for both directions keeps the proportions. An A4 portrait page on landscape A4 is
  // shrunk by min(297 / 210, 210 / 297) = 0.707, to 148.5 by 210 mm.
  double scale = std::min(sx, sy);
  if (size.width() > devicePaperMm.width() + kEps || size.height() > devicePaperMm.height() + kEps)
    scale *= std::min(devicePaperMm.width() / size.width(), devicePaperMm.height() / size.height());
  return QRectF(0, 0, size.width() * scale, size.height() * scale);
}

}  // namespace

void Report::print(QPrinter* printer, Pages pages) {
  if (!printer) return;
  if (!pages) {
    // Only done without given pages, so a preview prints the very pages it shows and not a new
    // layout of the data.
    prepare();
    pages = current();
  }
  const int count = pageCount(pages);
  int from = 1, to = count;
  if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    from = std::max(1, printer->fromPage());
    // A last page of 0 means up to the end, and a range past the last page is cut: 3 to 9 of 5
    // pages prints 3 to 5.
    to = std::min(count, printer->toPage() > 0 ? printer->toPage() : count);
  }
  // Checked before the painter starts, so an empty range sends no job to the printer.
  if (from > to) return;
  // A printer that makes its own copies gets one run of the pages.
  const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
  printer->setFullPage(true);
  QPainter p;
  if (!p.begin(printer)) return;
  const QSizeF devicePaper = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
  const QRectF paper = PaperOn(printer, paperSize(), devicePaper);
  bool firstPage = true;
  for (int c = 0; c < copies; ++c)
    for (int i = from; i <= to; ++i) {
      // A new page comes before each page but the very first, also between copies: 2 copies of 3
      // pages make 5 calls and no blank sheet at the end.
      if (!firstPage) printer->newPage();
      firstPage = false;
      paintPage(p, i - 1, paper, pages);
    }
  p.end();
}

bool Report::writePdf(const QString& file, Pages pages) {
  if (!pages) {
    prepare();
    pages = current();
  }
  QPdfWriter pdf(file);
  pdf.setResolution(1200);
  pdf.setCreator(QStringLiteral("Quovant"));
  pdf.setPageLayout(QPageLayout(
      QPageSize(sizeId_),
      orientation_ == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter p;
  // Fails when the file cannot be opened for writing, for example in a folder that does not exist.
  if (!p.begin(&pdf)) return false;
  // The writer's page is the report's own size, so nothing is shrunk here.
  const QRectF paper = PaperOn(&pdf, paperSize(), paperSize());
  for (int i = 0; i < pageCount(pages); ++i) {
    if (i > 0) pdf.newPage();
    paintPage(p, i, paper, pages);
  }
  // Ending the painter finishes the document, and its result becomes the method's own.
  return p.end();
}

}  // namespace report
