#pragma once
// The statements that register a new seeker and a new employer: the registration dialogs and
// the import write their rows through the same statement.
#include <QString>

namespace registration {

const QString& SeekerInsertSql();
const QString& EmployerInsertSql();

}  // namespace registration
