#pragma once
// The program's one version, set by the build (project version in CMakeLists.txt).
#include <QString>

#ifndef QUOVANT_VERSION
#define QUOVANT_VERSION "5.3"
#endif

// "5.3"
inline QString ProgramVersion() { return QStringLiteral(QUOVANT_VERSION); }
// "5.3版", as the main window's caption, the splash, the login banner and the about window show it.
inline QString VersionCaption() { return ProgramVersion() + QStringLiteral("版"); }
