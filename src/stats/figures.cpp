/*
 * Counts registrations, referrals and fees over a date range and sorts them into period rows and
 * job-type rows. Compute splits the range with Periods, lists the job types, then runs one grouped
 * query after another through EachRow; rowOf finds the period for a day and jobsOf the job rows
 * for a text. The period total is summed from the rows at the end, so they must be filled first.
 * Money is added up in whole fen, and rates and ratios are rounded in integers only when the cell
 * functions turn rows into text.
 */
#include "stats/figures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <QHash>

#include "platform/db/dataset.h"
#include "platform/db/value.h"

namespace stats {

namespace {

// The range's rows grouped by day, and by day and text where the job types need the text.
const QString kSeekersByDay = QStringLiteral(
    "select [登记时间],count(*) from [求职登记] where [登记时间]>=:time1 and "
    "[登记时间]<=:time2 group by [登记时间]");
const QString kSeekersByJobs = QStringLiteral(
    "select [欲从事岗位],count(*) from [求职登记] where [登记时间]>=:time1 and "
    "[登记时间]<=:time2 group by [欲从事岗位]");
const QString kEmployersByDay = QStringLiteral(
    "select [登记时间],count(*) from [单位登记] where [登记时间]>=:time1 and "
    "[登记时间]<=:time2 group by [登记时间]");
// One query serves both tables: the day picks the period, the title picks the job rows.
const QString kOpeningsByDay = QStringLiteral(
    "select [登记时间],[岗位名称],count(*) from [用工登记] where [登记时间]>=:time1 and "
    "[登记时间]<=:time2 group by [登记时间],[岗位名称]");
const QString kReferralsByDay = QStringLiteral(
    "select [介绍时间],count(*),sum(case when [介绍结果]='成功' then 1 else 0 end) "
    "from [职介登记] where [介绍时间]>=:time1 and [介绍时间]<=:time2 group by [介绍时间]");
const QString kReferralsByTitle = QStringLiteral(
    "select [招工工种],count(*),sum(case when [介绍结果]='成功' then 1 else 0 end) "
    "from [职介登记] where [介绍时间]>=:time1 and [介绍时间]<=:time2 group by [招工工种]");
// Each amount is taken to the fen before it is added, so the sums are exact; one direction
// at a time reads from the fee index alone.
const QString kReceivedByDay = QStringLiteral(
    "select [发生时间],sum(round([金额]*100)) from [收费登记] where [收退]='收' and "
    "[发生时间]>=:time1 and [发生时间]<=:time2 group by [发生时间]");
const QString kRefundedByDay = QStringLiteral(
    "select [发生时间],sum(round([金额]*100)) from [收费登记] where [收退]='退' and "
    "[发生时间]>=:time1 and [发生时间]<=:time2 group by [发生时间]");

// The job types, and the texts of the current seekers and openings; trim([状态]) is the
// expression of their indexes.
const QString kJobTypes = QStringLiteral("select [工种名称] from [工种设置] order by [编号]");
const QString kWaitingByJobs = QStringLiteral(
    "select [欲从事岗位],count(*) from [求职登记] where trim([状态])='待介绍' "
    "group by [欲从事岗位]");
const QString kValidByTitle = QStringLiteral(
    "select [岗位名称],count(*) from [用工登记] where trim([状态])='有效' group by [岗位名称]");

// Runs `sql` with the range as :time1 and :time2 (when it has them) and hands every row on.
void EachRow(db::Connection* c, const QString& sql, const QDate& from, const QDate& to,
             const std::function<void(const db::DataSet&, int)>& row) {
  db::Query q(c);
  q.setSQL(sql);
  // Statements about the current state have no range parameters, so none are set for them.
  if (sql.contains(QLatin1String(":time1"))) {
    q.setParam(QStringLiteral("time1"), from);
    q.setParam(QStringLiteral("time2"), to);
  }
  q.open();
  const int n = q.recordCount();
  for (int r = 0; r < n; ++r) row(q, r);
  q.close();
}

// A value can arrive as a date or as text in the stored form. Both end as a QDate, and rowOf drops
// one that isn't valid.
QDate DayOf(const db::Value& v) {
  if (v.type() == db::ValueType::Date) return v.toDate();
  return db::ParseDate(v.toString(), db::DateForm::Stored);
}

// Integer half-up division of non-negative numbers.
std::int64_t HalfUp(std::int64_t num, std::int64_t den) { return (2 * num + den) / (2 * den); }

}  // namespace

QStringList GrainCaptions() {
  return {QStringLiteral("按月"), QStringLiteral("按季度"), QStringLiteral("按年")};
}

QString GrainCaption(Grain g) { return GrainCaptions().value(int(g)); }

std::vector<Period> Periods(const QDate& from, const QDate& to, Grain grain) {
  std::vector<Period> out;
  // An invalid or reversed range gives no periods, and Compute then skips the queries that depend
  // on the range.
  if (!from.isValid() || !to.isValid() || to < from) return out;
  QDate start = from;
  while (start <= to) {
    const int y = start.year();
    QDate first, next;
    QString label;
    switch (grain) {
      case Grain::Month:
        first = QDate(y, start.month(), 1);
        next = first.addMonths(1);
        label = first.toString(QStringLiteral("yyyy-MM"));
        break;
      case Grain::Quarter: {
        // Quarters count from 0 here: May gives (5 - 1) / 3 = 1, so first falls in month 1 * 3 + 1
        // = 4 and the label shows 2.
        const int q = (start.month() - 1) / 3;
        first = QDate(y, q * 3 + 1, 1);
        next = first.addMonths(3);
        label = QStringLiteral("%1年第%2季度").arg(y).arg(q + 1);
        break;
      }
      case Grain::Year:
        first = QDate(y, 1, 1);
        next = first.addYears(1);
        label = QStringLiteral("%1年").arg(y);
        break;
    }
    // The calendar period is clipped to the range: 15 January to 10 March by month gives 15 to 31
    // January, the whole of February and 1 to 10 March. The label still names the full month.
    out.push_back({label, std::max(first, from), std::min(next.addDays(-1), to)});
    start = next;
  }
  return out;
}

QString RateText(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return kNone;
  // 1 success in 3 referrals gives (2000 + 3) / 6 = 333 per mille, shown as 33.3%.
  const std::int64_t tenths = HalfUp(part * 1000, whole);  // per mille
  return QStringLiteral("%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

QString RatioText(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return kNone;
  // 5 to 3 gives 167 hundredths, shown as 1.67. The remainder is padded to two digits, so 105
  // reads 1.05 and not 1.5.
  const std::int64_t hundredths = HalfUp(part * 100, whole);
  return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString FenText(std::int64_t fen) {
  // The sign is taken off first and put back in the text: -5 fen would otherwise divide to 0 yuan
  // and lose its minus. It reads -0.05.
  const std::int64_t a = fen < 0 ? -fen : fen;
  return QStringLiteral("%1%2.%3")
      .arg(fen < 0 ? QStringLiteral("-") : QString())
      .arg(a / 100)
      .arg(a % 100, 2, 10, QLatin1Char('0'));
}

Figures Compute(db::Connection* c, const QDate& from, const QDate& to, Grain grain) {
  Figures f;
  f.from = from;
  f.to = to;
  f.grain = grain;
  const std::vector<Period> periods = Periods(from, to, grain);
  // f.periods runs parallel to periods, which lets rowOf use one index for both. It isn't extended
  // later, so the pointers rowOf returns stay valid.
  for (const Period& p : periods) f.periods.push_back(PeriodRow{p.label});
  f.total.label = kTotalLabel;

  // The period of a day, by the periods' last days; null outside the range.
  const auto rowOf = [&](const db::Value& v) -> PeriodRow* {
    const QDate d = DayOf(v);
    if (!d.isValid() || d < from || d > to) return nullptr;
    // Finds the first period whose last day isn't before d. The periods are ordered and adjoin, so
    // that one contains it: with ends on 31 January and 29 February, 10 February finds the second.
    const auto it = std::lower_bound(periods.begin(), periods.end(), d,
                                     [](const Period& p, const QDate& day) { return p.last < day; });
    return it == periods.end() ? nullptr : &f.periods[size_t(it - periods.begin())];
  };

  // Job types: a text counts for every type it contains, and for "其他" when it contains none.
  QStringList types;
  // types[i] and f.jobs[i] must stay aligned, because jobsOf uses positions in the one as indexes
  // into the other.
  EachRow(c, kJobTypes, from, to, [&](const db::DataSet& q, int r) {
    f.jobs.push_back(JobRow{q.value(r, 0).toString()});
    types << f.jobs.back().job;
  });
  // Must be added last: jobsOf takes the final row as the catch-all.
  f.jobs.push_back(JobRow{kOtherJobs});
  // The same text can recur across days and queries; keeping the result means the search through
  // the type names runs once per text.
  QHash<QString, std::vector<size_t>> matched;  // text → rows of f.jobs
  // The returned reference points into the hash and holds only until the next insertion, so
  // callers finish their loop before looking up another text.
  const auto jobsOf = [&](const db::Value& v) -> const std::vector<size_t>& {
    const QString text = v.toString();
    auto it = matched.find(text);
    if (it != matched.end()) return *it;
    // One text can count in several rows, so the job rows may add up to more than the period
    // total. An empty type name is passed over, since every text contains it.
    std::vector<size_t> rows;
    for (qsizetype i = 0; i < types.size(); ++i)
      if (!types[i].isEmpty() && text.contains(types[i], Qt::CaseSensitive)) rows.push_back(size_t(i));
    if (rows.empty()) rows.push_back(f.jobs.size() - 1);
    return *matched.insert(text, std::move(rows));
  };

  if (!periods.empty()) {
    EachRow(c, kSeekersByDay, from, to, [&](const db::DataSet& q, int r) {
      if (PeriodRow* row = rowOf(q.value(r, 0))) row->seekers += q.value(r, 1).toInt();
    });
    EachRow(c, kSeekersByJobs, from, to, [&](const db::DataSet& q, int r) {
      for (size_t j : jobsOf(q.value(r, 0))) f.jobs[j].seekers += q.value(r, 1).toInt();
    });
    EachRow(c, kEmployersByDay, from, to, [&](const db::DataSet& q, int r) {
      if (PeriodRow* row = rowOf(q.value(r, 0))) row->employers += q.value(r, 1).toInt();
    });
    EachRow(c, kOpeningsByDay, from, to, [&](const db::DataSet& q, int r) {
      const std::int64_t n = q.value(r, 2).toInt();
      if (PeriodRow* row = rowOf(q.value(r, 0))) row->openings += n;
      for (size_t j : jobsOf(q.value(r, 1))) f.jobs[j].openings += n;
    });
    EachRow(c, kReferralsByDay, from, to, [&](const db::DataSet& q, int r) {
      if (PeriodRow* row = rowOf(q.value(r, 0))) {
        row->referrals += q.value(r, 1).toInt();
        row->successes += q.value(r, 2).toInt();
      }
    });
    EachRow(c, kReferralsByTitle, from, to, [&](const db::DataSet& q, int r) {
      for (size_t j : jobsOf(q.value(r, 0))) {
        f.jobs[j].referrals += q.value(r, 1).toInt();
        f.jobs[j].successes += q.value(r, 2).toInt();
      }
    });
    // The member pointer picks the field, so receipts and refunds share this routine. llround
    // turns each sum, read as a double, back into whole fen.
    const auto money = [&](const QString& sql, std::int64_t PeriodRow::*field) {
      EachRow(c, sql, from, to, [&](const db::DataSet& q, int r) {
        if (PeriodRow* row = rowOf(q.value(r, 0)))
          row->*field += std::llround(q.value(r, 1).toDouble());
      });
    };
    money(kReceivedByDay, &PeriodRow::inFen);
    money(kRefundedByDay, &PeriodRow::outFen);
  }
  // The current state doesn't depend on the range, so this query and the next run even when there
  // are no periods.
  EachRow(c, kWaitingByJobs, from, to, [&](const db::DataSet& q, int r) {
    for (size_t j : jobsOf(q.value(r, 0))) f.jobs[j].waiting += q.value(r, 1).toInt();
  });
  EachRow(c, kValidByTitle, from, to, [&](const db::DataSet& q, int r) {
    for (size_t j : jobsOf(q.value(r, 0))) f.jobs[j].valid += q.value(r, 1).toInt();
  });

  for (const PeriodRow& p : f.periods) {
    f.total.seekers += p.seekers;
    f.total.employers += p.employers;
    f.total.openings += p.openings;
    f.total.referrals += p.referrals;
    f.total.successes += p.successes;
    f.total.inFen += p.inFen;
    f.total.outFen += p.outFen;
  }

  return f;
}

QStringList PeriodTitles() {
  return {QStringLiteral("期间"),     QStringLiteral("求职登记"), QStringLiteral("单位登记"),
          QStringLiteral("招工登记"), QStringLiteral("介绍人次"), QStringLiteral("介绍成功"),
          QStringLiteral("成功率"),   QStringLiteral("收费金额"), QStringLiteral("退费金额"),
          QStringLiteral("净收入")};
}

QStringList JobTitles() {
  return {QStringLiteral("工种"),     QStringLiteral("求职人数"),   QStringLiteral("岗位数"),
          QStringLiteral("求人倍率"), QStringLiteral("介绍人次"),   QStringLiteral("介绍成功"),
          QStringLiteral("当前待介绍"), QStringLiteral("当前有效岗位")};
}

// The success rate is worked out from the row's own counts, so for the total row it is the overall
// rate and not an average of the period rates.
QStringList PeriodCells(const PeriodRow& r) {
  return {r.label,
          QString::number(r.seekers),
          QString::number(r.employers),
          QString::number(r.openings),
          QString::number(r.referrals),
          QString::number(r.successes),
          RateText(r.successes, r.referrals),
          FenText(r.inFen),
          FenText(r.outFen),
          FenText(r.netFen())};
}

// The ratio uses the range's openings and seekers; the last two cells show the present state and
// needn't agree with them.
QStringList JobCells(const JobRow& r) {
  return {r.job,
          QString::number(r.seekers),
          QString::number(r.openings),
          RatioText(r.openings, r.seekers),
          QString::number(r.referrals),
          QString::number(r.successes),
          QString::number(r.waiting),
          QString::number(r.valid)};
}

}  // namespace stats
