#pragma once
// The program on a database server: its name there, its structure check, its refusals.
#include <QString>

namespace db {
class Connection;
class ServerLoginError;
}  // namespace db

// "quovant {operator}@{host}": how the program names itself to the server (the operator's
// name percent-encoded, since the server keeps ASCII only).
QString ServerApplicationName(const QString& operatorName);
// Gives the data module's server connection the name of the current operator (nothing in
// file mode; a failure only leaves the old name).
void NameServerConnection();

// What makes the server database unusable, empty when nothing: an object in its schema that
// is not one of the program's own (a table, index, sequence, view, function, trigger, rule
// or event trigger, as "数据库中含有本系统不使用的对象：{类型}“{名称}”，为安全起见不能使用该数据库。"),
// else the first table or column it lacks, in the words of the file's check.
QString ServerSchemaShortfall(db::Connection& server);

#include <QList>
#include <QSet>
#include "store/schemaversion.h"
// The program's own objects on the server: the first version's tables and indexes, then the
// later versions' objects. Other lists of own server objects are appended here.
const QList<schemaversion::Object>& ServerOwnObjects();
// The objects of the server database's schema, as "{type}/{name}" with the types of
// ServerOwnObjects ("table", "index", "function", "trigger", ...). Throws db::DbError.
QSet<QString> ServerObjectsPresent(db::Connection& server);

// "无法连接数据库服务器：{host}（{libpq text}）" / "数据库服务器拒绝登录：{user}（{libpq text}）".
QString ServerLoginText(const db::ServerLoginError& e);
