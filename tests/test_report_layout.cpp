// The banded report: pagination, which band prints where, page numbers, texts cut to their boxes.
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include "platform/report/report.h"
#include "support/pdf.h"

namespace {

// A landscape list like the seeker list: title 15 mm, header and rows 6.6 mm, footer 8 mm.
// Room for rows: 210 - 30 - 8 = 172 mm, so 22 rows on the first page and 25 on the others.
struct ListReport {
  report::Report rep;
  report::Label* date = nullptr;
  QStringList names, notes;

  ListReport() {
    rep.setPage(QPageSize::A4, report::Orientation::Landscape);
    rep.setMargins(15, 15, 13, 13);
    report::Band* title = rep.addBand(report::BandKind::Title, 15);
    title->addLabel(QStringLiteral("测试列表"), 0, 1)
        .alignToBand(Qt::AlignHCenter)
        .setFont({QStringLiteral("华文中宋"), 15, true});
    title->addLabel(QStringLiteral("打印日期："), 0, 10);
    date = &title->addLabel(QString(), 16.9, 10);
    report::Band* header = rep.addBand(report::BandKind::ColumnHeader, 6.6);
    header->addBox(0, 0, 30, 6.6);
    header->addLabel(QStringLiteral("姓名"), 1, 1.5);
    header->addBox(30, 0, 20, 6.6);
    header->addLabel(QStringLiteral("说明"), 31, 1.5);
    header->addBox(50, 0, 30, 6.6);
    header->addLabel(QStringLiteral("手机"), 51, 1.5);
    report::Band* detail = rep.addBand(report::BandKind::Detail, 6.6);
    detail->addBox(0, 0, 30, 6.6);
    detail->addField(QStringLiteral("姓名"), 1, 1.5, 28);
    detail->addBox(30, 0, 20, 6.6);
    detail->addField(QStringLiteral("说明"), 31, 1.5, 18);
    detail->addBox(50, 0, 30, 6.6);
    detail->addField(QStringLiteral("手机"), 51, 1.5, 28);
    rep.addBand(report::BandKind::PageFooter, 8)->addPageNumber(2);
    rep.setDataSource({[this] { return int(names.size()); },
                       [this](int row, const QString& column) {
                         if (column == QStringLiteral("姓名")) return names.at(row);
                         if (column == QStringLiteral("说明")) return notes.at(row);
                         return QStringLiteral("1390000%1").arg(row, 4, 10, QLatin1Char('0'));
                       }});
  }
  void fill(int n) {
    names.clear();
    notes.clear();
    for (int i = 0; i < n; ++i) {
      names.append(QStringLiteral("R%1人").arg(i + 1, 4, 10, QLatin1Char('0')));
      notes.append(QStringLiteral("第%1月").arg(i % 12 + 1));
    }
  }
};

}  // namespace

