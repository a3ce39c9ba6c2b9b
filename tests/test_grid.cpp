// The data-set grid: display forms, the shared cell painting (checked on rendered pixels),
// mouse and keyboard behaviour, and following the data set.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Paints the grid over a five-row encrypted SQLite table and checks its pixels, its reaction to
// mouse and keys, and its agreement with the data set. The table is built once through the raw
// SQLite calls and then reached through one shared connection, while each test gets a new data set
// and a new grid. The record number of the data set and the current index of the grid must agree,
// whichever side moved first. The database file outlives the single test, so a test that changes a
// row has to put it back.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/appstyle.h"
#include "platform/widgets/dbgrid.h"

namespace {

// Green and orange are compared exactly, so the tests sample corners and border lines, where no
// antialiased text mixes into the colour.
const QColor kGreen(50, 255, 50), kRed(255, 50, 50), kOrange(255, 150, 50);

// Pixels of the text colour inside `r` (antialiased edges included).
int RedPixels(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 150 && c.blue() < 150) ++n;
    }
  return n;
}

// Leftmost and rightmost x of dark (text) pixels inside `r`; (-1, -1) when there are none.
QPair<int, int> InkSpan(const QImage& img, const QRect& r) {
  // Scans column by column and leaves out the outermost pixels, so the first hit is the left end
  // and the last hit the right end. The limit of 110 lets the orange lines (gray 170) and the red
  // text of the current row (gray 120) pass as not dark, so only rows painted with dark text can
  // be measured.
  int left = -1, right = -1;
  for (int x = r.left() + 1; x < r.right(); ++x)
    for (int y = r.top() + 1; y < r.bottom(); ++y)
      if (qGray(img.pixel(x, y)) < 110) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

}  // namespace

// Qt Test runs initTestCase once and init and cleanup around each test slot, so a failed check
// leaves no altered grid behind for the next test.
class TestGrid : public QObject {
  Q_OBJECT

 private:
  // Declared before the connection: members are destroyed in reverse order, so the connection goes
  // before the folder with its file is removed.
  QTemporaryDir dir_;
  db::Connection conn_;
  // Both pointers are owned here, created in init and deleted in cleanup.
  db::DataSet* ds_ = nullptr;
  DBGrid* grid_ = nullptr;

  // In viewport coordinates, the same as those of shot(). Rows and columns count from 0, and a
  // rectangle taken before a layout change no longer fits.
  QRect cellRect(int row, int col) const { return grid_->visualRect(grid_->model()->index(row, col)); }
  // grab() paints at the moment of the call, so no paint event has to be awaited after a change.
  QImage shot() const { return grid_->viewport()->grab().toImage(); }

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void columnsAndDisplayForms();
  void currentRowPainting();
  void longValuesAndOtherColours();
  void fixedColour();
  void clicksKeysAndDoubleClicks();
  void numbersRightAligned();
  void ctrlHomeAndEndKeepTheColumn();
  void followsTheDataSet();
};

void TestGrid::initTestCase() {
  // The program's own look: its style sheet changes how fonts reach the headers.
  ApplyApplicationLook(*qApp);
  QVERIFY(dir_.isValid());
  const QString file = dir_.filePath(QStringLiteral("grid.db"));
  sqlite3* h = nullptr;
  QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &h,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
           SQLITE_OK);
  // The key has to be set before the first statement touches the file, and conn_ must open it with
  // the same one. The header declares this function only with SQLITE_HAS_CODEC defined ahead of
  // it.
  QCOMPARE(sqlite3_key(h, "k", 1), SQLITE_OK);
  // The rows carry the edge cases the tests rely on: a null date in row 1, a money value with
  // three decimals in row 3, remarks too long for their column in rows 1 and 2, and a null remark.
  // The numbers run from 1 to 5, record numbers from 0 to 4.
  const char* sql =
      "create table 人员 (编号 integer primary key autoincrement, 姓名 text, 出生日期 date,"
      " 交费 real, 备注 text);"
      "insert into 人员 (姓名, 出生日期, 交费, 备注) values"
      " ('张三', '1990-03-05', 120, '短'),"
      " ('李四', null, 35.5, '这是一段很长很长很长很长很长很长很长很长的备注文字'),"
      " ('王五', '2001-11-20', 0, 'WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW'),"
      " ('赵六', '1985-07-01', 1000.125, null),"
      " ('钱七', '1979-01-31', 7, 'x');";
  char* err = nullptr;
  const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
  QVERIFY2(rc == SQLITE_OK, err);
  sqlite3_close(h);
  conn_.open(file, QStringLiteral("k"));
}

