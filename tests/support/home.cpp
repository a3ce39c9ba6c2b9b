/*
 * Gives each test a private copy of the delivered database and a way to read and write it behind
 * the program's back. The first home builds a template, and later ones with the same key copy it.
 * Statements go through exec, rows and scalar to a connection cached per TestHome, either SQLite's
 * C interface on the file or, in server mode, a db::Connection to that home's own database. Set-up
 * failures and failed statements end the program through qFatal, so callers have no errors to
 * check. The destructor drops the cached connections before the storage under them.
 */
#include "support/home.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMetaType>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/settings.h"
#include "store/builder.h"
#include "store/tessaryDM.h"

namespace {

// One delivered database per key and process; every TestHome copies it.
QString TemplateFor(const QString& key) {
  // Static, so the templates last until the program ends and the directory then removes them.
  static QTemporaryDir dir;
  static QHash<QString, QString> built;
  if (!dir.isValid()) qFatal("TestHome: no temporary directory");
  auto it = built.constFind(key);
  if (it != built.constEnd()) return *it;
  // Numbered by the templates already built: the first key gets t0.zrd, the second t1.zrd. The
  // entry is inserted only after a successful build, which keeps the numbers distinct.
  const QString file = dir.filePath(QStringLiteral("t%1.zrd").arg(built.size()));
  try {
    BuildDeliveredDatabase(file, key);
  } catch (const db::DbError& e) {
    qFatal("TestHome: cannot build the delivered database: %s", qPrintable(e.message()));
  }
  built.insert(key, file);
  return file;
}

// The "?" placeholders outside quotes and brackets renamed :p1, :p2, ...; `count` gets how
// many there are, so a call with the wrong number of values fails loudly.
QString NamePlaceholders(const QString& sql, int* count) {
  // `close` holds the character that ends the current quoted stretch and is null outside one. For
  // example "select '?' from [a?] where x=? and y=?" keeps the first two marks and ends in "x=:p1
  // and y=:p2" with a count of 2. A doubled quote inside a literal closes and reopens it at once,
  // so the state comes out right.
  QString named;
  QChar close;
  int k = 0;
  for (QChar ch : sql) {
    if (!close.isNull()) {
      if (ch == close) close = QChar();
    } else if (ch == u'\'' || ch == u'"') {
      close = ch;
    } else if (ch == u'[') {
      close = u']';
    } else if (ch == u'?') {
      named += QStringLiteral(":p%1").arg(++k);
      continue;
    }
    named += ch;
  }
  *count = k;
  return named;
}

int CountParameters(const QString& sql) {
  int n = 0;
  NamePlaceholders(sql, &n);
  return n;
}

[[noreturn]] void Fail(sqlite3* h, const QString& sql) {
  qFatal("TestHome: %s in %s", sqlite3_errmsg(h), qPrintable(sql));
}

// The fixture's own connection to the file, on the engine's C interface: it sees only what
// the program committed. Kept per TestHome while its file stays the same file (opening runs
// the engine's key derivation, which is slow); a file replaced by rename is reopened.
struct Private {
  sqlite3* handle = nullptr;
  dev_t device = 0;
  ino_t inode = 0;
  QString key;
  Private() = default;
  Private(const Private&) = delete;
  Private& operator=(const Private&) = delete;
  // Closing a null handle does nothing, so an entry that was never opened can be destroyed too.
  ~Private() { sqlite3_close(handle); }
};
// Keyed by address. The destructor of TestHome has to erase its entry, since a later home may be
// created at the same address and would otherwise find the old connection.
std::map<const TestHome*, std::unique_ptr<Private>>& Privates() {
  static std::map<const TestHome*, std::unique_ptr<Private>> privates;
  return privates;
}

sqlite3* OpenPrivate(const QString& file, const QString& key) {
  const QByteArray name = QFile::encodeName(file);
  const QByteArray k = key.toUtf8();
  // The page size must be known before the first page can be decrypted, so both sizes are tried,
  // each on a new handle. Setting the key does not check it; only reading sqlite_master shows
  // whether key and page size fit.
  for (int pageSize : {4096, 1024}) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_key(h, k.constData(), int(k.size())) == SQLITE_OK &&
        sqlite3_exec(h, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(pageSize)),
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) ==
            SQLITE_OK) {
      // Waits up to two seconds for a lock held by the program's connection before a statement
      // fails as busy.
      sqlite3_busy_timeout(h, 2000);
      return h;
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on this path as
    // well.
    sqlite3_close(h);
  }
  qFatal("TestHome: cannot open %s", qPrintable(file));
}

