/*
 * Wraps file system calls so that failure comes back as an invalid time or false. Copying and
 * replacing both end in a rename, so a failure on the way leaves the old target in place. The
 * functions keep no state between calls.
 */
#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace os {

QDateTime CreationTime(const QString& path) {
#ifdef Q_OS_LINUX
  struct statx sx {};
  const QByteArray native = QFile::encodeName(path);
  // The kernel sets a mask bit only for times it filled in, so a file without a birth time falls
  // through to its modification time.
  if (::statx(AT_FDCWD, native.constData(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
    const auto at = [](const struct statx_timestamp& t) {
      return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000, Qt::UTC);
    };
    if (sx.stx_mask & STATX_BTIME) return at(sx.stx_btime);
    if (sx.stx_mask & STATX_MTIME) return at(sx.stx_mtime);
  }
  return QDateTime();
#else
  const QFileInfo fi(path);
  if (!fi.exists()) return QDateTime();
  QDateTime t = fi.birthTime();
  if (!t.isValid()) t = fi.lastModified();
  return t.toUTC();
#endif
}

bool CopyFileReplacing(const QString& src, const QString& dst) {
  QFile in(src);
  if (!in.open(QIODevice::ReadOnly)) return false;
  if (QFileInfo(dst).isDir()) return false;
  // Written beside the target and renamed over it, so a failed copy leaves the old one.
  QSaveFile out(dst);
  // With the fallback off, open fails where no temporary file can be made, instead of overwriting
  // the target in place.
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) return false;
  char buf[1 << 16];
  for (;;) {
    const qint64 n = in.read(buf, sizeof buf);
    if (n < 0) {
      out.cancelWriting();
      return false;
    }
    if (n == 0) break;
    if (out.write(buf, n) != n) {
      out.cancelWriting();
      return false;
    }
  }
  return out.commit();
}

bool MakePrivatePath(const QString& path) {
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (QFileInfo(clean).isDir()) return true;
  const QString parent = QFileInfo(clean).path();
  // Parents come first; at the root the parent equals the path itself, which ends the recursion.
  if (parent != clean && !MakePrivatePath(parent)) return false;
#ifdef Q_OS_UNIX
  // A failed mkdir is fine when the folder is there now, for instance because another process just
  // made it.
  if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && !QFileInfo(clean).isDir())
    return false;
  return QFileInfo(clean).isDir();
#else
  return QDir().mkdir(clean) || QFileInfo(clean).isDir();
#endif
}

QString UnusedName(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links, so a dangling link would count as free without the isSymLink test.
  if (!info.exists() && !info.isSymLink()) return path;
  const QString suffix = info.suffix();
  // Splits at the last dot: "a.tar.gz" leads to "a.tar-2.gz".
  const QString stem = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
  for (int n = 2;; ++n) {
    QString name = stem + QLatin1Char('-') + QString::number(n);
    if (!suffix.isEmpty()) name += QLatin1Char('.') + suffix;
    const QFileInfo candidate(info.dir().filePath(name));
    if (!candidate.exists() && !candidate.isSymLink()) return candidate.filePath();
  }
}

bool ReplaceFileAtomically(const QString& src, const QString& dst) {
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(src.toStdU16String()),
                          std::filesystem::path(dst.toStdU16String()), ec);
  return !ec;
}

}  // namespace os
