/*
 * Names the program's connection to the server and compares the server's catalogue with the
 * objects the program owns. ServerForeignObject and ServerObjectsPresent both read kCatalogue: the
 * first stops at an entry that ServerOwnObjects does not explain, the second returns the whole
 * listing as keys. ServerSchemaShortfall runs the foreign-object check first and looks for missing
 * tables and columns only when that finds nothing. NameServerConnection swallows database errors,
 * while the catalogue checks let them reach the caller.
 */
#include "store/server.h"

#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <QUrl>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "store/schema.h"
#include "store/session.h"
#include "store/tessaryDM.h"

// The space is exempt from the encoding and stays readable, while 张 becomes %E5%BC%A0.
QString ServerApplicationName(const QString& operatorName) {
  // The server keeps printable ASCII only (anything else turns into '?'): the operator's
  // name goes percent-encoded in UTF-8, so that it can be read back.
  const QString name = QString::fromLatin1(QUrl::toPercentEncoding(operatorName, " "));
  // Both values go in through one arg() call. An encoded name can contain %2F, and a second
  // chained arg() would take its %2 for the place of the host name.
  return QStringLiteral("quovant %1@%2").arg(name, QSysInfo::machineHostName());
}

void NameServerConnection() {
  if (!tessaryDMForm || !tessaryDMForm->mainADOC->isServer()) return;
  try {
    tessaryDMForm->mainADOC->setApplicationName(ServerApplicationName(operatorName));
  } catch (const db::DbError&) {
  }
}

namespace {

// Every object of the schema: its type, name, and the table an index (primary key) or a
// sequence (identity) belongs to, or a trigger or rule is on.
const QString kCatalogue = QStringLiteral(
    "select case c.relkind when 'r' then 'table' when 'p' then 'table' when 'i' then 'index' "
    "when 'I' then 'index' when 'S' then 'sequence' when 'v' then 'view' when 'm' then 'view' "
    "when 'f' then 'foreign table' else 'relation' end, c.relname, "
    "coalesce((select t.relname from pg_index x join pg_class t on t.oid = x.indrelid "
    "where x.indexrelid = c.oid and x.indisprimary), "
    "(select t.relname from pg_depend d join pg_class t on t.oid = d.refobjid "
    "where c.relkind = 'S' and d.classid = 'pg_class'::regclass and d.objid = c.oid "
    "and d.refclassid = 'pg_class'::regclass and d.deptype in ('a','i') limit 1), ''), "
    "case when c.relkind in ('i','I') then "
    "(select x.indisprimary from pg_index x where x.indexrelid = c.oid) else false end "
    "from pg_class c where c.relnamespace = current_schema()::regnamespace "
    "and c.relkind not in ('c','t') "
    "union all select 'function', p.proname, '', false from pg_proc p "
    "where p.pronamespace = current_schema()::regnamespace "
    "union all select 'trigger', g.tgname, t.relname, false from pg_trigger g "
    "join pg_class t on t.oid = g.tgrelid "
    "where t.relnamespace = current_schema()::regnamespace and not g.tgisinternal "
    "union all select 'rule', r.rulename, r.tablename, false from pg_rules r "
    "where r.schemaname = current_schema() "
    "union all select 'event trigger', e.evtname, '', false from pg_event_trigger e");

QString TypeText(const QString& type) {
  static const QHash<QString, QString> texts = {
      {QStringLiteral("table"), QStringLiteral("表")},
      {QStringLiteral("index"), QStringLiteral("索引")},
      {QStringLiteral("sequence"), QStringLiteral("序列")},
      {QStringLiteral("view"), QStringLiteral("视图")},
      {QStringLiteral("foreign table"), QStringLiteral("外部表")},
      {QStringLiteral("function"), QStringLiteral("函数")},
      {QStringLiteral("trigger"), QStringLiteral("触发器")},
      {QStringLiteral("rule"), QStringLiteral("规则")},
      {QStringLiteral("event trigger"), QStringLiteral("事件触发器")},
  };
  // A type without an entry, such as the catalogue's 'relation', is shown as 对象.
  return texts.value(type, QStringLiteral("对象"));
}

// The type is part of the key, so a function and a trigger of the same name stay two different
// objects.
QString Key(const QString& type, const QString& name) { return type + u'/' + name; }

// The first object of the schema that is not one of the program's own, as the refusal.
QString ServerForeignObject(db::Connection& server) {
  // `own` holds type-and-name keys; `tables` holds bare table names, because the catalogue gives
  // an object's owner by name alone.
  QSet<QString> own, tables;
  for (const schemaversion::Object& o : ServerOwnObjects()) {
    own.insert(Key(o.type, o.name));
    if (o.type == QLatin1String("table")) tables.insert(o.name);
  }
  db::Query q(&server);
  q.setSQL(kCatalogue);
  q.open();
  for (q.first(); !q.eof(); q.next()) {
    const QString type = q.field(0).toString(), name = q.field(1).toString();
    const QString owner = q.field(2).toString();
    // The flag is accepted as a non-zero number or as the text "t", whichever form the value
    // arrives in.
    const bool primary = q.field(3).toInt() != 0 || q.field(3).toString() == u"t";
    if (own.contains(Key(type, name))) continue;
    // An own table's primary key and identity sequence come with the table.
    if (((type == u"index" && primary) || type == u"sequence") && tables.contains(owner)) continue;
    // The catalogue query has no order, so with several foreign objects it is not fixed which one
    // the operator sees.
    return QStringLiteral("数据库中含有本系统不使用的对象：%1“%2”，为安全起见不能使用该数据库。")
        .arg(TypeText(type), name);
  }
  return QString();
}

QList<schemaversion::Object> BuildServerOwnObjects() {
  QList<schemaversion::Object> list;
  for (const schema::Object& o : schema::OwnObjects()) {
    // Later objects are skipped here because ServerAddedObjects supplies them in the server's own
    // statements; taking both would list them twice.
    if (o.since > schemaversion::kFirstVersion) continue;
    // The owner table stays empty for these entries, even for indexes, so callers cannot rely on
    // that field.
    list.append({o.since, o.type == schema::ObjectType::Index ? QStringLiteral("index")
                                                              : QStringLiteral("table"),
                 o.name, QString(), o.sql});
  }
  list.append(schemaversion::ServerAddedObjects());
  return list;
}

}  // namespace

