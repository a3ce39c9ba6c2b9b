#pragma once
// Schema versions: the number the database carries, the objects each version adds, and the
// upgrade of an older database at start-up (a checked safety copy first, then the new
// objects and the number in one transaction).
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace schemaversion {

// The tables of the delivered database of the first release are version 1; a file that
// carries no number (0) is one of those.
constexpr int kFirstVersion = 1;
// The newest version: the one this program writes and works on.
constexpr int kLatestVersion = 2;

// An object a version adds beyond the first one's tables and indexes.
struct Object {
  int version;
  QString type;   // "table", "index", "trigger" (as the engine's catalogue names them)
  QString name;
  QString table;  // the table it belongs to
  QString sql;    // the statement that creates it
};
// Every object added after version 1, in creation order.
const QList<Object>& AddedObjects();
// The same on the server, in its own statements: the one-row version table 数据库版本 first,
// and "function" objects (the log's trigger function) beside the engine's types.
const QList<Object>& ServerAddedObjects();
// The added objects of the connection's engine.
const QList<Object>& AddedObjectsOf(const db::Connection& c);

// The operation log's columns, for copying its lines between the engines (the ID kept).
struct LogColumn {
  QString name, fileType, serverType;
};
const QList<LogColumn>& LogColumns();

// The version the open database carries: PRAGMA user_version on the file (0 read as 1),
// the row of 数据库版本 on the server (no such table: 1). Throws db::DbError.
int DatabaseVersion(db::Connection& c);
// The version of the database in `file`, opened with `key`; 0 when it cannot be read.
int FileVersion(const QString& file, const QString& key);
// Creates the objects of the versions after `from` up to kLatestVersion and sets the number,
// inside the caller's transaction (or one of its own). Throws db::DbError.
void ApplyVersions(db::Connection& c, int from);

// "<home>/backup/tessary-before-upgrade-{yymmddhhmmss}.zrb" (a suffix "-2", "-3", ... when
// a copy of that second exists: safety copies are never overwritten).
QString BeforeUpgradeFile(const QString& home, const QDateTime& when);

// "数据库版本（{n}）比本程序新，请使用新版程序。"
QString NewerVersionText(int version);

enum class Outcome { Current, Upgraded, Refused };
// Brings the open database `c` (the file of `home`, encrypted with `key`, or a server) to
// the newest version. An older one gets its safety copy, checked (the server's as a .zrb
// snapshot in <home>/backup), then the new objects and the number in one transaction; any
// failure leaves it as it was. A newer one is refused untouched.
// Refused comes with `why` in the operator's words; `savedCopy` receives the copy's name.
Outcome Upgrade(db::Connection& c, const QString& home, const QString& key, const QDateTime& now,
                QString* why, QString* savedCopy = nullptr);

// The first object of the database's version that the open database lacks, as
// "数据库结构不完整：缺少{name}"; empty when all are there. Throws db::DbError.
QString AddedObjectShortfall(db::Connection& c);

}  // namespace schemaversion
