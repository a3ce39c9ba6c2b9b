#pragma once
// Checks on a seeker beyond the registration's own fields: other seekers with the same ID
// number or mobile, and the minimum age for a referral.
#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace seekercheck {

struct Duplicate {
  int no = 0;
  QString name;
  QString status;
  bool sameId = false;  // else the same mobile
};

// The expressions the two look-ups compare; the builder indexes exactly these.
inline const QString kIdKey = QStringLiteral("upper(trim([身份证号]))");
inline const QString kMobileKey = QStringLiteral("trim([手机])");

// Seekers other than `exceptNo` whose trimmed ID number (X in either case) equals `idNumber`'s,
// then those whose trimmed mobile equals `mobile`'s; blank values match nothing.
std::vector<Duplicate> FindDuplicates(db::Connection& c, const QString& idNumber,
                                      const QString& mobile, int exceptNo);
// The red line of the registration dialog: "已登记：张三（编号 12，介绍中）…"; empty for none.
QString DuplicateLine(const std::vector<Duplicate>& found);

inline constexpr int kMinimumAge = 16;
// Whether the seeker is younger than kMinimumAge on `day`, by 出生日期 or, where that is
// empty, by a valid ID number; a seeker with neither is not.
bool UnderAge(const QDate& birth, const QString& idNumber, const QDate& day);
// The same for seeker `seekerNo` as stored; `name` receives its 姓名.
bool SeekerUnderAge(db::Connection& c, int seekerNo, const QDate& day, QString* name);
// "“{姓名}”未满16周岁，不能介绍就业！"
QString UnderAgeText(const QString& name);

}  // namespace seekercheck
