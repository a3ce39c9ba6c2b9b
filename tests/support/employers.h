#pragma once
// Shared set-up of the employer window tests: the employer windows on a delivered database,
// rows written straight into the file, and clicks on grid rows.
#include <QString>
#include <memory>

#include "support/fixture.h"

class DBGrid;

// A fresh home with the data module open, and the employer windows (and the seeker list,
// which opens the opening picker, the employer report and the bulletin board) created on it.
std::unique_ptr<TestHome> OpenEmployerWindows();
void CloseEmployerWindows(std::unique_ptr<TestHome>& home);

int AddEmployer(TestHome& h, const QString& name, const QString& brief = QString());
int AddOpening(TestHome& h, const QString& employer, const QString& job,
               const QString& status = QStringLiteral("有效"));
void AddReferral(TestHome& h, const QString& seeker, const QString& employer, const QString& job);

// Column `column` of every visible row of the grid's data set, joined by blanks ("" when closed).
QString Column(DBGrid* grid, const QString& column);
