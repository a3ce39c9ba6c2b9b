// The statistics window's figures: both tables of one year by month.
#include <sqlite3.h>

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "bench_common.h"
#include "platform/db/connection.h"
#include "stats/figures.h"
#include "store/schema.h"

namespace {

// Times the calculation of one calendar year's statistics against a database of made-up rows.
// Measure creates the file in a temporary directory, lets Build fill it with tables, rows and
// indexes, then times stats::Compute over 2025 on the same connection. The rows span three years,
// so about two thirds of them lie outside the range asked for. RunStatsBenchmarks supplies the row
// counts and the targets, with a far larger set only when scale is set.
const QStringList kStatTrades = QString::fromUtf8(
                                    "普工 电工 焊工 厨师 服务员 保安 司机 文员 会计 销售 保洁 家政 "
                                    "育婴师 月嫂 叉车工 仓管 快递员 外卖骑手 钳工 车工 电焊工 木工 "
                                    "油漆工 水电工 瓦工 钢筋工 面点师 收银员 导购 客服 护工 "
                                    "养老护理员 美容师 理发师 缝纫工 质检员 操作工 装配工 物流专员 "
                                    "货车司机")
                                    .split(u' ');

struct Sizes {
  // The callers fill this by position, so the order of the fields matters: {100000, 20000, 100000,
  // 200000} means 20000 openings and 200000 fees.
  int seekers, openings, referrals, fees;
};

// A database of the given size, its rows spread over 2024..2026, with the delivered
// database's indexes.
void Build(db::Connection& c, const Sizes& n) {
  for (const schema::Table& t : schema::Tables()) {
    QStringList columns;
    for (const schema::Column& col : t.columns)
      columns << QStringLiteral("[%1] %2").arg(col.name, col.type);
    c.exec(QStringLiteral("create table [%1] (%2)").arg(t.name, columns.join(QStringLiteral(", "))));
  }

  sqlite3* h = c.handle();
  // The fixed seed gives the same rows on every run, so that timings can be compared.
  std::mt19937 rng(25);
  const auto upTo = [&](int k) { return int(rng() % unsigned(k)); };
  const QDate first(2024, 1, 1);
  const int days = int(first.daysTo(QDate(2026, 12, 31))) + 1;
  // Spreads the rows evenly and in ascending order over the 1096 days. With 100000 rows, row 50000
  // gets offset 548, which is 2025-07-02, and the last row offset 1095, which is 2026-12-31.
  const auto day = [&](int i, int count) {
    return first.addDays(qint64(i) * days / count).toString(QStringLiteral("yyyy-MM-dd"));
  };
  const auto trade = [&] { return kStatTrades[upTo(int(kStatTrades.size()))]; };
  const auto insert = [&](const char* sql, int rows, const std::function<QStringList(int)>& row) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
      const QStringList values = row(i);
      for (int v = 0; v < values.size(); ++v) {
        const QByteArray b = values[v].toUtf8();
        sqlite3_bind_text(st, v + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      }
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  };
  // One transaction spans all the inserts; otherwise each row would be committed by itself and the
  // build would take far longer.
  sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
  insert("insert into [工种设置] ([工种名称]) values (?)", int(kStatTrades.size()),
         [&](int i) { return QStringList{kStatTrades[i]}; });
  // 待介绍 stands twice among five entries, so about two seekers in five get it. The upTo(5) below
  // has to follow the length of this list.
  const QStringList seekerStates = QString::fromUtf8("待介绍 待介绍 介绍中 成功 失效").split(u' ');
  insert("insert into [求职登记] ([姓名],[状态],[交费],[登记时间],[欲从事岗位]) values (?,?,0,?,?)",
         n.seekers, [&](int i) {
           QStringList wanted{trade()};
           // The second and third trade are drawn independently, so a seeker names one to three,
           // 1.65 on average, and the same trade can occur twice.
           if (upTo(100) < 45) wanted << trade();
           if (upTo(100) < 20) wanted << trade();
           return QStringList{QStringLiteral("求职者%1").arg(i), seekerStates[upTo(5)],
                              day(i, n.seekers), wanted.join(QString::fromUtf8("、"))};
         });
  // One employer for every five openings: 20000 openings give 4000, named 企业0 to 企业3999. The
  // openings below draw their workplace from the same names, so that the two tables match up.
  insert("insert into [单位登记] ([登记时间],[单位名称]) values (?,?)", n.openings / 5,
         [&](int i) { return QStringList{day(i, n.openings / 5), QStringLiteral("企业%1").arg(i)}; });
  insert("insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称]) values (?,?,?,?)",
         n.openings, [&](int i) {
           return QStringList{day(i, n.openings),
                              upTo(4) ? QStringLiteral("有效") : QStringLiteral("失效"),
                              QStringLiteral("企业%1").arg(upTo(std::max(1, n.openings / 5))),
                              trade()};
         });
  const QStringList results = QString::fromUtf8("介绍中 成功 成功 失败").split(u' ');
  insert("insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],[招工工种],[介绍结果]) "
         "values (?,?,?,?,?,?)",
         n.referrals, [&](int i) {
           return QStringList{QString::number(1 + upTo(n.seekers)), day(i, n.referrals),
                              QStringLiteral("求职者"), QStringLiteral("企业"), trade(),
                              results[upTo(4)]};
         });
  insert("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间]) values (?,?,?,?,?)",
         n.fees, [&](int i) {
           // About one fee in eight is a refund. Its amount is positive as well, from 1.00 to
           // 500.99, so only [收退] tells the two directions apart.
           return QStringList{QString::number(1 + upTo(n.seekers)), QStringLiteral("求职者"),
                              upTo(8) ? QStringLiteral("收") : QStringLiteral("退"),
                              QString::number(double(100 + upTo(50000)) / 100.0, 'f', 2),
                              day(i, n.fees)};
         });
  sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
  // The delivered database's indexes, made once the rows are in.
  for (const char* sql :
       {"create index [职介登记_编号] on [职介登记] ([编号])",
        "create index [职介登记_招工单位] on [职介登记] ([招工单位])",
        "create index [用工登记_工作地点] on [用工登记] ([工作地点])",
        "create index [单位登记_单位名称] on [单位登记] ([单位名称])",
        "create index [收费登记_编号] on [收费登记] ([编号])",
        "create index [收费登记_发生时间] on [收费登记] ([发生时间])",
        "create index [收费登记_收退] on [收费登记] ([收退],[发生时间],[金额],[求职人员])",
        "create index [求职登记_登记时间] on [求职登记] ([登记时间],[欲从事岗位])",
        "create index [单位登记_登记时间] on [单位登记] ([登记时间])",
        "create index [用工登记_登记时间] on [用工登记] ([登记时间],[岗位名称])",
        "create index [职介登记_介绍时间] on [职介登记] ([介绍时间],[招工工种],[介绍结果])",
        "create index [求职登记_状态] on [求职登记] ((trim([状态])),[欲从事岗位])",
        "create index [用工登记_状态] on [用工登记] ((trim([状态])),[岗位名称])"})
    c.exec(QString::fromUtf8(sql));
}

void Measure(const BenchEnv& env, const Sizes& n, const QString& figure, double target) {
  // Declared before the connection, so the directory is removed only after the connection object
  // is gone.
  QTemporaryDir dir;
  db::Connection c;
  c.create(dir.filePath(QStringLiteral("stats.zrd")), env.key);
  QElapsedTimer t;
  t.start();
  Build(c, n);
  std::fprintf(stderr, "stats: %d seekers, %d openings, %d referrals, %d fees built in %.1f s\n",
               n.seekers, n.openings, n.referrals, n.fees, double(t.elapsed()) / 1000.0);
  // Kept outside the timed lambda, so the totals of the last run are still there to print.
  stats::Figures f;
  const double ms = MedianMs(kRuns, [&] {
    f = stats::Compute(&c, QDate(2025, 1, 1), QDate(2025, 12, 31), stats::Grain::Month);
  });
  std::fprintf(stderr, "stats: 2025 by month: %lld seekers, %lld referrals, %lld job rows\n",
               static_cast<long long>(f.total.seekers), static_cast<long long>(f.total.referrals),
               static_cast<long long>(f.jobs.size()));
  PrintFigure(figure, ms, QStringLiteral("ms"), target);
  c.close();
}

}  // namespace

void RunStatsBenchmarks(const BenchEnv& env, bool scale) {
  Measure(env, {100000, 20000, 100000, 200000}, QStringLiteral("stats_ms"), 200);
  if (scale)
    Measure(env, {1000000, 1000000, 1000000, 1000000}, QStringLiteral("stats_1m_ms"), 2000);
}
