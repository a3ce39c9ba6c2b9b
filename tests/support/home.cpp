#include "support/home.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMetaType>
#include <map>
#include <memory>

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

// "?" placeholders outside quotes and brackets are counted, so a call with the wrong number
// of values fails loudly.
int CountParameters(const QString& sql) {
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
      ++n;
    }
  }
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
  ~Private() { sqlite3_close(handle); }
};
std::map<const TestHome*, std::unique_ptr<Private>>& Privates() {
  static std::map<const TestHome*, std::unique_ptr<Private>> privates;
  return privates;
}

sqlite3* OpenPrivate(const QString& file, const QString& key) {
  const QByteArray name = QFile::encodeName(file);
  const QByteArray k = key.toUtf8();
  for (int pageSize : {4096, 1024}) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_key(h, k.constData(), int(k.size())) == SQLITE_OK &&
        sqlite3_exec(h, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(pageSize)),
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) ==
            SQLITE_OK) {
      sqlite3_busy_timeout(h, 2000);
      return h;
    }
    sqlite3_close(h);
  }
  qFatal("TestHome: cannot open %s", qPrintable(file));
}

sqlite3* Connection(const TestHome& h) {
  auto& p = Privates()[&h];
  struct stat st {};
  const bool exists = ::stat(QFile::encodeName(h.dbFile()).constData(), &st) == 0;
  const QString key = h.key();
  if (!p || !exists || st.st_dev != p->device || st.st_ino != p->inode || key != p->key) {
    p = std::make_unique<Private>();
    p->handle = OpenPrivate(h.dbFile(), key);
    p->device = st.st_dev;
    p->inode = st.st_ino;
    p->key = key;
  }
  return p->handle;
}

void Bind(sqlite3* h, sqlite3_stmt* stmt, const QString& sql, const QVariantList& params) {
  const int n = CountParameters(sql);
  if (n != params.size())
    qFatal("TestHome: %d parameters for %d placeholders in %s", int(params.size()), n,
           qPrintable(sql));
  for (int i = 0; i < n; ++i) {
    const QVariant& v = params[i];
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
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
          const QByteArray text = v.typeId() == QMetaType::QDate
                                      ? v.toDate().toString(Qt::ISODate).toUtf8()
                                      : v.toString().toUtf8();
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
  const QByteArray declared = QByteArray(sqlite3_column_decltype(stmt, col)).toUpper();
  const bool real = declared.contains("REAL") || declared.contains("FLOA") ||
                    declared.contains("DOUB") || declared.contains("NUM") ||
                    declared.contains("DEC") || declared.contains("MONEY") ||
                    declared.contains("CURRENCY");
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
      return QVariant();
    case SQLITE_INTEGER:
      if (real && !declared.contains("INT")) return double(sqlite3_column_int64(stmt, col));
      return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, col);
    default: {
      const QString text = QString::fromUtf8(
          reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
          sqlite3_column_bytes(stmt, col));
      if (!declared.contains("INT") && (declared.contains("DATE") || declared.contains("TIME"))) {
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
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(stmt);
    qFatal("TestHome: %s in %s", qPrintable(message), qPrintable(sql));
  }
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace

TestHome::TestHome() {
  if (!dir_.isValid()) qFatal("TestHome: no temporary directory");
  QDir(dir_.path()).mkpath(QStringLiteral("data"));
  if (!QFile::copy(TemplateFor(key()), dbFile())) qFatal("TestHome: cannot copy the database");
  QFile::setPermissions(dbFile(), QFile::ReadOwner | QFile::WriteOwner);
}

TestHome::~TestHome() { Privates().erase(this); }

QString TestHome::home() const { return dir_.path(); }
QString TestHome::dbFile() const { return os::DatabaseFile(home()); }
QString TestHome::key() const { return os::DatabasePassword(home()); }

void TestHome::openDataModule() {
  if (!tessaryDMForm) tessaryDMForm = new TtessaryDMForm;
  tessaryDMForm->CloseAll();
  tessaryDMForm->mainADOC->close();
  tessaryDMForm->mainADOC->setConnectionString(
      TtessaryDMForm::BuildConnectionString(home(), key()));
  tessaryDMForm->mainADOC->open();
}

void TestHome::closeDataModule() {
  delete tessaryDMForm;
  tessaryDMForm = nullptr;
}

void TestHome::exec(const QString& sql, const QVariantList& params) {
  Run(Connection(*this), sql, params);
}

QList<QVariantList> TestHome::rows(const QString& sql, const QVariantList& params) {
  return Run(Connection(*this), sql, params);
}

QVariant TestHome::scalar(const QString& sql, const QVariantList& params) {
  const QList<QVariantList> r = rows(sql, params);
  if (r.isEmpty() || r.first().isEmpty()) return QVariant();
  return r.first().first();
}
