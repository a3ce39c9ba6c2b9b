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

#include <functional>
// Tests only: called once while a consistent copy is under way (after its first block), so
// that a test can commit from another connection then. An empty function removes it.
void SetCopyPauseForTests(std::function<void()> pause);

// Opens `file` read-only with `key` (creating nothing), runs the quick check, refuses any
// object that is not the program's own and compares its tables and columns with the schema. `error` says what is wrong.
bool VerifyDatabaseFile(const QString& file, const QString& key, QString* error);

// Opens `file` read-only with `key` and runs the quick check alone.
bool CheckDatabaseFile(const QString& file, const QString& key, QString* error);

// Rewrites `source` into `target` with the same key and 4096-byte cipher pages
// (sqlcipher_export), through a checked temporary as above. `source` is not changed.
bool CompactDatabaseFile(const QString& source, const QString& target, const QString& key,
                         QString* error);

// What makes the open database unusable, empty when nothing: an object that is not one of
// the program's own (a trigger, view, virtual table, unknown table or index, as
// "数据库中含有本系统不使用的对象：{类型}“{名称}”，为安全起见不能使用该文件。"), else the first table
// or column of the schema that it lacks, as "数据库结构不完整：缺少{table}表" /
// "…缺少{table}.{column}列". A missing index is fine.
QString SchemaShortfall(db::Connection& connection);
// True for the refusal of a file that holds objects not of the program's own.
bool IsForeignObjectRefusal(const QString& message);

// The quick check of an open database: empty when the engine answers "ok", else what it
// found or its error.
QString QuickCheckDamage(db::Connection& connection);
