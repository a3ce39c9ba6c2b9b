#pragma once
// Rows moved between the encrypted file and the server, whole tables at a time, keys kept.
#include <QString>

namespace db {
class Connection;
}

struct MoveReport {
  QString summary;  // "已迁移到服务器：求职登记 120 行，……"
};

// Moves the encrypted `file` (opened with `key`) onto the empty server database in one
// transaction: tables, indexes, every row with its key, identity sequences past the largest
// key; row counts and money sums of every table compared before the commit. Refuses when any
// of the tables exists on the server; any difference rolls everything back. Throws DbError.
MoveReport MoveFileToServer(const QString& file, const QString& key, db::Connection& server);

// Writes the server's rows, read from one REPEATABLE READ snapshot, into a new encrypted
// file `target` (replacing an earlier one only by a checked copy, mode 0600). False with
// `error` saying why; nothing is left behind then.
bool CopyServerToFile(db::Connection& server, const QString& target, const QString& key,
                      QString* error);

// Replaces every table's rows on the server by those of the checked file `file`, in one
// transaction, sequences reset; nothing changes on any failure. False with `error`.
bool RestoreFileOntoServer(db::Connection& server, const QString& file, const QString& key,
                           QString* error);
