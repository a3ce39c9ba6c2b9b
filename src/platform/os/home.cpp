#include "platform/os/home.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace os {

bool CanCreateFilesIn(const QString& dir) {
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
  QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".quovant-probe-XXXXXX")));
  return probe.open();  // removed again when `probe` goes
}

QString UserDataHome() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".local/share"));
  return QDir::cleanPath(QDir(base).filePath(QStringLiteral("quovant")));
}

bool IsBuildTreeDir(const QString& exeDir) {
  // CMake makes this folder in every directory of a build tree; the install step copies
  // only the program.
  return QFileInfo(QDir(exeDir).filePath(QStringLiteral("CMakeFiles"))).isDir();
}

QString DefaultProgramHome(const QString& exeDir) {
  const QString dir = QDir::cleanPath(exeDir);
  if (IsBuildTreeDir(dir) && CanCreateFilesIn(dir)) return dir;
  return UserDataHome();
}

}  // namespace os
