/*
 * Looks for other seekers who share an ID number or mobile with the given one, and decides whether
 * a seeker is below the minimum age. FindDuplicates cleans both inputs and runs Collect once per
 * key into one list, which DuplicateLine words for the operator. SeekerUnderAge reads a stored row
 * and hands its values to UnderAge, so stored and entered seekers are judged by the same rule.
 */
#include "store/seekercheck.h"

#include "platform/db/dataset.h"
#include "store/idcard.h"

namespace seekercheck {

namespace {

// `key` is pasted into the statement as an SQL expression, so it must be one of the header's
// constants; values from the operator go in as parameters.
void Collect(db::Connection& c, const QString& key, const QString& value, int exceptNo,
             bool sameId, std::vector<Duplicate>& out) {
  db::Query q(&c);
  q.setSQL(QStringLiteral("select [编号],[姓名],[状态] from [求职登记] where %1=:v and "
                          "[编号]<>:bh order by [编号]")
               .arg(key));
  q.setParam(QStringLiteral("v"), value);
  q.setParam(QStringLiteral("bh"), exceptNo);
  q.open();
  for (int i = 0; i < q.recordCount(); ++i) {
    const int no = int(q.value(i, 0).toInt());
    bool known = false;
    for (const Duplicate& d : out) known = known || d.no == no;
    // A seeker who matches on both keys is listed once. The ID pass runs first, so that entry
    // keeps sameId true when the mobile pass meets it again.
    if (!known) out.push_back({no, q.value(i, 1).toString(), q.value(i, 2).toString(), sameId});
  }
  q.close();
}

}  // namespace

std::vector<Duplicate> FindDuplicates(db::Connection& c, const QString& idNumber,
                                      const QString& mobile, int exceptNo) {
  std::vector<Duplicate> out;
  const QString id = idcard::Normalised(idNumber);
  const QString phone = mobile.trimmed();
  if (!id.isEmpty()) Collect(c, kIdKey, id, exceptNo, true, out);
  if (!phone.isEmpty()) Collect(c, kMobileKey, phone, exceptNo, false, out);
  return out;
}

QString DuplicateLine(const std::vector<Duplicate>& found) {
  if (found.empty()) return QString();
  QStringList parts;
  for (const Duplicate& d : found)
    parts << QStringLiteral("%1（编号 %2，%3）").arg(d.name).arg(d.no).arg(d.status);
  return QStringLiteral("已登记：") + parts.join(QStringLiteral("；"));
}

bool UnderAge(const QDate& birth, const QString& idNumber, const QDate& day) {
  QDate born = birth;
  if (!born.isValid()) {
    const idcard::Reading r = idcard::Read(idNumber);
    if (r.valid()) born = r.birth;
  }
  if (!born.isValid()) return false;
  // The comparison is strict: with a minimum of 16, an age of 15 is under age and 16 is not.
  return idcard::AgeOn(born, day) < kMinimumAge;
}

bool SeekerUnderAge(db::Connection& c, int seekerNo, const QDate& day, QString* name) {
  db::Query q(&c);
  q.setSQL(QStringLiteral(
      "select [姓名],[出生日期],[身份证号] from [求职登记] where [编号]=:bh"));
  q.setParam(QStringLiteral("bh"), seekerNo);
  q.open();
  bool under = false;
  // For a number without a row, `name` stays untouched and the answer is false.
  if (q.recordCount() > 0) {
    if (name) *name = q.value(0, 0).toString();
    under = UnderAge(q.value(0, 1).toDate(), q.value(0, 2).toString(), day);
  }
  q.close();
  return under;
}

QString UnderAgeText(const QString& name) {
  return QStringLiteral("“%1”未满%2周岁，不能介绍就业！").arg(name).arg(kMinimumAge);
}

}  // namespace seekercheck
