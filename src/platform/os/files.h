#pragma once
// File operations with creation times.
#include <QDateTime>
#include <QString>

namespace os {

// Birth time of a file (statx) where the file system records it, else its modification time. UTC.
QDateTime CreationTime(const QString& path);
// Copies src over dst (replacing it); false on failure. Never changes the current directory.
bool CopyFileReplacing(const QString& src, const QString& dst);
// Creates the folder and its missing parents readable by the owner only (0700);
// existing folders keep their modes. False when it is not a folder afterwards.
bool MakePrivatePath(const QString& path);
// `path` when nothing has that name, else the first free "{base}-2.{ext}", "-3", ...
QString UnusedName(const QString& path);
// Atomically replaces dst by src (rename); false on failure.
bool ReplaceFileAtomically(const QString& src, const QString& dst);

}  // namespace os