sqlite3* Connection(const TestHome& h) {
  auto& p = Privates()[&h];
  struct stat st {};
  const bool exists = ::stat(QFile::encodeName(h.dbFile()).constData(), &st) == 0;
  const QString key = h.key();
  // Device and inode identify the file itself, so a new file renamed onto the same path is noticed
  // although the path is unchanged. A changed key also forces a new connection.
  if (!p || !exists || st.st_dev != p->device || st.st_ino != p->inode || key != p->key) {
    // Replacing the entry closes the old handle before the new one is opened.
    p = std::make_unique<Private>();
    p->handle = OpenPrivate(h.dbFile(), key);
    p->device = st.st_dev;
    p->inode = st.st_ino;
    p->key = key;
  }
  return p->handle;
}

void Bind(sqlite3* h, sqlite3_stmt* stmt, const QString& sql, const QVariantList& params) {
  // Checked here because SQLite treats an unbound placeholder as NULL and would run the statement
  // without complaint.
  const int n = CountParameters(sql);
  if (n != params.size())
    qFatal("TestHome: %d parameters for %d placeholders in %s", int(params.size()), n,
           qPrintable(sql));
  for (int i = 0; i < n; ++i) {
    const QVariant& v = params[i];
    int rc = SQLITE_OK;
    // Only a variant without a value becomes NULL. A null QString is still a string variant and is
    // stored as empty text.
    if (v.isNull() || !v.isValid()) {
      // SQLite numbers parameters from 1, the list from 0.
      rc = sqlite3_bind_null(stmt, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
          rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
          break;
        default: {
          // Dates are written as ISO text, the form Cell turns back into a QDate.
          const QByteArray text = v.typeId() == QMetaType::QDate
                                      ? v.toDate().toString(Qt::ISODate).toUtf8()
                                      : v.toString().toUtf8();
          // `text` ends with this block, before the statement is stepped, so SQLite must take its
          // own copy.
          rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT);
        }
      }
    }
    if (rc != SQLITE_OK) Fail(h, sql);
  }
}

// A cell as the program reads it: dates of DATE columns as dates, numbers of REAL-like columns
// as floating point.
QVariant Cell(sqlite3_stmt* stmt, int col) {
  // The declared type is that of a plain table column. For an expression such as count(*) it is
  // null and becomes empty here, so the value is returned by its storage class alone.
  const QByteArray declared = QByteArray(sqlite3_column_decltype(stmt, col)).toUpper();
  const bool real = declared.contains("REAL") || declared.contains("FLOA") ||
                    declared.contains("DOUB") || declared.contains("NUM") ||
                    declared.contains("DEC") || declared.contains("MONEY") ||
                    declared.contains("CURRENCY");
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
      return QVariant();
    case SQLITE_INTEGER:
      // A NUMERIC or DECIMAL column stores 5.0 as the integer 5; this gives back 5.0, so tests see
      // one type whatever the value.
      if (real && !declared.contains("INT")) return double(sqlite3_column_int64(stmt, col));
      return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, col);
    default: {
      const QString text = QString::fromUtf8(
          reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
          sqlite3_column_bytes(stmt, col));
      if (!declared.contains("INT") && (declared.contains("DATE") || declared.contains("TIME"))) {
        // Only the date part counts: "2021-06-01 08:30:00" becomes 2021-06-01. Text that does not
        // parse is returned unchanged.
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid()) return d;
      }
      return text;
    }
  }
}

QList<QVariantList> Run(sqlite3* h, const QString& sql, const QVariantList& params) {
  sqlite3_stmt* stmt = nullptr;
  const QByteArray text = sql.toUtf8();
  // Prepares the first statement in the text only, as the tail pointer is not asked for. Pass one
  // statement per call; a trigger with its begin ... end body counts as one.
  if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
    Fail(h, sql);
  Bind(h, stmt, sql, params);
  QList<QVariantList> out;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    QVariantList row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) row.append(Cell(stmt, c));
    out.append(row);
  }
  if (rc != SQLITE_DONE) {
    // Copied before finalizing, because the engine's message buffer may change with the next call
    // on the handle.
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(stmt);
    qFatal("TestHome: %s in %s", qPrintable(message), qPrintable(sql));
  }
  sqlite3_finalize(stmt);
  return out;
}

// Server mode (QUOVANT_TEST_ENGINE=server): every TestHome gets a database of its own on
// the cluster QUOVANT_TEST_PG names, copied from one built per process.
QString AdminConninfo() {
  const QString admin = qEnvironmentVariable("QUOVANT_TEST_PG");
  if (admin.isEmpty())
    qFatal("TestHome: server tests need the cluster of scripts/test (QUOVANT_TEST_PG is not set)");
  return admin;
}

