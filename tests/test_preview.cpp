// The preview window: paging bounds, zoom and the slider, a fresh start for every preview,
// closing, printing with the set-up's range and copies, and PDF export.
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/modal.h"
#include "printing/mypreview.h"
#include "support/fixture.h"
#include "support/pdf.h"

namespace {

// A report of `pages` pages: 10 rows a page, each row its number.
struct PagedReport {
  report::Report rep;
  int rows;
  explicit PagedReport(int pages) : rows((pages - 1) * 10 + 1) {
    rep.setPage(QPageSize::A4, report::Orientation::Portrait);
    rep.setMargins(15, 15, 10, 10);
    rep.addBand(report::BandKind::Title, 10)->addLabel(QStringLiteral("分页测试"), 0, 1);
    report::Band* d = rep.addBand(report::BandKind::Detail, 25.0);
    d->addField(QStringLiteral("n"), 0, 1, 50);
    rep.addBand(report::BandKind::PageFooter, 8)
        ->addPageNumber(2, Qt::AlignHCenter, QStringLiteral("第%1页"));
    rep.setDataSource({[this] { return rows; },
                       [](int row, const QString&) { return QString::number(row + 1); }});
    QObject::connect(&rep, &report::Report::previewRequested,
                     [](report::Report* r) { PreviewReport(r); });
  }
};

// Runs `f` on the preview window of `r`, inside its showing.
void InPreview(report::Report& r, const std::function<void(TPravelPreview*)>& f) {
  bool seen = false;
  ModalScript script([&](QDialog* w) {
    if (auto* p = qobject_cast<TPravelPreview*>(w)) {
      seen = true;
      f(p);
    }
    return 0;
  });
  r.preview();
  QVERIFY(seen);
}

}  // namespace

