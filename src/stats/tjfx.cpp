/*
 * Shows a modal statistics window in which one computed period feeds everything. ShowPeriod stores
 * the result of stats::Compute in `figures`, and the two grids, two charts, printed report and
 * export sheets are all drawn from that member, so they agree with each other. The report is laid
 * out once, in the constructor, with callbacks that read `figures` when rows are asked for; its
 * title texts and chart painters are set just before a preview. Editing the dates or the combo box
 * changes nothing shown, printed or exported until 统计 computes again.
 */
#include "stats/tjfx.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "platform/db/value.h"
#include "platform/os/clock.h"
#include "platform/report/report.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/export.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/stringgrid.h"
#include "printing/mypreview.h"
#include "stats/charts.h"
#include "store/session.h"
#include "store/tessaryDM.h"

TtjfxForm* tjfxForm = nullptr;

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Column widths on screen (pixels) and in print (mm).
const std::vector<int> kPeriodWidths = {110, 70, 70, 70, 70, 70, 70, 90, 90, 90};
// FillGrid and AddTable index the width lists by title without a bounds check, so a column added
// to PeriodTitles() or JobTitles() needs an entry in the matching pixel list and in the matching
// mm list.
const std::vector<int> kJobWidths = {120, 80, 80, 80, 80, 80, 90, 100};
const std::vector<double> kPeriodMm = {37, 26, 26, 26, 26, 26, 26, 28, 28, 28};
const std::vector<double> kJobMm = {45, 30, 30, 30, 30, 30, 32, 34};

// Table measures in mm: the row height, the gap at each side of a text, and the drop from a box's
// top to its text. A text is 2 * kInset narrower than its box, so a 30 mm column leaves 27.6 mm.
constexpr double kRowMm = 6.6;
constexpr double kInset = 1.2;
constexpr double kTextTop = 1.6;
constexpr double kChartMm = 140;
const QSizeF kChartPixels(500, 520);  // 96 dpi: about 132 × 138 mm

void FillGrid(StringGrid* grid, const QStringList& titles, const std::vector<int>& widths,
              const std::vector<QStringList>& rows, bool lastIsTotal) {
  // Dropping the old items drops their bold fonts too. Otherwise, going from 4 quarters to 12
  // months could leave the former total row bold in the middle of the new table.
  grid->clearContents();
  grid->setColCount(int(titles.size()));
  grid->setRowCount(int(rows.size()));
  grid->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < int(titles.size()); ++c) grid->setColumnWidth(c, widths[size_t(c)]);
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < int(titles.size()); ++c) {
      // setCell takes the column first, item() the row first. The cell has to be set before it is
      // formatted, because the contents were cleared above and the item is used unchecked. A row
      // shorter than the titles gives empty texts through value().
      grid->setCell(c, r, rows[size_t(r)].value(c));
      QTableWidgetItem* it = grid->item(r, c);
      it->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                  : Qt::AlignRight | Qt::AlignVCenter);
      if (lastIsTotal && r == int(rows.size()) - 1) {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
      }
    }
}

StringGrid* MakeTableGrid(QWidget* parent, const char* name) {
  auto* g = MakeNamed<StringGrid>(parent, name);
  g->horizontalHeader()->show();
  g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // The columns have fixed pixel widths (the period table's add up to 800), so a table wider than
  // its page scrolls sideways.
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  g->setDefaultRowHeight(22);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  return g;
}

// The chart starts empty and belongs to the view it is handed to; ShowPeriod refills this same
// chart through chart() instead of making a new one.
QChartView* MakeChartView(QWidget* parent, const char* name) {
  auto* chart = new QChart;
  auto* v = MakeNamed<QChartView>(parent, name, chart);
  v->setRenderHint(QPainter::Antialiasing, true);
  v->setMinimumSize(320, 260);
  return v;
}

