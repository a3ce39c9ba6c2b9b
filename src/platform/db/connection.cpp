/*
 * Holds one open database, either a SQLite file in handle_ or a PostgreSQL session in server_, and
 * runs SQL on whichever is set. Opening anything closes what was open before, so the two are not
 * set together, and most methods choose their path by testing server_. Server notices are gathered
 * by a socket watcher and a timer and leave as the notified signal. Transaction adds begin, commit
 * and rollback by scope, and ConnectionStringValue picks single values out of a connection string.
 */
#include "platform/db/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include "platform/db/engine.h"
#include "platform/db/pgengine.h"

namespace db {

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection() { close(); }

void Connection::setConnectionString(const QString& text) { connectionString_ = text; }

QString Connection::connectionString() const { return connectionString_; }

QString Connection::dataSource() const {
  QString file = ConnectionStringValue(connectionString_, QStringLiteral("Data Source"));
#ifndef Q_OS_WIN
  // Connection strings may carry Windows paths; elsewhere a backslash is an ordinary character, so
  // "data\main.db" has to become "data/main.db".
  file.replace(u'\\', u'/');
#endif
  return file;
}

void Connection::open() {
  open(dataSource(),
       ConnectionStringValue(connectionString_, QStringLiteral("Jet OLEDB:Database Password")));
}

void Connection::open(const QString& file, const QString& key) {
  // The old database is closed first, so an exception from OpenFile leaves the connection closed,
  // and opened is not emitted.
  close();
  handle_ = engine::OpenFile(file, key, false, &pageSize_);
  file_ = file;
  emit opened();
}

void Connection::openReadOnly(const QString& file, const QString& key) {
  close();
  handle_ = engine::OpenFile(file, key, true, &pageSize_);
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

namespace {

// Whether a failed connection was turned away at the login rather than not reached.
bool LoginRefused(PGconn* conn, const QString& message) {
  // True when the server asked for a password and none was given.
  if (PQconnectionNeedsPassword(conn)) return true;
  static const char* const kRefusals[] = {"authentication failed", "no pg_hba.conf entry",
                                          "does not exist", "password", "permission denied",
                                          "not permitted to log in", "too many connections for role"};
  // A message that names a database in quotes does not count as a refusal. Thus 'role "x" does not
  // exist' gives Refused, while 'database "x" does not exist' gives Unreachable, although both
  // hold the same phrase.
  for (const char* r : kRefusals)
    if (message.contains(QLatin1String(r), Qt::CaseInsensitive) &&
        !message.contains(QLatin1String("database \""), Qt::CaseInsensitive))
      return true;
  return false;
}

}  // namespace

void Connection::openServer(const QString& conninfo, const QString& applicationName) {
  close();
  const QByteArray info = conninfo.toUtf8();
  const QByteArray app = applicationName.toUtf8();
  // The string's own keys win over application_name given before it, except this one.
  const char* const keys[] = {"dbname", "application_name", "client_encoding", nullptr};
  const char* const values[] = {info.constData(), app.constData(), "UTF8", nullptr};
  // The final 1 makes libpq read the dbname value as a whole connection string.
  PGconn* conn = PQconnectdbParams(keys, values, 1);
  // Null comes back just when memory for the object runs out. Other failures return an object with
  // a bad status, which still has to be released with PQfinish.
  if (!conn) throw DbError(QStringLiteral("out of memory"));
  if (PQstatus(conn) != CONNECTION_OK) {
    // Message, host and user are copied before PQfinish, which frees the strings libpq returned.
    const QString message = engine::ServerMessage(conn);
    QString host = QString::fromUtf8(PQhost(conn) ? PQhost(conn) : "");
    if (host.isEmpty()) host = QStringLiteral("localhost");
    const QString user = QString::fromUtf8(PQuser(conn) ? PQuser(conn) : "");
    const auto kind =
        LoginRefused(conn, message) ? ServerLoginError::Refused : ServerLoginError::Unreachable;
    PQfinish(conn);
    throw ServerLoginError(kind, host, user, message);
  }
  PQsetClientEncoding(conn, "UTF8");
  server_ = conn;
  try {
    // Dates in the one form the data layer reads; no notices on the terminal.
    engine::ExecOnServer(server_, QStringLiteral("set datestyle = 'ISO, YMD'"));
  } catch (...) {
    // server_ is set by now, so a failed setup must release and clear it, or the object would pass
    // for open.
    PQfinish(server_);
    server_ = nullptr;
    throw;
  }
  PQsetNoticeProcessor(server_, [](void*, const char*) {}, nullptr);
  file_.clear();
  pageSize_ = 0;
  // LISTEN belongs to a session, so the channels asked for earlier, kept across close(), are
  // registered again on the new one.
  if (!channels_.isEmpty()) {
    try {
      for (const QString& channel : channels_)
        engine::ExecOnServer(server_, QStringLiteral("listen ") + channel);
    } catch (...) {
      PQfinish(server_);
      server_ = nullptr;
      throw;
    }
    startNotices();
  }
  emit opened();
}

namespace {

bool PlainChannel(const QString& channel) {
  // The name is joined into the SQL text, since LISTEN takes no parameters, and so must be a plain
  // identifier. 63 is PostgreSQL's usual limit for names, and upper case is refused because
  // unquoted names are folded to lower case. "orders_2" passes; "2orders" and "Orders" do not.
  if (channel.isEmpty() || channel.size() > 63) return false;
  for (QChar ch : channel)
    if (!((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_')) return false;
  return !channel.front().isDigit();
}

}  // namespace

void Connection::listen(const QString& channel) {
  if (!PlainChannel(channel)) throw DbError(QStringLiteral("不是有效的通知频道：%1").arg(channel));
  if (channels_.contains(channel)) return;
  // Runs before the channel is added, so a failure leaves the list as it was. Without a server the
  // name simply waits for openServer.
  if (server_) engine::ExecOnServer(server_, QStringLiteral("listen ") + channel);
  channels_ << channel;
  if (server_) startNotices();
}

void Connection::startNotices() {
  // May be called again at each listen: one watcher and one timer serve all channels.
  if (noticeSocket_ || !server_) return;
  // The socket says when the server sent something while the program waited; notices that
  // came in with the answer to one of the program's own statements sit in libpq's queue
  // instead, and the timer collects those.
  noticeSocket_ = new QSocketNotifier(PQsocket(server_), QSocketNotifier::Read, this);
  connect(noticeSocket_, &QSocketNotifier::activated, this, [this] { deliverNotices(); });
  noticeTimer_ = new QTimer(this);
  noticeTimer_->setInterval(200);
  connect(noticeTimer_, &QTimer::timeout, this, [this] { deliverNotices(); });
  noticeTimer_->start();
}

void Connection::stopNotices() {
  delete noticeSocket_;
  noticeSocket_ = nullptr;
  delete noticeTimer_;
  noticeTimer_ = nullptr;
}

void Connection::deliverNotices() {
  if (!server_) return;
  // Nothing to read is no failure. A lost connection shows at the next statement; its socket,
  // closed or at its end, is watched no more (it would report itself readable forever).
  if (PQconsumeInput(server_) == 0 || PQstatus(server_) != CONNECTION_OK) {
    if (noticeSocket_) noticeSocket_->setEnabled(false);
    return;
  }
  const int self = PQbackendPID(server_);
  QStringList arrived;
  while (PGnotify* n = PQnotifies(server_)) {
    const QString channel = QString::fromUtf8(n->relname);
    // The server also sends a session its own notices, and these are dropped. Repeats are merged:
    // three notices on one channel and one on another give two signals.
    if (n->be_pid != self && !arrived.contains(channel)) arrived << channel;
    PQfreemem(n);
  }
  // Signals go out after the queue is drained, from a local list, so a slot may run statements or
  // close the connection without disturbing the reading loop.
  for (const QString& channel : arrived) emit notified(channel);
}

void Connection::setApplicationName(const QString& name) {
  if (!server_) return;
  // SET takes no parameters, but set_config does, so the name needs no quoting. The false makes it
  // last for the session and not just the current transaction.
  engine::ServerStatement st{"select set_config('application_name', $1, false)", {"name"}};
  engine::RunOnServer(server_, st, {Value(name)});
}

bool Connection::readOnly() const {
  if (server_) return false;
  if (!handle_) return false;
  // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name.
  if (sqlite3_db_readonly(handle_, "main") == 1) return true;
  // The engine writes its journal beside the file: a folder it cannot write in is as bad.
  const QByteArray folder = QFile::encodeName(QFileInfo(file_).absolutePath());
  return ::access(folder.constData(), W_OK) != 0;
}

void Connection::close() {
  if (!handle_ && !server_) return;
  // Sent while the handles are still valid, so that receivers can let go of what depends on them.
  emit aboutToClose();
  // The watcher must go before PQfinish closes the socket it watches.
  stopNotices();
  if (server_) PQfinish(server_);
  server_ = nullptr;
  // Both caches are emptied with the session, so nothing from it is carried into the next one.
  serverNames_.clear();
  serverKeys_.clear();
  // Accepts null, as in the server case. If statements are still unfinalized, SQLite puts off the
  // real closing until they are gone.
  sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

void Connection::exec(const QString& sql) {
  if (server_) {
    serverChanges_ = engine::ExecOnServer(server_, sql);
    return;
  }
  if (!handle_) engine::Fail(nullptr);
  const QByteArray text = sql.toUtf8();
  char* err = nullptr;
  if (sqlite3_exec(handle_, text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    const QString message =
        err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(handle_));
    // SQLite allocated the message, so it is freed here, once its text has been copied.
    sqlite3_free(err);
    // A duplicate in a unique index gets its own exception type, so callers can tell it from other
    // errors.
    if (sqlite3_extended_errcode(handle_) == SQLITE_CONSTRAINT_UNIQUE) throw UniqueViolation(message);
    throw DbError(message);
  }
}

void Connection::prepare(const QString& sql) {
  try {
    if (!server_) {
      const QByteArray text = sql.toUtf8();
      const char* p = text.constData();
      const char* end = p + text.size();
      // Compiles the statements one by one without running them; tail marks where the next begins.
      // "select 1; select 2" takes two rounds.
      while (p < end) {
        const char* tail = nullptr;
        engine::Statement st(handle_, p, int(end - p), &tail);
        p = tail ? tail : end;
      }
      return;
    }
    for (const engine::ServerStatement& st : engine::TranslateForServer(sql)->statements)
      engine::PrepareOnServer(server_, st);
  } catch (const DbError& e) {
    throw DbError(QStringLiteral("语句不能准备：%1（%2）").arg(sql, e.message()));
  }
}

int Connection::run(const QString& sql, const std::vector<Value>& args) {
  if (server_) {
    // One text may become several server statements, so their row counts are added up.
    int total = 0;
    for (const engine::ServerStatement& st : engine::TranslateForServer(sql)->statements)
      total += engine::RunOnServer(server_, st, engine::ParamValues(st, {}, args)).changes();
    return serverChanges_ = total;
  }
  engine::Statement st(handle_, sql);
  // SQLite numbers parameters from 1.
  int i = 1;
  for (const Value& v : args) st.bind(i++, v);
  // Steps to the end and discards any rows; what matters here is the effect and the count.
  while (st.step()) {
  }
  return sqlite3_changes(handle_);
}

std::int64_t Connection::lastInsertRowId() const {
  if (server_) return serverInsertId_;
  return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

int Connection::changes() const {
  if (server_) return serverChanges_;
  return handle_ ? sqlite3_changes(handle_) : 0;
}

bool Connection::inTransaction() const {
  // Anything but idle counts, including a transaction that has failed and awaits its rollback.
  if (server_) return PQtransactionStatus(server_) != PQTRANS_IDLE;
  // SQLite switches autocommit off between begin and the closing commit or rollback.
  return handle_ && !sqlite3_get_autocommit(handle_);
}

Transaction::Transaction(Connection& c) : c_(c) {
  // Inside a running transaction this object owns nothing: its commit just marks it done, its
  // destructor rolls nothing back, and the outcome rests with the outer one.
  if (!c_.inTransaction()) {
    // On the file the write lock is taken at the start: two connections never both read and
    // then wait on each other to write (the engine would refuse one at once), and a second
    // writer waits up to the busy timeout instead. Any other engine begins plainly.
    c_.exec(c_.handle() ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
    owner_ = true;
  }
}

Transaction::~Transaction() {
  // SQLite may already have rolled back by itself after a serious error, hence the second look at
  // inTransaction. The exception is swallowed because a destructor may be running while another
  // one unwinds the stack.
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
  // Set after the statement has succeeded: if commit throws, the destructor still tries to roll
  // back.
  done_ = true;
}

// Walks the "name=value" parts from left to right and returns the first whose name matches,
// whatever its case. A missing name and an empty value both give an empty string.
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
      // In "abc;Mode=1" the semicolon at 3 comes before the equals sign at 8, so the scan goes on
      // from 4.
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
      // Within quotes, semicolons and spaces belong to the value: "a;b""c" yields a;b"c. If the
      // closing quote is absent, the value runs to the end of the text.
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
      // Whatever stands between the closing quote and the next semicolon is ignored.
      const int next = int(text.indexOf(u';', j));
      i = next < 0 ? n : next + 1;
    } else {
      // Just the first equals sign divides name from value, so "Key=a=b" gives "a=b".
      const int end = int(text.indexOf(u';', j));
      value = text.mid(j, (end < 0 ? n : end) - j).trimmed();
      i = end < 0 ? n : end + 1;
    }
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return value;
  }
  return QString();
}

}  // namespace db