void TestGrid::init() {
  ds_ = new db::DataSet(&conn_);
  ds_->setCommandText(QStringLiteral("select * from 人员 order by 编号"));
  ds_->open();
  grid_ = new DBGrid;
  grid_->setDataSet(ds_);
  grid_->resize(640, 200);
  // The widths add up to 380 in a grid 640 wide, so no column needs scrolling and free space stays
  // on the right.
  grid_->setColumnLayout({{"编号", 40}, {"姓名", 60}, {"出生日期", 90}, {"交费", 70}, {"备注", 120}});
  grid_->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid_));
}

void TestGrid::cleanup() {
  // The grid was given the data set, so it goes first and never outlives it.
  delete grid_;
  delete ds_;
}

void TestGrid::columnsAndDisplayForms() {
  QAbstractItemModel* m = grid_->model();
  QCOMPARE(m->columnCount(), 5);
  QCOMPARE(m->rowCount(), 5);
  QStringList titles;
  for (int c = 0; c < 5; ++c) titles << m->headerData(c, Qt::Horizontal).toString();
  QCOMPARE(titles, (QStringList{"编号", "姓名", "出生日期", "交费", "备注"}));
  QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("1990-03-05"));
  QCOMPARE(m->index(1, 2).data().toString(), QString());  // Null
  QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("120.00"));
  QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("35.50"));
  // 1000.125 is exact in binary, a true tie at the second decimal, and has to round up to 1000.13.
  QCOMPARE(m->index(3, 3).data().toString(), QStringLiteral("1000.13"));
  QCOMPARE(m->index(4, 0).data().toString(), QStringLiteral("5"));
  QCOMPARE(grid_->font().pixelSize(), 12);
  // The title row and the cells share one font.
  for (QHeaderView* h : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
    QCOMPARE(h->font().family(), grid_->font().family());
    QCOMPARE(h->font().pixelSize(), 12);
  }
  QFont larger = grid_->font();
  larger.setPixelSize(16);
  grid_->setFont(larger);
  QCOMPARE(grid_->horizontalHeader()->font().pixelSize(), 16);
  // A larger font must also raise the row height, or the text would be cut.
  QVERIFY(grid_->verticalHeader()->defaultSectionSize() >= QFontMetrics(larger).height());

  // Layout helpers by name.
  grid_->centerTitles();
  QCOMPARE(grid_->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
  grid_->hideColumnByName(QStringLiteral("编号"));
  grid_->setColumnWidthByName(QStringLiteral("备注"), 150);
  // A name that no column has must be ignored; the checks below still find the earlier two calls
  // in effect.
  grid_->hideColumnByName(QStringLiteral("没有这列"));
  QVERIFY(grid_->isColumnHidden(0));
  QCOMPARE(grid_->columnWidth(4), 150);
  // A width of -1 hides the column. Column 2 was visible until here, so its hiding comes from this
  // layout.
  grid_->setColumnLayout({{"编号", -1}, {"姓名", 55}, {"出生日期", -1}});
  QVERIFY(grid_->isColumnHidden(2));
  QCOMPARE(grid_->columnWidth(1), 55);
}

