#pragma once
// Whole-database maintenance behind the backup, restore, compaction and cleanup windows:
// every copy is consistent and checked, and the live file is only ever replaced by a
// checked file through an atomic rename, so data/tessary.zrd is never missing or partial.
#include <QDateTime>
#include <QString>

class TtessaryDMForm;

namespace maintenance {

// The program directory and the database password of the data module's connection (its
// file is "<home>/data/tessary.zrd").
QString ProgramDirectory(const TtessaryDMForm& dm);
QString DatabaseKey(const TtessaryDMForm& dm);

// "{folder}/tessary.zrb"
QString ManualBackupFile(const QString& folder);
// "<home>/backup", offered by the backup and restore windows.
QString DefaultBackupFolder(const QString& home);
// The working copy of the compaction and the old file kept while a restore or compaction
// puts a new file in place, all in the live file's folder.
QString CompactedFile(const QString& liveFile);       // tessary1.zrd
QString BeforeRestoreFile(const QString& liveFile);   // tessary-before-restore.zrd
QString BeforeCompactFile(const QString& liveFile);   // tessary-before-compact.zrd
QString RestoreStagingFile(const QString& liveFile);  // tessary-restore.zrd

// Copies the live database into `folder` as tessary.zrb while the connection stays open.
// An earlier tessary.zrb there is replaced only by a copy that opened with `key`, passed
// the quick check and holds the schema. False with `error` naming the folder and the reason.
bool BackupDatabase(const TtessaryDMForm& dm, const QString& folder, QString* error);

// Puts the database in `file` in place of the live one. The file is checked first (opened
// read-only with `key`, quick check, every table and column); a bad one is refused with the
// connection still open and the live file untouched. A good one is copied beside the live
// file, checked again and renamed over it with the connection closed; the old file is kept
// as tessary-before-restore.zrd (or the first free "-2", "-3" ... name) until the
// connection has opened on the new one, and put
// back when it does not. The connection is open again afterwards in every case.
bool RestoreDatabase(TtessaryDMForm& dm, const QString& file, QString* error);

// Rewrites the live database into tessary1.zrd (a leftover one removed first) with the same
// key, checks it and its row counts against the live file, and renames it over the live
// file. The connection is closed during the work and reopened in every case; on failure the
// live file is untouched.
bool CompactDatabase(TtessaryDMForm& dm, QString* error);

// "<home>/backup/tessary-before-clean-{yymmddhhmmss}.zrb"
QString BeforeCleanupFile(const QString& home, const QDateTime& when);
// The checked copy of the live database made before a cleanup (the folder is created 0700
// when missing), under a name nothing has yet ("-2", "-3", ... after an existing one).
// `savedFile` receives its name.
bool SaveBeforeCleanup(const TtessaryDMForm& dm, const QDateTime& when, QString* savedFile,
                       QString* error);

// Row count of every table of the schema, in schema order, then of the tables later versions
// added (where the file has them); empty with `error` on failure.
QList<qint64> RowCounts(const QString& file, const QString& key, QString* error);

}  // namespace maintenance
