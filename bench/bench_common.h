#pragma once
// Shared helpers of the benchmark programs.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

constexpr int kRuns = 5;
namespace db {
class DataSet;
}

inline const QString kSeekerList = QStringLiteral("select * from [求职登记] order by [编号] DESC");

struct BenchEnv {
  QString dbFile;  // the temporary encrypted database
  QString key;
  int seekers = 0;
};

// Median wall time in milliseconds of `runs` calls of `f`; `between` runs untimed after each.
inline double MedianMs(int runs, const std::function<void()>& f,
                       const std::function<void()>& between = {}) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    if (between) between();
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Every row and column through the C API, touching each value as the layer must.
inline std::uint64_t BareRead(sqlite3* h, const QString& sql) {
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr);
  const int n = sqlite3_column_count(st);
  std::uint64_t sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          sum += std::uint64_t(sqlite3_column_int64(st, c));
          break;
        case SQLITE_FLOAT:
          sum += std::uint64_t(sqlite3_column_double(st, c));
          break;
        case SQLITE_NULL:
          break;
        default: {
          const unsigned char* p = sqlite3_column_text(st, c);
          const int bytes = sqlite3_column_bytes(st, c);
          sum += std::uint64_t(bytes) + (bytes ? p[0] : 0);
        }
      }
    }
  }
  sqlite3_finalize(st);
  return sum;
}

// One line: "<name> <value> <unit> target <target> <ok|MISS>".
inline void PrintFigure(const QString& name, double value, const QString& unit, double target,
                        bool lowerIsBetter = true) {
  const bool ok = lowerIsBetter ? value <= target : value >= target;
  std::printf("%s %.2f %s target %s %s\n", qPrintable(name), value, qPrintable(unit),
              qPrintable(QString::number(target)), ok ? "ok" : "MISS");
  std::fflush(stdout);
}

// A memory line of /proc/self/status ("VmHWM:", "VmRSS:") in MB.
inline double StatusMb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith(key)) {
      const QByteArray kb = line.mid(int(qstrlen(key))).trimmed().split(' ').value(0);
      return kb.toDouble() / 1024.0;
    }
  }
  return 0;
}
// Peak resident memory of this process so far, and the present one.
inline double PeakRssMb() { return StatusMb("VmHWM:"); }
inline double CurrentRssMb() { return StatusMb("VmRSS:"); }

void RunDataBenchmarks(const BenchEnv& env);
// The list figures on `env` and, for page_gain_ratio, on `legacyFile`: the same data with
// the engine's default 1024-byte pages.
void RunListBenchmarks(const BenchEnv& env, const QString& legacyFile);
// list_keystroke_1m_ms on a database of a million seekers.
void RunScaleBenchmarks(const BenchEnv& env);
// rss_list_mb and rss_after_close_mb, measured in a process of their own.
void RunListMemory(const BenchEnv& env);
// match_openings_ms and referral_ms (adds openings and employers to the database).
void RunReferralBenchmarks(const BenchEnv& env);
int RunListMemoryChild(const BenchEnv& env);
// fee_query_ms.
void RunFeeBenchmarks(const BenchEnv& env);
// The seeker list report's figures: report_pdf_s and preview_open_ms.
void RunReportBenchmarks(const BenchEnv& env);
// rss_after_preview_mb, measured in a process of its own.
void RunPreviewMemory(const BenchEnv& env);
int RunPreviewMemoryChild(const BenchEnv& env);
void RunEmployerBenchmarks(const BenchEnv& env);
// startup_check_ms (the quick check and the schema checks of an open file) under `name`.
void RunStartupCheckBenchmark(const BenchEnv& env, const QString& name);
// import_xlsx_s and import_preview_ms, on copies of the database.
void RunImportBenchmarks(const BenchEnv& env);
// log_write_ms, log_verify_s and followup_ms (adds referrals and a long log).
void RunAuditBenchmarks(const BenchEnv& env);
// The extra milliseconds of a referral's log line in the write guard of the data module's
// connection (either engine), from seeker `firstSeeker` on (202 seekers used).
double LogWriteCost(int firstSeeker);
// The fields (ID first) of line `i` of the benchmarks' long operation log.
QStringList BenchLogFields(qint64 i);
// stats_ms: both statistics tables of a year by month; with `scale`, stats_1m_ms.
void RunStatsBenchmarks(const BenchEnv& env, bool scale);
// Adds the duplicate look-up's indexes to the database: run last.
void RunCheckBenchmarks(const BenchEnv& env);
// The seeker list window's figures on a server: moving the file onto it first. With an empty
// `conninfo`, a throwaway cluster is started and removed.
void RunServerBenchmarks(const BenchEnv& env, const QString& conninfo);

// The list window helpers of bench_list.cpp.
void CreateList(const QString& file, const QString& key);
void DestroyList();
double Median(std::vector<double> v);
double Keystrokes(int* rowsForWelder);
double TimeOpenList();
// The referral dialog filled for the seeker on the list's row `row`, as an operator leaves it.
void FillBenchReferral(db::DataSet* seekers, int row);
