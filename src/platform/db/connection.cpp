#include "platform/db/connection.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "platform/db/engine.h"

namespace db {

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection() { close(); }

void Connection::setConnectionString(const QString& text) { connectionString_ = text; }

QString Connection::connectionString() const { return connectionString_; }

QString Connection::dataSource() const {
  QString file = ConnectionStringValue(connectionString_, QStringLiteral("Data Source"));
#ifndef Q_OS_WIN
  file.replace(u'\\', u'/');
#endif
  return file;
}

void Connection::open() {
  open(dataSource(),
       ConnectionStringValue(connectionString_, QStringLiteral("Jet OLEDB:Database Password")));
}

void Connection::open(const QString& file, const QString& key) {
  close();
  handle_ = engine::OpenFile(file, key, false, &pageSize_);
  file_ = file;
  emit opened();
}

void Connection::create(const QString& file, const QString& key) {
  close();
  handle_ = engine::CreateFile(file, key);
  pageSize_ = engine::kPageSize;
  file_ = file;
  emit opened();
}

bool Connection::readOnly() const {
  if (!handle_) return false;
  if (sqlite3_db_readonly(handle_, "main") == 1) return true;
  // The engine writes its journal beside the file: a folder it cannot write in is as bad.
  const QByteArray folder = QFile::encodeName(QFileInfo(file_).absolutePath());
  return ::access(folder.constData(), W_OK) != 0;
}

void Connection::close() {
  if (!handle_) return;
  emit aboutToClose();
  sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

void Connection::exec(const QString& sql) {
  if (!handle_) engine::Fail(nullptr);
  const QByteArray text = sql.toUtf8();
  char* err = nullptr;
  if (sqlite3_exec(handle_, text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    const QString message =
        err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(handle_));
    sqlite3_free(err);
    if (sqlite3_extended_errcode(handle_) == SQLITE_CONSTRAINT_UNIQUE) throw UniqueViolation(message);
    throw DbError(message);
  }
}

std::int64_t Connection::lastInsertRowId() const {
  return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

int Connection::changes() const { return handle_ ? sqlite3_changes(handle_) : 0; }

bool Connection::inTransaction() const { return handle_ && !sqlite3_get_autocommit(handle_); }

Transaction::Transaction(Connection& c) : c_(c) {
  if (!c_.inTransaction()) {
    // On the file the write lock is taken at the start: two connections never both read and
    // then wait on each other to write (the engine would refuse one at once), and a second
    // writer waits up to the busy timeout instead. Any other engine begins plainly.
    c_.exec(c_.handle() ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
    owner_ = true;
  }
}

Transaction::~Transaction() {
  if (owner_ && !done_ && c_.inTransaction()) {
    try {
      c_.exec(QStringLiteral("rollback"));
    } catch (const DbError&) {
    }
  }
}

void Transaction::commit() {
  if (done_) return;
  if (owner_) c_.exec(QStringLiteral("commit"));
  done_ = true;
}

QString ConnectionStringValue(const QString& text, const QString& key) {
  const QString wanted = key.trimmed();
  int i = 0;
  const int n = int(text.size());
  while (i < n) {
    const int eq = int(text.indexOf(u'=', i));
    const int semi = int(text.indexOf(u';', i));
    if (eq < 0 || (semi >= 0 && semi < eq)) {
      // A part without '=': skip it.
      if (semi < 0) break;
      i = semi + 1;
      continue;
    }
    const QString name = text.mid(i, eq - i).trimmed();
    int j = eq + 1;
    while (j < n && text[j].isSpace()) ++j;
    QString value;
    if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
      // Quoted value: the quote character doubled stands for itself.
      const QChar q = text[j++];
      while (j < n) {
        if (text[j] == q) {
          if (j + 1 < n && text[j + 1] == q) {
            value += q;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        value += text[j++];
      }
      const int next = int(text.indexOf(u';', j));
      i = next < 0 ? n : next + 1;
    } else {
      const int end = int(text.indexOf(u';', j));
      value = text.mid(j, (end < 0 ? n : end) - j).trimmed();
      i = end < 0 ? n : end + 1;
    }
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return value;
  }
  return QString();
}

}  // namespace db
