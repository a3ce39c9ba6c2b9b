// Figures of the registration dialog's duplicate look-up and of the lists' xlsx export.
#include <QApplication>
#include <QTemporaryDir>
#include <QFileInfo>
#include <cstdio>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "store/dbfiles.h"
#include "store/seekercheck.h"
#include "store/startupcheck.h"

// The checks start-up runs on a database file once it is open: the engine's quick check,
// then the program's own objects and the schema.
double StartupCheckMs(const BenchEnv& env) {
  db::Connection c;
  c.open(env.dbFile, env.key);
  QString damage, shortfall;
  const double ms = MedianMs(kRuns, [&] {
    damage = startupcheck::Damage(c);
    shortfall = SchemaShortfall(c);
  });
  // The benchmark's database holds the seekers' table alone, so the schema check stops early;
  // it is a few statements against the quick check's pass over every page.
  if (!damage.isEmpty()) std::fprintf(stderr, "start-up check: %s\n", qPrintable(damage));
  c.close();
  return ms;
}

void RunStartupCheckBenchmark(const BenchEnv& env, const QString& name) {
  const double ms = StartupCheckMs(env);
  // The target holds at 100 000 seekers; larger files are told as they are.
  if (env.seekers <= 100000) {
    PrintFigure(name, ms, QStringLiteral("ms"), 300);
  } else {
    std::printf("%s %.2f ms at %d seekers\n", qPrintable(name), ms, env.seekers);
    std::fflush(stdout);
  }
}

void RunCheckBenchmarks(const BenchEnv& env) {
  // startup_check_ms: what start-up adds before the login window, on the whole file.
  RunStartupCheckBenchmark(env, QStringLiteral("startup_check_ms"));
  db::Connection c;
  c.open(env.dbFile, env.key);
  // The delivered database's builder creates these two.
  c.exec(QStringLiteral("create index if not exists [求职登记_身份证号] on [求职登记] (%1)")
             .arg(seekercheck::kIdKey));
  c.exec(QStringLiteral("create index if not exists [求职登记_手机] on [求职登记] (%1)")
             .arg(seekercheck::kMobileKey));

  // duplicate_lookup_ms: one look-up (ID number and mobile) of a stored seeker's values.
  db::Query sample(&c);
  sample.setSQL(QStringLiteral("select [编号],[身份证号],[手机] from [求职登记] where [编号] % 997 = 0"));
  sample.open();
  const int n = sample.recordCount();
  int step = 0;
  size_t found = 0;
  const double lookupMs = MedianMs(std::max(5, std::min(n, 101)), [&] {
    const int r = step++ % std::max(1, n);
    found += seekercheck::FindDuplicates(c, sample.value(r, 1).toString(),
                                         sample.value(r, 2).toString(),
                                         int(sample.value(r, 0).toInt()))
                 .size();
  });
  sample.close();
  std::fprintf(stderr, "duplicates: %zu found over the samples\n", found);
  PrintFigure(QStringLiteral("duplicate_lookup_ms"), lookupMs, QStringLiteral("ms"), 5);

  // export_xlsx_s: every seeker of the list's statement, every column, to a workbook.
  db::DataSet list(&c);
  list.setCommandText(kSeekerList);
  list.open();
  DBGrid grid;
  grid.setDataSet(&list);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("seekers.xlsx"));
  QString error;
  QElapsedTimer t;
  t.start();
  const bool ok = ExportGrid(&grid, file, &error);
  const double seconds = double(t.nsecsElapsed()) / 1e9;
  std::fprintf(stderr, "export: %d rows, %.1f MB%s%s\n", list.recordCount(),
               double(QFileInfo(file).size()) / 1048576.0, ok ? "" : ", FAILED: ",
               qPrintable(error));
  PrintFigure(QStringLiteral("export_xlsx_s"), seconds, QStringLiteral("s"), 5);
  list.close();
  c.close();
}