// The list is built on the first call and kept for the whole run, so the returned reference stays
// valid.
const QList<schemaversion::Object>& ServerOwnObjects() {
  static const QList<schemaversion::Object> objects = BuildServerOwnObjects();
  return objects;
}

// Nothing is filtered here: foreign objects, primary key indexes and identity sequences are in the
// set too.
QSet<QString> ServerObjectsPresent(db::Connection& server) {
  db::Query q(&server);
  q.setSQL(kCatalogue);
  q.open();
  QSet<QString> present;
  for (q.first(); !q.eof(); q.next()) present.insert(Key(q.field(0).toString(), q.field(1).toString()));
  return present;
}

// The order matters: information_schema.columns also lists the columns of views, and the first
// check has by then refused a view that is not the program's own.
QString ServerSchemaShortfall(db::Connection& server) {
  const QString foreign = ServerForeignObject(server);
  if (!foreign.isEmpty()) return foreign;
  db::Query q(&server);
  q.setSQL(QStringLiteral("select table_name, column_name from information_schema.columns "
                          "where table_schema = current_schema()"));
  q.open();
  // Column keys join table and column with a line break, the column in lower case on both sides:
  // column ID of table T is looked up as "T", line break, "id". Table names are compared as they
  // are.
  QSet<QString> tables, columns;
  for (q.first(); !q.eof(); q.next()) {
    const QString table = q.field(0).toString();
    tables.insert(table);
    columns.insert(table + u'\n' + q.field(1).toString().toLower());
  }
  // The server lists only columns the login has some right to, so a table it may not use is
  // reported as missing.
  for (const schema::Table& table : schema::Tables()) {
    if (!tables.contains(table.name))
      return QStringLiteral("数据库结构不完整：缺少%1表").arg(table.name);
    for (const schema::Column& column : table.columns)
      if (!columns.contains(table.name + u'\n' + column.name.toLower()))
        return QStringLiteral("数据库结构不完整：缺少%1.%2列").arg(table.name, column.name);
  }
  return QString();
}

// Every kind other than Refused is worded as a failed connection and names the host instead of the
// user.
QString ServerLoginText(const db::ServerLoginError& e) {
  if (e.kind == db::ServerLoginError::Refused)
    return QStringLiteral("数据库服务器拒绝登录：%1（%2）").arg(e.user, e.message());
  return QStringLiteral("无法连接数据库服务器：%1（%2）").arg(e.host, e.message());
}
