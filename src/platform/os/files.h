#pragma once
// File operations with creation times.
#include <QDateTime>
#include <QString>

namespace os {

// Birth time of a file (statx) where the file system records it, else its modification time. UTC.
QDateTime CreationTime(const QString& path);
// Copies src over dst (replacing it); false on failure. Never changes the current directory.
bool CopyFileReplacing(const QString& src, const QString& dst);
// Atomically replaces dst by src (rename); false on failure.
bool ReplaceFileAtomically(const QString& src, const QString& dst);

}  // namespace os
