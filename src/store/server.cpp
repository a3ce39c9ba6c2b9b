#include "store/server.h"

#include <QSet>
#include <QSysInfo>
#include <QUrl>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "store/schema.h"
#include "store/session.h"
#include "store/tessaryDM.h"

QString ServerApplicationName(const QString& operatorName) {
  // The server keeps printable ASCII only (anything else turns into '?'): the operator's
  // name goes percent-encoded in UTF-8, so that it can be read back.
  const QString name = QString::fromLatin1(QUrl::toPercentEncoding(operatorName, " "));
  return QStringLiteral("quovant %1@%2").arg(name, QSysInfo::machineHostName());
}

void NameServerConnection() {
  if (!tessaryDMForm || !tessaryDMForm->mainADOC->isServer()) return;
  try {
    tessaryDMForm->mainADOC->setApplicationName(ServerApplicationName(operatorName));
  } catch (const db::DbError&) {
  }
}

QString ServerSchemaShortfall(db::Connection& server) {
  db::Query q(&server);
  q.setSQL(QStringLiteral("select table_name, column_name from information_schema.columns "
                          "where table_schema = current_schema()"));
  q.open();
  QSet<QString> tables, columns;
  for (q.first(); !q.eof(); q.next()) {
    const QString table = q.field(0).toString();
    tables.insert(table);
    columns.insert(table + u'\n' + q.field(1).toString().toLower());
  }
  for (const schema::Table& table : schema::Tables()) {
    if (!tables.contains(table.name))
      return QStringLiteral("数据库结构不完整：缺少%1表").arg(table.name);
    for (const schema::Column& column : table.columns)
      if (!columns.contains(table.name + u'\n' + column.name.toLower()))
        return QStringLiteral("数据库结构不完整：缺少%1.%2列").arg(table.name, column.name);
  }
  return QString();
}

QString ServerLoginText(const db::ServerLoginError& e) {
  if (e.kind == db::ServerLoginError::Refused)
    return QStringLiteral("数据库服务器拒绝登录：%1（%2）").arg(e.user, e.message());
  return QStringLiteral("无法连接数据库服务器：%1（%2）").arg(e.host, e.message());
}
