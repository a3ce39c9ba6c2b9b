/*
 * Backs up, restores and compacts the database and saves a copy before a cleanup, in one way for
 * the encrypted file and another for the server. For the file, a new copy is written under another
 * name and checked with VerifyDatabaseFile; restore and compaction then close the connection and
 * let PutInPlace rename the copy over the live file and reopen. For the server, the work goes
 * through the connection that is already open. Refusals come back as false with a text in the
 * optional `error`.
 */
#include "store/maintenance.h"

#include "store/deliver.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/files.h"
#include "platform/os/settings.h"
#include "store/dblock.h"
#include "store/dbfiles.h"
#include "store/leftovers.h"
#include "store/schema.h"
#include "store/transfer.h"
#include "store/schemaversion.h"
#include "store/tessaryDM.h"

namespace maintenance {

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

QString Beside(const QString& liveFile, const QString& name) {
  return QFileInfo(liveFile).dir().filePath(name);
}

void CloseConnection(TtessaryDMForm& dm) {
  dm.CloseAll();
  dm.mainADOC->close();
}

// Opens the connection on the live file with the string used after a file replacement.
void Reopen(TtessaryDMForm& dm, const QString& home, const QString& key) {
  dm.mainADOC->setConnectionString(TtessaryDMForm::BuildConnectionString(home, key, true));
  dm.mainADOC->open();
}

// With the connection closed: keeps the live file as `keep`, renames the checked `fresh`
// over it and opens the connection on it. When the connection does not open, the kept
// file goes back in place and the connection opens on it. `fresh` is gone afterwards.
bool PutInPlace(TtessaryDMForm& dm, const QString& home, const QString& key, const QString& fresh,
                const QString& keep, QString* error) {
  // link() gives the old file's data a second name, so it stays reachable as `keep` once the
  // rename below takes the live name away. link() fails on a name that exists; both callers pass
  // one from os::UnusedName.
  const QString live = os::DatabaseFile(home);
  QString why;
  // A second name for the old file costs nothing; a copy where the file system has none.
  const bool kept =
      ::link(QFile::encodeName(live).constData(), QFile::encodeName(keep).constData()) == 0 ||
      CopyDatabaseConsistent(live, keep, key, &why);
  // The callers have closed the connection already, so each way out of this function has to see to
  // opening it again.
  if (!kept) {
    QFile::remove(fresh);
    SetError(error, QStringLiteral("不能保留原来的数据库文件%1（%2）").arg(Native(keep), why));
    Reopen(dm, home, key);
    return false;
  }
  // The program's lock goes with the name: the new file is locked before it takes it.
  const int lock = dblock::PrepareHandover(fresh);
  // After a failed rename the live name still stands for the old file, so both extra names can go
  // and the connection returns to the old data.
  if (!os::ReplaceFileAtomically(fresh, live)) {
    dblock::CancelHandover(lock);
    QFile::remove(fresh);
    QFile::remove(keep);
    SetError(error, QStringLiteral("不能用新的文件替换数据库文件%1").arg(Native(live)));
    Reopen(dm, home, key);
    return false;
  }
  try {
    Reopen(dm, home, key);
  } catch (const db::DbError& e) {
    dm.mainADOC->close();
    // This rename puts the old file over the new one and uses up the name `keep`. When it fails
    // too, the open error goes on to the caller as an exception and `keep` stays on disk with the
    // old data.
    if (!os::ReplaceFileAtomically(keep, live)) {
      dblock::CompleteHandover(lock);
      throw;
    }
    Reopen(dm, home, key);
    dblock::CancelHandover(lock);
    SetError(error,
             QStringLiteral("新的数据库文件打不开，已换回原来的数据库（%1）").arg(e.message()));
    return false;
  }
  dblock::CompleteHandover(lock);
  // Until the open above has succeeded, `keep` is the way back to the old data, so it is deleted
  // last.
  QFile::remove(keep);
  return true;
}

// The live database copied to `target`: the file by a consistent copy, the server from
// one snapshot.
bool CopyLive(const TtessaryDMForm& dm, const QString& liveFile, const QString& target,
              const QString& key, QString* why) {
  if (dm.mainADOC->isServer()) return CopyServerToFile(*dm.mainADOC, target, key, why);
  return CopyDatabaseConsistent(liveFile, target, key, why);
}

}  // namespace

// A data source of /srv/q/data/tessary.zrd has the folder /srv/q/data, and one step up gives
// /srv/q. A server connection is not asked for a path; the os function answers instead.
QString ProgramDirectory(const TtessaryDMForm& dm) {
  if (dm.mainADOC->isServer()) return os::ProgramDirectory();
  // <home>/data/tessary.zrd
  QDir data = QFileInfo(dm.mainADOC->dataSource()).absoluteDir();
  data.cdUp();
  return data.absolutePath();
}

