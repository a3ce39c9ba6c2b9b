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

// Whether `exeDir` is a folder of a build tree (where the build puts the program), as
// opposed to one the install step (any prefix, or the Debian package) put it in.
bool IsBuildTreeDir(const QString& exeDir);

// The default program directory for a program file in `exeDir`: that folder when it is in
// the build tree and takes new files; otherwise (an installed program) UserDataHome().
QString DefaultProgramHome(const QString& exeDir);

}  // namespace os