void TestGrid::currentRowPainting() {
  ds_->setRecNo(1);
  QImage img = shot();
  const QRect sel = cellRect(1, 3);  // "35.50"
  // Opposite corners of the cell are sampled: both green means that the fill reaches the edges and
  // no orange line is drawn on the current row.
  QCOMPARE(img.pixelColor(sel.right() - 1, sel.bottom() - 1), kGreen);
  QCOMPARE(img.pixelColor(sel.left(), sel.top()), kGreen);
  QVERIFY(RedPixels(img, sel) > 10);
  // Text starts 2 pixels in: nothing red in the first two columns and rows of the cell.
  QCOMPARE(RedPixels(img, QRect(sel.left(), sel.top(), 2, sel.height())), 0);
  QCOMPARE(RedPixels(img, QRect(sel.left(), sel.top(), sel.width(), 2)), 0);

  const QRect other = cellRect(0, 3);
  // Other rows have their lines on the bottom and right edges; the pixel just inside the top left
  // corner keeps the plain background.
  QCOMPARE(img.pixelColor(other.center().x(), other.bottom()), kOrange);
  QCOMPARE(img.pixelColor(other.right(), other.center().y()), kOrange);
  QCOMPARE(img.pixelColor(other.left() + 1, other.top() + 1), grid_->palette().color(QPalette::Base));
  QCOMPARE(RedPixels(img, other), 0);

  // Moving the current record repaints both rows.
  ds_->setRecNo(0);
  img = shot();
  QCOMPARE(img.pixelColor(other.right() - 1, other.bottom() - 1), kGreen);
  QCOMPARE(img.pixelColor(sel.center().x(), sel.bottom()), kOrange);
  QCOMPARE(img.pixelColor(sel.right(), sel.center().y()), kOrange);
}

void TestGrid::longValuesAndOtherColours() {
  // The last column is narrow: a long value of the current row runs on past its edge,
  // the same value in another row is cut there.
  grid_->setColumnLayout({{"编号", 40}, {"姓名", 60}, {"出生日期", 90}, {"交费", 70}, {"备注", 60}});
  ds_->setRecNo(1);
  QImage img = shot();
  const QRect cur = cellRect(1, 4);
  // Starts two pixels past the cell, beyond its line. The columns now end at 320, so this strip is
  // free of other cells and red in it can only be the overrunning remark.
  const QRect beyondCur(cur.right() + 2, cur.top(), 200, cur.height());
  QVERIFY(RedPixels(img, beyondCur) > 10);
  ds_->setRecNo(0);
  img = shot();
  const QRect was = cellRect(1, 4);
  const QColor base = grid_->palette().color(QPalette::Base);
  // A value that was not cut would cross this line at half the row height.
  for (int x = was.right() + 2; x < was.right() + 200; ++x)
    QCOMPARE(img.pixelColor(x, was.center().y()), base);

  // Plain painting: no green, no orange lines; own text colour for unselected rows.
  grid_->setCommonPainting(false);
  grid_->setTextColor(QColor(0, 0, 255));
  img = shot();
  const QRect plain = cellRect(2, 3);
  QVERIFY(img.pixelColor(plain.center().x(), plain.bottom()) != kOrange);
  QVERIFY(img.pixelColor(cellRect(0, 3).right() - 1, cellRect(0, 3).bottom() - 1) != kGreen);
  // Row 2 is not the current one, so its "0.00" must appear in the colour just set; one clearly
  // blue pixel is enough.
  bool blue = false;
  for (int x = plain.left(); x <= plain.right() && !blue; ++x)
    for (int y = plain.top(); y <= plain.bottom() && !blue; ++y) {
      const QColor c = img.pixelColor(x, y);
      blue = c.blue() > 200 && c.red() < 100 && c.green() < 100;
    }
  QVERIFY(blue);

  // The caption-text background.
  grid_->setGridBackground(DBGrid::Background::CaptionText);
  QCOMPARE(grid_->palette().color(QPalette::Base), QApplication::palette().color(QPalette::HighlightedText));
}

