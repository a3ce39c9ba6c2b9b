// Figures of the seeker list report: laying out and writing 10 000 seekers as a PDF, and
// the time from the preview request to its first page on screen.
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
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

void RunReportBenchmarks(const BenchEnv& env) {
  constexpr int kReportSeekers = 10000;
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(env.dbFile, env.key);
  qzryreportForm = new TqzryreportForm;
  // The list as the seeker window holds it, cut to the report's size.
  db::DataSet list(tessaryDMForm->mainADOC);
  list.setCommandText(kSeekerList + QStringLiteral(" limit %1").arg(kReportSeekers));
  list.open();
  report::Report* rep = qzryreportForm->QuickRep1;
  rep->setDataSet(&list);
  qzryreportForm->QRLabel3->setText(os::Today().toString(QStringLiteral("yyyy-MM-dd")));

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("seekers.pdf"));
  int pages = 0;
  const double layoutMs = MedianMs(3, [&] { pages = rep->prepare(); });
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
    QObject::connect(preview->QRPreview1, &report::PreviewControl::pagePainted, [&] {
      if (!painted) open.push_back(double(clock.nsecsElapsed()) / 1e6);
      painted = true;
    });
    QElapsedTimer wait;
    wait.start();
    while (!painted && wait.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!painted) preview->QRPreview1->widget()->repaint();
    return 0;
  });
  for (int i = 0; i < kRuns; ++i) {
    clock.start();
    qzryreportForm->Print();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetModalHandler({});
  std::sort(open.begin(), open.end());
  const double openMs = open.empty() ? 0 : open[open.size() / 2];
  std::fprintf(stderr, "report: %d seekers on %d pages laid out in %.0f ms, PDF %.1f MB\n",
               list.recordCount(), pages, layoutMs, double(QFile(file).size()) / 1048576.0);
  PrintFigure(QStringLiteral("report_pdf_s"), pdfMs / 1000.0, QStringLiteral("s"), 3);
  PrintFigure(QStringLiteral("preview_open_ms"), openMs, QStringLiteral("ms"), 500);

  delete qzryreportForm;
  qzryreportForm = nullptr;
  list.close();
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}
