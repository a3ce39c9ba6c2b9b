/*
 * Words the engine's findings on a damaged database file, finds a backup to replace it and makes
 * the exchange. BackupFolders names the places NewestGoodBackup searches; its result and the name
 * from DamagedCopyFile fit the arguments of ReplaceDamaged, which secures the damaged file before
 * the restore begins.
 */
#include "store/startupcheck.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/db/connection.h"
#include "platform/os/files.h"
#include "platform/os/settings.h"
#include "store/dbfiles.h"
#include "store/maintenance.h"
#include "store/tessaryDM.h"

namespace startupcheck {

QString Damage(db::Connection& connection) {
  // The engine lists every bad page on a line of its own: the operator reads the first few.
  constexpr int kShown = 160;
  QString text = QuickCheckDamage(connection);
  text.replace(QLatin1Char('\n'), QStringLiteral("; "));
  text = text.simplified();
  // Measured after the lines are joined and spaces collapsed; a longer text ends up as 160
  // characters plus the ellipsis.
  if (text.size() > kShown) text = text.left(kShown) + QStringLiteral("…");
  return text;
}

QStringList BackupFolders(const QString& home) {
  QStringList folders;
  const QString configured = os::BackupDirectory(home);
  if (!configured.isEmpty()) folders.append(configured);
  const QString own = maintenance::DefaultBackupFolder(home);
  // Absolute paths are compared so that one folder spelled in two ways is not searched twice.
  if (QFileInfo(own).absoluteFilePath() != QFileInfo(configured).absoluteFilePath())
    folders.append(own);
  return folders;
}

std::optional<Backup> NewestGoodBackup(const QStringList& folders, const QString& key) {
  QFileInfoList candidates;
  for (const QString& folder : folders)
    candidates += QDir(folder).entryInfoList({QStringLiteral("*.zrb")}, QDir::Files);
  // Newest first; files with equal times keep the order of `folders`.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const QFileInfo& a, const QFileInfo& b) {
                     return a.lastModified() > b.lastModified();
                   });
  for (const QFileInfo& c : candidates) {
    if (c.size() == 0) continue;
    // The first file to pass is the answer, so older ones are not opened.
    if (VerifyDatabaseFile(c.absoluteFilePath(), key, nullptr))
      return Backup{c.absoluteFilePath(), c.lastModified()};
  }
  return std::nullopt;
}

QString DamagedCopyFile(const QString& liveFile, const QDateTime& when) {
  return os::UnusedName(QFileInfo(liveFile).dir().filePath(
      QStringLiteral("tessary-damaged-") + when.toString(QStringLiteral("yyMMddHHmmss")) +
      QStringLiteral(".zrd")));
}

bool ReplaceDamaged(TtessaryDMForm& dm, const QString& backup, const QString& damagedCopy,
                    QString* error) {
  const QString live = os::DatabaseFile(maintenance::ProgramDirectory(dm));
  // A second name for the damaged file; a byte copy where the file system has none (the
  // checked copy would refuse a damaged file).
  const bool kept =
      ::link(QFile::encodeName(live).constData(), QFile::encodeName(damagedCopy).constData()) ==
          0 ||
      os::CopyFileReplacing(live, damagedCopy);
  if (!kept) {
    if (error)
      *error = QStringLiteral("不能保留损坏的数据库文件：%1").arg(QDir::toNativeSeparators(damagedCopy));
    return false;
  }
  // Where the copy is a link, both names share one file, so the live name gets these permissions
  // too.
  QFile::setPermissions(damagedCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // A linked copy keeps the damaged content only as long as the restore puts a new file in place
  // of the live one instead of writing into it.
  if (!maintenance::RestoreDatabase(dm, backup, error)) {
    // After a failed restore the extra name goes; removing a link leaves the data under the live
    // name.
    QFile::remove(damagedCopy);
    return false;
  }
  return true;
}

}  // namespace startupcheck
