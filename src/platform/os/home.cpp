#include "platform/os/home.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifndef QUOVANT_INSTALL_BINDIR
#define QUOVANT_INSTALL_BINDIR ""
#endif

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

bool IsInstalledProgramDir(const QString& exeDir) {
  const QString dir = QDir::cleanPath(exeDir);
  const QString built = QDir::cleanPath(QStringLiteral(QUOVANT_INSTALL_BINDIR));
  if (!built.isEmpty() && built != QLatin1String(".") && dir == built) return true;
  for (const char* system : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (dir == QLatin1String(system)) return true;
  return dir.startsWith(QLatin1String("/opt/"));
}

QString DefaultProgramHome(const QString& exeDir) {
  const QString dir = QDir::cleanPath(exeDir);
  if (!IsInstalledProgramDir(dir) && CanCreateFilesIn(dir)) return dir;
  return UserDataHome();
}

}  // namespace os
