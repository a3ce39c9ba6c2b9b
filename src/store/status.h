#pragma once
// A write on a list's current record that names the state the operator saw.
#include <QString>

namespace db {
class DataSet;
}

// Runs `sql` on the current record of `list` through the write guard as a write that must
// change exactly one row, then rereads that record. Parameters: :bh, the record's 编号; :seen,
// the 状态 the list shows; :zt, the new status, when `status` is given. When another desk
// changed or removed the row, nothing is written and the guard reports it.
void WriteSeenRow(db::DataSet* list, const QString& sql, const QString& status = QString());
