#include "store/dbfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/os/files.h"
#include "store/leftovers.h"
#include "store/schema.h"
#include "store/server.h"

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

std::function<void()>& CopyPause() {
  static std::function<void()> pause;
  return pause;
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// A handle closed on scope exit.
struct Handle {
  sqlite3* h = nullptr;
  ~Handle() { sqlite3_close_v2(h); }
  bool exec(const char* sql, QString* message) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    *message = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_free(err);
    return false;
  }
};

// The engine's quick check: empty when it says "ok", else what it found.
QString QuickCheck(sqlite3* h) {
  try {
    db::engine::Statement st(h, QStringLiteral("PRAGMA quick_check"));
    QStringList found;
    while (st.step() && found.size() < 5) found.append(db::engine::ColumnText(st.get(), 0));
    if (found.size() == 1 && found.first() == QLatin1String("ok")) return QString();
    return found.isEmpty() ? QStringLiteral("no result") : found.join(QStringLiteral("; "));
  } catch (const db::DbError& e) {
    return e.message();
  }
}

const QString kForeignObject = QStringLiteral("数据库中含有本系统不使用的对象：");

// The first object of the file that is not one of the program's own, as the refusal.
// The engine's bookkeeping tables and the automatic indexes of our tables are its own.
QString ForeignObject(sqlite3* h) {
  db::engine::Statement st(h, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
  while (st.step()) {
    const QString type = db::engine::ColumnText(st.get(), 0);
    const QString name = db::engine::ColumnText(st.get(), 1);
    const QString table = db::engine::ColumnText(st.get(), 2);
    const QString sql = db::engine::ColumnText(st.get(), 3);
    schema::ObjectType kind = schema::ObjectType::Table;
    if (type == QLatin1String("index")) kind = schema::ObjectType::Index;
    else if (type == QLatin1String("trigger")) kind = schema::ObjectType::Trigger;
    else if (type == QLatin1String("view")) kind = schema::ObjectType::View;
    bool own = false;
    if (kind == schema::ObjectType::Table &&
        (name == QLatin1String("sqlite_sequence") || name == QLatin1String("sqlite_stat1")))
      own = true;
    // A virtual table is listed as a table too; ours are all plain.
    const bool plain = kind != schema::ObjectType::Table ||
                       !sql.simplified().startsWith(QLatin1String("CREATE VIRTUAL"),
                                                    Qt::CaseInsensitive);
    for (const schema::Object& o : schema::OwnObjects())
      if (o.type == kind && o.name == name && plain) own = true;
    if (kind == schema::ObjectType::Index && name.startsWith(QLatin1String("sqlite_autoindex_")))
      for (const schema::Table& t : schema::Tables())
        if (t.name == table) own = true;
    if (!own)
      return kForeignObject + QStringLiteral("%1“%2”，为安全起见不能使用该文件。")
                                  .arg(schema::ObjectTypeText(kind), name);
  }
  return QString();
}

QString Shortfall(sqlite3* h) {
  const QString foreign = ForeignObject(h);
  if (!foreign.isEmpty()) return foreign;
  for (const schema::Table& table : schema::Tables()) {
    db::engine::Statement st(
        h, QStringLiteral("PRAGMA table_info(%1)").arg(db::engine::QuoteName(table.name)));
    QStringList present;
    while (st.step()) present.append(db::engine::ColumnText(st.get(), 1));
    if (present.isEmpty()) return QStringLiteral("数据库结构不完整：缺少%1表").arg(table.name);
    for (const schema::Column& column : table.columns)
      if (!present.contains(column.name, Qt::CaseInsensitive))
        return QStringLiteral("数据库结构不完整：缺少%1.%2列").arg(table.name, column.name);
  }
  return QString();
}

// Why a file cannot be opened as a database with the key, in the operator's words.
QString OpenFailure(const QString& file, const QString& engineMessage) {
  if (!QFileInfo::exists(file)) return QStringLiteral("数据库文件不存在：%1").arg(Native(file));
  if (engineMessage.contains(QLatin1String("whole number of database pages")))
    return QStringLiteral("数据库文件不完整（%1字节，比一个数据库页还短，或者不是整数个数据库页）：%2")
        .arg(QFileInfo(file).size())
        .arg(Native(file));
  if (engineMessage.contains(QLatin1String("not a database")))
    return QStringLiteral("%1不是本系统的数据库，或者数据库密码不正确（%2）")
        .arg(Native(file), engineMessage);
  if (engineMessage.contains(QLatin1String("malformed")))
    return QStringLiteral("数据库文件已损坏：%1（%2）").arg(Native(file), engineMessage);
  return QStringLiteral("不能打开数据库文件%1（%2）").arg(Native(file), engineMessage);
}

QString Busy(const QString& file, const QString& engineMessage) {
  return QStringLiteral("数据库文件%1正在被写入，等待超时，未能复制（%2）")
      .arg(Native(file), engineMessage);
}

// Opens read-only and runs the quick check; `withSchema` also compares the schema.
bool Check(const QString& file, const QString& key, bool withSchema, QString* error) {
  Handle db;
  try {
    db.h = db::engine::OpenFile(file, key, true);
  } catch (const db::DbError& e) {
    SetError(error, OpenFailure(file, e.message()));
    return false;
  }
  const QString damage = QuickCheck(db.h);
  if (!damage.isEmpty()) {
    SetError(error, QStringLiteral("数据库文件已损坏：%1（%2）").arg(Native(file), damage));
    return false;
  }
  if (!withSchema) return true;
  try {
    const QString missing = Shortfall(db.h);
    if (missing.isEmpty()) return true;
    SetError(error, missing);
  } catch (const db::DbError& e) {
    SetError(error, QStringLiteral("不能读取数据库文件%1的结构（%2）").arg(Native(file), e.message()));
  }
  return false;
}

// An empty private (0600) file beside `target`, removed again unless released.
std::unique_ptr<QTemporaryFile> Temporary(const QString& target, QString* error) {
  const QFileInfo info(target);
  const QString folder = info.absolutePath();
  if (!QFileInfo(folder).isDir()) {
    SetError(error, QStringLiteral("文件夹不存在：%1").arg(Native(folder)));
    return nullptr;
  }
  if (info.isDir()) {
    SetError(error, QStringLiteral("目标是一个文件夹，不能写入：%1").arg(Native(target)));
    return nullptr;
  }
  auto temp = std::make_unique<QTemporaryFile>(QDir(folder).filePath(
      QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
  temp->setAutoRemove(true);
  if (!temp->open()) {
    SetError(error, QStringLiteral("不能在文件夹%1中写入文件（%2）")
                        .arg(Native(folder), temp->errorString()));
    return nullptr;
  }
  temp->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  leftovers::HoldTemporary(temp->handle());
  return temp;
}

void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Checks the finished temporary and renames it over `target`.
bool Install(QTemporaryFile& temp, const QString& target, const QString& key, QString* error) {
  const QString name = temp.fileName();
  // The hold on the temporary outlives its handle, until it has its name.
  const int hold = temp.handle() >= 0 ? ::dup(temp.handle()) : -1;
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{hold};
  temp.close();
  QString why;
  if (!Check(name, key, false, &why)) {
    SetError(error, QStringLiteral("复制出的文件未通过检查，已删除（%1）").arg(why));
    return false;
  }
  if (!os::ReplaceFileAtomically(name, target)) {
    SetError(error, QStringLiteral("不能写入文件：%1").arg(Native(target)));
    return false;
  }
  temp.setAutoRemove(false);
  SyncFolder(QFileInfo(target).absolutePath());
  return true;
}

}  // namespace

bool CopyDatabaseConsistent(const QString& source, const QString& target, const QString& key,
                            QString* error) {
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
    SetError(error, QStringLiteral("不能把数据库文件复制到它自己：%1").arg(Native(target)));
    return false;
  }
  Handle db;
  try {
    db.h = db::engine::OpenFile(source, key, true);
  } catch (const db::DbError& e) {
    SetError(error, e.message().contains(QLatin1String("database is locked"))
                        ? Busy(source, e.message())
                        : OpenFailure(source, e.message()));
    return false;
  }
  // The read transaction: no writer can commit or spill pages into the file until it ends.
  QString message;
  if (!db.exec("BEGIN; SELECT count(*) FROM sqlite_master", &message)) {
    SetError(error, sqlite3_errcode(db.h) == SQLITE_BUSY
                        ? Busy(source, message)
                        : QStringLiteral("不能读取数据库文件%1（%2）").arg(Native(source), message));
    return false;
  }

  std::unique_ptr<QTemporaryFile> temp = Temporary(target, error);
  if (!temp) return false;

  // The bytes are read through the engine's own open file: a second descriptor of ours,
  // once closed, would drop the process's locks on the file.
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db.h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods) {
    SetError(error, QStringLiteral("不能读取数据库文件：%1").arg(Native(source)));
    return false;
  }
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
    SetError(error, QStringLiteral("不能读取数据库文件：%1").arg(Native(source)));
    return false;
  }
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  for (sqlite3_int64 at = 0; at < size;) {
    const int n = int(std::min<sqlite3_int64>(buffer.size(), size - at));
    if (file->pMethods->xRead(file, buffer.data(), n, at) != SQLITE_OK) {
      SetError(error, QStringLiteral("读取数据库文件%1时出错").arg(Native(source)));
      return false;
    }
    if (temp->write(buffer.constData(), n) != n) {
      SetError(error, QStringLiteral("写入文件夹%1时出错（%2）")
                          .arg(Native(QFileInfo(target).absolutePath()), temp->errorString()));
      return false;
    }
    if (at == 0 && CopyPause()) CopyPause()();
    at += n;
  }
  if (!temp->flush() || ::fsync(temp->handle()) != 0) {
    SetError(error, QStringLiteral("写入文件夹%1时出错（%2）")
                        .arg(Native(QFileInfo(target).absolutePath()), temp->errorString()));
    return false;
  }
  db.exec("COMMIT", &message);
  sqlite3_close_v2(db.h);
  db.h = nullptr;
  return Install(*temp, target, key, error);
}

