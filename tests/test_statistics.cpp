// The statistics window: figures of a small fixture worked out by hand, through the three
// grains; the date refusals; the charts' series; the export and the print read back.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/os/clock.h"
#include "platform/report/preview.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/stringgrid.h"
#include "printing/mypreview.h"
#include "settings/userinfo.h"
#include "stats/charts.h"
#include "stats/figures.h"
#include "stats/tjfx.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/pdf.h"
#include "support/seekers.h"

namespace {

// Drives the statistics window over a fixture whose figures can be added up by hand, and compares
// grids, charts, exported files and printed pages with those sums. Before each test init() builds
// a fresh home and AddFixture fills it. Open then runs the test's body while the window is shown,
// and inside it Compute sets the range and presses the button. Helpers flatten grids, sheet XML
// and PDF text into strings. The windows, the clock, the chooser responder and the agency name are
// shared by the whole process, so tests that change them set them back.
const QVariant kNull;

// Job types 电工, 焊工, 厨师 (wanted by nobody), and a half year of business around the range
// 2024-01-15 .. 2024-06-30: rows on the day before and after, on the first and last day,
// on both sides of the quarter boundary; a seeker wanting two types; a referral without
// result; a refund larger than the month's fees; 0.1 + 0.2, and 1.15 (stored a little below).
void AddFixture(TestHome& h) {
  // The preset job types are removed, so the job table has exactly these three rows and 其他.
  h.exec(QStringLiteral("delete from [工种设置]"));
  for (const char* t : {"电工", "焊工", "厨师"})
    h.exec(QStringLiteral("insert into [工种设置] ([工种名称]) values (?)"),
           {QString::fromUtf8(t)});
  // Five of the seven fall in the range; 甲 is too early and 己 too late. 高级电工 counts as 电工 because
  // the wanted text contains that name, which gives 电工 three seekers: 乙, 戊 and 庚. 保姆 matches no
  // type and goes to 其他.
  const QList<QVariantList> seekers = {
      {"甲", "待介绍", "电工", "2024-01-10"},      {"乙", "待介绍", "电工、焊工", "2024-01-15"},
      {"丙", "成功", "焊工", "2024-03-31"},        {"丁", "待介绍", "保姆", "2024-04-01"},
      {"戊", "介绍中", "电工", "2024-06-30"},      {"己", "待介绍", "焊工", "2024-07-01"},
      {"庚", "失效", "高级电工", "2024-02-10"},
  };
  for (const QVariantList& s : seekers)
    h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费],[欲从事岗位],[登记时间]) "
                          "values (?,?,0,?,?)"),
           s);
  // One employer registers on the leap day inside the range, the other on the last day of the year
  // before. The second is counted only by the printed report, which starts in 2021.
  h.exec(QStringLiteral("insert into [单位登记] ([单位名称],[登记时间]) values "
                        "('甲厂','2024-02-29'),('乙厂','2023-12-31')"));
  // Four openings fall in the range, whatever their state. The one of 2024-08-01 lies outside it,
  // yet it counts in the column of currently valid openings, which ignores dates: 电工 has two
  // there.
  const QList<QVariantList> openings = {
      {"2024-01-20", "电工", "有效"}, {"2024-03-15", "电工", "失效"},
      {"2024-05-05", "焊工", "有效"}, {"2024-05-06", "普工", "有效"},
      {"2024-08-01", "电工", "有效"},
  };
  for (const QVariantList& o : openings)
    h.exec(QStringLiteral("insert into [用工登记] ([登记时间],[岗位名称],[状态],[工作地点]) "
                          "values (?,?,?,'甲厂')"),
           o);
  // Six fall in the range and three of them succeeded, hence 50.0%. The last row binds a null
  // QVariant, stored as SQL NULL: it counts as a referral but not as a success.
  const QList<QVariantList> referrals = {
      {"2024-01-14", "电工", "成功"}, {"2024-01-15", "电工", "成功"},
      {"2024-01-31", "焊工", "失败"}, {"2024-03-31", "电工", "介绍中"},
      {"2024-04-01", "焊工", "成功"}, {"2024-06-30", "普工", "成功"},
      {"2024-06-30", "电工", kNull},
  };
  for (const QVariantList& r : referrals)
    h.exec(QStringLiteral("insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],"
                          "[招工工种],[介绍结果]) values (1,?,'甲','甲厂',?,?)"),
           r);
  // As doubles, 0.1 + 0.2 lies slightly above 0.3 and 1.15 slightly below its decimal value.
  // Cutting 1.15 down to fen would give 114 and turn June's 51.40 into 51.39.
  const QList<QVariantList> fees = {
      {"收", 100.0, "2024-01-14"}, {"收", 0.1, "2024-01-15"},   {"收", 0.2, "2024-01-15"},
      {"收", 200.0, "2024-02-01"}, {"退", 210.5, "2024-02-20"}, {"收", 50.25, "2024-06-30"},
      {"收", 1.15, "2024-06-30"},
      {"收", 999.0, "2024-07-01"},
  };
  for (const QVariantList& f : fees)
    h.exec(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间]) "
                          "values (1,'甲',?,?,?)"),
           f);
}

