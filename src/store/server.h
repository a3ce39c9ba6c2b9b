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

// The first table or column the server database lacks, in the words of the file's check.
QString ServerSchemaShortfall(db::Connection& server);

// "无法连接数据库服务器：{host}（{libpq text}）" / "数据库服务器拒绝登录：{user}（{libpq text}）".
QString ServerLoginText(const db::ServerLoginError& e);
