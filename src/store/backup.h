#pragma once
#include <QDate>
#include <QString>

// The exit-time backup core: copies `databaseFile` (opened with `key`) consistently to
// `backupDir`/tessary{yymmdd}.zrb (replacing that day's copy only with a checked one, mode
// 0600), creating the directory (0700) when missing, then, only when that copy was written,
// deletes the *.zrb files (never directories; hidden and read-only ones too) whose creation
// date (UTC) is more than 15 days before `today`. A missing, unreachable or unwritable
// directory is passed over in silence; when the copy failed because the database itself
// fails its check, the reason is returned (else empty).
// The process's current directory is unchanged.
QString RunExitBackup(const QString& databaseFile, const QString& backupDir, const QDate& today,
                      const QString& key);
// The same for the server: the dated copy filled from one snapshot of `server`.
namespace db {
class Connection;
}
QString RunServerExitBackup(db::Connection& server, const QString& backupDir, const QDate& today,
                            const QString& key);
// "tessary" + yymmdd + ".zrb"
QString DatedBackupName(const QDate& day);

#include <QDateTime>
#include <functional>
// Tests only: where RunExitBackup takes each file's creation time from (tests cannot set a
// birth time). An empty function restores os::CreationTime.
void SetCreationTimeSourceForTests(std::function<QDateTime(const QString&)> source);
