#pragma once
// Internal to platform/db: the engine's C API and small helpers over it.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "platform/db/error.h"
#include "platform/db/value.h"

namespace db::engine {

// Throws DbError with the connection's current engine message.
[[noreturn]] void Fail(sqlite3* handle);
[[noreturn]] void Fail(const QString& message);

// Owns a prepared statement.
class Statement {
 public:
  Statement(sqlite3* handle, const QString& sql);  // throws DbError
  Statement(sqlite3* handle, const char* sql, int bytes, const char** tail);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  bool empty() const { return stmt_ == nullptr; }
  // Steps once: true for a row, false when done; throws DbError on failure.
  bool step();
  void bind(int index, const Value& v);

 private:
  sqlite3* handle_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Cipher page size of every file the program writes, and the engine's old default that
// files written elsewhere may still carry.
constexpr int kPageSize = 4096;
constexpr int kLegacyPageSize = 1024;
constexpr int kBusyTimeoutMs = 5000;

// Opens an existing database file: the key first, then the cipher page size (4096, then
// 1024; the one that worked is remembered for the file and tried first next time), the
// busy timeout, and a first read. Never creates a file. A file shorter than one page or
// not a whole number of pages is refused; a wrong key fails with the engine's message.
// `pageSize` receives the size in use. Throws DbError.
sqlite3* OpenFile(const QString& file, const QString& key, bool readOnly, int* pageSize = nullptr);

// Opens a new database file for writing it from nothing (a missing or empty file): the key,
// the cipher page size of every file the program writes, rollback journal. Throws DbError.
sqlite3* CreateFile(const QString& file, const QString& key);

// "[name]" with any ']' doubled.
QString QuoteName(const QString& name);

// Text of column `col` of the current row, decoded from the engine's UTF-8.
QString ColumnText(sqlite3_stmt* stmt, int col);
}  // namespace db::engine
