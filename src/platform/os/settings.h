#pragma once
// Settings in the INI file beside the program, section [tessary].
#include <QString>

namespace os {

// "<home>/<program base name>.INI" (the program base name is "quovant").
QString IniPath(const QString& home);
// The key's value from section tessary; `fallback` when the file or key is missing or unreadable.
QString ReadIniValue(const QString& home, const QString& key, const QString& fallback = QString());
void WriteIniValue(const QString& home, const QString& key, const QString& value);

// The database password: QUOVANT_DB_PASSWORD, else key DatabasePassword, else "mq35ke92vbnx".
QString DatabasePassword(const QString& home);
// The automatic-backup directory: QUOVANT_BACKUP_DIR, else key BackupDir, else the shipped
// value ("D:\qvbak" on Windows, ~/qvbak elsewhere).
// A leading "~" is the user's home; other relative paths are under `home`.
QString BackupDirectory(const QString& home);
// The input-method name (key Input), empty when missing.
QString InputMethodName(const QString& home);

// The server's libpq connection string or URI: QUOVANT_SERVER, else key Server; empty for
// the encrypted file.
QString ServerConnection(const QString& home);
// Whether key Server holds a password while the INI file can be read by others than its owner.
bool ServerPasswordInIni(const QString& home);

// The program directory of this run (start-up sets it), for windows that name files under it.
void SetProgramDirectory(const QString& home);
QString ProgramDirectory();

// The database file under a program directory: "<home>/data/tessary.zrd".
QString DatabaseFile(const QString& home);

}  // namespace os
