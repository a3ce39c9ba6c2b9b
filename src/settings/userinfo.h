#pragma once
// Company information. The agency's name is a run-wide value: set at login and whenever
// the company information is saved; printed on recommendation letters.
#include <QString>

extern QString agencyName;