// For the file, the key is read back from the connection string, so copies get the key the live
// connection uses.
QString DatabaseKey(const TtessaryDMForm& dm) {
  if (dm.mainADOC->isServer()) return os::DatabasePassword(os::ProgramDirectory());
  return db::ConnectionStringValue(dm.mainADOC->connectionString(),
                                   QStringLiteral("Jet OLEDB:Database Password"));
}

// Both "/a" and "/a/" give "/a/tessary.zrb".
QString ManualBackupFile(const QString& folder) {
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
    return folder + QStringLiteral("tessary.zrb");
  return folder + QStringLiteral("/tessary.zrb");
}

QString DefaultBackupFolder(const QString& home) {
  QString h = home;
  if (!h.endsWith(QLatin1Char('/'))) h += QLatin1Char('/');
  return h + QStringLiteral("backup");
}

QString CompactedFile(const QString& liveFile) {
  return Beside(liveFile, QStringLiteral("tessary1.zrd"));
}
QString BeforeRestoreFile(const QString& liveFile) {
  return Beside(liveFile, QStringLiteral("tessary-before-restore.zrd"));
}
QString BeforeCompactFile(const QString& liveFile) {
  return Beside(liveFile, QStringLiteral("tessary-before-compact.zrd"));
}
QString RestoreStagingFile(const QString& liveFile) {
  return Beside(liveFile, QStringLiteral("tessary-restore.zrd"));
}

bool BackupDatabase(const TtessaryDMForm& dm, const QString& folder, QString* error) {
  leftovers::Remove(ProgramDirectory(dm));
  const QString liveFile = os::DatabaseFile(ProgramDirectory(dm));
  const QString key = DatabaseKey(dm);
  // An empty folder would make ManualBackupFile answer "/tessary.zrb", a file in the root
  // directory.
  if (folder.trimmed().isEmpty()) {
    SetError(error, QStringLiteral("没有指定备份路径"));
    return false;
  }
  // The offered default folder is made when it is missing; any other must exist.
  if (QDir::cleanPath(folder) == QDir::cleanPath(DefaultBackupFolder(ProgramDirectory(dm))) &&
      !QFileInfo::exists(folder))
    MakeProgramFolders(ProgramDirectory(dm));
  // QFileInfo caches what it learns, so this one is built after the step that may create the
  // folder.
  const QFileInfo info(folder);
  if (!info.exists()) {
    SetError(error, QStringLiteral("文件夹不存在：%1").arg(Native(folder)));
    return false;
  }
  if (!info.isDir()) {
    SetError(error, QStringLiteral("备份路径不是文件夹：%1").arg(Native(folder)));
    return false;
  }
  const QString target = ManualBackupFile(folder);
  QString why;
  if (!CopyLive(dm, liveFile, target, key, &why)) {
    SetError(error, why);
    return false;
  }
  if (!VerifyDatabaseFile(target, key, &why)) {
    SetError(error, QStringLiteral("备份文件未通过检查：%1（%2）").arg(Native(target), why));
    return false;
  }
  return true;
}

bool RestoreDatabase(TtessaryDMForm& dm, const QString& file, QString* error) {
  const QString home = ProgramDirectory(dm);
  leftovers::Remove(home);
  const QString key = DatabaseKey(dm);
  const QFileInfo info(file);
  QString why;
  if (info.isDir()) {
    SetError(error, QStringLiteral("所选的是一个文件夹，不是备份文件：%1").arg(Native(file)));
    return false;
  }
  if (!info.exists()) {
    SetError(error, QStringLiteral("备份文件不存在：%1").arg(Native(file)));
    return false;
  }
  if (info.size() == 0) {
    SetError(error, QStringLiteral("备份文件是空的：%1").arg(Native(file)));
    return false;
  }
  if (!VerifyDatabaseFile(file, key, &why)) {
    SetError(error, why);
    return false;
  }
  if (dm.mainADOC->isServer()) {
    // The data module's open sets are closed but the connection is not, because the restore runs
    // through it.
    dm.CloseAll();
    return RestoreFileOntoServer(*dm.mainADOC, file, key, error);
  }

  const QString live = os::DatabaseFile(home);
  const QString staging = RestoreStagingFile(live);
  QFile::remove(staging);
  if (!CopyDatabaseConsistent(file, staging, key, &why)) {
    SetError(error, why);
    return false;
  }
  // The first check covered the chosen file; this one covers the copy, which is the file that will
  // become the live one.
  if (!VerifyDatabaseFile(staging, key, &why)) {
    QFile::remove(staging);
    SetError(error, why);
    return false;
  }
  // Closed only now, so every refusal above leaves the connection as it was.
  CloseConnection(dm);
  return PutInPlace(dm, home, key, staging, os::UnusedName(BeforeRestoreFile(live)), error);
}

