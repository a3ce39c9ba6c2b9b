#include "platform/os/runtimedir.h"

#include <QDir>
#include <QFile>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace os {

QString EnsureRuntimeDirectory() {
  const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
  if (!given.isEmpty()) return QString::fromLocal8Bit(given);
#ifdef Q_OS_UNIX
  const QString dir =
      QDir(QDir::tempPath()).filePath(QStringLiteral("quovant-runtime-%1").arg(::getuid()));
  const QByteArray path = QFile::encodeName(dir);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return QString();
  // Someone else's folder, a link or a folder others can enter is not ours to use.
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return QString();
  if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0) return QString();
  qputenv("XDG_RUNTIME_DIR", path);
  return dir;
#else
  return QString();
#endif
}

}  // namespace os
