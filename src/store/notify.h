#pragma once
// Change notices on the server: every committed change of a table is announced on a channel
// of its own, so that other desks' lists can follow it (whoever wrote: a desk, an import,
// psql). Nothing of this exists in the encrypted file.
#include <QString>
#include <QStringList>

namespace notify {

// The channel of a table: "qv_" and an ASCII name ("qv_seekers" for 求职登记); empty for a
// table the program does not know.
QString Channel(const QString& table);
// The channels of these tables, in order (unknown tables left out).
QStringList Channels(const QStringList& tables);

// The server objects that make every committed change of a table notify its channel: one
// shared trigger function, and a statement-level trigger "{table}_通知" on each table
// (empty statement for a table the program does not know). They belong to the server's
// second schema version.
QString FunctionName();
QString FunctionStatement();
QString TriggerStatement(const QString& table);
// The trigger's name on `table`.
QString TriggerName(const QString& table);

}  // namespace notify