bool CompactDatabase(TtessaryDMForm& dm, QString* error) {
  if (dm.mainADOC->isServer()) {
    dm.CloseAll();
    try {
      // PostgreSQL refuses VACUUM inside a transaction block, so the caller must not have one open
      // here.
      dm.mainADOC->exec(QStringLiteral("VACUUM (ANALYZE)"));
    } catch (const db::DbError& e) {
      SetError(error, e.message());
      return false;
    }
    return true;
  }
  const QString home = ProgramDirectory(dm);
  leftovers::Remove(home);
  const QString key = DatabaseKey(dm);
  const QString live = os::DatabaseFile(home);
  const QString compacted = CompactedFile(live);
  // Closed before the rows are counted, so this program cannot change them between the count, the
  // copy and the swap.
  CloseConnection(dm);
  // Every failure up to PutInPlace leaves through here: the unfinished copy is deleted and the
  // connection opened again on the live file, which nothing has touched yet.
  auto fail = [&](const QString& why) {
    QFile::remove(compacted);
    SetError(error, why);
    Reopen(dm, home, key);
    return false;
  };
  if (QFileInfo::exists(compacted) && !QFile::remove(compacted))
    return fail(QStringLiteral("不能删除上次留下的%1").arg(Native(compacted)));

  QString why;
  const QList<qint64> before = RowCounts(live, key, &why);
  // A table without rows still adds a 0 to the list, so an empty list means the file could not be
  // read.
  if (before.isEmpty()) return fail(why);
  if (!CompactDatabaseFile(live, compacted, key, &why)) return fail(why);
  if (!VerifyDatabaseFile(compacted, key, &why)) return fail(why);
  const QList<qint64> after = RowCounts(compacted, key, &why);
  // The lists are compared place by place: 120, 45 against 120, 44 refuses the new file. An empty
  // `after` is a failed read, and `why` then holds its reason.
  if (after != before)
    return fail(after.isEmpty() ? why : QStringLiteral("压缩出的文件与原数据库的记录数不同"));
  return PutInPlace(dm, home, key, compacted, os::UnusedName(BeforeCompactFile(live)), error);
}

// The time goes down to the second, so two cleanups within one second would get the same name;
// SaveBeforeCleanup passes the result through os::UnusedName for that case.
QString BeforeCleanupFile(const QString& home, const QDateTime& when) {
  return DefaultBackupFolder(home) + QStringLiteral("/tessary-before-clean-") +
         when.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".zrb");
}

bool SaveBeforeCleanup(const TtessaryDMForm& dm, const QDateTime& when, QString* savedFile,
                       QString* error) {
  const QString home = ProgramDirectory(dm);
  leftovers::Remove(home);
  const QString key = DatabaseKey(dm);
  const QString folder = DefaultBackupFolder(home);
  if (!os::MakePrivatePath(folder)) {
    SetError(error, QStringLiteral("不能创建文件夹%1").arg(Native(folder)));
    return false;
  }
  const QString target = os::UnusedName(BeforeCleanupFile(home, when));
  QString why;
  if (!CopyLive(dm, os::DatabaseFile(home), target, key, &why)) {
    SetError(error, why);
    return false;
  }
  if (!VerifyDatabaseFile(target, key, &why)) {
    SetError(error, QStringLiteral("安全备份未通过检查：%1（%2）").arg(Native(target), why));
    return false;
  }
  // Set only after the check has passed, so on failure the caller's string keeps its old value.
  if (savedFile) *savedFile = target;
  return true;
}

// Opens a connection of its own on `file`, so it can count a file that is not the live one. The
// order of tables is fixed, which lets CompactDatabase compare two results directly.
QList<qint64> RowCounts(const QString& file, const QString& key, QString* error) {
  QList<qint64> counts;
  try {
    db::Connection c;
    c.open(file, key);
    db::Query q(&c);
    QStringList tables;
    // A table added in version 3 is left out for a file at version 2, where selecting from it
    // would fail.
    for (const schema::Table& t : schema::Tables()) tables.append(t.name);
    // The tables of later versions, where the file has them (the operation log).
    for (const schemaversion::Object& o : schemaversion::AddedObjects())
      if (o.type == QLatin1String("table") && o.version <= schemaversion::DatabaseVersion(c))
        tables.append(o.name);
    for (const QString& table : tables) {
      q.close();
      q.setSQL(QStringLiteral("select count(*) from [%1]").arg(table));
      q.open();
      counts.append(q.value(0, 0).toInt());
    }
    q.close();
  } catch (const db::DbError& e) {
    SetError(error, QStringLiteral("不能读取数据库文件%1（%2）").arg(Native(file), e.message()));
    // Counts gathered before the error are dropped, so a partial list cannot pass for a whole one.
    return {};
  }
  return counts;
}

}  // namespace maintenance