class TestReportLayout : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

 private slots:
  void pagesForRowCounts_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("first page full") << 22 << 1;
    QTest::newRow("one more") << 23 << 2;
    QTest::newRow("two pages full") << 47 << 2;
    QTest::newRow("third page") << 48 << 3;
  }

  // The page count is known before painting, and every page prints its header and number;
  // the title only the first; every row once, in order, on the page it belongs to.
  void pagesForRowCounts() {
    QFETCH(int, rows);
    QFETCH(int, pages);
    ListReport r;
    r.fill(rows);
    r.date->setText(QStringLiteral("2026-12-21"));
    QCOMPARE(r.rep.prepare(), pages);
    QCOMPARE(r.rep.pageCount(), pages);

    const QString file = dir_.filePath(QStringLiteral("rows%1.pdf").arg(rows));
    QVERIFY(r.rep.writePdf(file));
    const QStringList text = PdfPages(file);
    QCOMPARE(text.size(), pages);
    int next = 0;  // the next row expected
    for (int p = 0; p < pages; ++p) {
      const QString page = text.at(p);
      QCOMPARE(page.contains(QStringLiteral("测试列表")), p == 0);
      QCOMPARE(page.contains(QRegularExpression(QStringLiteral("打印日期：\\s*2026-12-21"))),
               p == 0);
      QVERIFY2(page.contains(QRegularExpression(QStringLiteral("姓名\\s+说明\\s+手机"))),
               qPrintable(page));
      const QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      QCOMPARE(lines.last().trimmed(), QString::number(p + 1));
      const int expected = p == 0 ? std::min(rows, 22) : std::min(rows - next, 25);
      int found = 0;
      for (const QString& line : lines)
        if (line.contains(QStringLiteral("人"))) {
          const QString name = r.names.at(next);
          QVERIFY2(
              line.contains(QRegularExpression(name + QStringLiteral("\\s+") + r.notes.at(next) +
                                               QStringLiteral("\\s+1390000"))),
              qPrintable(line));
          ++next;
          ++found;
        }
      QCOMPARE(found, expected);
    }
    QCOMPARE(next, rows);
  }

  // A value wider than its box is cut at the box's edge; the neighbour prints whole.
  void longValueCutToItsBox() {
    ListReport r;
    r.fill(2);
    r.notes[0] = QStringLiteral("这是一条远远超过二十毫米宽度的说明文字ABCDEFG");
    r.rep.prepare();
    const QString file = dir_.filePath(QStringLiteral("clip.pdf"));
    QVERIFY(r.rep.writePdf(file));
    const QList<PdfWord> words = PdfWords(file);
    const double mm = 72.0 / 25.4;
    const double boxRight = (13 + 50) * mm;  // the note's box ends at 50 mm in the band
    bool sawNote = false, sawPhone = false;
    for (const PdfWord& w : words) {
      if (w.text.startsWith(QStringLiteral("这是"))) {
        sawNote = true;
        QVERIFY2(w.box.right() <= boxRight + 0.5, qPrintable(QString::number(w.box.right())));
        QVERIFY(r.notes[0].startsWith(w.text));
        QVERIFY(w.text.size() < r.notes[0].size());
      }
      if (w.text == QStringLiteral("13900000000")) {
        sawPhone = true;
        QVERIFY(w.box.left() >= boxRight);
      }
      QVERIFY(!w.text.contains(QStringLiteral("ABC")));
    }
    QVERIFY(sawNote);
    QVERIFY(sawPhone);
  }

  // A section follows the rows in the room left on their last page: it starts on a new page
  // unless its header and a row fit, and heads every page it continues on with its header.
  void sectionAfterTheRows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("sectionRows");
    QTest::addColumn<QList<int>>("perPage");  // the section's rows on each page
    // Room 172 mm; the section: 5 mm gap, a 10 mm header, rows of 6.6 mm.
    QTest::newRow("fits under the rows") << 3 << 10 << QList<int>({10});
    QTest::newRow("continues") << 3 << 20 << QList<int>({17, 3});
    QTest::newRow("first page full") << 22 << 4 << QList<int>({0, 4});
    QTest::newRow("no rows: its header") << 3 << 0 << QList<int>({0});
  }
  void sectionAfterTheRows() {
    QFETCH(int, rows);
    QFETCH(int, sectionRows);
    QFETCH(QList<int>, perPage);
    ListReport r;
    r.fill(rows);
    report::Section* s = r.rep.addSection(10, 6.6, 5);
    s->header->addLabel(QStringLiteral("工种表"), 0, 1);
    s->header->addLabel(QStringLiteral("工种"), 1, 5);
    s->detail->addBox(0, 0, 40, 6.6);
    s->detail->addField(QStringLiteral("工种"), 1, 1.5, 38);
    s->source = {[&] { return sectionRows; },
                 [](int row, const QString&) { return QStringLiteral("J%1种").arg(row + 1, 3, 10, QLatin1Char('0')); }};
    QCOMPARE(r.rep.prepare(), int(perPage.size()));
    const QString file = dir_.filePath(QStringLiteral("section%1-%2.pdf").arg(rows).arg(sectionRows));
    QVERIFY(r.rep.writePdf(file));
    const QStringList text = PdfPages(file);
    QCOMPARE(text.size(), perPage.size());
    int next = 1;
    for (int p = 0; p < perPage.size(); ++p) {
      const QString page = text.at(p);
      const int on = int(page.count(QRegularExpression(QStringLiteral("J\\d{3}种"))));
      QCOMPARE(on, perPage[p]);
      for (int i = 0; i < on; ++i, ++next)
        QVERIFY(page.contains(QStringLiteral("J%1种").arg(next, 3, 10, QLatin1Char('0'))));
      const bool headed = perPage[p] > 0 || sectionRows == 0;
      QCOMPARE(page.contains(QStringLiteral("工种表")), headed);
      QVERIFY(page.contains(QRegularExpression(QStringLiteral("姓名\\s+说明\\s+手机"))));
    }
    QCOMPARE(next, sectionRows + 1);
  }

  // A picture is drawn by the routine in force at layout time, inside its box only.
  void pictureRoutineIsASnapshot() {
    report::Report rep;
    rep.setPage(QPageSize::A4, report::Orientation::Portrait);
    report::Band* title = rep.addBand(report::BandKind::Title, 60);
    report::Picture& pic = title->addPicture(20, 10, 40, 30);  // paper 30..70 × 25..55 mm
    const auto draw = [](const QString& text) {
      return [text](QPainter& p, const QRectF& box) {
        QFont f;
        f.setFamilies({report::ReportFace(QStringLiteral("宋体"))});
        f.setPixelSize(int(box.height() / 6));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(box.topLeft() + QPointF(0, box.height() / 4), text);
        p.fillRect(QRectF(box.center(), QSizeF(1e6, 1e6)), Qt::black);  // cut at the box
      };
    };
    pic.setPaint(draw(QStringLiteral("第一幅")));
    rep.prepare();
    pic.setPaint(draw(QStringLiteral("第二幅")));
    QImage page(210, 297, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      rep.paintPage(painter, 0, QRectF(0, 0, 210, 297));
    }
    QCOMPARE(page.pixelColor(60, 50), QColor(Qt::black));
    QCOMPARE(page.pixelColor(80, 50), QColor(Qt::white));
    QCOMPARE(page.pixelColor(60, 65), QColor(Qt::white));
    const QString first = dir_.filePath(QStringLiteral("picture1.pdf"));
    QVERIFY(rep.writePdf(first));
    QVERIFY(PdfPages(first).value(0).contains(QStringLiteral("第一幅")));
    QVERIFY(!PdfPages(first).value(0).contains(QStringLiteral("第二幅")));
    rep.prepare();
    const QString second = dir_.filePath(QStringLiteral("picture2.pdf"));
    QVERIFY(rep.writePdf(second));
    QVERIFY(PdfPages(second).value(0).contains(QStringLiteral("第二幅")));
  }

  // The pages are a snapshot: changing the data or a label after layout changes nothing
  // until the next layout.
  void layoutIsASnapshot() {
    ListReport r;
    r.fill(3);
    r.date->setText(QStringLiteral("2026-01-01"));
    r.rep.prepare();
    r.fill(30);
    r.date->setText(QStringLiteral("2030-01-01"));
    QCOMPARE(r.rep.pageCount(), 1);
    const QString file = dir_.filePath(QStringLiteral("snap.pdf"));
    QVERIFY(r.rep.writePdf(file));
    const QString page = PdfPages(file).value(0);
    QVERIFY(page.contains(QStringLiteral("2026-01-01")));
    QVERIFY(!page.contains(QStringLiteral("R0004")));
    QCOMPARE(r.rep.prepare(), 2);
  }

  // The same painting serves any device: a picture of the page has ink inside the
  // margins only.
  void paintsOntoAnImage() {
    ListReport r;
    r.fill(5);
    r.rep.prepare();
    QImage img(1123, 794, QImage::Format_RGB32);  // A4 landscape at 96 dpi
    img.fill(Qt::white);
    {
      QPainter p(&img);
      r.rep.paintPage(p, 0, QRectF(0, 0, img.width(), img.height()));
    }
    const int marginTop = int(15 / 25.4 * 96) - 2, marginLeft = int(13 / 25.4 * 96) - 2;
    int inkInside = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        if (qGray(img.pixel(x, y)) > 200) continue;
        QVERIFY2(y >= marginTop && x >= marginLeft,
                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        ++inkInside;
      }
    QVERIFY(inkInside > 1000);
  }

  // A one-band page as a letter uses it: a right-aligned label keeps its trailing blanks
  // (it ends that far from the band's edge), a solid and a dash-dot line cross the band.
  void letterElements() {
    report::Report rep;
    rep.setPage(QPageSize::A4, report::Orientation::Portrait);
    rep.setMargins(15, 15, 10, 10);
    report::Band* b = rep.addBand(report::BandKind::Title, 272);
    const report::Font kai{QStringLiteral("楷体_GB2312"), 14, true};
    b->addLabel(QStringLiteral("阳光职介所     "), 0, 20).alignToBand(Qt::AlignRight).setFont(kai);
    b->addLabel(QStringLiteral("    根据贵单位的招聘条件"), 0, 40).setFont(kai);
    b->addLine(60);
    b->addLine(80, report::LineStyle::DashDot);
    QCOMPARE(rep.prepare(), 1);
    const QString file = dir_.filePath(QStringLiteral("letter.pdf"));
    QVERIFY(rep.writePdf(file));
    const double mm = 72.0 / 25.4;
    const double blanks = 5 * 7.0;  // five half-width blanks at 14 points
    bool right = false, indented = false;
    for (const PdfWord& w : PdfWords(file)) {
      if (w.text == QStringLiteral("阳光职介所")) {
        right = true;
        QVERIFY2(std::abs(w.box.right() - (200 * mm - blanks)) < 3,
                 qPrintable(QString::number(w.box.right())));
      }
      if (w.text.startsWith(QStringLiteral("根据"))) {
        indented = true;
        QVERIFY2(std::abs(w.box.left() - (10 * mm + 4 * 7.0)) < 3,
                 qPrintable(QString::number(w.box.left())));
      }
    }
    QVERIFY(right);
    QVERIFY(indented);

    QImage img(794, 1123, QImage::Format_RGB32);  // 96 dpi
    img.fill(Qt::white);
    {
      QPainter p(&img);
      rep.paintPage(p, 0, QRectF(0, 0, img.width(), img.height()));
    }
    auto inkOnRow = [&](double topMm) {
      const int y = int(std::lround((15 + topMm) / 25.4 * 96));
      int ink = 0;
      const int x0 = int(10 / 25.4 * 96) + 2, x1 = int(200 / 25.4 * 96) - 2;
      for (int x = x0; x < x1; ++x) {
        bool dark = false;
        for (int dy = -1; dy <= 1; ++dy) dark = dark || qGray(img.pixel(x, y + dy)) < 160;
        ink += dark;
      }
      return double(ink) / (x1 - x0);
    };
    QVERIFY2(inkOnRow(60) > 0.99, qPrintable(QString::number(inkOnRow(60))));
    const double dashDot = inkOnRow(80);
    QVERIFY2(dashDot > 0.3 && dashDot < 0.9, qPrintable(QString::number(dashDot)));
  }

  // The design faces resolve to faces whose PDF text reads back exactly.
  void designFacesReadBack() {
    QCOMPARE(report::ReportFace(QStringLiteral("宋体")), QStringLiteral("AR PL UMing CN"));
    QCOMPARE(report::ReportFace(QStringLiteral("华文中宋")), QStringLiteral("AR PL UMing CN"));
    QCOMPARE(report::ReportFace(QStringLiteral("楷体_GB2312")), QStringLiteral("AR PL UKai CN"));
    report::Report rep;
    report::Band* b = rep.addBand(report::BandKind::Title, 40);
    b->addLabel(QStringLiteral("ZC002有限公司"), 0, 0);
    b->addLabel(QStringLiteral("12月工车日"), 0, 10)
        .setFont({QStringLiteral("楷体_GB2312"), 14, true});
    b->addLabel(QStringLiteral("华文中宋123"), 0, 20)
        .setFont({QStringLiteral("华文中宋"), 15, true});
    rep.prepare();
    const QString file = dir_.filePath(QStringLiteral("faces.pdf"));
    QVERIFY(rep.writePdf(file));
    const QString line = PdfLine(PdfWords(file), 1);
    QCOMPARE(line, QStringLiteral("ZC002有限公司 12月工车日 华文中宋123"));
  }
};

QTEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"
