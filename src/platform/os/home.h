#pragma once
// Where the program keeps its directory when nothing names one.
#include <QString>

namespace os {

// Whether a file can be created in `dir` (by trying it: permission bits alone do not tell,
// e.g. for the super user or on a read-only mount).
bool CanCreateFilesIn(const QString& dir);

// The user's own data folder for the program: $XDG_DATA_HOME/quovant, normally
// ~/.local/share/quovant.
QString UserDataHome();

// Whether `exeDir` is where an installed program lives: the build's installation bin
// folder, a system bin folder (/usr/bin, /usr/local/bin, /bin) or anything under /opt.
bool IsInstalledProgramDir(const QString& exeDir);

// The default program directory for a program file in `exeDir`: that folder, unless it is
// an installed program's folder or files cannot be created there; then UserDataHome().
QString DefaultProgramHome(const QString& exeDir);

}  // namespace os
