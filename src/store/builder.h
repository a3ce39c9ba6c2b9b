#pragma once
// Writes the delivered database: every table, the indexes and the initial rows.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// Creates `file` (which must not exist) encrypted with `key`. Throws db::DbError;
// refuses an existing file with a message naming it.
void BuildDeliveredDatabase(const QString& file, const QString& key);

// The same on an empty server database: every table, index and initial row in one
// transaction. Refuses, changing nothing, when any of the tables exists. Throws db::DbError.
void BuildServerDatabase(db::Connection& server);
// The same as an earlier schema version made it (for upgrade tests).
void BuildServerDatabaseOfVersion(db::Connection& server, int version);
// The program's tables that exist on the server.
QStringList ExistingServerTables(db::Connection& server);
// Every table and index, no rows, on an open connection of either engine.
void CreateSchema(db::Connection& c);
// The same file as an earlier schema version wrote it (for upgrade tests).
void BuildDatabaseOfVersion(const QString& file, const QString& key, int version);