QString ConninfoFor(const QString& database) {
  return AdminConninfo() + QStringLiteral(" dbname=") + database;
}

void AdminExec(const QString& sql) {
  // A connection for this one call, so no administrative session stays open between statements.
  db::Connection admin;
  admin.openServer(AdminConninfo(), QStringLiteral("quovant tests"));
  admin.exec(sql);
}

QString ServerTemplate() {
  static QString name;
  if (!name.isEmpty()) return name;
  const QString made = QStringLiteral("qvt_%1_template").arg(QCoreApplication::applicationPid());
  try {
    // The process id keeps test programs running side by side apart. Dropping first clears a
    // leftover of an earlier process that had the same id.
    AdminExec(QStringLiteral("drop database if exists %1; create database %1").arg(made));
    // Confined to the try block: PostgreSQL refuses to copy a template database while another
    // session is connected to it.
    db::Connection c;
    c.openServer(ConninfoFor(made), QStringLiteral("quovant tests"));
    BuildServerDatabase(c);
  } catch (const db::DbError& e) {
    qFatal("TestHome: cannot build the server database: %s", qPrintable(e.message()));
  }
  // Set only once the build has succeeded. The exit handler below is registered after this static
  // was constructed and therefore runs before it is destroyed.
  name = made;
  // Removed when the program ends.
  std::atexit([] {
    // An exception leaving an exit handler would terminate the program, so a failed drop is
    // ignored.
    try {
      AdminExec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    } catch (const db::DbError&) {
    }
  });
  return name;
}

// Mirrors the type cases of Bind, except that a date stays a date value instead of becoming text.
db::Value ToValue(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return db::Value();
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return db::Value(std::int64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return db::Value(v.toDouble());
    case QMetaType::QDate:
      return db::Value(v.toDate());
    default:
      return db::Value(v.toString());
  }
}

// The same statement on the home's server database: "?" become :p1, :p2 ...
std::map<const TestHome*, std::unique_ptr<db::Connection>>& ServerPrivates() {
  static std::map<const TestHome*, std::unique_ptr<db::Connection>> privates;
  return privates;
}

QList<QVariantList> RunOnServer(const TestHome& h, const QString& sql, const QVariantList& params) {
  // Opened at the first statement of a home and kept until its destructor erases it.
  auto& c = ServerPrivates()[&h];
  if (!c) {
    c = std::make_unique<db::Connection>();
    c->openServer(h.serverConninfo(), QStringLiteral("quovant tests"));
  }
  int n = 0;
  const QString named = NamePlaceholders(sql, &n);
  if (n != params.size())
    qFatal("TestHome: %d parameters for %d placeholders in %s", int(params.size()), n,
           qPrintable(sql));
  QList<QVariantList> out;
  try {
    db::Query q(c.get());
    q.setSQL(named);
    for (int i = 0; i < n; ++i) q.setParam(QStringLiteral("p%1").arg(i + 1), ToValue(params[i]));
    const QString head = sql.trimmed().left(6).toLower();
    if (head != u"select" && head != u"with") {
      // An insert, update or create ends here with an empty list, which lets exec and rows share
      // this function.
      q.execSQL();
      return out;
    }
    q.open();
    for (int r = 0; r < q.recordCount(); ++r) {
      QVariantList row;
      for (int f = 0; f < q.fieldCount(); ++f) row.append(q.value(r, f).toVariant());
      out.append(row);
    }
  } catch (const db::DbError& e) {
    qFatal("TestHome: %s in %s", qPrintable(e.message()), qPrintable(sql));
  }
  return out;
}

}  // namespace

bool TestHome::ServerEngine() { return qEnvironmentVariable("QUOVANT_TEST_ENGINE") == u"server"; }

TestHome::TestHome() {
  if (!dir_.isValid()) qFatal("TestHome: no temporary directory");
  // QFile::copy does not create directories, so the data directory must exist first.
  QDir(dir_.path()).mkpath(QStringLiteral("data"));
  if (!QFile::copy(TemplateFor(key()), dbFile())) qFatal("TestHome: cannot copy the database");
  // A copy takes over the permissions of its source; the owner must be able to write this one.
  QFile::setPermissions(dbFile(), QFile::ReadOwner | QFile::WriteOwner);
  if (ServerEngine()) {
    static int made = 0;
    // The third home of process 4711 gets qvt_4711_3. The suffix is a number, so it cannot clash
    // with the template's name.
    database_ = QStringLiteral("qvt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    try {
      AdminExec(QStringLiteral("create database %1 template %2").arg(database_, ServerTemplate()));
    } catch (const db::DbError& e) {
      qFatal("TestHome: cannot create the server database: %s", qPrintable(e.message()));
    }
    // Leaves the connection string in the home's settings under "Server", where code given only
    // the program directory can look it up.
    os::WriteIniValue(home(), QStringLiteral("Server"), serverConninfo());
  }
}

