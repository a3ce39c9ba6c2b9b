/*
 * Copies, compacts and checks encrypted database files, and tells what makes an open database
 * unusable. Copying and compacting share one path: Temporary makes a private file in the target's
 * folder, the source's bytes or the engine's export fill it, and Install checks it and renames it
 * over the target. Until Install releases that file, its QTemporaryFile object deletes it on an
 * early return. The file checks all go through Check, which adds Shortfall when the schema matters
 * too. File operations report failure as false plus a text for the operator.
 */
#include "store/dbfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/wholefile.h"
#include "platform/os/files.h"
#include "store/leftovers.h"
#include "store/schema.h"
#include "store/server.h"

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Holds the test hook in a function-local static. It starts empty, so the copy must test it before
// calling it.
std::function<void()>& CopyPause() {
  static std::function<void()> pause;
  return pause;
}

// Lets callers pass a null `error` when they only want the result.
void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// ForeignObject begins its refusal with this text and IsForeignObjectRefusal searches for it, so
// both must keep using the one constant.
const QString kForeignObject = QStringLiteral("数据库中含有本系统不使用的对象：");

// The first object of the file that is not one of the program's own, as the refusal.
// The engine's bookkeeping tables and the automatic indexes of our tables are its own.
QString ForeignObject(db::Connection& c) {
  db::Query q(&c);
  q.setSQL(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
  q.open();
  for (int r = 0; r < q.recordCount(); ++r) {
    const QString type = q.value(r, 0).toString();
    const QString name = q.value(r, 1).toString();
    const QString table = q.value(r, 2).toString();
    const QString sql = q.value(r, 3).toString();
    // A type other than the three tested below is treated as a table, so it still has to match an
    // own table by name to pass.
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
    // Type and name must both match: a view bearing the name of one of our tables is still
    // foreign, and so is a virtual table, through `plain`.
    for (const schema::Object& o : schema::OwnObjects())
      if (o.type == kind && o.name == name && plain) own = true;
    // SQLite makes up these names itself, so they are judged by the table they belong to:
    // sqlite_autoindex_T_1 passes only when its tbl_name T is in the schema.
    if (kind == schema::ObjectType::Index && name.startsWith(QLatin1String("sqlite_autoindex_")))
      for (const schema::Table& t : schema::Tables())
        if (t.name == table) own = true;
    if (!own)
      return kForeignObject + QStringLiteral("%1“%2”，为安全起见不能使用该文件。")
                                  .arg(schema::ObjectTypeText(kind), name);
  }
  return QString();
}

// "[name]" with any ']' doubled.
QString QuoteName(const QString& name) {
  // "a]b" becomes "[a]]b]". The copy is needed because replace() changes the string it is called
  // on.
  return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
}

// Foreign objects come first, so a file that has one and also lacks a table is refused for the
// object. After that the first gap in schema order is returned; extra columns are not reported.
QString Shortfall(db::Connection& c) {
  const QString foreign = ForeignObject(c);
  if (!foreign.isEmpty()) return foreign;
  db::Query q(&c);
  for (const schema::Table& table : schema::Tables()) {
    q.close();
    q.setSQL(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteName(table.name)));
    q.open();
    QStringList present;
    for (int r = 0; r < q.recordCount(); ++r) present.append(q.value(r, 1).toString());
    if (present.isEmpty()) return QStringLiteral("数据库结构不完整：缺少%1表").arg(table.name);
    for (const schema::Column& column : table.columns)
      if (!present.contains(column.name, Qt::CaseInsensitive))
        return QStringLiteral("数据库结构不完整：缺少%1.%2列").arg(table.name, column.name);
  }
  return QString();
}

// Why a file cannot be opened as a database with the key, in the operator's words.
QString OpenFailure(const QString& file, const QString& engineMessage) {
  // Tested first, so a missing file is named as such whatever the engine said. The later tests
  // look for fragments of the engine's English message; wording that matches none of them ends in
  // the general text.
  if (!QFileInfo::exists(file)) return QStringLiteral("数据库文件不存在：%1").arg(Native(file));
  if (engineMessage.contains(QLatin1String("whole number of database pages")))
    return QStringLiteral("数据库文件不完整（%1字节，比一个数据库页还短，或者不是整数个数据库页）：%2")
        .arg(QFileInfo(file).size())
        .arg(Native(file));
  // SQLCipher reports a wrong key just as it reports a file that is no database, so the text has
  // to offer both causes.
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
  db::Connection db;
  try {
    db.openReadOnly(file, key);
  } catch (const db::DbError& e) {
    SetError(error, OpenFailure(file, e.message()));
    return false;
  }
  const QString damage = db::QuickCheck(db);
  if (!damage.isEmpty()) {
    SetError(error, QStringLiteral("数据库文件已损坏：%1（%2）").arg(Native(file), damage));
    return false;
  }
  if (!withSchema) return true;
  // Reading the schema can throw as well. Both a shortfall and an exception set `error` and fall
  // through to the final false.
  try {
    const QString missing = Shortfall(db);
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
  // The temporary lies in the target's own folder so that the later rename stays within one file
  // system. For a target "a.db" the name is ".a.db." plus six characters that Qt fills in.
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

// Makes the rename itself durable: syncing a file does not cover its directory entry. Errors are
// ignored, since the new file is already in place by then.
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
  // Closes the duplicate descriptor on each way out of Install, so it stays open through the check
  // and the rename.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{hold};
  temp.close();
  QString why;
  // The schema is left out here, so a database that lacks a table or column can still be copied or
  // compacted.
  if (!Check(name, key, false, &why)) {
    SetError(error, QStringLiteral("复制出的文件未通过检查，已删除（%1）").arg(why));
    return false;
  }
  if (!os::ReplaceFileAtomically(name, target)) {
    SetError(error, QStringLiteral("不能写入文件：%1").arg(Native(target)));
    return false;
  }
  // Released only after the rename has succeeded; on the returns above, the file is still removed
  // with its object.
  temp.setAutoRemove(false);
  SyncFolder(QFileInfo(target).absolutePath());
  return true;
}

}  // namespace

