/*
 * Maps table names to notification channels and builds the SQL that makes PostgreSQL announce
 * changes on them. Names is the one list behind this: Channel looks a table up there, and Channels
 * and TriggerStatement go through Channel, so a table missing from it gets neither channel nor
 * trigger. No SQL is run here. The function from FunctionStatement has to exist on the server
 * before a TriggerStatement is executed, because the trigger refers to it.
 */
#include "store/notify.h"

#include <QHash>

namespace notify {

namespace {

// Table -> ASCII part of its channel. The server folds a channel name to lower case and
// keeps it to 63 bytes; these stay well inside both.
const QHash<QString, QString>& Names() {
  // The values must differ from one another, or a listener could not tell two tables apart.
  static const QHash<QString, QString> names = {
      {QStringLiteral("求职登记"), QStringLiteral("seekers")},
      {QStringLiteral("单位登记"), QStringLiteral("employers")},
      {QStringLiteral("用工登记"), QStringLiteral("openings")},
      {QStringLiteral("职介登记"), QStringLiteral("referrals")},
      {QStringLiteral("收费登记"), QStringLiteral("fees")},
      {QStringLiteral("工作人员"), QStringLiteral("operators")},
      {QStringLiteral("用户信息"), QStringLiteral("userinfo")},
      {QStringLiteral("工种设置"), QStringLiteral("jobtypes")},
      {QStringLiteral("操作日志"), QStringLiteral("oplog")},
      {QStringLiteral("数据库版本"), QStringLiteral("version")},
      {QStringLiteral("工作区域"), QStringLiteral("lk_area")},
      {QStringLiteral("学历"), QStringLiteral("lk_education")},
      {QStringLiteral("年龄要求"), QStringLiteral("lk_age")},
      {QStringLiteral("外语要求"), QStringLiteral("lk_language")},
      {QStringLiteral("工作经验"), QStringLiteral("lk_experience")},
      {QStringLiteral("工资"), QStringLiteral("lk_wage")},
      {QStringLiteral("提成"), QStringLiteral("lk_commission")},
      {QStringLiteral("休息日"), QStringLiteral("lk_restday")},
      {QStringLiteral("保险"), QStringLiteral("lk_insurance")},
      {QStringLiteral("公积金"), QStringLiteral("lk_fund")},
      {QStringLiteral("试用期时间"), QStringLiteral("lk_probation")},
      {QStringLiteral("食宿"), QStringLiteral("lk_board")},
      {QStringLiteral("交通"), QStringLiteral("lk_transport")},
  };
  return names;
}

QString Bracket(const QString& name) {
  QString n = name;
  // A closing bracket inside the name is doubled, so "a]b" becomes "[a]]b]".
  return u'[' + n.replace(u']', QStringLiteral("]]")) + u']';
}

// One function for every table: the channel comes as the trigger's argument. An empty payload
// lets the server fold the notices of one transaction into one.
const QString kFunction = QStringLiteral(
    "create or replace function quovant_notify() returns trigger language plpgsql as "
    "'begin perform pg_notify(tg_argv[0], ''''); return null; end'");

}  // namespace

QString Channel(const QString& table) {
  const QString name = Names().value(table);
  return name.isEmpty() ? QString() : QStringLiteral("qv_") + name;
}

QStringList Channels(const QStringList& tables) {
  QStringList out;
  for (const QString& t : tables) {
    const QString c = Channel(t);
    // A repeated table adds its channel once, at its first place.
    if (!c.isEmpty() && !out.contains(c)) out << c;
  }
  return out;
}

QString TriggerName(const QString& table) { return table + QStringLiteral("_通知"); }

// The same name is written out in kFunction and TriggerStatement, so the three change together.
QString FunctionName() { return QStringLiteral("quovant_notify"); }

QString FunctionStatement() { return kFunction; }

QString TriggerStatement(const QString& table) {
  const QString channel = Channel(table);
  if (channel.isEmpty()) return QString();
  // A statement-level trigger fires once whether a statement touches one row or 500, and
  // PostgreSQL allows truncate triggers only at this level.
  return QStringLiteral(
             "create or replace trigger %1 after insert or update or delete or "
             "truncate on %2 for each statement execute function quovant_notify('%3')")
      .arg(Bracket(TriggerName(table)), Bracket(table), channel);
}

}  // namespace notify
