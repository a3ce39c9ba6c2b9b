#pragma once
// Shared set-up of the referral tests: rows of seekers, employers, openings and referrals,
// and pressing grid rows as an operator does.
#include <QString>

class DBGrid;
class TestHome;

int AddSeeker(TestHome& h, const QString& name, const QString& status, const QString& jobs,
              const QString& mobile = QString());
int AddEmployer(TestHome& h, const QString& name, const QString& contact, const QString& way);
int AddOpening(TestHome& h, const QString& employer, const QString& job,
               const QString& status = QStringLiteral("有效"));
int AddReferral(TestHome& h, int seekerNo, const QString& seeker, const QString& result,
                const QString& date = QStringLiteral("2021-06-03"),
                const QString& employer = QStringLiteral("某厂"),
                const QString& job = QStringLiteral("电工"), const QString& remark = QString());
QString StatusOf(TestHome& h, int seekerNo);

// The column's values of the grid's data set's visible rows, joined by blanks.
QString Column(DBGrid* grid, const QString& column);