bool CopyDatabaseConsistent(const QString& source, const QString& target, const QString& key,
                            QString* error) {
  // Both names are made absolute first, so in folder /d "a.db" and "/d/a.db" count as the same
  // file.
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
    SetError(error, QStringLiteral("不能把数据库文件复制到它自己：%1").arg(Native(target)));
    return false;
  }
  db::Connection db;
  try {
    // The source is opened before the temporary is made, so a source that cannot be opened leaves
    // the target's folder untouched.
    db.openReadOnly(source, key);
  } catch (const db::DbError& e) {
    // A lock can already stop the opening; that is reported as a busy file, not as a damaged one.
    SetError(error, e.message().contains(QLatin1String("database is locked"))
                        ? Busy(source, e.message())
                        : OpenFailure(source, e.message()));
    return false;
  }
  std::unique_ptr<QTemporaryFile> temp = Temporary(target, error);
  if (!temp) return false;
  const QString folder = Native(QFileInfo(target).absolutePath());
  bool first = true;
  try {
    const bool written = db::ReadFileBytes(db, [&](const char* data, int n) {
      // A short write, as on a full disk, returns false and makes the copy fail.
      if (temp->write(data, n) != n) return false;
      if (first && CopyPause()) CopyPause()();
      first = false;
      return true;
    });
    // flush() hands Qt's buffer to the system and fsync() puts it on the disk. Both must come
    // before the rename, or a crash could leave the target's name on incomplete contents.
    if (!written || !temp->flush() || ::fsync(temp->handle()) != 0) {
      SetError(error, QStringLiteral("写入文件夹%1时出错（%2）").arg(folder, temp->errorString()));
      return false;
    }
  } catch (const db::FileBusy& e) {
    SetError(error, Busy(source, e.message()));
    return false;
  } catch (const db::DbError& e) {
    SetError(error, QStringLiteral("不能读取数据库文件%1（%2）").arg(Native(source), e.message()));
    return false;
  }
  db.close();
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
  db::Connection db;
  try {
    db.open(source, key);
  } catch (const db::DbError& e) {
    SetError(error, OpenFailure(source, e.message()));
    return false;
  }
  std::unique_ptr<QTemporaryFile> temp = Temporary(target, error);
  if (!temp) return false;
  temp->close();  // an empty file: the engine writes it as a new database

  // The failure is remembered instead of returned from the catch, so that closing and removing the
  // journal happen on both paths.
  QString message;
  bool ok = true;
  try {
    db::ExportFile(db, temp->fileName(), key);
  } catch (const db::DbError& e) {
    ok = false;
    message = e.message();
  }
  db.close();
  // The journal has a name of its own, which the temporary's automatic removal does not cover.
  QFile::remove(temp->fileName() + QStringLiteral("-journal"));
  if (!ok) {
    SetError(error, QStringLiteral("压缩数据库文件%1失败（%2）").arg(Native(source), message));
    return false;
  }
  return Install(*temp, target, key, error);
}

// Exceptions from the schema queries pass through to the caller here, whereas Check turns them
// into a text.
QString SchemaShortfall(db::Connection& connection) {
  // A closed connection gives the same empty answer as a sound database, so callers must know that
  // it is open.
  if (!connection.isOpen()) return QString();
  if (connection.isServer()) return ServerSchemaShortfall(connection);
  return Shortfall(connection);
}

bool IsForeignObjectRefusal(const QString& message) {
  // Searches the whole message, so the refusal is still recognized inside a longer text.
  return message.contains(kForeignObject);
}

QString QuickCheckDamage(db::Connection& connection) {
  if (!connection.isOpen()) return QString();
  return db::QuickCheck(connection);
}
