#pragma once
// One program per database file: an advisory lock (flock) held on the open file itself for
// the whole run. The kernel drops it when the program ends however it ends, and every name
// of the file (hard link, symbolic link, bind mount) shares it. Only for a database file;
// a server database has no such lock.
#include <QString>

namespace dblock {

enum class Outcome {
  Locked,   // held from now until Release
  Busy,     // another running program holds it
  Failed,   // the file cannot be locked at all; `reason` says why
  Missing,  // there is no such file (opening it fails with its own message)
};

// Takes the lock on `file`. `reason` receives the operating system's words on failure.
Outcome Acquire(const QString& file, QString* reason = nullptr);
// Lets go of the lock (after the connection has closed).
void Release();
// True while this program holds the lock.
bool Held();

// When a checked file is renamed over the locked one, the lock must name the new file:
// Prepare locks `replacement` (-1 when no lock is held or it cannot be taken), Complete,
// after the rename, makes it the held lock and lets go of the old file, Cancel undoes Prepare.
int PrepareHandover(const QString& replacement);
void CompleteHandover(int handle);
void CancelHandover(int handle);

}  // namespace dblock