// The total goes in after the periods, which is why ShowPeriod passes lastIsTotal for this table.
// With no periods the total is still there, as the only row.
std::vector<QStringList> PeriodRows(const stats::Figures& f) {
  std::vector<QStringList> rows;
  for (const stats::PeriodRow& p : f.periods) rows.push_back(stats::PeriodCells(p));
  rows.push_back(stats::PeriodCells(f.total));
  return rows;
}

// There is no total here, so the last row, 其他, must not be treated as one: ShowPeriod passes false
// for lastIsTotal.
std::vector<QStringList> JobRows(const stats::Figures& f) {
  std::vector<QStringList> rows;
  for (const stats::JobRow& j : f.jobs) rows.push_back(stats::JobCells(j));
  return rows;
}

// An export cell carries the shown text next to its number; the last member is true when there is
// a number to use.
ExportCell Count(std::int64_t n) {
  return {ExportCell::Kind::Integer, QString::number(n), double(n), true};
}
// Amounts stay whole fen until this point: -1050 becomes the text "-10.50" and the number -10.5.
ExportCell Money(std::int64_t fen) {
  return {ExportCell::Kind::Money, stats::FenText(fen), double(fen) / 100.0, true};
}
// A shown ratio as its number: "45.5%" → 0.455, "1.33" → 1.33; "—" stays text.
ExportCell Shown(ExportCell::Kind kind, const QString& text) {
  // The number is read back from the rounded text, so an export holds the figure the grid shows: 5
  // of 11 gives 0.455, not 0.4545….
  if (text == stats::kNone) return {kind, text, 0, false};
  QString t = text;
  const bool percent = t.endsWith(QLatin1Char('%'));
  if (percent) t.chop(1);
  const double v = t.toDouble() / (percent ? 100.0 : 1.0);
  return {kind, text, v, true};
}

// A ruled table in a report section: titles in the header, the columns' texts in the detail.
void AddTable(report::Report* r, const QString& caption, const QStringList& titles,
              const std::vector<double>& widths, double gap,
              std::function<int()> rowCount, std::function<QString(int, int)> cell) {
  // The section's header holds the caption with the title row below it, 7.5 + 6.6 = 14.1 mm in
  // all.
  constexpr double kCaptionMm = 7.5;
  report::Section* s = r->addSection(kCaptionMm + kRowMm, kRowMm, gap);
  s->header->addLabel(caption, 0, 1.2).setFont({QStringLiteral("宋体"), 10.5, true});
  double left = 0;
  for (qsizetype c = 0; c < titles.size(); ++c) {
    const double w = widths[size_t(c)];
    s->header->addBox(left, kCaptionMm, w, kRowMm);
    s->header->addLabel(titles[c], left + kInset, kCaptionMm + kTextTop, w - 2 * kInset,
                        kRowMm - kTextTop)
        .setAlignment(Qt::AlignHCenter);
    s->detail->addBox(left, 0, w, kRowMm);
    // The title doubles as the field's column name, and the source below turns it back into an
    // index with indexOf. Titles within a table must therefore differ: of two equal ones, both
    // columns would show the first one's texts.
    s->detail->addField(titles[c], left + kInset, kTextTop, w - 2 * kInset, nullptr,
                        c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    left += w;
  }
  s->source.rowCount = std::move(rowCount);
  // Called when pages are laid out, long after this function has returned, so it holds its own
  // copies of `titles` and `cell`.
  s->source.text = [titles, cell](int row, const QString& column) {
    return cell(row, int(titles.indexOf(column)));
  };
}

}  // namespace

