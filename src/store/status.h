#pragma once
// The 状态 of a list's current record, changed in place.
#include <QString>

namespace db {
class DataSet;
}

// Writes `status` into the 状态 field of the current record of `list` through the write guard;
// a refused write leaves the record as it was.
void WriteCurrentStatus(db::DataSet* list, const QString& status);
