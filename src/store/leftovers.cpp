/*
 * Finds by name the copies that killed runs left behind in three folders, and deletes them. Find
 * sends each folder through Collect, which keeps a file when its name fits a pattern and its lock
 * can be taken, and Remove deletes what Find returned. A writer marks its temporary as in use with
 * HoldTemporary, which takes the same exclusive flock that Unheld tries.
 */
#include "store/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/os/settings.h"
#include "store/maintenance.h"

namespace leftovers {

namespace {

// The checked copies' temporaries: "." + the target's name + "." + six characters.
const QRegularExpression& TemporaryName() {
  static const QRegularExpression re(
      QStringLiteral("^\\.tessary[^/]*\\.[A-Za-z0-9]{6}(-journal)?$"));
  return re;
}

// The working files of the compaction and the restore beside the live file.
const QRegularExpression& WorkingName() {
  static const QRegularExpression re(QStringLiteral(
      "^(tessary1\\.zrd|tessary-restore\\.zrd|tessary-before-compact(-\\d+)?\\.zrd)(-journal)?$"));
  return re;
}

// True when no running program holds `path` (a dead one's hold died with it).
bool Unheld(const QString& path) {
  // A file that cannot be opened counts as held and so stays.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

void Collect(const QString& folder, bool dataFolder, QStringList& out) {
  if (folder.isEmpty()) return;
  const QDir dir(folder);
  for (const QFileInfo& f :
       dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (f.isSymLink()) continue;
    const QString name = f.fileName();
    // Working names count in the data folder alone: a tessary1.zrd in a backup folder is kept.
    const bool ours = TemporaryName().match(name).hasMatch() ||
                      (dataFolder && WorkingName().match(name).hasMatch());
    const QString path = f.absoluteFilePath();
    // The folders may coincide, so a path already listed is not added twice.
    if (ours && !out.contains(path) && Unheld(path)) out.append(path);
  }
}

}  // namespace

QStringList Find(const QString& home) {
  QStringList found;
  if (home.isEmpty()) return found;
  Collect(QFileInfo(os::DatabaseFile(home)).absolutePath(), true, found);
  Collect(maintenance::DefaultBackupFolder(home), false, found);
  Collect(os::BackupDirectory(home), false, found);
  return found;
}

void Remove(const QString& home) {
  for (const QString& path : Find(home)) QFile::remove(path);
}

// The lock belongs to the open file, so it ends once the caller closes `fd`.
bool HoldTemporary(int fd) { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

}  // namespace leftovers
