#pragma once
// Work on a whole encrypted database file below its statements: the engine's quick check,
// the file's bytes under a read transaction, and an export into a new file.
#include <QString>
#include <functional>

#include "platform/db/error.h"

namespace db {

class Connection;

// A writer holds the file: it cannot be read consistently now.
class FileBusy : public DbError {
 public:
  using DbError::DbError;
};

// The engine's quick check of the open file: empty when it answers "ok", else what it found
// (at most five lines) or its error.
QString QuickCheck(Connection& c);

// The open file's bytes as committed: a read transaction keeps every writer (of this or
// another program) from committing or spilling pages into the file while its blocks are read
// through the engine's own open file (a second descriptor of ours, once closed, would drop
// the process's locks on it). `write` takes each block in order; its false stops the reading
// and is returned. Throws FileBusy when a writer holds the file, DbError when it cannot be read.
bool ReadFileBytes(Connection& c, const std::function<bool(const char* data, int size)>& write);

// Writes the whole open database into the new, empty file `target` with `key` and the cipher
// page size of every file the program writes, the schema version carried over. Throws DbError.
void ExportFile(Connection& c, const QString& target, const QString& key);

}  // namespace db
