#include "store/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/os/files.h"
#include "store/dbfiles.h"
#include "store/transfer.h"

namespace {

std::function<QDateTime(const QString&)>& CreationTimeSource() {
  static std::function<QDateTime(const QString&)> source;
  return source;
}

QDateTime CreationTimeOf(const QString& path) {
  const auto& source = CreationTimeSource();
  return source ? source(path) : os::CreationTime(path);
}

// Deletes a file, clearing a read-only flag when that is what stands in the way.
void RemoveFile(const QString& path) {
  if (QFile::remove(path)) return;
  QFile f(path);
  const auto perms = f.permissions();
  if (perms & QFileDevice::WriteOwner) return;
  if (f.setPermissions(perms | QFileDevice::WriteOwner) && !f.remove()) f.setPermissions(perms);
}

}  // namespace

void SetCreationTimeSourceForTests(std::function<QDateTime(const QString&)> source) {
  CreationTimeSource() = std::move(source);
}

QString DatedBackupName(const QDate& day) {
  return QStringLiteral("tessary") + day.toString(QStringLiteral("yyMMdd")) +
         QStringLiteral(".zrb");
}

namespace {

// The dated copy written by `copy`, then the old copies pruned — never after a failed copy.
// `copy` is false when it failed, with the database's own damage in *damage when that was
// the cause; that reason is returned.
QString ExitBackupWith(const std::function<bool(const QString&, QString*)>& copy,
                       const QString& backupDir, const QDate& today) {
  if (backupDir.isEmpty()) return QString();
  QDir dir(backupDir);
  if (!dir.exists() && !os::MakePrivatePath(backupDir)) return QString();
  if (!dir.exists()) return QString();

  // A copy that cannot be made consistent is not written; that day's previous copy stays,
  // and so does every older one.
  const QString target = dir.filePath(DatedBackupName(today));
  QString damage;
  if (!copy(target, &damage)) return damage;

  const QDate limit = today.addDays(-15);
  const QFileInfoList entries =
      dir.entryInfoList({QStringLiteral("*.zrb")}, QDir::Files | QDir::Dirs | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir() || entry.filePath() == target) continue;
    const QDateTime created = CreationTimeOf(entry.filePath());
    if (!created.isValid()) continue;
    if (limit > created.toUTC().date()) RemoveFile(entry.filePath());
  }
  return QString();
}

}  // namespace

QString RunExitBackup(const QString& databaseFile, const QString& backupDir, const QDate& today,
                      const QString& key) {
  return ExitBackupWith(
      [&](const QString& target, QString* damage) {
        if (!QFileInfo::exists(databaseFile)) return false;
        if (CopyDatabaseConsistent(databaseFile, target, key, nullptr)) return true;
        QString why;
        if (!CheckDatabaseFile(databaseFile, key, &why)) *damage = why;
        return false;
      },
      backupDir, today);
}

QString RunServerExitBackup(db::Connection& server, const QString& backupDir, const QDate& today,
                            const QString& key) {
  return ExitBackupWith(
      [&](const QString& target, QString*) {
        return CopyServerToFile(server, target, key, nullptr);
      },
      backupDir, today);
}
