// Figures of the seeker list report: laying out and writing 10 000 seekers as a PDF, the
// time from the preview request to its first page on screen, and the memory a closed
// preview of the whole list leaves behind.
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/widgets/modal.h"
#include "printing/mypreview.h"
#include "seekers/qzryreport.h"
#include "store/tessaryDM.h"
#include "platform/os/clock.h"

// Feeds the seeker query to the report form and measures layout, PDF output and preview. Print
// hands its preview window to the modal handler, which does what an operator would and returns so
// that Print can finish. Both measuring functions build the data module first, then the form, then
// a local data set on the module's connection, and take them down in a fixed order. Memory is
// measured in a child process, so that what the parent has already allocated does not count; the
// child prints its figures on stdout and RunPreviewMemory parses them.
void RunReportBenchmarks(const BenchEnv& env) {
  constexpr int kReportSeekers = 10000;
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(env.dbFile, env.key);
  qzryreportForm = new TqzryreportForm;
  // The list as the seeker window holds it, cut to the report's size.
  db::DataSet list(tessaryDMForm->mainADOC);
  // The limit is appended as text, so kSeekerList must be a statement that can still take one at
  // its end.
  list.setCommandText(kSeekerList + QStringLiteral(" limit %1").arg(kReportSeekers));
  list.open();
  report::Report* rep = qzryreportForm->QuickRep1;
  rep->setDataSet(&list);
  qzryreportForm->QRLabel3->setText(os::Today().toString(QStringLiteral("yyyy-MM-dd")));

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("seekers.pdf"));
  int pages = 0;
  const double layoutMs = MedianMs(3, [&] { pages = rep->prepare(); });
  // The layout is done again in each run, so report_pdf_s covers both layout and writing, not the
  // writing alone.
  const double pdfMs = MedianMs(3, [&] {
    pages = rep->prepare();
    rep->writePdf(file);
  });

  // preview_open_ms: from the print request to the first page painted in the preview.
  QElapsedTimer clock;
  std::vector<double> open;
  SetModalHandler([&](QDialog* w) {
    auto* preview = qobject_cast<TPravelPreview*>(w);
    if (!preview) return 0;
    bool painted = false;
    // The signal can come more than once per window; `painted` lets only the first add a time, so
    // one opening gives at most one entry.
    QObject::connect(preview->QRPreview1, &report::PreviewControl::pagePainted, [&] {
      if (!painted) open.push_back(double(clock.nsecsElapsed()) / 1e6);
      painted = true;
    });
    QElapsedTimer wait;
    wait.start();
    // The handler has to pump events itself for the paint to arrive, and gives up waiting after
    // five seconds.
    while (!painted && wait.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!painted) preview->QRPreview1->widget()->repaint();
    return 0;
  });
  for (int i = 0; i < kRuns; ++i) {
    clock.start();
    qzryreportForm->Print();
    // Objects left to deleteLater by Print are freed here, after the time was taken, instead of
    // piling up over the runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetModalHandler({});
  std::sort(open.begin(), open.end());
  // With no paint recorded the vector is empty, and the figure is 0 instead of a read past its
  // end.
  const double openMs = open.empty() ? 0 : open[open.size() / 2];
  std::fprintf(stderr, "report: %d seekers on %d pages laid out in %.0f ms, PDF %.1f MB\n",
               list.recordCount(), pages, layoutMs, double(QFile(file).size()) / 1048576.0);
  PrintFigure(QStringLiteral("report_pdf_s"), pdfMs / 1000.0, QStringLiteral("s"), 3);
  PrintFigure(QStringLiteral("preview_open_ms"), openMs, QStringLiteral("ms"), 500);

  delete qzryreportForm;
  qzryreportForm = nullptr;
  // Closed by hand while the connection still exists: `list` itself is destroyed only at the end
  // of the function, after the data module. The form went first because its report points to
  // `list`.
  list.close();
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}

// The seeker list report's preview over the whole list, opened, painted and closed by its
// close button. Printed for the parent: "rss_after_preview_mb <growth>" and
// "rss_preview_peak_mb <peak>".
int RunPreviewMemoryChild(const BenchEnv& env) {
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(env.dbFile, env.key);
  qzryreportForm = new TqzryreportForm;
  db::DataSet list(tessaryDMForm->mainADOC);
  list.setCommandText(kSeekerList);
  list.open();
  qzryreportForm->QuickRep1->setDataSet(&list);
  qzryreportForm->QRLabel3->setText(os::Today().toString(QStringLiteral("yyyy-MM-dd")));
  QApplication::processEvents();
  // Taken with the list open, the form built and pending events handled, so the growth is the
  // preview's alone.
  const double before = CurrentRssMb();
  int pages = 0;
  SetModalHandler([&](QDialog* w) {
    auto* preview = qobject_cast<TPravelPreview*>(w);
    if (!preview) return 0;
    pages = preview->QRPreview1->pageCount();
    preview->show();
    QApplication::processEvents();
    preview->QRPreview1->widget()->repaint();
    preview->BitBtn1->click();
    return 0;
  });
  qzryreportForm->Print();
  SetModalHandler({});
  // Deleting the closed window can post further events and deletions, so several rounds run before
  // memory is read again.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  const double after = CurrentRssMb();
  // The parent looks for this exact name, one space and a number. Text for people goes to stderr,
  // which it does not parse.
  std::printf("rss_after_preview_mb %.2f\nrss_preview_peak_mb %.2f\n", after - before,
              PeakRssMb());
  std::fprintf(stderr,
               "preview memory: %d seekers on %d pages; %.1f MB before, %.1f MB after closing, "
               "peak %.1f MB\n",
               list.recordCount(), pages, before, after, PeakRssMb());
  delete qzryreportForm;
  qzryreportForm = nullptr;
  list.close();
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
  return 0;
}

void RunPreviewMemory(const BenchEnv& env) {
  QProcess child;
  // The child's stderr goes straight to the console, and stdout stays readable here.
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--preview-memory"), env.dbFile});
  if (!child.waitForFinished(-1) || child.exitCode() != 0) {
    std::fprintf(stderr, "preview memory: the measuring process failed\n");
    return;
  }
  // Stays -1 if the child's line is missing, which no reading is confused with as easily as 0.
  double growth = -1;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 2 && parts[0] == "rss_after_preview_mb") growth = parts[1].toDouble();
  }
  PrintFigure(QStringLiteral("rss_after_preview_mb"), growth, QStringLiteral("MB"), 20);
}