void TestGrid::fixedColour() {
  const QColor fixed(220, 220, 200);
  QHeaderView* top = grid_->horizontalHeader();
  QHeaderView* side = grid_->verticalHeader();
  // Black pixels of the current-record marker in a row's indicator cell.
  auto markerAt = [side](int row) {
    const QImage img = side->viewport()->grab().toImage();
    int n = 0;
    for (int y = side->sectionViewportPosition(row);
         y < side->sectionViewportPosition(row) + side->sectionSize(row); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == QColor(Qt::black);
    return n;
  };
  ds_->setRecNo(1);
  QVERIFY(markerAt(1) >= 6);
  QCOMPARE(markerAt(0), 0);
  // Taken before the colour is set, so the equal comparison further down proves that setFixedColor
  // made the change. The point lies near the corner of the title cell, away from the centred text.
  QVERIFY(top->viewport()->grab().toImage().pixelColor(
              top->sectionViewportPosition(1) + top->sectionSize(1) - 4, 3) != fixed);

  grid_->setFixedColor(fixed);
  const QImage title = top->viewport()->grab().toImage();
  const int x = top->sectionViewportPosition(1) + top->sectionSize(1) - 4;
  QCOMPARE(title.pixelColor(x, 3), fixed);
  const QImage marks = side->viewport()->grab().toImage();
  QCOMPARE(marks.pixelColor(1, side->sectionViewportPosition(2) + 2), fixed);
  // The current record's marker is drawn over the indicator cell.
  ds_->setRecNo(3);
  QVERIFY(markerAt(3) >= 6);
  QCOMPARE(markerAt(1), 0);
  const QImage after = side->viewport()->grab().toImage();
  // The middle of the row that lost the marker must show the fixed colour again, with nothing left
  // of the old drawing.
  QCOMPARE(after.pixelColor(side->width() / 2,
                            side->sectionViewportPosition(1) + side->sectionSize(1) / 2),
           fixed);
}

void TestGrid::clicksKeysAndDoubleClicks() {
  QSignalSpy clicks(grid_, &DBGrid::CellClick);
  QSignalSpy doubles(grid_, &DBGrid::DblClick);
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellRect(2, 1).center());
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(ds_->recNo(), 2);

  grid_->setFocus();
  // From record 2 two steps down reach 4, the last row, and one step up gives 3.
  QTest::keyClick(grid_, Qt::Key_Down);
  QTest::keyClick(grid_, Qt::Key_Down);
  QCOMPARE(ds_->recNo(), 4);
  QTest::keyClick(grid_, Qt::Key_Up);
  QCOMPARE(ds_->recNo(), 3);
  QCOMPARE(clicks.count(), 1);  // the keyboard never clicks

  // Title row and the empty area below the rows are not data cells.
  QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(grid_->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
  const QRect last = cellRect(4, 1);
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(ds_->recNo(), 3);

  QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, cellRect(1, 2).center());
  QCOMPARE(doubles.count(), 1);
  QCOMPARE(ds_->recNo(), 1);
}

