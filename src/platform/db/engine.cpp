/*
 * Opens, keys and creates SQLite database files, runs prepared statements on them and turns engine
 * errors into exceptions. OpenFile works out which cipher page sizes fit the file and hands them
 * to TryOpen one after another until a connection passes a first read. The size that worked goes
 * into a process-wide table under g_pageSizesLock, so the next open of that path starts with it.
 * OpenFile and CreateFile return a raw connection that the caller must close; a Statement borrows
 * one and has to be destroyed before that.
 */
#include "platform/db/engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cstring>

namespace db::engine {

// A null handle has no message to read, so it gets its own error. Among constraint failures, the
// extended code for a unique index becomes UniqueViolation; a NOT NULL or CHECK failure arrives as
// a plain DbError.
void Fail(sqlite3* handle) {
  if (!handle) throw DbError(QStringLiteral("数据库连接未打开"));
  const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
  if (sqlite3_extended_errcode(handle) == SQLITE_CONSTRAINT_UNIQUE) throw UniqueViolation(message);
  throw DbError(message);
}

void Fail(const QString& message) { throw DbError(message); }

Statement::Statement(sqlite3* handle, const QString& sql) : handle_(handle) {
  if (!handle_) Fail(nullptr);
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    // A constructor that throws gets no destructor call, so the statement is released here;
    // finalizing null does nothing.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    Fail(handle_);
  }
}

