#pragma once
// The program's own temporary and working copies that a killed backup, restore, compaction
// or cleanup leaves: full-size copies of the database that nobody will ever use.
#include <QString>
#include <QStringList>

namespace leftovers {

// Those in data/, "<home>/backup" and the backup directory, that no running program holds:
// the hidden temporaries of the checked copies (".tessary….XXXXXX" and their journals) in
// all three, and the compaction's and restore's working files in data/. Never the database,
// its journal or a safety copy.
QStringList Find(const QString& home);
// Removes what Find lists.
void Remove(const QString& home);

// Held by the writer of a temporary for as long as it exists (an advisory lock on the open
// file), so that another program's Remove passes it over.
bool HoldTemporary(int fd);

}  // namespace leftovers
