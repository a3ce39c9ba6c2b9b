// Figures of the seeker list window on the benchmark database.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <cstdio>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "seekers/qzry.h"
#include "store/tessaryDM.h"

namespace {

}  // namespace

// The data module and the list window on `file`, as the program creates them.
void CreateList(const QString& file, const QString& key) {
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(file, key);
  SetMessageResponder([](const Message& m) {
    std::fprintf(stderr, "list: unexpected message: %s\n", qPrintable(m.text));
    return MsgResult::Ok;
  });
  qzryForm = new TqzryForm;
}

void DestroyList() {
  SetModalHandler({});
  delete qzryForm;
  qzryForm = nullptr;
  SetMessageResponder({});
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each keystroke in "求职内容：" under a category re-filters the open data set, refreshes the
// grid model, follows the current seeker and repaints. Median ms per keystroke.
double Keystrokes(int* rowsForWelder) {
  qzryForm->ComboBox1->setCurrentIndex(1);
  const QStringList typed = {
      QStringLiteral("焊"), QStringLiteral("焊工"), QStringLiteral("焊"), QString(),
      QStringLiteral("电"), QStringLiteral("电工"), QStringLiteral("电"), QString(),
      QStringLiteral("普"), QStringLiteral("普工"), QStringLiteral("普"), QString()};
  int step = 0;
  const double ms = MedianMs(4 * int(typed.size()), [&] {
    qzryForm->Edit1->setText(typed[step++ % typed.size()]);
    qzryForm->DBGrid1->viewport()->repaint();
  });
  qzryForm->Edit1->setText(QStringLiteral("焊工"));
  *rowsForWelder = tessaryDMForm->ADODS_qzdj->recordCount();
  return ms;
}

// Milliseconds from OpenList until the window is about to show. The window is then closed
// (untimed) as the operator closes it, so each opening starts from a closed list.
double TimeOpenList() {
  QElapsedTimer clock;
  double ms = 0;
  SetModalHandler([&](QDialog*) {
    ms = double(clock.nsecsElapsed()) / 1e6;
    return 0;
  });
  clock.start();
  qzryForm->OpenList();
  SetModalHandler({});
  qzryForm->FormClose();
  QApplication::processEvents();
  return ms;
}

void RunListBenchmarks(const BenchEnv& env, const QString& legacyFile) {
  CreateList(env.dbFile, env.key);

  // list_open_ratio: opening the list against the bare loop; list_keystroke_ms on the last.
  std::vector<double> open, bare;
  std::uint64_t sink = 0;
  double keystrokeMs = 0;
  int welders = 0;
  for (int i = 0; i < kRuns; ++i) {
    bare.push_back(
        MedianMs(1, [&] { sink += BareRead(tessaryDMForm->mainADOC->handle(), kSeekerList); }));
    open.push_back(TimeOpenList());
  }
  SetModalHandler([&](QDialog*) {
    keystrokeMs = Keystrokes(&welders);
    return 0;
  });
  qzryForm->OpenList();
  SetModalHandler({});
  const double openMs = Median(open), bareMs = Median(bare);
  std::fprintf(stderr,
               "list open: %.1f ms, bare loop %.1f ms (%llu); keystroke: %d rows for 焊工\n",
               openMs, bareMs, static_cast<unsigned long long>(sink % 10), welders);
  PrintFigure(QStringLiteral("list_keystroke_ms"), keystrokeMs, QStringLiteral("ms"), 30);
  PrintFigure(QStringLiteral("list_open_ratio"), openMs / bareMs, QStringLiteral("x"), 2.0);

  // page_gain_ratio: the same list on the delivered 4096-byte pages and on a 1024-byte-page
  // copy of the same data, alternately, each on a connection opened afresh.
  std::vector<double> full, legacy, bareFull, bareLegacy;
  for (int i = 0; i < kRuns; ++i) {
    tessaryDMForm->mainADOC->open(legacyFile, env.key);
    legacy.push_back(TimeOpenList());
    bareLegacy.push_back(
        MedianMs(1, [&] { sink += BareRead(tessaryDMForm->mainADOC->handle(), kSeekerList); }));
    tessaryDMForm->mainADOC->open(env.dbFile, env.key);
    full.push_back(TimeOpenList());
    bareFull.push_back(
        MedianMs(1, [&] { sink += BareRead(tessaryDMForm->mainADOC->handle(), kSeekerList); }));
  }
  std::fprintf(stderr,
               "list open: %.1f ms on 4096-byte pages, %.1f ms on 1024-byte pages; bare loop "
               "%.1f ms and %.1f ms\n",
               Median(full), Median(legacy), Median(bareFull), Median(bareLegacy));
  PrintFigure(QStringLiteral("page_gain_ratio"), Median(full) / Median(legacy),
              QStringLiteral("x"), 0.6);
  DestroyList();
}

void RunScaleBenchmarks(const BenchEnv& env) {
  CreateList(env.dbFile, env.key);
  double keystrokeMs = 0;
  int welders = 0;
  SetModalHandler([&](QDialog*) {
    keystrokeMs = Keystrokes(&welders);
    return 0;
  });
  QElapsedTimer clock;
  clock.start();
  qzryForm->OpenList();
  std::fprintf(stderr, "list at %d seekers: open and keystrokes %.1f s, %d rows for 焊工\n",
               env.seekers, double(clock.elapsed()) / 1000.0, welders);
  PrintFigure(QStringLiteral("list_keystroke_1m_ms"), keystrokeMs, QStringLiteral("ms"), 100);
  DestroyList();
}

// The list window opened, shown, painted and closed by its close button five times.
// Printed for the parent: "rss_list_mb <peak>" and "rss_after_close_mb <growth>".
int RunListMemoryChild(const BenchEnv& env) {
  CreateList(env.dbFile, env.key);
  QApplication::processEvents();
  const double before = CurrentRssMb();
  SetModalHandler([](QDialog* window) {
    window->show();
    QApplication::processEvents();
    qzryForm->DBGrid1->viewport()->repaint();
    qzryForm->DBGrid2->viewport()->repaint();
    qzryForm->DBGrid3->viewport()->repaint();
    window->close();
    QApplication::processEvents();
    return 0;
  });
  for (int i = 0; i < 5; ++i) qzryForm->OpenList();
  const double after = CurrentRssMb();
  std::printf("rss_list_mb %.2f\nrss_after_close_mb %.2f\n", PeakRssMb(), after - before);
  std::fprintf(stderr, "list memory: %.1f MB before the first opening, %.1f MB after the last close\n",
               before, after);
  DestroyList();
  return 0;
}

void RunListMemory(const BenchEnv& env) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--list-memory"), env.dbFile, QStringLiteral("--seekers"),
               QString::number(env.seekers)});
  if (!child.waitForFinished(-1) || child.exitCode() != 0) {
    std::fprintf(stderr, "list memory: the measuring process failed\n");
    return;
  }
  double peak = -1, growth = -1;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 2) continue;
    if (parts[0] == "rss_list_mb") peak = parts[1].toDouble();
    if (parts[0] == "rss_after_close_mb") growth = parts[1].toDouble();
  }
  PrintFigure(QStringLiteral("rss_list_mb"), peak, QStringLiteral("MB"), 150);
  PrintFigure(QStringLiteral("rss_after_close_mb"), growth, QStringLiteral("MB"), 20);
}