// Builds the controls and the report but computes nothing; the grids and charts stay empty until
// ShowPeriod runs.
TtjfxForm::TtjfxForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("tjfxForm"));
  setWindowTitle(QStringLiteral("统计分析"));

  DateEdit1 = MakeNamed<DateEdit>(this, "DateEdit1");
  DateEdit2 = MakeNamed<DateEdit>(this, "DateEdit2");
  for (DateEdit* d : {DateEdit1, DateEdit2}) d->setMinimumWidth(120);
  ComboBox1 = MakeNamed<QComboBox>(this, "ComboBox1");
  // The captions stand in the order of Grain, which lets BitBtn1Click turn the chosen index
  // straight into a grain.
  ComboBox1->addItems(stats::GrainCaptions());
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("统计"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("打印"));
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("导出"));
  BitBtn4 = MakeButton(this, "BitBtn4", QStringLiteral("关闭"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("统计期间："), this));
  bar->addWidget(DateEdit1);
  bar->addWidget(new QLabel(QStringLiteral("至"), this));
  bar->addWidget(DateEdit2);
  bar->addSpacing(12);
  bar->addWidget(new QLabel(QStringLiteral("统计方式："), this));
  bar->addWidget(ComboBox1);
  bar->addSpacing(12);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) bar->addWidget(b);
  bar->addStretch(1);

  PageControl1 = MakeNamed<QTabWidget>(this, "PageControl1");
  TabSheet1 = MakeNamed<QWidget>(PageControl1, "TabSheet1");
  TabSheet2 = MakeNamed<QWidget>(PageControl1, "TabSheet2");
  TabSheet3 = MakeNamed<QWidget>(PageControl1, "TabSheet3");
  PageControl1->addTab(TabSheet1, QStringLiteral("业务概况"));
  PageControl1->addTab(TabSheet2, QStringLiteral("工种分析"));
  PageControl1->addTab(TabSheet3, QStringLiteral("图表"));
  StringGrid1 = MakeTableGrid(TabSheet1, "StringGrid1");
  StringGrid2 = MakeTableGrid(TabSheet2, "StringGrid2");
  (new QVBoxLayout(TabSheet1))->addWidget(StringGrid1);
  (new QVBoxLayout(TabSheet2))->addWidget(StringGrid2);
  ChartView1 = MakeChartView(TabSheet3, "ChartView1");
  ChartView2 = MakeChartView(TabSheet3, "ChartView2");
  auto* charts = new QHBoxLayout(TabSheet3);
  charts->addWidget(ChartView1, 3);
  charts->addWidget(ChartView2, 2);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 6);
  top->setSpacing(6);
  top->addLayout(bar);
  top->addWidget(PageControl1, 1);

  // Must come before the buttons can be clicked: BitBtn2Click uses the report, its labels and its
  // pictures without checking them.
  BuildReport();

  Connect(BitBtn1, this, &TtjfxForm::BitBtn1Click);
  Connect(BitBtn2, this, &TtjfxForm::BitBtn2Click);
  Connect(BitBtn3, this, &TtjfxForm::BitBtn3Click);
  Connect(BitBtn4, this, &TtjfxForm::BitBtn4Click);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);
  resize(1000, 600);
  setMinimumSize(860, 480);
}

TtjfxForm::~TtjfxForm() {
  // Clears the global only when it points at this form, so destroying another instance leaves it
  // alone.
  if (tjfxForm == this) tjfxForm = nullptr;
}

// Resets the dates, grain and page on each call, so a form opened again does not keep its last
// choices. The range runs to 31 December, so the months still to come are listed as well.
// ShowModal comes last, so the window appears already filled.
void TtjfxForm::OpenStatistics() {
  const int year = os::Today().year();
  const QDate from(year, 1, 1), to(year, 12, 31);
  DateEdit1->setText(from.toString(kDateFormat));
  DateEdit2->setText(to.toString(kDateFormat));
  // Index 0 is Grain::Month, the grain passed to ShowPeriod below. The two must be kept in step by
  // hand, since ShowPeriod does not read the combo box.
  ComboBox1->setCurrentIndex(0);
  PageControl1->setCurrentIndex(0);
  ShowPeriod(from, to, stats::Grain::Month);
  ShowModal(this);
}

