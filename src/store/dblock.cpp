#include "store/dblock.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dblock {

namespace {

// The descriptor that carries the lock; never closed while the engine has the file open,
// since that is when the kernel's other kind of lock (the engine's) would be dropped too.
int g_fd = -1;

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

Outcome Acquire(const QString& file, QString* reason) {
  Release();
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return Outcome::Missing;
    if (reason) *reason = SystemReason(error);
    return Outcome::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Outcome::Busy;
    if (reason) *reason = SystemReason(error);
    return Outcome::Failed;
  }
  g_fd = fd;
  return Outcome::Locked;
}

void Release() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
}

bool Held() { return g_fd >= 0; }

int PrepareHandover(const QString& replacement) {
  if (g_fd < 0) return -1;
  const int fd =
      ::open(QFile::encodeName(replacement).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void CompleteHandover(int handle) {
  if (handle < 0) return;
  Release();
  g_fd = handle;
}

void CancelHandover(int handle) {
  if (handle >= 0) ::close(handle);
}

}  // namespace dblock
