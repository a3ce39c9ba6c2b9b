#pragma once
// What start-up does with a database file before anyone works on it: a file of its own
// (no server database has these steps) is checked by the engine, the program's own
// leftovers are cleared, and a damaged file can be exchanged for the newest good backup.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}
class TtessaryDMForm;

namespace startupcheck {

// The engine's quick check of the open database: empty when it answers "ok", else what it
// found (on one line, its first 160 characters) or its error.
QString Damage(db::Connection& connection);

struct Backup {
  QString file;
  QDateTime when;  // local modification time
};
// The newest *.zrb file of `folders` that passes every restore check with `key`.
std::optional<Backup> NewestGoodBackup(const QStringList& folders, const QString& key);
// The folders a damaged file is restored from: the backup directory and "<home>/backup".
QStringList BackupFolders(const QString& home);

// "data/tessary-damaged-{yymmddhhmmss}.zrd" beside `liveFile` (with "-2", "-3" ... after an
// existing one).
QString DamagedCopyFile(const QString& liveFile, const QDateTime& when);

// Keeps the live file of `dm`'s open connection as `damagedCopy` and puts `backup` in its
// place through the restore routine. False with `error` when that fails; the live file is
// then as it was.
bool ReplaceDamaged(TtessaryDMForm& dm, const QString& backup, const QString& damagedCopy,
                    QString* error);

}  // namespace startupcheck
