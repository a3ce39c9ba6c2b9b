/*
 * Brings a database from an older schema version to the current one and reports added objects it
 * lacks. Two lists, one for SQLite files and one for the server, hold the added objects with their
 * version and SQL; ApplyVersions runs the newer ones in a transaction and records the version
 * number with them. Upgrade reads the version, saves and checks a copy, and only then applies,
 * turning database errors into a reason text. AddedObjectShortfall holds the same lists against
 * the catalogue. List order is creation order, so a table or function stands before what depends
 * on it.
 */
#include "store/schemaversion.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "store/dbfiles.h"
#include "store/maintenance.h"
#include "store/notify.h"
#include "store/schema.h"
#include "store/server.h"
#include "store/transfer.h"

namespace schemaversion {

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

QList<Object> BuildObjects() {
  const QString log = QStringLiteral("操作日志");
  return {
      {2, QStringLiteral("table"), log, log,
       QStringLiteral("CREATE TABLE [操作日志] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "[时间] TEXT, [操作员] TEXT, [工作站] TEXT, [动作] TEXT, [对象] TEXT, "
                      "[编号] TEXT, [内容] TEXT, [校验] TEXT)")},
      {2, QStringLiteral("index"), QStringLiteral("操作日志_时间"), log,
       QStringLiteral("CREATE INDEX [操作日志_时间] ON [操作日志] ([时间])")},
      // The follow-ups read only the referrals and seekers still 介绍中, from these partial
      // indexes alone; no other statement names that state in its text, so no other plan
      // (nor the order it returns rows in) changes.
      {2, QStringLiteral("index"), QStringLiteral("职介登记_介绍中"), QStringLiteral("职介登记"),
       QStringLiteral("CREATE INDEX [职介登记_介绍中] ON [职介登记] "
                      "([介绍结果],[介绍时间],[编号],[求职人员],[招工单位],[招工工种]) "
                      "WHERE [介绍结果]='介绍中'")},
      {2, QStringLiteral("index"), QStringLiteral("求职登记_介绍中"), QStringLiteral("求职登记"),
       QStringLiteral(
           "CREATE INDEX [求职登记_介绍中] ON [求职登记] ([状态],[编号],[姓名],[登记时间]) "
           "WHERE [状态]='介绍中'")},
      {2, QStringLiteral("trigger"), QStringLiteral("操作日志_不能修改"), log,
       QStringLiteral("CREATE TRIGGER [操作日志_不能修改] BEFORE UPDATE ON [操作日志] "
                      "BEGIN SELECT RAISE(ABORT, '操作日志不能修改'); END")},
      {2, QStringLiteral("trigger"), QStringLiteral("操作日志_不能删除"), log,
       QStringLiteral("CREATE TRIGGER [操作日志_不能删除] BEFORE DELETE ON [操作日志] "
                      "BEGIN SELECT RAISE(ABORT, '操作日志不能删除'); END")},
  };
}

// The server's version 2. The version table holds one row (its unique index on a constant);
// the log's trigger function refuses every change but an insert, TRUNCATE included.
QList<Object> BuildServerObjects() {
  const QString log = QStringLiteral("操作日志");
  const QString version = QStringLiteral("数据库版本");
  // Gives "[ID] bigint PRIMARY KEY", "[时间] text" and so on. The server's ID has no generated
  // default, unlike the AUTOINCREMENT key in the file, so an insert into the log must bring its
  // own ID.
  QStringList columns;
  for (const LogColumn& c : LogColumns())
    columns << QStringLiteral("[%1] %2").arg(c.name, c.serverType);
  QList<Object> list = {
      {2, QStringLiteral("table"), version, version,
       QStringLiteral("CREATE TABLE [数据库版本] ([版本] integer NOT NULL)")},
      {2, QStringLiteral("index"), QStringLiteral("数据库版本_一行"), version,
       QStringLiteral("CREATE UNIQUE INDEX [数据库版本_一行] ON [数据库版本] ((true))")},
      {2, QStringLiteral("table"), log, log,
       QStringLiteral("CREATE TABLE [操作日志] (%1)").arg(columns.join(QStringLiteral(", ")))},
  };
  // The indexes read the same on both engines.
  for (const Object& o : AddedObjects())
    if (o.type == QLatin1String("index")) list.append(o);
  // The function must exist before the triggers that execute it. Its body is a single-quoted
  // string, hence the doubled quotes inside. Whatever is not an UPDATE falls to the second
  // message, so the TRUNCATE trigger answers 操作日志不能删除 too.
  list.append(
      {2, QStringLiteral("function"), QStringLiteral("操作日志_拒绝改动"), log,
       QStringLiteral(
           "CREATE FUNCTION [操作日志_拒绝改动]() RETURNS trigger LANGUAGE plpgsql AS "
           "'BEGIN IF TG_OP = ''UPDATE'' THEN RAISE EXCEPTION ''操作日志不能修改''; END IF; "
           "RAISE EXCEPTION ''操作日志不能删除''; END'")});
  const struct {
    const char* name;
    const char* when;
  } triggers[] = {{"操作日志_不能修改", "BEFORE UPDATE ON [操作日志] FOR EACH ROW"},
                  {"操作日志_不能删除", "BEFORE DELETE ON [操作日志] FOR EACH ROW"},
                  {"操作日志_不能清空", "BEFORE TRUNCATE ON [操作日志] FOR EACH STATEMENT"}};
  for (const auto& t : triggers)
    list.append({2, QStringLiteral("trigger"), QString::fromUtf8(t.name), log,
                 QStringLiteral("CREATE TRIGGER [%1] %2 EXECUTE FUNCTION [操作日志_拒绝改动]()")
                     .arg(QString::fromUtf8(t.name), QString::fromUtf8(t.when))});
  // Every table of the first version announces its committed changes (store/notify).
  list.append({2, QStringLiteral("function"), notify::FunctionName(), QString(),
               notify::FunctionStatement()});
  // 操作日志 and 数据库版本 are not in schema::Tables, so they get no announcing trigger. The function is
  // appended before this loop because the triggers depend on it.
  for (const schema::Table& t : schema::Tables())
    list.append({2, QStringLiteral("trigger"), notify::TriggerName(t.name), t.name,
                 notify::TriggerStatement(t.name)});
  return list;
}

// The server's version row, if the table is there. Throws db::DbError.
int ServerVersion(db::Connection& c) {
  db::Query q(&c);
  // Read from the catalogue table itself, not through a name lookup that may answer from a
  // cache older than another desk's upgrade just committed.
  q.setSQL(
      QStringLiteral("select count(*) from pg_class where relname = '数据库版本' "
                     "and relnamespace = current_schema()::regnamespace"));
  q.open();
  const bool present = q.value(0, 0).toInt() != 0;
  q.close();
  if (!present) return kFirstVersion;
  q.setSQL(QStringLiteral("select max([版本]) from [数据库版本]"));
  q.open();
  const int v = q.recordCount() > 0 ? int(q.value(0, 0).toInt()) : 0;
  q.close();
  return v;
}

// The same lock for every desk's upgrade: one upgrades, the others find it done.
constexpr qint64 kUpgradeLock = 7239002;

}  // namespace