void TtjfxForm::ShowPeriod(const QDate& from, const QDate& to, stats::Grain grain) {
  // Assigned before anything is drawn, because the print and the export read this member later. If
  // Compute throws, the old figures stay, still matching the old grids and charts. tessaryDMForm
  // must exist by now.
  figures = stats::Compute(tessaryDMForm->mainADOC, from, to, grain);
  FillGrid(StringGrid1, stats::PeriodTitles(), kPeriodWidths, PeriodRows(figures), true);
  FillGrid(StringGrid2, stats::JobTitles(), kJobWidths, JobRows(figures), false);
  stats::FillPeriodChart(ChartView1->chart(), figures);
  stats::FillJobChart(ChartView2->chart(), figures);
}

void TtjfxForm::BitBtn1Click() {
  QDate from, to;
  // With nothing selected currentIndex() is -1, which max turns into 0, Month; index 2 gives Year.
  // When the period is refused, the figures shown stay as they are.
  if (CheckPeriod(DateEdit1, DateEdit2, &from, &to, true))
    ShowPeriod(from, to, stats::Grain(std::max(0, ComboBox1->currentIndex())));
}

// Taken from the computed figures, not from the date boxes, so a date edited but not yet computed
// never heads the older rows.
QString TtjfxForm::ReportTitle() const {
  return QStringLiteral("统计分析（%1 至 %2，%3）")
      .arg(figures.from.toString(kDateFormat), figures.to.toString(kDateFormat),
           stats::GrainCaption(figures.grain));
}

// Called once, from the constructor. The title labels stay empty and the pictures have no painter
// until BitBtn2Click sets them.
void TtjfxForm::BuildReport() {
  QuickRep1 = new report::Report(this);
  QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
  QuickRep1->setPage(QPageSize::A4, report::Orientation::Landscape);
  QuickRep1->setMargins(12, 12, 12, 12);
  QuickRep1->setBaseFont({QStringLiteral("宋体"), 9});

  report::Band* title = QuickRep1->addBand(report::BandKind::Title, 22);
  QRLabel1 = &title->addLabel(QString(), 0, 1.5)
                  .alignToBand(Qt::AlignHCenter)
                  .setFont({QStringLiteral("华文中宋"), 15, true});
  QRLabel2 = &title->addLabel(QString(), 0, 10.5)
                  .alignToBand(Qt::AlignHCenter)
                  .setFont({QStringLiteral("宋体"), 10.5});
  QRLabel3 = &title->addLabel(QString(), 0, 16.5).alignToBand(Qt::AlignRight);
  QRLabel1->setObjectName(QStringLiteral("QRLabel1"));
  QRLabel2->setObjectName(QStringLiteral("QRLabel2"));
  QRLabel3->setObjectName(QStringLiteral("QRLabel3"));

  // The tables read the figures shown when the pages are laid out.
  AddTable(
      QuickRep1, QStringLiteral("业务概况"), stats::PeriodTitles(), kPeriodMm, 0,
      [this] { return int(figures.periods.size()) + 1; },
      [this](int row, int col) {
        // rowCount is one more than the number of periods: for 12 months it gives 13, rows 0 to 11
        // are the months and row 12 is the total.
        const bool total = row >= int(figures.periods.size());
        return stats::PeriodCells(total ? figures.total : figures.periods[size_t(row)]).value(col);
      });
  AddTable(
      QuickRep1, QStringLiteral("工种分析"), stats::JobTitles(), kJobMm, 6,
      [this] { return int(figures.jobs.size()); },
      [this](int row, int col) { return stats::JobCells(figures.jobs[size_t(row)]).value(col); });

  // The charts are a section with no header and a single detail row, so they follow the tables in
  // the normal flow of pages. The pictures paint themselves, hence the empty text.
  report::Section* charts = QuickRep1->addSection(0, kChartMm, 6);
  // For a band of 273 mm (A4 landscape less two 12 mm margins) half is 136.5: each chart is 134.5
  // mm wide, with 4 mm between them.
  const double half = QuickRep1->bandWidth() / 2;
  QRChart1 = &charts->detail->addPicture(0, 0, half - 2, kChartMm);
  QRChart2 = &charts->detail->addPicture(half + 2, 0, half - 2, kChartMm);
  QRChart1->setObjectName(QStringLiteral("QRChart1"));
  QRChart2->setObjectName(QStringLiteral("QRChart2"));
  charts->source.rowCount = [] { return 1; };
  charts->source.text = [](int, const QString&) { return QString(); };

  QuickRep1->addBand(report::BandKind::PageFooter, 7.9)
      ->addPageNumber(2.1, Qt::AlignHCenter, QStringLiteral("第 %1 页"));
  Connect(QuickRep1, &report::Report::previewRequested, this, &TtjfxForm::QuickRep1Preview);
}

