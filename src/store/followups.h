#pragma once
// What needs following up: referrals without a result, seekers left 介绍中 and openings kept
// 有效 for long, each with the days since.
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace followups {

struct Line {
  std::int64_t seekerNo = 0;   // the seeker (referrals, seekers), else 0
  std::int64_t openingNo = 0;  // the opening (openings), else 0
  QString name;                // the person, or the opening's job
  QString employer;
  QString job;                 // the referral's job
  QDate since;                 // referral date, or registration date
  int days = 0;                // days from `since` to today
};

struct Due {
  QList<Line> referrals;  // 介绍中 results older than the follow-up days
  QList<Line> seekers;    // 介绍中 seekers whose last referral (or registration) is older
  QList<Line> openings;   // 有效 openings registered longer ago than the opening days
  bool any() const { return !referrals.isEmpty() || !seekers.isEmpty() || !openings.isEmpty(); }
};

// Reads what is due on `today`: a line is due when more than `followUpDays` (openings:
// `openingDays`) whole days have passed since its date. Oldest first. Throws db::DbError.
Due Compute(db::Connection& c, const QDate& today, int followUpDays, int openingDays);

// The settings (INI FollowUpDays, default 7; OpeningDays, default 60; a value that is not a
// whole number of days from 0 up gives the default).
int FollowUpDays(const QString& home);
int OpeningDays(const QString& home);

// "今天不再提醒": kept per operator and day (INI FollowUpMuted, today's operators only).
bool MutedToday(const QString& home, const QString& operatorName, const QDate& today);
void SetMutedToday(const QString& home, const QString& operatorName, const QDate& today, bool muted);

}  // namespace followups
