#pragma once
// Delivering a program directory: the database and the folders an operator meets first.
#include <QString>

// The folders made beside the database: manual backups and background pictures.
QString BackupFolderName();    // "backup"
QString PictureFolderName();   // "背景图片"

// Makes each of the two folders in `home` that is missing, mode 0700. False (and `error`
// naming the folder) when one cannot be made.
bool MakeProgramFolders(const QString& home, QString* error = nullptr);

// Writes `home`/data/tessary.zrd (encrypted with the password in force for `home`) and makes
// the folders. Throws db::DbError, also for an existing database file; gives the file.
QString DeliverProgramDirectory(const QString& home);
