#include "store/schemaversion.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "store/dbfiles.h"
#include "store/maintenance.h"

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
       QStringLiteral("CREATE INDEX [求职登记_介绍中] ON [求职登记] ([状态],[编号],[姓名],[登记时间]) "
                      "WHERE [状态]='介绍中'")},
      {2, QStringLiteral("trigger"), QStringLiteral("操作日志_不能修改"), log,
       QStringLiteral("CREATE TRIGGER [操作日志_不能修改] BEFORE UPDATE ON [操作日志] "
                      "BEGIN SELECT RAISE(ABORT, '操作日志不能修改'); END")},
      {2, QStringLiteral("trigger"), QStringLiteral("操作日志_不能删除"), log,
       QStringLiteral("CREATE TRIGGER [操作日志_不能删除] BEFORE DELETE ON [操作日志] "
                      "BEGIN SELECT RAISE(ABORT, '操作日志不能删除'); END")},
  };
}

}  // namespace

const QList<Object>& AddedObjects() {
  static const QList<Object> objects = BuildObjects();
  return objects;
}

int DatabaseVersion(db::Connection& c) {
  db::Query q(&c);
  q.setSQL(QStringLiteral("PRAGMA user_version"));
  q.open();
  const int v = q.recordCount() > 0 ? int(q.value(0, 0).toInt()) : 0;
  q.close();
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
    return 0;
  }
}

void ApplyVersions(db::Connection& c, int from) {
  db::Transaction t(c);
  for (const Object& o : AddedObjects())
    if (o.version > from && o.version <= kLatestVersion) c.exec(o.sql);
  c.exec(QStringLiteral("PRAGMA user_version = %1").arg(kLatestVersion));
  t.commit();
}

QString BeforeUpgradeFile(const QString& home, const QDateTime& when) {
  const QString stem = maintenance::DefaultBackupFolder(home) +
                       QStringLiteral("/tessary-before-upgrade-") +
                       when.toString(QStringLiteral("yyMMddHHmmss"));
  QString file = stem + QStringLiteral(".zrb");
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

  const QString failed = QStringLiteral("数据库从版本%1升级到版本%2没有成功，数据库未作任何改动。\n原因：%3");
  const QString folder = maintenance::DefaultBackupFolder(home);
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
    return refuse(failed.arg(version).arg(kLatestVersion)
                      .arg(QStringLiteral("不能创建文件夹%1").arg(Native(folder))));
  const QString copy = BeforeUpgradeFile(home, now);
  QString reason;
  if (!CopyDatabaseConsistent(c.fileName(), copy, key, &reason))
    return refuse(failed.arg(version).arg(kLatestVersion).arg(reason));
  if (!VerifyDatabaseFile(copy, key, &reason))
    return refuse(failed.arg(version).arg(kLatestVersion)
                      .arg(QStringLiteral("升级前的安全备份未通过检查：%1（%2）")
                               .arg(Native(copy), reason)));
  if (savedCopy) *savedCopy = copy;
  try {
    ApplyVersions(c, version);
  } catch (const db::DbError& e) {
    return refuse(failed.arg(version).arg(kLatestVersion).arg(e.message()));
  }
  return Outcome::Upgraded;
}

QString AddedObjectShortfall(db::Connection& c) {
  const int version = DatabaseVersion(c);
  db::Query q(&c);
  q.setSQL(QStringLiteral("select [type],[name] from [sqlite_master]"));
  q.open();
  QSet<QString> present;
  for (int i = 0; i < q.recordCount(); ++i)
    present.insert(q.value(i, 0).toString() + QLatin1Char('/') + q.value(i, 1).toString());
  q.close();
  for (const Object& o : AddedObjects())
    if (o.version <= version && !present.contains(o.type + QLatin1Char('/') + o.name))
      return QStringLiteral("数据库结构不完整：缺少%1").arg(o.name);
  return QString();
}

}  // namespace schemaversion
