#pragma once
// Writes the delivered database: every table, the indexes and the initial rows.
#include <QString>

// Creates `file` (which must not exist) encrypted with `key`. Throws db::DbError;
// refuses an existing file with a message naming it.
void BuildDeliveredDatabase(const QString& file, const QString& key);
// The same file as an earlier schema version wrote it (for upgrade tests).
void BuildDatabaseOfVersion(const QString& file, const QString& key, int version);