TestHome::~TestHome() {
  // Both connections go first: the file's because dir_ deletes the directory after this body, the
  // server's because its database is dropped next. The force option ends sessions that others
  // still hold.
  Privates().erase(this);
  ServerPrivates().erase(this);
  if (!database_.isEmpty()) {
    // A destructor must not throw, so a database that cannot be dropped is left behind.
    try {
      AdminExec(QStringLiteral("drop database if exists %1 with (force)").arg(database_));
    } catch (const db::DbError&) {
    }
  }
}

QString TestHome::serverConninfo() const {
  return database_.isEmpty() ? QString() : ConninfoFor(database_);
}

QString TestHome::home() const { return dir_.path(); }
QString TestHome::dbFile() const { return os::DatabaseFile(home()); }
// Asked anew at each call, so Connection notices when the password in force has changed.
QString TestHome::key() const { return os::DatabasePassword(home()); }

void TestHome::openDataModule() {
  // An existing form is reused, so pointers to it stay valid when a test moves to another home.
  // Its data sets and connection must be closed before the connection is pointed at the new
  // database.
  if (!tessaryDMForm) tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->CloseAll();
  tessaryDMForm->mainADOC->close();
  if (onServer()) {
    tessaryDMForm->mainADOC->openServer(serverConninfo(), QStringLiteral("quovant tests"));
    return;
  }
  tessaryDMForm->mainADOC->setConnectionString(
      TtessaryDMForm::BuildConnectionString(home(), key()));
  tessaryDMForm->mainADOC->open();
}

void TestHome::closeDataModule() {
  delete tessaryDMForm;
  // Reset so that the next openDataModule creates a new form instead of using the deleted one.
  tessaryDMForm = nullptr;
}

void TestHome::exec(const QString& sql, const QVariantList& params) {
  if (onServer()) {
    RunOnServer(*this, sql, params);
    return;
  }
  Run(Connection(*this), sql, params);
}

QList<QVariantList> TestHome::rows(const QString& sql, const QVariantList& params) {
  if (onServer()) return RunOnServer(*this, sql, params);
  return Run(Connection(*this), sql, params);
}

void TestHome::refuse(const QString& table, const QString& event, const QString& message) {
  QString quoted = message;
  quoted.replace(u'\'', QStringLiteral("''"));
  // The name holds the event but not the table. In the file database, where trigger names are
  // shared by all tables, an event can therefore be refused on one table at a time until allow
  // frees the name.
  const QString name = QStringLiteral("qv_refuse_%1").arg(event);
  if (!onServer()) {
    exec(QStringLiteral("create trigger [%1] before %2 on [%3] begin select raise(abort, '%4'); end")
             .arg(name, event, table, quoted));
    return;
  }
  // Here the message sits in a literal within the function body, which is itself a literal, so its
  // quotes are doubled twice: it's becomes it''s in the body and it''''s in the statement.
  QString body = QStringLiteral("begin raise exception '%1'; end").arg(quoted);
  body.replace(u'\'', QStringLiteral("''"));
  exec(QStringLiteral("create or replace function %1() returns trigger language plpgsql as '%2'")
           .arg(name, body));
  exec(QStringLiteral("create trigger %1 before %2 on [%3] for each row execute function %1()")
           .arg(name, event, table));
}

void TestHome::allow(const QString& table, const QString& event) {
  // Must match the name built in refuse. PostgreSQL also needs the table to find a trigger; the
  // function stays and is replaced by the next refuse.
  const QString name = QStringLiteral("qv_refuse_%1").arg(event);
  exec(onServer() ? QStringLiteral("drop trigger %1 on [%2]").arg(name, table)
                  : QStringLiteral("drop trigger [%1]").arg(name));
}

QVariant TestHome::scalar(const QString& sql, const QVariantList& params) {
  const QList<QVariantList> r = rows(sql, params);
  // No row and a NULL cell both give an empty variant, so toInt then yields 0 and toString an
  // empty string. Use rows to tell them apart.
  if (r.isEmpty() || r.first().isEmpty()) return QVariant();
  return r.first().first();
}
