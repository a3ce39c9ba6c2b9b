// Figures of the fee records window on the benchmark database.
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QStringList>
#include <cstdio>
#include <random>

#include "bench_common.h"
#include "fees/sfjllb.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/msgbox.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

namespace {

// Adds 200 000 fee movements to the database and times how long the fee window takes to show one
// year of them. The rows are written through the data module's own connection, and the window's
// grid is tied to that module's query before the timing. The random generator has a fixed seed, so
// the same number of seekers gives the same rows on every run; one more draw in the loop would
// change the values after it.
constexpr int kFeeRows = 200000;

// 200 000 movements spread over three years, with the indexes of the delivered database.
void AddFees(db::Connection& c, int seekers) {
  for (const schema::Table& t : schema::Tables()) {
    if (t.name != schema::kFees) continue;
    QStringList columns;
    for (const schema::Column& col : t.columns)
      columns << QStringLiteral("[%1] %2").arg(col.name, col.type);
    c.exec(QStringLiteral("create table if not exists [%1] (%2)")
               .arg(t.name, columns.join(QStringLiteral(", "))));
  }
  c.exec(
      QStringLiteral("create index if not exists [收费登记_发生时间] on [收费登记] ([发生时间])"));
  // The amount and the person stand behind the kind and the date, so a query that needs only these
  // four columns can be answered from the index without reading the table.
  c.exec(
      QStringLiteral("create index if not exists [收费登记_收退] on [收费登记] "
                     "([收退],[发生时间],[金额],[求职人员])"));
  sqlite3* h = c.handle();
  sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  const QByteArray sql = QStringLiteral(
                             "insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间],"
                             "[说明]) values (?,?,?,?,?,?)")
                             .toUtf8();
  sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
  std::mt19937 rng(12);
  const QStringList names =
      QString::fromUtf8("王伟 李娜 张敏 刘洋 陈静 杨磊 黄艳 赵勇").split(u' ');
  const QStringList remarks = QString::fromUtf8("报名费 介绍费 押金 培训费 退介绍费").split(u' ');
  const QDate first(2024, 1, 1);
  const int days = int(first.daysTo(QDate(2026, 12, 31))) + 1;
  auto text = [&](int i, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  };
  for (int i = 0; i < kFeeRows; ++i) {
    const bool refund = rng() % 8 == 0;
    // Numbers run from 1 to seekers; max() keeps the modulo from dividing by zero when there are
    // none.
    sqlite3_bind_int(st, 1, 1 + int(rng() % unsigned(std::max(1, seekers))));
    text(2, names[int(rng() % unsigned(names.size()))]);
    text(3, refund ? schema::kFeeOut : schema::kFeeIn);
    // Whole hundredths from 100 to 50099, so the amounts lie between 1.00 and 500.99.
    sqlite3_bind_double(st, 4, double(100 + rng() % 50000) / 100.0);
    // Spreads the rows evenly and in date order over 1096 days, about 182 a day: row 100000 gets
    // 100000 * 1096 / 200000 = 548 days, which is 2025-07-02, and the last row falls on
    // 2026-12-31.
    text(5, first.addDays(qint64(i) * days / kFeeRows).toString(QStringLiteral("yyyy-MM-dd")));
    text(6, rng() % 3 ? remarks[int(rng() % unsigned(remarks.size()))] : QString());
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
}

}  // namespace

void RunFeeBenchmarks(const BenchEnv& env) {
  tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->mainADOC->open(env.dbFile, env.key);
  AddFees(*tessaryDMForm->mainADOC, env.seekers);
  SetMessageResponder([](const Message& m) {
    std::fprintf(stderr, "fees: unexpected message: %s\n", qPrintable(m.text));
    return MsgResult::Ok;
  });
  sfjllbForm = new TsfjllbForm;
  sfjllbForm->DBGrid1->setDataSet(tessaryDMForm->ADOQ_sfdjxx);

  // fee_query_ms: the two statistics statements and the list reopened for one year.
  const QDate from(2025, 1, 1), to(2025, 12, 31);
  // About 66 600 of the added rows fall in 2025. Events still queued are handled between the runs,
  // outside the timed part.
  const double ms = MedianMs(
      kRuns, [&] { sfjllbForm->ShowPeriod(from, to); }, [] { QApplication::processEvents(); });
  std::fprintf(stderr, "fee query: %d of %d rows in the year, 收费次数 %s\n",
               tessaryDMForm->ADOQ_sfdjxx->recordCount(), kFeeRows,
               qPrintable(sfjllbForm->Label10->text()));
  PrintFigure(QStringLiteral("fee_query_ms"), ms, QStringLiteral("ms"), 150);

  delete sfjllbForm;
  SetMessageResponder({});
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}
