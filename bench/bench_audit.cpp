// Figures of the operation log and the follow-ups: log_write_ms, log_verify_s, followup_ms.
#include <sqlite3.h>

#include <QDate>
#include <QStringList>
#include <cstdio>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "store/followups.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/session.h"
#include "store/tessaryDM.h"


QStringList BenchLogFields(qint64 i) {
  return {QString::number(i),
          QStringLiteral("2026-01-05 09:30:00"),
          QStringLiteral("张丽"),
          QStringLiteral("desk-1"),
          oplog::kModify,
          schema::kSeekers,
          QString::number(i % 100000),
          QStringLiteral("交费 %1.00 → %2.00；备注  → 老客户").arg(i % 500).arg(i % 500 + 30)};
}

namespace {

// This is a row count, while schema::kReferrals is the table's name. It caps the seeker numbers
// taken, so a database with fewer seekers gets fewer referrals.
constexpr int kReferrals = 100000;
constexpr int kChainLines = 1000000;

// The key has to be set before anything reads the file, and the page size after the key but before
// the first page is decrypted, or the file can't be read. The caller closes the handle.
sqlite3* OpenRaw(const BenchEnv& env) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(env.dbFile.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
  const QByteArray key = env.key.toUtf8();
  sqlite3_key(h, key.constData(), int(key.size()));
  sqlite3_exec(h, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
  return h;
}

// A referral for each seeker, dated over the last 60 days; those of seekers 介绍中 are still
// 介绍中, the others have their result.
void AddReferrals(const BenchEnv& env) {
  sqlite3* h = OpenRaw(env);
  for (const schema::Table& t : schema::Tables()) {
    // Only the openings' table is created here; the seekers' and referrals' tables must exist
    // already for the insert below.
    if (t.name != schema::kOpenings) continue;
    QStringList columns;
    for (const schema::Column& col : t.columns)
      columns << QStringLiteral("[%1] %2").arg(col.name, col.type);
    sqlite3_exec(h,
                 QStringLiteral("create table if not exists [%1] (%2)")
                     .arg(t.name, columns.join(QStringLiteral(", ")))
                     .toUtf8()
                     .constData(),
                 nullptr, nullptr, nullptr);
  }
  sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  // One statement makes all the rows inside the engine. The date goes back by the seeker's number
  // modulo 60: seeker 125 is dated 5 days before today, seeker 120 today.
  sqlite3_prepare_v2(h,
                     "insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],[招工工种],"
                     "[介绍结果]) select [编号], date(?, '-' || ([编号] % 60) || ' days'), [姓名], "
                     "'企业' || ([编号] % 997), '电工', case [状态] when '介绍中' then '介绍中' "
                     "when '成功' then '成功' else '失败' end from [求职登记] where [编号]<=?",
                     -1, &st, nullptr);
  const QByteArray today = os::Today().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  sqlite3_bind_text(st, 1, today.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, kReferrals);
  sqlite3_step(st);
  sqlite3_finalize(st);
  sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

// A valid chain of `n` lines, written as the program writes them but in one transaction.
void FillChain(const BenchEnv& env, int n) {
  sqlite3* h = OpenRaw(env);
  sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "insert into [操作日志] ([ID],[时间],[操作员],[工作站],[动作],[对象],[编号],"
                     "[内容],[校验]) values (?,?,?,?,?,?,?,?,?)",
                     -1, &st, nullptr);
  QString previous;
  for (int i = 1; i <= n; ++i) {
    const QStringList f = BenchLogFields(i);
    const QString check = oplog::LineCheck(previous, f);
    sqlite3_bind_int64(st, 1, i);
    // f[0] is the ID, bound above as an integer. The others go to parameter c + 1, so f[7] lands
    // on 8 and leaves 9 for the check.
    for (int c = 1; c < 8; ++c) {
      const QByteArray b = f[c].toUtf8();
      // b ends with this turn of the loop, before the statement runs, so SQLite has to take its
      // own copy.
      sqlite3_bind_text(st, c + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    const QByteArray b = check.toLatin1();
    sqlite3_bind_text(st, 9, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
    previous = check;
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

}  // namespace

// Needs the global data module with its connection open. Each call of the lambda uses up one
// seeker number, so the 101 pairs take 202: starting from 1, the plain writes get 1, 3, 5 and so
// on, the logged ones 2, 4, 6.
double LogWriteCost(int firstSeeker) {
  db::Connection& c = *tessaryDMForm->mainADOC;
  // A referral's two writes in the write guard, with and without its line (which reads the
  // referral back and the chain's last line).
  int seeker = firstSeeker;
  auto referral = [&](bool logged) {
    tessaryDMForm->Write({}, [&] {
      db::Query* q = tessaryDMForm->ADOQ_change;
      q->close();
      q->setSQL(QStringLiteral("insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],"
                               "[招工工种],[介绍结果],[说明]) values (:bh,:jssj,:qzry,:zgdw,:zggz,"
                               ":jsjg,:sm)"));
      q->setParam(QStringLiteral("bh"), seeker);
      q->setParam(QStringLiteral("jssj"), os::Today());
      q->setParam(QStringLiteral("qzry"), QStringLiteral("基准"));
      q->setParam(QStringLiteral("zgdw"), QStringLiteral("企业7"));
      q->setParam(QStringLiteral("zggz"), QStringLiteral("电工"));
      q->setParam(QStringLiteral("jsjg"), schema::kReferred);
      q->setParam(QStringLiteral("sm"), QStringLiteral("基准"));
      q->execSQL();
      if (logged) oplog::NoteInserted(c, oplog::kReferral, schema::kReferrals, QStringLiteral("ID"));
      q->close();
      q->setSQL(QStringLiteral("update [求职登记] set [状态]=:zt where [编号]=:bh"));
      q->setParam(QStringLiteral("zt"), schema::kReferred);
      q->setParam(QStringLiteral("bh"), seeker);
      q->execSQL();
    });
    ++seeker;
  };
  // Alternating, so that the database's growth, the cache and the load of the machine weigh
  // on both alike; the medians of each.
  constexpr int kWriteRuns = 101;
  std::vector<double> plainMs, loggedMs;
  for (int i = 0; i < kWriteRuns; ++i) {
    plainMs.push_back(MedianMs(1, [&] { referral(false); }));
    loggedMs.push_back(MedianMs(1, [&] { referral(true); }));
  }
  std::sort(plainMs.begin(), plainMs.end());
  std::sort(loggedMs.begin(), loggedMs.end());
  const double plain = plainMs[kWriteRuns / 2], logged = loggedMs[kWriteRuns / 2];
  std::fprintf(stderr, "log write: referral %.2f ms without its line, %.2f ms with it\n", plain,
               logged);
  // Noise can make the logged median the smaller one; the cost is then given as 0 instead of a
  // negative time.
  return std::max(0.0, logged - plain);
}

void RunAuditBenchmarks(const BenchEnv& env) {
  // Both fills close their handle before the data module opens the file, so no lock of theirs is
  // left during the timings.
  AddReferrals(env);
  FillChain(env, kChainLines);

  tessaryDMForm = new TtessaryDMForm;
  db::Connection& c = *tessaryDMForm->mainADOC;
  c.open(env.dbFile, env.key);
  operatorName = QStringLiteral("张丽");

  // log_write_ms: the extra cost of a referral's log line.
  PrintFigure(QStringLiteral("log_write_ms"), LogWriteCost(1), QStringLiteral("ms"), 2);

  // log_verify_s: the whole chain checked.
  oplog::Verdict verdict;
  const double verifyMs = MedianMs(3, [&] { verdict = oplog::Verify(c); });
  // The logged writes timed above add their own lines to the filled chain, so a count above
  // kChainLines is expected and only a lower one is reported.
  if (!verdict.intact || verdict.lines < kChainLines)
    std::fprintf(stderr, "log verify: unexpected verdict: %s\n",
                 qPrintable(oplog::VerdictText(verdict)));
  std::fprintf(stderr, "log verify: %lld lines\n", static_cast<long long>(verdict.lines));
  PrintFigure(QStringLiteral("log_verify_s"), verifyMs / 1000, QStringLiteral("s"), 5);

  // followup_ms: the three pages over every seeker and referral.
  followups::Due due;
  const double followMs =
      MedianMs(kRuns, [&] { due = followups::Compute(c, os::Today(), 7, 60); });
  std::fprintf(stderr, "follow-ups: %lld referrals, %lld seekers, %lld openings due\n",
               static_cast<long long>(due.referrals.size()),
               static_cast<long long>(due.seekers.size()),
               static_cast<long long>(due.openings.size()));
  PrintFigure(QStringLiteral("followup_ms"), followMs, QStringLiteral("ms"), 100);
  operatorName.clear();
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}
