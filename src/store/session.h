#pragma once
// Run-wide values of the logged-in session and the operator look-ups that the login,
// shift-change, password and operator windows share.
#include <QString>

extern QString operatorName;
// The agency's name: set at login and whenever the company information is saved.
extern QString agencyName;
extern int pictureWidth, pictureHeight;

// True when the current operator is the super user.
bool IsSuperUser();

// Opens ADOQ_findkey on the operator of that name; false when there is none.
bool FindOperator(const QString& name);
// Stores the hash form of `password` as that operator's password (ADOQ_change).
void StoreOperatorPassword(const QString& name, const QString& password);

enum class OperatorCheck { NotFound, WrongPassword, Passed };
// Looks the operator up with ADOQ_findkey and verifies `typed` against the stored password.
// With `upgradeLegacy`, a matching plain-text value is replaced by its hash form.
OperatorCheck CheckOperator(const QString& name, const QString& typed, bool upgradeLegacy);
