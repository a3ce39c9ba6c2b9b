/*
 * Runs three whole-file jobs on an already open connection. The check turns engine errors into its
 * returned text, while the byte reader and the export throw. The reader goes through the engine's
 * file object and so hands over pages as they lie on disk; the export attaches the target as a
 * second database and lets the engine copy into it. Small local structs end the transaction or the
 * attachment on every way out.
 */
#include "platform/db/wholefile.h"

#include <QStringList>
#include <algorithm>

#include "platform/db/connection.h"
#include "platform/db/engine.h"

namespace db {

namespace {

sqlite3* Handle(Connection& c) {
  if (!c.handle()) throw DbError(QStringLiteral("数据库连接未打开"));
  return c.handle();
}

}  // namespace

QString QuickCheck(Connection& c) {
  try {
    engine::Statement st(Handle(c), QStringLiteral("PRAGMA quick_check"));
    QStringList found;
    while (found.size() < 5 && st.step()) found.append(engine::ColumnText(st.get(), 0));
    if (found.size() == 1 && found.first() == QLatin1String("ok")) return QString();
    return found.isEmpty() ? QStringLiteral("no result") : found.join(QStringLiteral("; "));
  } catch (const DbError& e) {
    return e.message();
  }
}

bool ReadFileBytes(Connection& c, const std::function<bool(const char*, int)>& write) {
  sqlite3* h = Handle(c);
  char* err = nullptr;
  // BEGIN alone takes no lock; the SELECT after it makes the engine start reading, and that read
  // transaction holds until the COMMIT below.
  if (sqlite3_exec(h, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err) !=
      SQLITE_OK) {
    const QString message = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_free(err);
    // Read before the ROLLBACK below, which replaces the connection's last error code.
    const bool busy = sqlite3_errcode(h) == SQLITE_BUSY;
    // BEGIN may have succeeded before the SELECT failed, so a transaction could still be open.
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    if (busy) throw FileBusy(message);
    throw DbError(message);
  }
  struct End {
    sqlite3* h;
    ~End() { sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr); }
  } end{h};
  sqlite3_file* file = nullptr;
  sqlite3_int64 size = 0;
  if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    throw DbError(QStringLiteral("no file behind the connection"));
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  for (sqlite3_int64 at = 0; at < size;) {
    // Cuts the last block to what remains, so no read asks past the end: 100000 bytes come as
    // 65536 and then 34464.
    const int n = int(std::min<sqlite3_int64>(buffer.size(), size - at));
    if (file->pMethods->xRead(file, buffer.data(), n, at) != SQLITE_OK)
      throw DbError(QStringLiteral("read error at byte %1").arg(at));
    if (!write(buffer.constData(), n)) return false;
    at += n;
  }
  return true;
}

void ExportFile(Connection& c, const QString& target, const QString& key) {
  sqlite3* h = Handle(c);
  auto exec = [h](const QByteArray& sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err) == SQLITE_OK) return;
    const QString message = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_free(err);
    throw DbError(message);
  };
  {
    // Bound parameters let a path or key hold quotes without escaping.
    engine::Statement attach(h, QStringLiteral("ATTACH DATABASE ?1 AS compact KEY ?2"));
    attach.bind(1, Value(target));
    attach.bind(2, Value(key));
    attach.step();
  }
  struct Detach {
    sqlite3* h;
    ~Detach() { sqlite3_exec(h, "DETACH DATABASE compact", nullptr, nullptr, nullptr); }
  } detach{h};
  // Must come before the export, as the page size has to be settled before pages are written.
  exec("PRAGMA compact.cipher_page_size = " + QByteArray::number(engine::kPageSize));
  exec("SELECT sqlcipher_export('compact')");
  // The export leaves the schema version behind: carried over by hand.
  int version = 0;
  {
    engine::Statement read(h, QStringLiteral("PRAGMA main.user_version"));
    if (read.step()) version = sqlite3_column_int(read.get(), 0);
  }
  exec("PRAGMA compact.user_version = " + QByteArray::number(version));
}

}  // namespace db