Statement::Statement(sqlite3* handle, const char* sql, int bytes, const char** tail)
    : handle_(handle) {
  if (!handle_) Fail(nullptr);
  // With `tail` the engine compiles the first statement and points past it, so a script can be run
  // piece by piece. Text of just blanks or comments succeeds with a null stmt_, which step()
  // treats as finished.
  if (sqlite3_prepare_v2(handle_, sql, bytes, &stmt_, tail) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    Fail(handle_);
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::step() {
  if (!stmt_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(handle_);
}

void Statement::bind(int index, const Value& v) {
  int rc = SQLITE_OK;
  switch (v.type()) {
    case ValueType::Null:
      rc = sqlite3_bind_null(stmt_, index);
      break;
    case ValueType::Integer:
      rc = sqlite3_bind_int64(stmt_, index, v.toInt());
      break;
    case ValueType::Real:
      rc = sqlite3_bind_double(stmt_, index, v.toDouble());
      break;
    case ValueType::Text:
    case ValueType::Date: {
      const QByteArray text = v.toString().toUtf8();
      // SQLITE_TRANSIENT makes the engine copy the bytes, since `text` is gone at the end of this
      // case while the binding is still to be used.
      rc = sqlite3_bind_text64(stmt_, index, text.constData(), sqlite3_uint64(text.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
  }
  if (rc != SQLITE_OK) Fail(handle_);
}

namespace {

QMutex g_pageSizesLock;
QHash<QString, int>& PageSizes() {
  static QHash<QString, int> sizes;
  return sizes;
}

// One attempt with one page size; null with `message` set when the first read fails.
// `notDatabase` tells whether the key and page size were what failed.
sqlite3* TryOpen(const QByteArray& name, const QByteArray& key, int flags, int pageSize,
                 QString* message, bool* notDatabase) {
  sqlite3* h = nullptr;
  const int rc = sqlite3_open_v2(name.constData(), &h, flags, nullptr);
  // Message and code are taken before the close, which frees them with the handle. A failed open
  // usually still yields a handle that must be closed; without one the fixed text is used.
  auto failed = [&]() -> sqlite3* {
    *message =
        h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("unable to open database file");
    *notDatabase = h && sqlite3_errcode(h) == SQLITE_NOTADB;
    sqlite3_close(h);
    return nullptr;
  };
  if (rc != SQLITE_OK) return failed();
  if (!key.isEmpty()) {
    // The order matters: the key comes before the cipher page size, and both before the first
    // read, which already has to decrypt.
    if (sqlite3_key(h, key.constData(), int(key.size())) != SQLITE_OK) return failed();
    const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
    if (sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
      return failed();
  }
  sqlite3_busy_timeout(h, kBusyTimeoutMs);
  // A wrong key or a file that is not a database only shows at the first read.
  if (sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    return failed();
  return h;
}

}  // namespace

sqlite3* CreateFile(const QString& file, const QString& key) {
  if (file.trimmed().isEmpty()) Fail(QStringLiteral("unable to open database file"));
  if (QFileInfo(file).size() > 0) Fail(QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(file));
  sqlite3* h = nullptr;
  const QByteArray name = QFile::encodeName(file);
  if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    const QString message = h ? QString::fromUtf8(sqlite3_errmsg(h))
                              : QStringLiteral("unable to open database file");
    sqlite3_close(h);
    Fail(message);
  }
  const QByteArray k = key.toUtf8();
  const QByteArray pragmas = QStringLiteral("PRAGMA cipher_page_size = %1; PRAGMA journal_mode=DELETE;")
                                 .arg(kPageSize)
                                 .toUtf8();
  if (sqlite3_key(h, k.constData(), int(k.size())) != SQLITE_OK ||
      sqlite3_exec(h, pragmas.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_close(h);
    Fail(message);
  }
  return h;
}

sqlite3* OpenFile(const QString& file, const QString& key, bool readOnly, int* pageSize) {
  // An empty name would give the engine's private temporary database.
  if (file.trimmed().isEmpty()) Fail(QStringLiteral("unable to open database file"));
  const QFileInfo info(file);
  const QString id = info.absoluteFilePath();

  QList<int> sizes{kPageSize, kLegacyPageSize};
  {
    QMutexLocker lock(&g_pageSizesLock);
    const int known = PageSizes().value(id, 0);
    if (known == kLegacyPageSize) std::swap(sizes[0], sizes[1]);
  }
  // Without a key there is no cipher page size: one attempt, with 0, which also keeps the file out
  // of the remembered table.
  if (key.isEmpty()) sizes = {0};
  if (info.isFile()) {
    // The engine takes an empty or short file for a new database; it is no database of ours.
    const qint64 bytes = info.size();
    if (bytes == 0) Fail(QStringLiteral("file is encrypted or is not a database"));
  }
  if (info.isFile() && !key.isEmpty()) {
    const qint64 bytes = info.size();
    // Drops the sizes that the file length rules out: 5120 bytes is no multiple of 4096 but is
    // five pages of 1024, 8192 leaves both, and 3000 leaves none.
    sizes.removeIf([bytes](int size) { return bytes < size || bytes % size != 0; });
    if (sizes.isEmpty())
      Fail(QStringLiteral("file is not a whole number of database pages (%1 bytes)").arg(bytes));
  }

  const QByteArray name = QFile::encodeName(file);
  const QByteArray k = key.toUtf8();
  // A connection is used by one thread only: no engine mutex around every call.
  const int flags =
      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  QString message;
  for (int size : sizes) {
    bool notDatabase = false;
    if (sqlite3* h = TryOpen(name, k, flags, size, &message, &notDatabase)) {
      if (size) {
        QMutexLocker lock(&g_pageSizesLock);
        PageSizes().insert(id, size);
      }
      if (pageSize) *pageSize = size;
      return h;
    }
    // Only a page size that does not decrypt is worth another try; a busy, damaged or
    // missing file is reported as it is.
    if (!notDatabase) break;
  }
  // `sizes` is never empty here, so a failed attempt has filled `message`; after two attempts it
  // is the second one's.
  Fail(message);
}

QString QuoteName(const QString& name) {
  QString s = name;
  s.replace(u']', QStringLiteral("]]"));
  return u'[' + s + u']';
}

QString ColumnText(sqlite3_stmt* stmt, int col) {
  // The text call comes first because it may convert the column to UTF-8, and the byte count must
  // belong to that form. SQL NULL gives a null pointer with 0 bytes.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return QString::fromUtf8(p, sqlite3_column_bytes(stmt, col));
}

// A strict decoder: ASCII widened, well-formed UTF-8 decoded; anything else is left to Qt's.
std::ptrdiff_t DecodeUtf8Into(const char* p, int n, char16_t* out) {
  // Returns the number of UTF-16 units written, or -1 with `out` possibly part filled. Room for n
  // units is enough: one to three bytes give one unit, four bytes give two.
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  char16_t* d = out;
  int i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time.
    while (i + 8 <= n) {
      quint64 w;
      std::memcpy(&w, s + i, 8);
      if (w & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) d[k] = s[i + k];
      d += 8;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = s[i];
    if (b < 0x80) {
      *d++ = b;
      ++i;
    } else if ((b & 0xE0) == 0xC0) {
      // Lead bytes C0 and C1 could only spell ASCII in two bytes, an overlong form. C3 A9 passes
      // and gives E9.
      if (i + 1 >= n || (s[i + 1] & 0xC0) != 0x80 || b < 0xC2) return -1;
      *d++ = char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
      i += 2;
    } else if ((b & 0xF0) == 0xE0) {
      if (i + 2 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80) return -1;
      const char32_t c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      // Overlong forms and surrogate code points are refused; E4 B8 AD gives 4E2D.
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return -1;
      *d++ = char16_t(c);
      i += 3;
    } else if ((b & 0xF8) == 0xF0) {
      if (i + 3 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80 ||
          (s[i + 3] & 0xC0) != 0x80)
        return -1;
      const char32_t c = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                         (s[i + 3] & 0x3F);
      // Accepts just the range that needs a surrogate pair: F0 9F 98 80 gives 1F600, written as
      // D83D DE00.
      if (c < 0x10000 || c > 0x10FFFF) return -1;
      *d++ = QChar::highSurrogate(c);
      *d++ = QChar::lowSurrogate(c);
      i += 4;
    } else {
      return -1;
    }
  }
  return d - out;
}

}  // namespace db::engine