const QList<Object>& AddedObjects() {
  static const QList<Object> objects = BuildObjects();
  return objects;
}

const QList<Object>& ServerAddedObjects() {
  static const QList<Object> objects = BuildServerObjects();
  return objects;
}

const QList<Object>& AddedObjectsOf(const db::Connection& c) {
  return c.isServer() ? ServerAddedObjects() : AddedObjects();
}

// The server's log table is built from the third field, but BuildObjects spells out the file's
// table by itself, so a column added here has to be added there too.
const QList<LogColumn>& LogColumns() {
  static const QList<LogColumn> columns = {
      {QStringLiteral("ID"), QStringLiteral("INTEGER"), QStringLiteral("bigint PRIMARY KEY")},
      {QStringLiteral("时间"), QStringLiteral("TEXT"), QStringLiteral("text")},
      {QStringLiteral("操作员"), QStringLiteral("TEXT"), QStringLiteral("text")},
      {QStringLiteral("工作站"), QStringLiteral("TEXT"), QStringLiteral("text")},
      {QStringLiteral("动作"), QStringLiteral("TEXT"), QStringLiteral("text")},
      {QStringLiteral("对象"), QStringLiteral("TEXT"), QStringLiteral("text")},
      {QStringLiteral("编号"), QStringLiteral("TEXT"), QStringLiteral("text")},
      {QStringLiteral("内容"), QStringLiteral("TEXT"), QStringLiteral("text")},
      {QStringLiteral("校验"), QStringLiteral("TEXT"), QStringLiteral("text")},
  };
  return columns;
}

