#pragma once
// The figures of the statistics window: a period's business by month, quarter or year, and
// the job types' seekers, openings and referrals. Counts are grouped in the engine (by day,
// by text); the days are bucketed and the job types matched here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace stats {

enum class Grain { Month, Quarter, Year };

// The combo box's captions, in the order of Grain.
QStringList GrainCaptions();
QString GrainCaption(Grain g);

// One month, quarter or year of the range, clipped to it.
struct Period {
  QString label;  // "2024-01", "2024年第1季度", "2024年"
  QDate first, last;
};
// The periods from `from` to `to` (inclusive); none when to < from.
std::vector<Period> Periods(const QDate& from, const QDate& to, Grain grain);

// part ÷ whole as a percentage to one decimal, half up ("45.5%"); "—" when whole is 0.
QString RateText(std::int64_t part, std::int64_t whole);
// part ÷ whole to two decimals, half up ("1.33"); "—" when whole is 0.
QString RatioText(std::int64_t part, std::int64_t whole);
// Fen as yuan with two decimals ("0.00", "-10.50").
QString FenText(std::int64_t fen);

inline const QString kNone = QStringLiteral("—");

struct PeriodRow {
  QString label;
  std::int64_t seekers = 0, employers = 0, openings = 0;
  std::int64_t referrals = 0, successes = 0;
  std::int64_t inFen = 0, outFen = 0;
  std::int64_t netFen() const { return inFen - outFen; }
};

struct JobRow {
  QString job;  // a job type, or "其他"
  std::int64_t seekers = 0, openings = 0;
  std::int64_t referrals = 0, successes = 0;
  std::int64_t waiting = 0, valid = 0;  // now 待介绍 / now 有效
};

struct Figures {
  QDate from, to;
  Grain grain = Grain::Month;
  std::vector<PeriodRow> periods;
  PeriodRow total;  // label "合计"
  std::vector<JobRow> jobs;  // the job types in table order, then "其他"
};

inline const QString kTotalLabel = QStringLiteral("合计");
inline const QString kOtherJobs = QStringLiteral("其他");

// Both tables for the range, read on `c`.
Figures Compute(db::Connection* c, const QDate& from, const QDate& to, Grain grain);

// The tables as text, as the grids, the print and CSV show them: titles, then rows.
QStringList PeriodTitles();
QStringList JobTitles();
QStringList PeriodCells(const PeriodRow& row);
QStringList JobCells(const JobRow& row);

}  // namespace stats
