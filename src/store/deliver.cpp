/*
 * Sets up a program directory under `home`: the database first, then the folders beside it. A
 * folder failure is turned into db::DbError, so delivery has one kind of error.
 */
#include "store/deliver.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/error.h"
#include "platform/os/settings.h"
#include "store/builder.h"

QString BackupFolderName() { return QStringLiteral("backup"); }
QString PictureFolderName() { return QStringLiteral("背景图片"); }

bool MakeProgramFolders(const QString& home, QString* error) {
  const QDir dir(home);
  for (const QString& name : {BackupFolderName(), PictureFolderName()}) {
    const QString path = dir.filePath(name);
    if (QFileInfo(path).isDir()) continue;
    // mkdir() makes only the last level, so `home` itself must exist first; mkpath() also succeeds
    // when it already does.
    if (!QDir().mkpath(home) ||
        !dir.mkdir(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
      if (error) *error = QStringLiteral("不能创建文件夹%1").arg(QDir::toNativeSeparators(path));
      return false;
    }
  }
  return true;
}

QString DeliverProgramDirectory(const QString& home) {
  const QString file = os::DatabaseFile(home);
  // Throws for an existing database before any folder is made.
  BuildDeliveredDatabase(file, os::DatabasePassword(home));
  QString why;
  if (!MakeProgramFolders(home, &why)) throw db::DbError(why);
  return file;
}