int DatabaseVersion(db::Connection& c) {
  if (c.isServer()) return ServerVersion(c);
  db::Query q(&c);
  q.setSQL(QStringLiteral("PRAGMA user_version"));
  q.open();
  const int v = q.recordCount() > 0 ? int(q.value(0, 0).toInt()) : 0;
  q.close();
  // SQLite reports 0 for a file whose user_version was never set. Lifting it to the first version
  // sends such a file through the same upgrade as one of that version.
  return v < kFirstVersion ? kFirstVersion : v;
}

int FileVersion(const QString& file, const QString& key) {
  try {
    db::Connection c;
    c.open(file, key);
    const int v = DatabaseVersion(c);
    c.close();
    return v;
  } catch (const db::DbError&) {
    // 0 marks a file that could not be opened or read, for instance with the wrong key. It stays
    // distinct because DatabaseVersion lifts lower numbers to kFirstVersion.
    return 0;
  }
}

// `from` is excluded and kLatestVersion included: with `from` 1, an object of version 2 is made
// and one of version 1 passed over. Too low a `from` would fail on objects already there, as the
// CREATE statements in the lists above have no IF NOT EXISTS.
void ApplyVersions(db::Connection& c, int from) {
  db::Transaction t(c);
  for (const Object& o : AddedObjectsOf(c))
    if (o.version > from && o.version <= kLatestVersion) c.exec(o.sql);
  if (c.isServer()) {
    // The number last, in the objects' transaction: a failure above leaves no number.
    if (c.run(QStringLiteral("update [数据库版本] set [版本]=?"), {db::Value(kLatestVersion)}) == 0)
      c.run(QStringLiteral("insert into [数据库版本] ([版本]) values (?)"),
            {db::Value(kLatestVersion)});
  } else {
    c.exec(QStringLiteral("PRAGMA user_version = %1").arg(kLatestVersion));
  }
  t.commit();
}

QString BeforeUpgradeFile(const QString& home, const QDateTime& when) {
  const QString stem = maintenance::DefaultBackupFolder(home) +
                       QStringLiteral("/tessary-before-upgrade-") +
                       when.toString(QStringLiteral("yyMMddHHmmss"));
  QString file = stem + QStringLiteral(".zrb");
  // QFileInfo::exists follows links and is false for one whose target is gone; isSymLink catches
  // that case, so the copy is not written through it. When the plain name is taken, the next tries
  // end in -2.zrb, then -3.zrb.
  for (int n = 2; QFileInfo::exists(file) || QFileInfo(file).isSymLink(); ++n)
    file = stem + QStringLiteral("-%1.zrb").arg(n);
  return file;
}

QString NewerVersionText(int version) {
  return QStringLiteral("数据库版本（%1）比本程序新，请使用新版程序。").arg(version);
}

