#include "store/followups.h"

#include <QStringList>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/os/settings.h"
#include "store/schema.h"

namespace followups {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kMutedKey = QStringLiteral("FollowUpMuted");

int Days(const QString& home, const QString& key, int fallback) {
  bool ok = false;
  const int n = os::ReadIniValue(home, key).trimmed().toInt(&ok);
  return ok && n >= 0 ? n : fallback;
}

// Runs `sql` with the cutoff date (and the state, where it is a parameter: a state written
// into the statement lets the engine use the partial index of that state) and makes one line of each row through `make`.
template <class Make>
QList<Line> Read(db::Connection& c, const QString& sql, const QDate& cutoff, const QString& state,
                 const QDate& today, Make make) {
  db::Query q(&c);
  q.setSQL(sql);
  q.setParam(QStringLiteral("cutoff"), cutoff.toString(kDateFormat));
  q.setParam(QStringLiteral("zt"), state);
  q.open();
  QList<Line> lines;
  lines.reserve(q.recordCount());
  for (int r = 0; r < q.recordCount(); ++r) {
    Line l = make(q, r);
    l.days = int(l.since.daysTo(today));
    lines.append(l);
  }
  q.close();
  return lines;
}

}  // namespace

Due Compute(db::Connection& c, const QDate& today, int followUpDays, int openingDays) {
  const QDate followCutoff = today.addDays(-followUpDays);
  const QDate openingCutoff = today.addDays(-openingDays);
  // A line of a seeker with a referral: 编号, name, employer, job and the day it began.
  const auto referralLine = [](db::Query& q, int r) {
    Line l;
    l.seekerNo = q.value(r, 0).toInt();
    l.name = q.value(r, 1).toString();
    l.employer = q.value(r, 2).toString();
    l.job = q.value(r, 3).toString();
    l.since = q.value(r, 4).toDate();
    return l;
  };
  Due due;
  due.referrals = Read(
      c,
      QStringLiteral("select [编号],[求职人员],[招工单位],[招工工种],[介绍时间] from [职介登记] "
                     "where [介绍结果]='介绍中' and [介绍时间]<:cutoff order by [介绍时间],[ID]"),
      followCutoff, schema::kReferred, today, referralLine);
  // A seeker is 介绍中 since the last referral; one without any since registration.
  due.seekers = Read(
      c,
      QStringLiteral(
          "select q.[编号],q.[姓名],r.[招工单位],r.[招工工种],"
          "coalesce(r.[介绍时间],q.[登记时间]) as [起始] from [求职登记] q "
          "left join [职介登记] r on r.[ID]=(select max(r2.[ID]) from [职介登记] r2 "
          "where r2.[编号]=q.[编号]) "
          "where q.[状态]='介绍中' and coalesce(r.[介绍时间],q.[登记时间])<:cutoff "
          "order by [起始],q.[编号]"),
      followCutoff, schema::kReferred, today, referralLine);
  due.openings = Read(
      c,
      QStringLiteral("select [编号],[岗位名称],[工作地点],[登记时间] from [用工登记] "
                     "where [状态]=:zt and [登记时间]<:cutoff order by [登记时间],[编号]"),
      openingCutoff, schema::kValid, today, [](db::Query& q, int r) {
        Line l;
        l.openingNo = q.value(r, 0).toInt();
        l.name = q.value(r, 1).toString();
        l.job = l.name;
        l.employer = q.value(r, 2).toString();
        l.since = q.value(r, 3).toDate();
        return l;
      });
  return due;
}

int FollowUpDays(const QString& home) { return Days(home, QStringLiteral("FollowUpDays"), 7); }
int OpeningDays(const QString& home) { return Days(home, QStringLiteral("OpeningDays"), 60); }

bool MutedToday(const QString& home, const QString& operatorName, const QDate& today) {
  const QString mark = today.toString(kDateFormat) + QLatin1Char(' ') + operatorName;
  return os::ReadIniValue(home, kMutedKey).split(QLatin1Char(';')).contains(mark);
}

void SetMutedToday(const QString& home, const QString& operatorName, const QDate& today,
                   bool muted) {
  const QString day = today.toString(kDateFormat) + QLatin1Char(' ');
  const QString mark = day + operatorName;
  QStringList kept;
  // Only today's marks are kept: earlier days need no memory.
  for (const QString& m : os::ReadIniValue(home, kMutedKey).split(QLatin1Char(';')))
    if (m.startsWith(day) && m != mark) kept.append(m);
  if (muted) kept.append(mark);
  os::WriteIniValue(home, kMutedKey, kept.join(QLatin1Char(';')));
}

}  // namespace followups