// Number and money columns read from the right, text and dates from the left; the titles
// keep their own (centred) alignment and the selected row its red text from (+2, +2).
void TestGrid::numbersRightAligned() {
  grid_->centerTitles();
  grid_->setColumnLayout({{"编号", 60}, {"姓名", 80}, {"出生日期", 100}, {"交费", 100}, {"备注", 120}});
  // Makes the last row current, so that rows 0 and 3 are painted with dark text, which InkSpan can
  // measure.
  ds_->setRecNo(4);
  const QImage img = shot();
  struct Cell {
    int col;
    bool right;
  };
  for (const Cell& c : {Cell{0, true}, Cell{1, false}, Cell{2, false}, Cell{3, true}, Cell{4, false}}) {
    const QRect r = cellRect(0, c.col);
    const auto [left, right] = InkSpan(img, r);
    QVERIFY2(left >= 0, qPrintable(QString::number(c.col)));
    if (c.right) {
      QVERIFY2(r.right() - right <= 8, qPrintable(QString::number(c.col)));
      // Ink near the right edge alone could also come from a text filling the cell; the gap on the
      // left rules that out.
      QVERIFY2(left - r.left() > 20, qPrintable(QString::number(c.col)));
    } else {
      QVERIFY2(left - r.left() <= 8, qPrintable(QString::number(c.col)));
    }
    // The model must offer no alignment for titles, because one from there would override the
    // centred default of the header.
    QVERIFY(!grid_->model()->headerData(c.col, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
  }
  QCOMPARE(grid_->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);

  // "7.00" on the current row: on the right like the other rows, two pixels further right
  // and down; the text column beside it still from the left.
  ds_->setRecNo(4);
  const QImage sel = shot();
  const QRect money = cellRect(4, 3);
  QVERIFY(RedPixels(sel, money) > 10);
  QCOMPARE(RedPixels(sel, QRect(money.left(), money.top(), 40, money.height())), 0);
  QVERIFY(RedPixels(sel, QRect(money.right() - 8, money.top(), 8, money.height())) > 0);
  // Row 3 gives the right end of ordinary money text, to be compared with the red "7.00" of row 4.
  const auto plainSpan = InkSpan(img, cellRect(3, 3));
  int redRight = -1;
  for (int x = money.left(); x <= money.right(); ++x)
    if (RedPixels(sel, QRect(x, money.top(), 1, money.height())) > 0) redRight = x;
  // Both ends are taken relative to their cell. The last digits differ (3 and 0) and the two
  // measures use different thresholds, so one pixel of the two-pixel shift is accepted as proof.
  QVERIFY2(redRight - (plainSpan.second - cellRect(3, 3).left() + money.left()) >= 1,
           qPrintable(QStringLiteral("%1 %2").arg(redRight).arg(plainSpan.second)));
  const QRect name = cellRect(4, 1);
  QCOMPARE(RedPixels(sel, QRect(name.left(), name.top(), 2, name.height())), 0);
  QVERIFY(RedPixels(sel, QRect(name.left() + 2, name.top(), 6, name.height())) > 0);
}

void TestGrid::ctrlHomeAndEndKeepTheColumn() {
  grid_->setFocus();
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellRect(2, 3).center());
  QCOMPARE(ds_->recNo(), 2);
  // A plain QTableView would also jump to the last column here, and to the first with Ctrl+Home;
  // the grid has to stay in column 3.
  QTest::keyClick(grid_, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(ds_->recNo(), 4);
  QCOMPARE(grid_->currentIndex().column(), 3);
  QTest::keyClick(grid_, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(ds_->recNo(), 0);
  QCOMPARE(grid_->currentIndex().column(), 3);
  QCOMPARE(grid_->selectionModel()->selectedRows().size(), 1);
}

void TestGrid::followsTheDataSet() {
  ds_->setRecNo(3);
  QCOMPARE(grid_->currentIndex().row(), 3);
  QCOMPARE(grid_->selectionModel()->selectedRows().size(), 1);
  QCOMPARE(grid_->selectionModel()->selectedRows().first().row(), 3);
  ds_->first();
  QCOMPARE(grid_->currentIndex().row(), 0);

  // Filtering keeps the operator's column layout; the rows follow.
  grid_->setColumnLayout({{"编号", -1}, {"姓名", 77}});
  // Keeps the fees 120, 35.5 and 1000.125, three rows, so row 2 is now 赵六 and record 1 is still
  // 李四.
  ds_->setFilter(QStringLiteral("交费 > 10"));
  ds_->setFiltered(true);
  QCOMPARE(grid_->model()->rowCount(), 3);
  QVERIFY(grid_->isColumnHidden(0));
  QCOMPARE(grid_->columnWidth(1), 77);
  QCOMPARE(grid_->model()->index(2, 1).data().toString(), QStringLiteral("赵六"));
  QCOMPARE(grid_->currentIndex().row(), ds_->recNo());

  // A posted change shows at once.
  ds_->setRecNo(1);
  ds_->edit();
  ds_->setField(QStringLiteral("姓名"), QStringLiteral("李四改"));
  ds_->post();
  QCOMPARE(grid_->model()->index(1, 1).data().toString(), QStringLiteral("李四改"));
  // Writes the old name back, since the file is shared by the whole run.
  ds_->edit();
  ds_->setField(QStringLiteral("姓名"), QStringLiteral("李四"));
  ds_->post();

  // Closing empties the grid; no current row, nothing selected.
  ds_->setFiltered(false);
  ds_->close();
  QCOMPARE(grid_->model()->rowCount(), 0);
  QCOMPARE(grid_->model()->columnCount(), 0);
  QVERIFY(!grid_->selectionModel()->hasSelection());
  ds_->open();
  QCOMPARE(grid_->model()->rowCount(), 5);
  QCOMPARE(grid_->currentIndex().row(), 0);
}

QTEST_MAIN(TestGrid)
#include "test_grid.moc"
