#include "support/home.h"

#include <sys/stat.h>

#include <QCoreApplication>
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
  static QTemporaryDir dir;
  static QHash<QString, QString> built;
  if (!dir.isValid()) qFatal("TestHome: no temporary directory");
  auto it = built.constFind(key);
  if (it != built.constEnd()) return *it;
  const QString file = dir.filePath(QStringLiteral("t%1.zrd").arg(built.size()));
  try {
    BuildDeliveredDatabase(file, key);
  } catch (const db::DbError& e) {
    qFatal("TestHome: cannot build the delivered database: %s", qPrintable(e.message()));
  }
  built.insert(key, file);
  return file;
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
  db::Connection admin;
  admin.openServer(AdminConninfo(), QStringLiteral("quovant tests"));
  admin.exec(sql);
}

QString ServerTemplate() {
  static QString name;
  if (!name.isEmpty()) return name;
  const QString made = QStringLiteral("qvt_%1_template").arg(QCoreApplication::applicationPid());
  try {
    AdminExec(QStringLiteral("drop database if exists %1; create database %1").arg(made));
    db::Connection c;
    c.openServer(ConninfoFor(made), QStringLiteral("quovant tests"));
    BuildServerDatabase(c);
  } catch (const db::DbError& e) {
    qFatal("TestHome: cannot build the server database: %s", qPrintable(e.message()));
  }
  name = made;
  // Removed when the program ends.
  std::atexit([] {
    try {
      AdminExec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    } catch (const db::DbError&) {
    }
  });
  return name;
}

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

// "?" placeholders outside quotes and brackets become :p1, :p2, ...
QString NameParameters(const QString& sql, int* count) {
  QString out;
  QChar close;
  int n = 0;
  for (QChar c : sql) {
    if (!close.isNull()) {
      if (c == close) close = QChar();
    } else if (c == u'\'' || c == u'"') {
      close = c;
    } else if (c == u'[') {
      close = u']';
    } else if (c == u'?') {
      out += QStringLiteral(":p%1").arg(++n);
      continue;
    }
    out += c;
  }
  *count = n;
  return out;
}

// Private connections, kept per TestHome while its file stays the same file (opening
// runs the engine's key derivation, which is slow). A file replaced by rename is reopened.
struct Private {
  std::unique_ptr<db::Connection> connection;
  dev_t device = 0;
  ino_t inode = 0;
};
std::map<const TestHome*, Private>& Privates() {
  static std::map<const TestHome*, Private> privates;
  return privates;
}

template <typename F>
auto WithConnection(const TestHome& h, F&& f) {
  if (tessaryDMForm && tessaryDMForm->mainADOC->isOpen()) return f(*tessaryDMForm->mainADOC);
  Private& p = Privates()[&h];
  struct stat st {};
  const bool exists = ::stat(QFile::encodeName(h.dbFile()).constData(), &st) == 0;
  if (h.onServer()) {
    if (!p.connection) {
      p.connection = std::make_unique<db::Connection>();
      p.connection->openServer(h.serverConninfo(), QStringLiteral("quovant tests"));
    }
    return f(*p.connection);
  }
  if (!p.connection || !exists || st.st_dev != p.device || st.st_ino != p.inode) {
    p.connection.reset();
    auto c = std::make_unique<db::Connection>();
    c->open(h.dbFile(), h.key());
    p = Private{std::move(c), st.st_dev, st.st_ino};
  }
  return f(*p.connection);
}

void Prepare(db::Query& q, const QString& sql, const QVariantList& params) {
  int n = 0;
  q.setSQL(NameParameters(sql, &n));
  if (n != params.size())
    throw db::DbError(QStringLiteral("fixture: %1 parameters for %2 placeholders in %3")
                          .arg(params.size())
                          .arg(n)
                          .arg(sql));
  for (int i = 0; i < n; ++i) q.setParam(QStringLiteral("p%1").arg(i + 1), ToValue(params[i]));
}

}  // namespace

bool TestHome::ServerEngine() { return qEnvironmentVariable("QUOVANT_TEST_ENGINE") == u"server"; }

TestHome::TestHome() {
  if (!dir_.isValid()) qFatal("TestHome: no temporary directory");
  QDir(dir_.path()).mkpath(QStringLiteral("data"));
  if (ServerEngine()) {
    static int made = 0;
    database_ = QStringLiteral("qvt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    try {
      AdminExec(QStringLiteral("create database %1 template %2").arg(database_, ServerTemplate()));
    } catch (const db::DbError& e) {
      qFatal("TestHome: cannot create the server database: %s", qPrintable(e.message()));
    }
    os::WriteIniValue(home(), QStringLiteral("Server"), serverConninfo());
  }
  if (!QFile::copy(TemplateFor(key()), dbFile())) qFatal("TestHome: cannot copy the database");
  QFile::setPermissions(dbFile(), QFile::ReadOwner | QFile::WriteOwner);
}

TestHome::~TestHome() {
  Privates().erase(this);
  if (!database_.isEmpty()) {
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
QString TestHome::key() const { return os::DatabasePassword(home()); }

void TestHome::openDataModule() {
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
  tessaryDMForm = nullptr;
}

void TestHome::exec(const QString& sql, const QVariantList& params) {
  WithConnection(*this, [&](db::Connection& c) {
    db::Query q(&c);
    Prepare(q, sql, params);
    q.execSQL();
    return 0;
  });
}

QList<QVariantList> TestHome::rows(const QString& sql, const QVariantList& params) {
  return WithConnection(*this, [&](db::Connection& c) {
    db::Query q(&c);
    Prepare(q, sql, params);
    q.open();
    QList<QVariantList> out;
    for (int r = 0; r < q.recordCount(); ++r) {
      QVariantList row;
      for (int f = 0; f < q.fieldCount(); ++f) row.append(q.value(r, f).toVariant());
      out.append(row);
    }
    q.close();
    return out;
  });
}

void TestHome::refuse(const QString& table, const QString& event, const QString& message) {
  QString quoted = message;
  quoted.replace(u'\'', QStringLiteral("''"));
  const QString name = QStringLiteral("qv_refuse_%1").arg(event);
  if (!onServer()) {
    exec(QStringLiteral("create trigger [%1] before %2 on [%3] begin select raise(abort, '%4'); end")
             .arg(name, event, table, quoted));
    return;
  }
  QString body = QStringLiteral("begin raise exception '%1'; end").arg(quoted);
  body.replace(u'\'', QStringLiteral("''"));
  exec(QStringLiteral("create or replace function %1() returns trigger language plpgsql as '%2'")
           .arg(name, body));
  exec(QStringLiteral("create trigger %1 before %2 on [%3] for each row execute function %1()")
           .arg(name, event, table));
}

void TestHome::allow(const QString& table, const QString& event) {
  const QString name = QStringLiteral("qv_refuse_%1").arg(event);
  exec(onServer() ? QStringLiteral("drop trigger %1 on [%2]").arg(name, table)
                  : QStringLiteral("drop trigger [%1]").arg(name));
}

QVariant TestHome::scalar(const QString& sql, const QVariantList& params) {
  const QList<QVariantList> r = rows(sql, params);
  if (r.isEmpty() || r.first().isEmpty()) return QVariant();
  return r.first().first();
}

