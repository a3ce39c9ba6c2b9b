#pragma once
// Who is on: the program's sessions on the same server database.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// "{operator}@{host}" of every other session of the program on the connection's database
// (its name "quovant {operator}@{host}", the operator's name decoded), sorted; the connection's
// own session left out. Empty in file mode. Throws db::DbError.
QStringList OtherDesks(db::Connection& c);
// The program's sessions on the database, this one included (0 in file mode).
int ConnectedDesks(db::Connection& c);
// The operator@host a program's application name stands for ("未登录@host" before the login);
// empty for a name not the program's ("quovant-initdb", "quovant tests").
QString DeskOfApplicationName(const QString& applicationName);
// "还有 {n} 个工作站正在使用数据库（{names}），请先让它们退出。", names joined with "、".
QString OtherDesksText(const QStringList& desks);
// For restore and cleanup: the refusal while other desks are connected, empty when none are
// (always in file mode). Throws db::DbError.
QString OtherDesksRefusal(db::Connection& c);