// Prints the figures on show without computing again. The labels and painters must be set before
// preview(), as the report has kept those of the previous click, or none.
void TtjfxForm::BitBtn2Click() {
  QRLabel1->setText(ReportTitle());
  QRLabel2->setText(agencyName);
  QRLabel3->setText(QStringLiteral("打印日期：") + os::Today().toString(kDateFormat));
  // Both painters share one constant copy that lives as long as they do, so a later repaint draws
  // the period of this click even if `figures` has changed. The tables, in contrast, read the
  // member itself.
  const auto shown = std::make_shared<const stats::Figures>(figures);
  QRChart1->setPaint([shown](QPainter& p, const QRectF& box) {
    stats::PaintChart(p, box, kChartPixels, &stats::FillPeriodChart, *shown);
  });
  QRChart2->setPaint([shown](QPainter& p, const QRectF& box) {
    stats::PaintChart(p, box, kChartPixels, &stats::FillJobChart, *shown);
  });
  QuickRep1->preview();
}

void TtjfxForm::QuickRep1Preview() { PreviewReport(QuickRep1); }

// Gives typed cells rather than the grids' plain texts, so amounts, counts and rates leave as
// numbers.
std::vector<ExportSheet> TtjfxForm::Sheets() const {
  using Kind = ExportCell::Kind;
  ExportSheet periods{QStringLiteral("业务概况"), stats::PeriodTitles(), kPeriodWidths, {}};
  // Pointers let the total go through the same loop as the periods without copying rows; they are
  // used only within this function, while `figures` is unchanged.
  std::vector<const stats::PeriodRow*> rows;
  for (const stats::PeriodRow& p : figures.periods) rows.push_back(&p);
  rows.push_back(&figures.total);
  // A cell's column is its position in this list, so the order has to follow PeriodTitles(); the
  // rate stands between the successes and the amounts.
  for (const stats::PeriodRow* p : rows)
    periods.rows.push_back({{Kind::Text, p->label},
                            Count(p->seekers),
                            Count(p->employers),
                            Count(p->openings),
                            Count(p->referrals),
                            Count(p->successes),
                            Shown(Kind::Percent, stats::RateText(p->successes, p->referrals)),
                            Money(p->inFen),
                            Money(p->outFen),
                            Money(p->netFen())});
  ExportSheet jobs{QStringLiteral("工种分析"), stats::JobTitles(), kJobWidths, {}};
  // The ratio is openings to seekers: 4 openings for 3 seekers give 1.33, and no seekers gives "—"
  // without a number. The order follows JobTitles().
  for (const stats::JobRow& j : figures.jobs)
    jobs.rows.push_back({{Kind::Text, j.job},
                         Count(j.seekers),
                         Count(j.openings),
                         Shown(Kind::Decimal, stats::RatioText(j.openings, j.seekers)),
                         Count(j.referrals),
                         Count(j.successes),
                         Count(j.waiting),
                         Count(j.valid)});
  // BitBtn3Click picks a sheet by index, 0 for the periods and 1 for the job types, so this order
  // matters.
  return {periods, jobs};
}

void TtjfxForm::BitBtn3Click() {
  // CSV takes the table of the page shown; the charts' page stands for the periods.
  ExportSheetsAsked(Sheets(), PageControl1->currentIndex() == 1 ? 1 : 0);
}

void TtjfxForm::BitBtn4Click() { close(); }
