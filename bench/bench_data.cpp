// Figures of the data-access layer against the bare engine on the same database.
#include <sqlite3.h>

#include <QCoreApplication>
#include <cstdio>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace {

constexpr int kPairs = 7;

std::int64_t EngineCount(sqlite3* h, const char* sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
  std::int64_t n = -1;
  if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace

void RunDataBenchmarks(const BenchEnv& env) {
  db::Connection c;
  c.open(env.dbFile, env.key);
  sqlite3* h = c.handle();

  // open_ratio: the seeker list into a data set vs. the bare step loop, run in pairs so that
  // both halves of a pair see the machine in the same state; the median of the pairs' ratios.
  db::DataSet ds(&c);
  ds.setCommandText(kSeekerList);
  std::uint64_t sink = 0;
  std::vector<double> bare, layer, ratios;
  for (int i = 0; i < kPairs; ++i) {
    bare.push_back(MedianMs(1, [&] { sink += BareRead(h, kSeekerList); }));
    // Closed, then the event loop runs once, as between two openings in the program.
    layer.push_back(MedianMs(
        1, [&] { ds.open(); },
        [&] {
          ds.close();
          QCoreApplication::processEvents();
        }));
    ratios.push_back(layer.back() / bare.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::fprintf(stderr, "open: data set %.1f ms, bare loop %.1f ms (medians; checksum %llu)\n",
               median(layer), median(bare), static_cast<unsigned long long>(sink % 10));
  PrintFigure(QStringLiteral("open_ratio"), median(ratios), QStringLiteral("x"), 1.5);

  ds.open();

  // filter_ratio: the list's filter on the open data set vs. the engine counting.
  const QString filter =
      QStringLiteral("[状态]='待介绍' and [交费]>0 and [欲从事岗位] like '*焊工*'");
  const char* countSql =
      "select count(*) from [求职登记] where [状态]='待介绍' and [交费]>0 and "
      "[欲从事岗位] like '%焊工%'";
  std::int64_t engineRows = 0;
  const double engineMs = MedianMs(kRuns, [&] { engineRows = EngineCount(h, countSql); });
  const double filterMs = MedianMs(
      kRuns,
      [&] {
        ds.setFilter(filter);
        ds.setFiltered(true);
      },
      [&] { ds.setFiltered(false); });
  ds.setFilter(filter);
  ds.setFiltered(true);
  std::fprintf(stderr, "filter: data set %.2f ms (%d rows), engine %.2f ms (%lld rows)\n", filterMs,
               ds.recordCount(), engineMs, static_cast<long long>(engineRows));
  if (ds.recordCount() != engineRows) std::fprintf(stderr, "filter: ROW COUNTS DIFFER\n");
  PrintFigure(QStringLiteral("filter_ratio"), filterMs / engineMs, QStringLiteral("x"), 1.0);
  ds.setFiltered(false);
  ds.setFilter(QString());

  // match_ms: the matching rule as the record callback over every seeker.
  const QString job = QStringLiteral("焊工");
  const QString wantedField = QStringLiteral("欲从事岗位");
  ds.setOnFilterRecord([&job, &wantedField](const db::RecordRef& r) {
    return !job.isEmpty() && r.field(wantedField).toString().contains(job);
  });
  const double matchMs = MedianMs(
      kRuns, [&] { ds.setFiltered(true); }, [&] { ds.setFiltered(false); });
  ds.setFiltered(true);
  std::fprintf(stderr, "match: %d of %d seekers\n", ds.recordCount(), ds.rawCount());
  PrintFigure(QStringLiteral("match_ms"), matchMs, QStringLiteral("ms"), 30);
  ds.setFiltered(false);
  ds.setOnFilterRecord({});

  // rss_mb: peak resident memory, the full data set open.
  PrintFigure(QStringLiteral("rss_mb"), PeakRssMb(), QStringLiteral("MB"), 200);
  ds.close();
  c.close();
}