class TestPreview : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Layout lines up 10 rows a page: 267 mm less the title and footer hold 10 rows of 25 mm.
    PagedReport three(3);
    QCOMPARE(three.rep.prepare(), 3);
  }

  void pagingBounds_data() {
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 1;
    QTest::newRow("three pages") << 3;
  }
  // The four paging buttons never leave 1..pageCount.
  void pagingBounds() {
    QFETCH(int, pages);
    PagedReport r(pages);
    InPreview(r.rep, [&](TPravelPreview* p) {
      report::PreviewControl* c = p->QRPreview1;
      QCOMPARE(c->pageCount(), pages);
      QCOMPARE(c->pageNumber(), 1);
      p->ToolButton6->click();  // 前一页 on page 1
      QCOMPARE(c->pageNumber(), 1);
      p->ToolButton7->click();
      QCOMPARE(c->pageNumber(), std::min(2, pages));
      p->ToolButton8->click();
      QCOMPARE(c->pageNumber(), pages);
      p->ToolButton7->click();  // 后一页 on the last page
      QCOMPARE(c->pageNumber(), pages);
      p->ToolButton6->click();
      QCOMPARE(c->pageNumber(), std::max(1, pages - 1));
      p->ToolButton5->click();
      QCOMPARE(c->pageNumber(), 1);
      c->setPageNumber(pages + 1);
      c->setPageNumber(0);
      QCOMPARE(c->pageNumber(), 1);
      // Another page shows from its top left corner.
      p->TrackBar1->setValue(100);
      c->verticalScrollBar()->setValue(c->verticalScrollBar()->maximum());
      c->horizontalScrollBar()->setValue(c->horizontalScrollBar()->maximum());
      QVERIFY(c->verticalScrollBar()->value() > 0);
      p->ToolButton8->click();
      if (pages > 1) {
        QCOMPARE(c->verticalScrollBar()->value(), 0);
        QCOMPARE(c->horizontalScrollBar()->value(), 0);
      }
    });
  }

  // The slider sets twice its position; 0 leaves the zoom; the three zoom buttons fit the
  // page, fit the width and show the real size.
  void zoom() {
    PagedReport r(1);
    InPreview(r.rep, [&](TPravelPreview* p) {
      report::PreviewControl* c = p->QRPreview1;
      p->resize(900, 700);
      QCoreApplication::processEvents();
      p->TrackBar1->setValue(100);
      QCOMPARE(c->zoom(), 200);
      p->TrackBar1->setValue(0);
      QCOMPARE(c->zoom(), 200);
      p->TrackBar1->setValue(17);
      QCOMPARE(c->zoom(), 34);
      p->ToolButton3->click();
      QCOMPARE(c->zoom(), 100);
      p->ToolButton2->click();
      const int width = c->zoom();
      p->ToolButton1->click();
      const int whole = c->zoom();
      QVERIFY2(whole < width, qPrintable(QStringLiteral("%1 %2").arg(whole).arg(width)));
      // Fitted, the page's width (or whole page) just fits the view.
      const QSizeF page(210 / 25.4 * c->logicalDpiX(), 297 / 25.4 * c->logicalDpiY());
      QVERIFY(page.height() * whole / 100.0 <= c->viewport()->height());
      QVERIFY(page.width() * width / 100.0 <= c->viewport()->width() + 20);
      QVERIFY(page.width() * width / 100.0 >= c->viewport()->width() - 60);
    });
  }

  // Every preview is a new window: page 1, fitted to the width, the slider at 33.
  void newPreviewStartsAfresh() {
    PagedReport r(3);
    QPointer<TPravelPreview> first;
    int fitted = 0;
    InPreview(r.rep, [&](TPravelPreview* p) {
      first = p;
      QCOMPARE(p->TrackBar1->value(), 33);
      QCOMPARE(p->QRPreview1->pageNumber(), 1);
      fitted = p->QRPreview1->zoom();
      p->ToolButton2->click();
      QCOMPARE(p->QRPreview1->zoom(), fitted);
      p->ToolButton8->click();
      p->TrackBar1->setValue(90);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    InPreview(r.rep, [&](TPravelPreview* p) {
      QCOMPARE(p->QRPreview1->pageNumber(), 1);
      QCOMPARE(p->TrackBar1->value(), 33);
      QCOMPARE(p->QRPreview1->zoom(), fitted);
    });
  }

  // Printing the report again while its preview is open gives a second window with the
  // new pages; the first keeps showing, printing and exporting its own.
  void secondLayoutLeavesTheOpenPreview() {
    PagedReport r(1);
    QTemporaryDir dir;
    SetChooserResponder([&](const Choice&) { return dir.filePath(QStringLiteral("first.pdf")); });
    QList<int> counts;
    int depth = 0;
    ModalScript script([&](QDialog* w) {
      auto* p = qobject_cast<TPravelPreview*>(w);
      if (!p) return 0;
      counts.append(p->QRPreview1->pageCount());
      if (depth++ == 0) {
        r.rows = 31;
        r.rep.preview();
        counts.append(p->QRPreview1->pageCount());
        p->ToolButton8->click();
        counts.append(p->QRPreview1->pageNumber());
        p->ToolButton13->click();
      }
      return 0;
    });
    r.rep.preview();
    SetChooserResponder({});
    QCOMPARE(counts, (QList<int>{1, 4, 1, 1}));
    QCOMPARE(PdfPages(dir.filePath(QStringLiteral("first.pdf"))).size(), 1);
  }

  void closing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("关闭") << false;
    QTest::newRow("close box") << true;
  }
  // "关闭" and the window's close box both destroy the window.
  void closing() {
    QFETCH(bool, closeBox);
    PagedReport r(1);
    QPointer<TPravelPreview> window;
    InPreview(r.rep, [&](TPravelPreview* p) {
      window = p;
      if (closeBox)
        p->close();
      else
        p->BitBtn1->click();
      QVERIFY(!p->isVisible());
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
  }

  // Without a handler the preview is not modal, and the request returns once it closed.
  // Closing a preview gives back its pages: the report keeps only their count, and a later
  // PDF lays the report out again from the data as it is then.
  void closedPreviewGivesBackItsPages() {
    PagedReport r(3);
    std::weak_ptr<const report::Report::Layout> shown;
    InPreview(r.rep, [&](TPravelPreview* p) {
      shown = p->QRPreview1->pages();
      QVERIFY(!shown.expired());
      p->BitBtn1->click();
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown.expired());
    QVERIFY(!r.rep.pages());
    QCOMPARE(r.rep.pageCount(), 3);
    r.rows = 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("again.pdf"));
    QVERIFY(r.rep.writePdf(file));
    QCOMPARE(PdfPages(file).size(), 1);
    QCOMPARE(r.rep.pageCount(), 1);
  }

  void previewWaitsForItsWindow() {
    PagedReport r(2);
    QPointer<TPravelPreview> seen;
    bool wasModal = true;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TPravelPreview*>(w); p && p->isVisible()) {
          seen = p;
          wasModal = p->isModal();
          p->BitBtn1->click();
        }
    });
    r.rep.preview();
    QVERIFY(!wasModal);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(seen.isNull());
  }

  // "打印" hands the pages to the report's printer with the set-up's range and copies; the
  // preview stays open.
  void printWithSetUp() {
    PagedReport r(3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    bool setUp = false, stayedOpen = false;
    int minPage = 0, maxPage = 0;
    ModalScript script([&](QDialog* w) {
      if (auto* d = qobject_cast<QPrintDialog*>(w)) {
        minPage = d->minPage();
        maxPage = d->maxPage();
        setUp = true;
        QPrinter* printer = d->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        printer->setCopyCount(2);
        return int(QDialog::Accepted);
      }
      if (auto* p = qobject_cast<TPravelPreview*>(w)) {
        p->ToolButton10->click();
        p->ToolButton11->click();
        stayedOpen = p->isVisible();
      }
      return 0;
    });
    r.rep.preview();
    QVERIFY(setUp);
    QVERIFY(stayedOpen);
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 3);
    QStringList numbers;
    for (const QString& page : PdfPages(file))
      numbers.append(page.simplified().section(QLatin1Char(' '), -1));
    QCOMPARE(numbers, (QStringList{QStringLiteral("第2页"), QStringLiteral("第3页"),
                                   QStringLiteral("第2页"), QStringLiteral("第3页")}));
  }

  // "导出PDF" asks for a file and writes every page with real text; a file that cannot be
  // written is named in a message; cancelling writes nothing.
  void exportPdf() {
    PagedReport r(3);
    QTemporaryDir dir;
    QString answer = dir.filePath(QStringLiteral("导出"));
    Choice asked;
    SetChooserResponder([&](const Choice& c) {
      asked = c;
      return answer;
    });
    MessageRecorder messages;
    InPreview(r.rep, [&](TPravelPreview* p) {
      p->ToolButton13->click();
      answer = dir.filePath(QStringLiteral("missing/x.pdf"));
      p->ToolButton13->click();
      answer.clear();
      p->ToolButton13->click();
    });
    SetChooserResponder({});
    QVERIFY(asked.save);
    QCOMPARE(asked.caption, QStringLiteral("导出PDF文件"));
    QCOMPARE(asked.filter, QStringLiteral("PDF文件 (*.pdf)"));
    const QStringList pages = PdfPages(dir.filePath(QStringLiteral("导出.pdf")));
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(0).contains(QStringLiteral("分页测试")));
    QVERIFY(pages.at(2).contains(QStringLiteral("21")));
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().text.contains(QStringLiteral("x.pdf")));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
  }

  // The tool bar's hints, as the operator reads them.
  void hints() {
    TPravelPreview p;
    const QList<QPair<QToolButton*, QString>> buttons = {
        {p.ToolButton1, QStringLiteral("按页面高度显示")},
        {p.ToolButton2, QStringLiteral("按页面宽度显示")},
        {p.ToolButton3, QStringLiteral("按实际大小显示")},
        {p.ToolButton5, QStringLiteral("第一页")},
        {p.ToolButton6, QStringLiteral("前一页")},
        {p.ToolButton7, QStringLiteral("后一页")},
        {p.ToolButton8, QStringLiteral("最后一页")},
        {p.ToolButton10, QStringLiteral("打印机和页面设置")},
        {p.ToolButton11, QStringLiteral("打印")},
        {p.ToolButton13, QStringLiteral("导出PDF")}};
    for (const auto& [b, hint] : buttons) {
      QCOMPARE(b->toolTip(), hint);
      QVERIFY(!b->icon().isNull());
    }
    QCOMPARE(p.TrackBar1->toolTip(), QStringLiteral("任意比例调节"));
    QCOMPARE(p.windowTitle(), QStringLiteral("打印预览"));
    QCOMPARE(p.BitBtn1->text(), QStringLiteral("关闭"));
  }
};

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