// A grid's rows, cells joined by single spaces.
QStringList Rows(StringGrid* g) {
  QStringList out;
  for (int r = 0; r < g->rowCount(); ++r) {
    QStringList cells;
    // The column comes first in cell(). Titles live in the header, so row 0 is already the first
    // row of figures.
    for (int c = 0; c < g->colCount(); ++c) cells << g->cell(c, r);
    out << cells.join(QLatin1Char(' '));
  }
  return out;
}

QStringList Titles(StringGrid* g) {
  QStringList out;
  for (int c = 0; c < g->colCount(); ++c) out << g->horizontalHeaderItem(c)->text();
  return out;
}

// The total row for 2024-01-15 to 2024-06-30, the same under each grain. The money is 0.30 +
// 200.00 + 51.40 = 251.70 in fees, less 210.50 in refunds, which leaves 41.20.
const QStringList kTotal2024 = {"合计 5 1 4 6 3 50.0% 251.70 210.50 41.20"};

// Needs the unzip program, whose -p option writes the member to standard output. If the program or
// the member is missing the result is empty, so the checks that follow fail.
QString Unzip(const QString& file, const QString& member) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
  unzip.waitForFinished(60000);
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cell `ref` of a sheet's XML: its attributes and its content.
QString Cell(const QString& xml, const QString& ref) {
  // The reference is matched up to its closing quote, so A1 does not find A10. The lazy group
  // stops at the first closing tag. A plain count comes back as "|<v>5</v>", and a cell that is
  // not found as an empty string.
  const QRegularExpression re(QStringLiteral("<c r=\"%1\"([^>]*)>(.*?)</c>").arg(ref),
                              QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(xml);
  return m.hasMatch() ? m.captured(1) + QLatin1Char('|') + m.captured(2) : QString();
}

// simplified() trims a line and reduces runs of white space to one space, so the expected lines do
// not depend on how wide the PDF text spreads the columns.
QStringList Lines(const QString& page) {
  QStringList out;
  for (const QString& l : page.split(QLatin1Char('\n')))
    if (!l.simplified().isEmpty()) out << l.simplified();
  return out;
}

QList<qreal> Values(QBarSet* set) {
  QList<qreal> out;
  for (int i = 0; i < set->count(); ++i) out << set->at(i);
  return out;
}

}  // namespace