void SetCopyPauseForTests(std::function<void()> pause) { CopyPause() = std::move(pause); }

bool VerifyDatabaseFile(const QString& file, const QString& key, QString* error) {
  return Check(file, key, true, error);
}

bool CheckDatabaseFile(const QString& file, const QString& key, QString* error) {
  return Check(file, key, false, error);
}

bool CompactDatabaseFile(const QString& source, const QString& target, const QString& key,
                         QString* error) {
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
    SetError(error, QStringLiteral("压缩的结果不能写到数据库文件本身：%1").arg(Native(target)));
    return false;
  }
  if (key.isEmpty()) {
    SetError(error, QStringLiteral("数据库密码不能为空"));
    return false;
  }
  // Read-write: the attached copy shares the connection's mode. The source is only read.
  Handle db;
  try {
    db.h = db::engine::OpenFile(source, key, false);
  } catch (const db::DbError& e) {
    SetError(error, OpenFailure(source, e.message()));
    return false;
  }
  std::unique_ptr<QTemporaryFile> temp = Temporary(target, error);
  if (!temp) return false;
  temp->close();  // an empty file: the engine writes it as a new database

  QString message;
  bool ok = false;
  try {
    {
      db::engine::Statement attach(db.h, QStringLiteral("ATTACH DATABASE ?1 AS compact KEY ?2"));
      attach.bind(1, db::Value(temp->fileName()));
      attach.bind(2, db::Value(key));
      attach.step();
    }
    const QByteArray pageSize =
        "PRAGMA compact.cipher_page_size = " + QByteArray::number(db::engine::kPageSize);
    ok = db.exec(pageSize.constData(), &message) &&
         db.exec("SELECT sqlcipher_export('compact')", &message);
    // The export leaves the schema version behind: carried over by hand.
    if (ok) {
      int version = 0;
      {
        db::engine::Statement read(db.h, QStringLiteral("PRAGMA main.user_version"));
        if (read.step()) version = sqlite3_column_int(read.get(), 0);
      }
      const QByteArray set = "PRAGMA compact.user_version = " + QByteArray::number(version);
      ok = db.exec(set.constData(), &message);
    }
    QString ignored;
    db.exec("DETACH DATABASE compact", &ignored);
  } catch (const db::DbError& e) {
    message = e.message();
  }
  sqlite3_close_v2(db.h);
  db.h = nullptr;
  QFile::remove(temp->fileName() + QStringLiteral("-journal"));
  if (!ok) {
    SetError(error, QStringLiteral("压缩数据库文件%1失败（%2）").arg(Native(source), message));
    return false;
  }
  return Install(*temp, target, key, error);
}

QString SchemaShortfall(db::Connection& connection) {
  if (!connection.isOpen()) return QString();
  if (connection.isServer()) return ServerSchemaShortfall(connection);
  return Shortfall(connection.handle());
}

bool IsForeignObjectRefusal(const QString& message) {
  return message.contains(kForeignObject);
}

QString QuickCheckDamage(db::Connection& connection) {
  if (!connection.isOpen()) return QString();
  return QuickCheck(connection.handle());
}