Outcome Upgrade(db::Connection& c, const QString& home, const QString& key, const QDateTime& now,
                QString* why, QString* savedCopy) {
  auto refuse = [why](const QString& text) {
    if (why) *why = text;
    return Outcome::Refused;
  };
  int version = 0;
  try {
    version = DatabaseVersion(c);
  } catch (const db::DbError& e) {
    return refuse(QStringLiteral("不能读取数据库版本（%1）").arg(e.message()));
  }
  if (version > kLatestVersion) return refuse(NewerVersionText(version));
  if (version == kLatestVersion) return Outcome::Current;

  // The reason is filled in last wherever this is used: an arg call after it would also replace a
  // %1 that a path or an error message happened to contain.
  const QString failed =
      QStringLiteral("数据库从版本%1升级到版本%2没有成功，数据库未作任何改动。\n原因：%3");
  const QString folder = maintenance::DefaultBackupFolder(home);
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
    return refuse(failed.arg(version)
                      .arg(kLatestVersion)
                      .arg(QStringLiteral("不能创建文件夹%1").arg(Native(folder))));
  const QString copy = BeforeUpgradeFile(home, now);
  QString reason;
  const bool copied = c.isServer() ? CopyServerToFile(c, copy, key, &reason)
                                   : CopyDatabaseConsistent(c.fileName(), copy, key, &reason);
  if (!copied) return refuse(failed.arg(version).arg(kLatestVersion).arg(reason));
  // The copy is checked while the database is still untouched, because a copy that cannot be read
  // would leave no way back after the change.
  if (!VerifyDatabaseFile(copy, key, &reason))
    return refuse(
        failed.arg(version)
            .arg(kLatestVersion)
            .arg(QStringLiteral("升级前的安全备份未通过检查：%1（%2）").arg(Native(copy), reason)));
  // Set before the change, so the caller learns where the checked copy lies even when the upgrade
  // then fails and the outcome is Refused.
  if (savedCopy) *savedCopy = copy;
  try {
    if (!c.isServer()) {
      ApplyVersions(c, version);
    } else {
      // Another desk may be upgrading at the same moment: under the lock, the version is
      // read again and only what is still missing is made.
      db::Transaction t(c);
      c.exec(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(kUpgradeLock));
      // If this desk first read 1 and another desk finished meanwhile, this read gives the latest
      // number, nothing is applied and the outcome is still Upgraded. The advisory lock belongs to
      // the transaction: PostgreSQL frees it at commit or rollback, so the early return needs no
      // unlock.
      const int current = DatabaseVersion(c);
      if (current > kLatestVersion) return refuse(NewerVersionText(current));
      if (current < kLatestVersion) ApplyVersions(c, current);
      t.commit();
    }
  } catch (const db::DbError& e) {
    return refuse(failed.arg(version).arg(kLatestVersion).arg(e.message()));
  }
  return Outcome::Upgraded;
}

QString AddedObjectShortfall(db::Connection& c) {
  const int version = DatabaseVersion(c);
  if (c.isServer()) {
    const QSet<QString> present = ServerObjectsPresent(c);
    for (const Object& o : ServerAddedObjects())
      if (o.version <= version && !present.contains(o.type + QLatin1Char('/') + o.name))
        return QStringLiteral("数据库结构不完整：缺少%1").arg(o.name);
    return QString();
  }
  db::Query q(&c);
  q.setSQL(QStringLiteral("select [type],[name] from [sqlite_master]"));
  q.open();
  QSet<QString> present;
  for (int i = 0; i < q.recordCount(); ++i)
    present.insert(q.value(i, 0).toString() + QLatin1Char('/') + q.value(i, 1).toString());
  q.close();
  // Objects newer than the recorded version are passed over, since a database not yet upgraded
  // rightly lacks them. Keys have the form table/操作日志, so the comparison goes by type and name,
  // and the first one missing in list order is reported.
  for (const Object& o : AddedObjects())
    if (o.version <= version && !present.contains(o.type + QLatin1Char('/') + o.name))
      return QStringLiteral("数据库结构不完整：缺少%1").arg(o.name);
  return QString();
}

}  // namespace schemaversion