// The windows are opened once for all tests, while the data is rebuilt before each one. Test
// bodies run inside lambdas, so a failed QCOMPARE there leaves the lambda and not the test
// function: statements after Open still run, including those that reset shared state.
class TestStatistics : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

  // Opens the window as the main window does and runs `inside` while it is shown.
  void Open(const std::function<void()>& inside) {
    // The script has to exist before OpenStatistics shows the window. The comparison keeps the
    // body from running on another dialog.
    ModalScript script([&](QDialog* w) {
      if (w == tjfxForm) inside();
      return 0;
    });
    tjfxForm->OpenStatistics();
  }
  // The grain is the index in the combo box: 0 month, 1 quarter, 2 year. The figures are ready
  // when click() returns, so callers read the grids straight away.
  void Compute(const QString& from, const QString& to, int grain) {
    tjfxForm->DateEdit1->setText(from);
    tjfxForm->DateEdit2->setText(to);
    tjfxForm->ComboBox1->setCurrentIndex(grain);
    tjfxForm->BitBtn1->click();
  }

 private slots:
  void initTestCase() {
    home = OpenSeekerWindows();
  }
  void cleanupTestCase() {
    // The clock is also reset here, in case a test stopped before its own reset.
    CloseSeekerWindows(home);
    os::SetClockForTests(QDateTime());
  }
  void init() {
    // The fresh home comes first, because AddFixture writes into the database it provides.
    StartOnFreshHome(home);
    AddFixture(*home);
  }

  // Small routines at their edges: half-up rates and ratios in integers, fen with signs,
  // and the periods of a range clipped to it.
  void routines() {
    using stats::RateText, stats::RatioText, stats::FenText;
    QCOMPARE(RateText(5, 11), QStringLiteral("45.5%"));   // 45.4545…
    QCOMPARE(RateText(1, 3), QStringLiteral("33.3%"));
    QCOMPARE(RateText(2, 3), QStringLiteral("66.7%"));
    // An exact half tells the rounding rules apart: 6.25 becomes 6.3 here, while rounding half to
    // even would give 6.2.
    QCOMPARE(RateText(1, 16), QStringLiteral("6.3%"));    // 6.25 exactly: half up
    QCOMPARE(RateText(1, 2000), QStringLiteral("0.1%"));  // 0.05
    QCOMPARE(RateText(0, 7), QStringLiteral("0.0%"));
    QCOMPARE(RateText(7, 7), QStringLiteral("100.0%"));
    // With nothing to divide by there is no rate, which is different from 0.0% for none out of
    // seven above.
    QCOMPARE(RateText(0, 0), QStringLiteral("—"));
    QCOMPARE(RatioText(1, 8), QStringLiteral("0.13"));  // 0.125
    QCOMPARE(RatioText(2, 3), QStringLiteral("0.67"));
    QCOMPARE(RatioText(1, 200), QStringLiteral("0.01"));  // 0.005
    QCOMPARE(RatioText(7, 1), QStringLiteral("7.00"));
    QCOMPARE(RatioText(3, 0), QStringLiteral("—"));
    // The number behind the text, rounded to the same two places. A zero divisor gives 0.0 instead
    // of a dash, so it can still be drawn as a bar.
    QCOMPARE(stats::RatioValue(1, 8), 0.13);
    QCOMPARE(stats::RatioValue(1, 0), 0.0);
    QCOMPARE(FenText(0), QStringLiteral("0.00"));
    QCOMPARE(FenText(5), QStringLiteral("0.05"));
    // Whole yuan are zero here, so the sign cannot come from the quotient -5 / 100, which is 0 in
    // integer arithmetic.
    QCOMPARE(FenText(-5), QStringLiteral("-0.05"));
    QCOMPARE(FenText(-1050), QStringLiteral("-10.50"));
    QCOMPARE(FenText(123456789), QStringLiteral("1234567.89"));

    // Writes each period as label:first-last, which shows the clipping: January from the 15th
    // reads 2024-01:0115-0131.
    const auto labels = [](const QDate& a, const QDate& b, stats::Grain g) {
      QStringList out;
      for (const stats::Period& p : stats::Periods(a, b, g))
        out << p.label + QLatin1Char(':') + p.first.toString(QStringLiteral("MMdd")) +
                   QLatin1Char('-') + p.last.toString(QStringLiteral("MMdd"));
      return out.join(QLatin1Char(' '));
    };
    QCOMPARE(labels(QDate(2024, 1, 15), QDate(2024, 3, 1), stats::Grain::Month),
             QStringLiteral("2024-01:0115-0131 2024-02:0201-0229 2024-03:0301-0301"));
    // Two of the three quarters shrink to one day, the last of 2023 and the first of April, while
    // the quarter between them stays whole.
    QCOMPARE(labels(QDate(2023, 12, 31), QDate(2024, 4, 1), stats::Grain::Quarter),
             QStringLiteral("2023年第4季度:1231-1231 2024年第1季度:0101-0331 "
                            "2024年第2季度:0401-0401"));
    QCOMPARE(labels(QDate(2023, 6, 1), QDate(2024, 1, 1), stats::Grain::Year),
             QStringLiteral("2023年:0601-1231 2024年:0101-0101"));
    QCOMPARE(labels(QDate(2024, 2, 29), QDate(2024, 2, 29), stats::Grain::Month),
             QStringLiteral("2024-02:0229-0229"));
    // A reversed range gives no periods at all.
    QCOMPARE(labels(QDate(2024, 2, 2), QDate(2024, 2, 1), stats::Grain::Month), QString());
  }

  // The window opens on the current year by month, computed, on its first page.
  void opensOnTheCurrentYear() {
    // A day in the middle of the year shows that the range is the whole calendar year and does not
    // stop at today.
    os::SetClockForTests(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    Open([] {
      QCOMPARE(tjfxForm->windowTitle(), QStringLiteral("统计分析"));
      QCOMPARE(tjfxForm->DateEdit1->text(), QStringLiteral("2024-01-01"));
      QCOMPARE(tjfxForm->DateEdit2->text(), QStringLiteral("2024-12-31"));
      QCOMPARE(tjfxForm->ComboBox1->currentText(), QStringLiteral("按月"));
      QCOMPARE(tjfxForm->ComboBox1->count(), 3);
      QCOMPARE(tjfxForm->ComboBox1->itemText(1), QStringLiteral("按季度"));
      QCOMPARE(tjfxForm->ComboBox1->itemText(2), QStringLiteral("按年"));
      QCOMPARE(tjfxForm->PageControl1->currentIndex(), 0);
      QStringList tabs;
      for (int i = 0; i < tjfxForm->PageControl1->count(); ++i)
        tabs << tjfxForm->PageControl1->tabText(i);
      QCOMPARE(tabs, QStringList({"业务概况", "工种分析", "图表"}));
      const QStringList rows = Rows(tjfxForm->StringGrid1);
      // Twelve months and the total row; months without business keep their row.
      QCOMPARE(rows.size(), 13);
      // The whole of January also takes in the rows dated before the 15th: seeker 甲, the referral
      // of the 14th and its fee of 100.00, which is why it differs from the clipped January in
      // periodTable.
      QCOMPARE(rows[0], QStringLiteral("2024-01 2 0 1 3 2 66.7% 100.30 0.00 100.30"));
      QCOMPARE(rows[6], QStringLiteral("2024-07 1 0 0 0 0 — 999.00 0.00 999.00"));
      QCOMPARE(rows[11], QStringLiteral("2024-12 0 0 0 0 0 — 0.00 0.00 0.00"));
      // The total rate comes from the summed counts, 4 of 7 = 57.1%. Averaging the monthly rates
      // 66.7, 0.0, 100.0 and 50.0 would give 54.2%.
      QCOMPARE(rows[12], QStringLiteral("合计 7 1 5 7 4 57.1% 1350.70 210.50 1140.20"));
    });
    os::SetClockForTests(QDateTime());
  }

  // The hand-computed table, one grain per row; the totals agree across the grains; the
  // figures right-aligned, the label not.
  void periodTable_data() {
    QTest::addColumn<int>("grain");
    QTest::addColumn<QStringList>("rows");
    // February has no referrals and shows a dash. March has one that is still open and shows 0.0%.
    // In June the referral without a result is in the count, so one success of two gives 50.0%.
    QTest::newRow("按月") << 0
                        << (QStringList{"2024-01 1 0 1 2 1 50.0% 0.30 0.00 0.30",
                                        "2024-02 1 1 0 0 0 — 200.00 210.50 -10.50",
                                        "2024-03 1 0 1 1 0 0.0% 0.00 0.00 0.00",
                                        "2024-04 1 0 0 1 1 100.0% 0.00 0.00 0.00",
                                        "2024-05 0 0 2 0 0 — 0.00 0.00 0.00",
                                        "2024-06 1 0 0 2 1 50.0% 51.40 0.00 51.40"} +
                            kTotal2024);
    // The referral of 03-31 belongs to the first quarter and that of 04-01 to the second, so a
    // boundary off by one day would change both rows.
    QTest::newRow("按季度") << 1
                          << (QStringList{
                                  "2024年第1季度 3 1 2 3 1 33.3% 200.30 210.50 -10.20",
                                  "2024年第2季度 2 0 2 3 2 66.7% 51.40 0.00 51.40"} +
                              kTotal2024);
    QTest::newRow("按年") << 2
                        << (QStringList{"2024年 5 1 4 6 3 50.0% 251.70 210.50 41.20"} +
                            kTotal2024);
  }
  void periodTable() {
    QFETCH(int, grain);
    QFETCH(QStringList, rows);
    Open([&] {
      Compute(QStringLiteral("2024-01-15"), QStringLiteral("2024-06-30"), grain);
      QCOMPARE(Titles(tjfxForm->StringGrid1),
               QStringList({"期间", "求职登记", "单位登记", "招工登记", "介绍人次", "介绍成功",
                            "成功率", "收费金额", "退费金额", "净收入"}));
      QCOMPARE(Rows(tjfxForm->StringGrid1), rows);
      StringGrid* g = tjfxForm->StringGrid1;
      // The alignment is a set of flags, so the right-hand bit is tested alone and a vertical
      // alignment may be present as well.
      QVERIFY(!(g->item(0, 0)->textAlignment() & Qt::AlignRight));
      for (int c = 1; c < g->colCount(); ++c)
        QVERIFY(g->item(0, c)->textAlignment() & Qt::AlignRight);
    });
  }

  // Job types in table order, then 其他; a seeker wanting two types counts for each; a type
  // nobody wants has no ratio; the current columns ignore the range.
  void jobTable() {
    Open([&] {
      Compute(QStringLiteral("2024-01-15"), QStringLiteral("2024-06-30"), 1);
      QCOMPARE(Titles(tjfxForm->StringGrid2),
               QStringList({"工种", "求职人数", "岗位数", "求人倍率", "介绍人次", "介绍成功",
                            "当前待介绍", "当前有效岗位"}));
      // The ratio is openings divided by seekers: 2 / 3 = 0.67 for 电工 and 1 / 2 = 0.50 for 焊工. The
      // seekers add up to 6 although five registered, because 乙 counts under both types.
      QCOMPARE(Rows(tjfxForm->StringGrid2),
               QStringList({"电工 3 2 0.67 3 1 2 2", "焊工 2 1 0.50 2 1 2 1",
                            "厨师 0 0 — 0 0 0 0", "其他 1 1 1.00 1 1 1 1"}));
      // An empty period: zeros everywhere but the current columns.
      Compute(QStringLiteral("2025-01-01"), QStringLiteral("2025-03-31"), 1);
      QCOMPARE(Rows(tjfxForm->StringGrid1),
               QStringList({"2025年第1季度 0 0 0 0 0 — 0.00 0.00 0.00",
                            "合计 0 0 0 0 0 — 0.00 0.00 0.00"}));
      // The last two columns are the same as for 2024, since they describe the present state and
      // not the range.
      QCOMPARE(Rows(tjfxForm->StringGrid2),
               QStringList({"电工 0 0 — 0 0 2 2", "焊工 0 0 — 0 0 2 1", "厨师 0 0 — 0 0 0 0",
                            "其他 0 0 — 0 0 1 1"}));
    });
  }

  // A refused date says so, puts the focus in the field and leaves the figures as they were.
  void dateRefusals_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");  // 1 or 2
    const QString badFrom = QStringLiteral("开始日期不是有效的日期（yyyy-mm-dd）！");
    const QString badTo = QStringLiteral("结束日期不是有效的日期（yyyy-mm-dd）！");
    QTest::newRow("empty first") << "" << "2024-06-30" << badFrom << 1;
    QTest::newRow("month 13") << "2024-13-01" << "2024-06-30" << badFrom << 1;
    QTest::newRow("trailing text") << "2024-01-15x" << "2024-06-30" << badFrom << 1;
    QTest::newRow("no 30 February") << "2024-01-15" << "2024-02-30" << badTo << 2;
    // The single space shows that blank text is refused in the same way as an empty field.
    QTest::newRow("empty last") << "2024-01-15" << " " << badTo << 2;
    QTest::newRow("last before first")
        << "2024-06-30" << "2024-06-29" << QStringLiteral("结束日期不能早于开始日期！") << 2;
  }
  void dateRefusals() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(int, field);
    // Lives outside Open, so it also covers the first, valid calculation: a count of 1 proves that
    // one was silent.
    MessageRecorder messages;
    Open([&] {
      Compute(QStringLiteral("2024-01-15"), QStringLiteral("2024-06-30"), 2);
      const QStringList before = Rows(tjfxForm->StringGrid1);
      tjfxForm->DateEdit1->setText(from);
      tjfxForm->DateEdit2->setText(to);
      // The grain is changed together with the refused date. If the window took it over before
      // checking the dates, the grain compared at the end would be Month and no longer Year.
      tjfxForm->ComboBox1->setCurrentIndex(0);
      tjfxForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().text, message);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().icon, MsgIcon::Warning);
      // The date field is a composite, and the focus lands on the line edit inside it.
      QWidget* edit = (field == 1 ? tjfxForm->DateEdit1 : tjfxForm->DateEdit2)->lineEdit();
      QCOMPARE(tjfxForm->focusWidget(), edit);
      QCOMPARE(Rows(tjfxForm->StringGrid1), before);
      QCOMPARE(tjfxForm->figures.grain, stats::Grain::Year);
    });
  }

  // The charts carry the figures: bars of referrals and successes and the net line per
  // period; the ratio bars by job type (the first at the top) and the line at 1.0.
  void chartSeries() {
    Open([&] {
      Compute(QStringLiteral("2024-01-15"), QStringLiteral("2024-06-30"), 1);
      QChart* c1 = tjfxForm->ChartView1->chart();
      // The order of the series matters to the casts below: bars first, then the net line.
      QCOMPARE(c1->series().size(), 2);
      auto* bars = qobject_cast<QBarSeries*>(c1->series()[0]);
      QVERIFY(bars);
      QCOMPARE(bars->barSets().size(), 2);
      QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("介绍人次"));
      QCOMPARE(Values(bars->barSets()[0]), QList<qreal>({3, 3}));
      QCOMPARE(bars->barSets()[1]->label(), QStringLiteral("介绍成功"));
      QCOMPARE(Values(bars->barSets()[1]), QList<qreal>({1, 2}));
      auto* net = qobject_cast<QLineSeries*>(c1->series()[1]);
      QVERIFY(net);
      // The x value is the position of the period on the category axis and y is the net income in
      // yuan: 200.30 - 210.50 = -10.20, then 51.40.
      QCOMPARE(net->points(), QList<QPointF>({{0, -10.2}, {1, 51.4}}));
      QCOMPARE(net->attachedAxes().size(), 2);
      // Net income has a vertical axis of its own on the right, because money and head counts have
      // different scales.
      QVERIFY(net->attachedAxes()[1]->alignment() == Qt::AlignRight);
      auto* periods = qobject_cast<QBarCategoryAxis*>(bars->attachedAxes()[0]);
      QVERIFY(periods);
      QCOMPARE(periods->categories(), QStringList({"2024年第1季度", "2024年第2季度"}));

      QChart* c2 = tjfxForm->ChartView2->chart();
      auto* ratio = qobject_cast<QHorizontalBarSeries*>(c2->series()[0]);
      QVERIFY(ratio);
      // Categories on a vertical axis run from bottom to top, so the job types are added in
      // reverse to put the first one at the top. 厨师 has no ratio and is drawn as 0.0.
      QCOMPARE(Values(ratio->barSets()[0]), QList<qreal>({1.0, 0.0, 0.5, 0.67}));
      auto* jobs = qobject_cast<QBarCategoryAxis*>(ratio->attachedAxes()[0]);
      QVERIFY(jobs);
      QCOMPARE(jobs->categories(), QStringList({"其他", "厨师", "焊工", "电工"}));
      auto* reference = qobject_cast<QLineSeries*>(c2->series()[1]);
      QVERIFY(reference);
      // The categories are centred on 0 to 3, so a line from -0.5 to 3.5 crosses the full height
      // of the four bars.
      QCOMPARE(reference->points(), QList<QPointF>({{1.0, -0.5}, {1.0, 3.5}}));
    });
  }

  // "导出" to xlsx: two sheets, numbers as numbers, money "0.00", the rate a percentage;
  // to CSV: the table of the page shown, titles first.
  void exportReadBack() {
    QTemporaryDir dir;
    QString answer;
    QList<Choice> asked;
    // The responder reads `answer` by reference, so each click on export gets the path set just
    // before it. It must be removed before this function returns, since it refers to local
    // variables.
    SetChooserResponder([&](const Choice& c) {
      asked << c;
      return answer;
    });
    Open([&] {
      Compute(QStringLiteral("2024-01-15"), QStringLiteral("2024-06-30"), 0);
      // Given without an extension; the file is then expected as stats.xlsx.
      answer = dir.filePath(QStringLiteral("stats"));
      tjfxForm->BitBtn3->click();
      // A CSV file holds one table, so the page shown at the time of the click decides which one
      // is written.
      tjfxForm->PageControl1->setCurrentIndex(1);
      answer = dir.filePath(QStringLiteral("jobs.csv"));
      tjfxForm->BitBtn3->click();
    });
    SetChooserResponder({});
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].save);
    const QString xlsx = dir.filePath(QStringLiteral("stats.xlsx"));
    const QString book = Unzip(xlsx, QStringLiteral("xl/workbook.xml"));
    QVERIFY2(book.contains(QStringLiteral("name=\"业务概况\"")), qPrintable(book));
    QVERIFY(book.indexOf(QStringLiteral("业务概况")) < book.indexOf(QStringLiteral("工种分析")));
    const QString s1 = Unzip(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString s2 = Unzip(xlsx, QStringLiteral("xl/worksheets/sheet2.xml"));
    const QString styles = Unzip(xlsx, QStringLiteral("xl/styles.xml"));
    QVERIFY(Cell(s1, "A1").contains(QStringLiteral("<t>期间</t>")));
    QVERIFY(Cell(s1, "A2").contains(QStringLiteral("<t>2024-01</t>")));
    // Row 1 holds the titles and rows 2 to 7 the six months, so the total is in row 8.
    QVERIFY(Cell(s1, "A8").contains(QStringLiteral("<t>合计</t>")));
    QCOMPARE(Cell(s1, "B8").section(QLatin1Char('|'), 1), QStringLiteral("<v>5</v>"));
    QCOMPARE(Cell(s1, "H2").section(QLatin1Char('|'), 1), QStringLiteral("<v>0.3</v>"));
    QCOMPARE(Cell(s1, "J3").section(QLatin1Char('|'), 1), QStringLiteral("<v>-10.5</v>"));
    // The rate is stored as the fraction 0.5, and the cell format turns it into 50.0%. A rate that
    // does not exist is the dash as text.
    QCOMPARE(Cell(s1, "G2").section(QLatin1Char('|'), 1), QStringLiteral("<v>0.5</v>"));
    QVERIFY(Cell(s1, "G3").contains(QStringLiteral("<t>—</t>")));
    QVERIFY(styles.contains(QStringLiteral("formatCode=\"0.0%\"")));
    QVERIFY(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
    // The rate and the money carry different styles, the counts none.
    const auto style = [](const QString& cell) {
      // Takes the style index from the attributes that Cell returns in front of the bar. A cell
      // without one gives an empty string, which is what the counts are expected to have.
      const auto m = QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(cell);
      return m.hasMatch() ? m.captured(1) : QString();
    };
    QVERIFY(!style(Cell(s1, "G2")).isEmpty());
    QVERIFY(!style(Cell(s1, "H2")).isEmpty());
    QVERIFY(style(Cell(s1, "G2")) != style(Cell(s1, "H2")));
    QVERIFY(style(Cell(s1, "B2")).isEmpty());
    QVERIFY(Cell(s2, "A2").contains(QStringLiteral("<t>电工</t>")));
    QCOMPARE(Cell(s2, "D2").section(QLatin1Char('|'), 1), QStringLiteral("<v>0.67</v>"));
    // Titles in row 1, three job types, then 其他 in row 5.
    QVERIFY(Cell(s2, "A5").contains(QStringLiteral("<t>其他</t>")));

    QFile csv(dir.filePath(QStringLiteral("jobs.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding. Its three bytes
    // are skipped before the text is compared.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Lines end in CRLF, the last one too, so the split leaves an empty string at the end.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n")),
             QStringList({"工种,求职人数,岗位数,求人倍率,介绍人次,介绍成功,当前待介绍,当前有效岗位",
                          "电工,3,2,0.67,3,1,2,2", "焊工,2,1,0.50,2,1,2,1", "厨师,0,0,—,0,0,0,0",
                          "其他,1,1,1.00,1,1,1,1", ""}));
  }

  // "打印": the title with the period and grain, the agency, both tables; a long table
  // continues on the next page under its column titles; the charts follow; pages numbered.
  void printedPages() {
    agencyName = QStringLiteral("示例职业介绍所");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stats.pdf"));
    SetChooserResponder([&](const Choice&) { return pdf; });
    int pages = 0;
    os::SetClockForTests(QDateTime(QDate(2024, 7, 2), QTime(9, 0)));
    // Open does not fit here, since two dialogs need an answer. Pressing print inside the window
    // brings up the preview, and the same callback then handles that one while the outer call is
    // still running.
    ModalScript script([&](QDialog* w) {
      if (auto* preview = qobject_cast<TPravelPreview*>(w)) {
        // The page count is read from the preview before the file is written, so it can be
        // compared with the pages found in the PDF.
        pages = preview->QRPreview1->pageCount();
        preview->ToolButton13->click();
      } else if (w == tjfxForm) {
        // 42 months and a total, 43 rows, are too many for one page and force the table to
        // continue.
        Compute(QStringLiteral("2021-01-15"), QStringLiteral("2024-06-30"), 0);
        tjfxForm->BitBtn2->click();
      }
      return 0;
    });
    tjfxForm->OpenStatistics();
    SetChooserResponder({});
    os::SetClockForTests(QDateTime());
    agencyName.clear();
    const QStringList text = PdfPages(pdf);
    QCOMPARE(text.size(), pages);
    QCOMPARE(pages, 4);
    const QStringList p1 = Lines(text[0]);
    QCOMPARE(p1.value(0), QStringLiteral("统计分析（2021-01-15 至 2024-06-30，按月）"));
    QCOMPARE(p1.value(1), QStringLiteral("示例职业介绍所"));
    // The date comes from the test clock set above, not from the machine.
    QCOMPARE(p1.value(2), QStringLiteral("打印日期：2024-07-02"));
    QCOMPARE(p1.value(3), QStringLiteral("业务概况"));
    const QString titles =
        QStringLiteral("期间 求职登记 单位登记 招工登记 介绍人次 介绍成功 成功率 收费金额 退费金额 净收入");
    QCOMPARE(p1.value(4), titles);
    QCOMPARE(p1.value(5), QStringLiteral("2021-01 0 0 0 0 0 — 0.00 0.00 0.00"));
    QCOMPARE(p1.last(), QStringLiteral("第 1 页"));
    // Page 2 carries on with the column titles, ends the table, then the job types.
    const QStringList p2 = Lines(text[1]);
    QCOMPARE(p2.value(0), QStringLiteral("业务概况"));
    QCOMPARE(p2.value(1), titles);
    QVERIFY(p2.contains(QStringLiteral("2024-02 1 1 0 0 0 — 200.00 210.50 -10.50")));
    // Starting in 2021 adds what lies before 2024-01-15: seeker 甲, employer 乙厂, one successful
    // referral and its 100.00. Fees become 351.70 and the net figure 141.20.
    QVERIFY(p2.contains(QStringLiteral("合计 6 2 4 7 4 57.1% 351.70 210.50 141.20")));
    // The job table is looked for in the joined text, so the check does not fix the page it falls
    // on.
    const QString all = text.join(QLatin1Char('\n'));
    const QStringList lines = Lines(all);
    QVERIFY(lines.contains(
        QStringLiteral("工种 求职人数 岗位数 求人倍率 介绍人次 介绍成功 当前待介绍 当前有效岗位")));
    // With 甲 in the range there are four seekers for two openings, so the ratio falls from 0.67 to
    // 0.50.
    QVERIFY(lines.contains(QStringLiteral("电工 4 2 0.50 4 2 2 2")));
    QVERIFY(lines.contains(QStringLiteral("其他 1 1 1.00 1 1 1 1")));
    // The charts print with their titles and legends as text.
    QVERIFY(all.contains(QStringLiteral("介绍人次、介绍成功与净收入")));
    QVERIFY(all.contains(QStringLiteral("各工种求人倍率")));
    QVERIFY(Lines(text.last()).contains(QStringLiteral("第 4 页")));
  }
};

QTEST_MAIN(TestStatistics)
#include "test_statistics.moc"
