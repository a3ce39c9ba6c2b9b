#pragma once
// Whole-file operations on the database: consistent copies, checks, compaction.
// Every file written here is private to the owner (0600) and replaces its target only
// after it opened with the key and passed the engine's quick check.
#include <QString>

namespace db {
class Connection;
}

// Copies the database `source` to `target` while a read transaction on a connection of
// its own keeps every writer (of this or another program) from changing the file. The
// copy goes to a temporary name in the target's folder, is opened with `key` and checked,
// then renamed over `target`. On failure nothing is left behind, a previous `target` is
// kept and `error` says why.
bool CopyDatabaseConsistent(const QString& source, const QString& target, const QString& key,
                            QString* error);

// Opens `file` read-only with `key` (creating nothing), runs the quick check and compares
// its tables and columns with the schema. `error` says what is wrong.
bool VerifyDatabaseFile(const QString& file, const QString& key, QString* error);

// Rewrites `source` into `target` with the same key and 4096-byte cipher pages
// (sqlcipher_export), through a checked temporary as above. `source` is not changed.
bool CompactDatabaseFile(const QString& source, const QString& target, const QString& key,
                         QString* error);

// The first table or column of the schema that the open database lacks, as the message
// "数据库结构不完整：缺少{table}表" / "…缺少{table}.{column}列"; empty when all are there.
QString SchemaShortfall(db::Connection& connection);
