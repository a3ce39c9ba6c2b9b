#pragma once
// Shared set-up of the referral tests: rows of seekers, employers, openings and referrals,
// and pressing grid rows as an operator does.
#include <QString>

#include "support/employers.h"

class DBGrid;
class TestHome;

int AddSeeker(TestHome& h, const QString& name, const QString& status, const QString& jobs,
              const QString& mobile = QString());
int AddEmployer(TestHome& h, const QString& name, const QString& contact, const QString& way);
int AddReferral(TestHome& h, int seekerNo, const QString& seeker, const QString& result,
                const QString& date = QStringLiteral("2021-06-03"),
                const QString& employer = QStringLiteral("某厂"),
                const QString& job = QStringLiteral("电工"), const QString& remark = QString());
QString StatusOf(TestHome& h, int seekerNo);
