/*
 * Copies the program's tables between an encrypted database file and a server, in either
 * direction, with one row-copy routine driven by the schema's column lists. Each of the three
 * operations fills its target inside a transaction and compares row counts and money sums of both
 * sides before committing. Rows keep their keys, so the two operations that write to the server
 * also move its identity sequences on. The operation log is handled apart from the schema's
 * tables: the move and the copy to a file take it along, while the restore does not copy it.
 */
#include "store/transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "store/builder.h"
#include "store/dbfiles.h"
#include "store/schema.h"
#include "store/schemaversion.h"

namespace {

QString Bracket(const QString& name) { return u'[' + name + u']'; }

bool IsKey(const schema::Column& c) { return c.type.contains(QLatin1String("AUTOINCREMENT")); }
// Money columns are known by name alone. An amount column with another name would be left out of
// the sums that Count() compares.
bool IsMoney(const schema::Column& c) {
  return c.name == u"交费" || c.name == u"金额";
}

// A stored value in the form the target column takes: the file may hold a date as text in
// another form, or an empty text where there is no date.
db::Value ForColumn(const db::Value& v, const schema::Column& c, const QString& table, int row) {
  // Only text bound for a DATE column is converted. Blank text becomes a null value, while
  // unreadable text throws and so abandons the whole copy.
  if (c.type != QLatin1String("DATE") || v.type() != db::ValueType::Text) return v;
  if (v.toString().trimmed().isEmpty()) return db::Value();
  const QDate d = db::ParseDate(v.toString().trimmed(), db::DateForm::Stored);
  if (!d.isValid())
    throw db::DbError(QStringLiteral("%1表第%2行的%3不是日期：%4")
                          .arg(table)
                          .arg(row + 1)
                          .arg(c.name, v.toString()));
  return db::Value(d);
}

// Every row of `table` from `from` into `to`, in batches of one statement each.
qint64 CopyTable(db::Connection& from, db::Connection& to, const schema::Table& table) {
  // Naming the columns fixes their order, so value c of a row belongs to table.columns[c] in both
  // the select and the insert.
  QStringList names;
  for (const schema::Column& c : table.columns) names << Bracket(c.name);
  db::DataSet rows(&from);
  rows.setCommandText(QStringLiteral("select %1 from %2").arg(names.join(u','), Bracket(table.name)));
  rows.open();
  const int columns = int(table.columns.size());
  const int count = rows.rawCount();
  // Keeps a statement to at most 4000 bound values: 15 columns give 266 rows, or 3990 values. The
  // max() keeps the step at one row or more, without which the loop would not advance.
  const int batch = std::max(1, 4000 / columns);
  const QString marks = u'(' + QStringList(columns, QStringLiteral("?")).join(u',') + u')';
  const QString head =
      QStringLiteral("insert into %1 (%2) values ").arg(Bracket(table.name), names.join(u','));
  std::vector<db::Value> args;
  for (int start = 0; start < count; start += batch) {
    // The last batch may be shorter: 600 rows in steps of 266 go as 266, 266 and 68. An empty
    // table runs no insert.
    const int end = std::min(count, start + batch);
    args.clear();
    args.reserve(size_t((end - start) * columns));
    for (int r = start; r < end; ++r)
      for (int c = 0; c < columns; ++c)
        args.push_back(ForColumn(rows.rawValue(r, c), table.columns[c], table.name, r));
    to.run(head + QStringList(end - start, marks).join(u','), args);
  }
  rows.close();
  return count;
}

// Row count and, for a money column, the sum in cents of every table.
struct Totals {
  // Both are indexed like schema::Tables(), which lets Difference() compare them position by
  // position.
  std::vector<qint64> rows, cents;
};

Totals Count(db::Connection& c) {
  Totals t;
  db::Query q(&c);
  for (const schema::Table& table : schema::Tables()) {
    // One money column is summed per table, so a table is expected to have no more than one.
    QString money;
    for (const schema::Column& col : table.columns)
      if (IsMoney(col)) money = col.name;
    q.close();
    // Each amount is rounded to whole cents before summing, so 0.1 and 0.2 count as 10 + 20 = 30
    // and floating-point residue can't look like a difference. Tables without money select a
    // constant 0 to keep the two-column shape.
    q.setSQL(money.isEmpty()
                 ? QStringLiteral("select count(*), 0 from %1").arg(Bracket(table.name))
                 : QStringLiteral("select count(*), sum(round(%1 * 100)) from %2")
                       .arg(Bracket(money), Bracket(table.name)));
    q.open();
    t.rows.push_back(q.value(0, 0).toInt());
    t.cents.push_back(std::llround(q.value(0, 1).toDouble()));
  }
  q.close();
  return t;
}

// The first difference between the two databases' totals, or empty.
QString Difference(db::Connection& a, db::Connection& b) {
  const Totals x = Count(a), y = Count(b);
  const auto& tables = schema::Tables();
  for (qsizetype i = 0; i < tables.size(); ++i) {
    if (x.rows[size_t(i)] != y.rows[size_t(i)])
      return QStringLiteral("%1表的记录数不同（%2 / %3）").arg(tables[i].name).arg(x.rows[size_t(i)]).arg(y.rows[size_t(i)]);
    if (x.cents[size_t(i)] != y.cents[size_t(i)])
      return QStringLiteral("%1表的金额合计不同（%2 / %3）")
          .arg(tables[i].name)
          .arg(db::FormatMoney(x.cents[size_t(i)] / 100.0), db::FormatMoney(y.cents[size_t(i)] / 100.0));
  }
  return QString();
}

// Each identity sequence of the server past its table's largest key.
void ResetSequences(db::Connection& server) {
  // Inserting explicit keys does not advance a sequence, so the next ordinary insert could repeat
  // one. With `false`, setval makes the given number the next one issued: 121 after a largest key
  // of 120, and 1 for an empty table. The table name is passed in double quotes because
  // pg_get_serial_sequence parses it as an identifier, while it takes the column name literally.
  for (const schema::Table& table : schema::Tables())
    for (const schema::Column& c : table.columns)
      if (IsKey(c))
        server.run(QStringLiteral("select setval(pg_get_serial_sequence(?, ?), "
                                  "coalesce(max(%1), 0) + 1, false) from %2")
                       .arg(Bracket(c.name), Bracket(table.name)),
                   {db::Value(u'"' + table.name + u'"'), db::Value(c.name)});
}

void CopyAll(db::Connection& from, db::Connection& to) {
  for (const schema::Table& table : schema::Tables()) CopyTable(from, to, table);
}

// The operation log as a table to copy: its lines go over with their IDs, and every byte the
// chain hashes stays as it was.
const schema::Table& LogTable() {
  // Built on first use and kept for the life of the program, so the returned reference stays
  // valid.
  static const schema::Table table = [] {
    schema::Table t{QStringLiteral("操作日志"), {}};
    for (const schemaversion::LogColumn& c : schemaversion::LogColumns())
      t.columns.append({c.name, c.fileType});
    return t;
  }();
  return table;
}

qint64 LogLines(db::Connection& c) {
  db::Query q(&c);
  q.setSQL(QStringLiteral("select count(*) from [操作日志]"));
  q.open();
  return q.value(0, 0).toInt();
}

// The log's lines from `from` into `to` (which has the table, empty), when `from` has a log;
// their count compared. Throws DbError.
void CopyLog(db::Connection& from, db::Connection& to) {
  // Databases below version 2 have no log to read; the target's log then stays empty.
  if (schemaversion::DatabaseVersion(from) < 2) return;
  const qint64 copied = CopyTable(from, to, LogTable());
  // Difference() goes through schema::Tables() and this table is described separately, so its
  // lines are counted here.
  if (LogLines(to) != copied)
    throw db::DbError(QStringLiteral("操作日志的记录数不同（%1 / %2）").arg(copied).arg(LogLines(to)));
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

MoveReport MoveFileToServer(const QString& file, const QString& key, db::Connection& server) {
  QString why;
  // Both refusals come before the transaction starts, so they leave the server untouched.
  if (!VerifyDatabaseFile(file, key, &why)) throw db::DbError(why);
  const QStringList existing = ExistingServerTables(server);
  if (!existing.isEmpty())
    throw db::DbError(
        QStringLiteral("数据库中已有本系统的表（%1），不能迁移").arg(existing.join(u'、')));
  db::Connection source;
  source.open(file, key);
  // Any exception from here to the commit undoes the new tables along with the rows, as PostgreSQL
  // rolls back schema changes too.
  db::Transaction t(server);
  CreateSchema(server);
  // The rows before the later versions' objects, so the change notices do not fire per row.
  CopyAll(source, server);
  schemaversion::ApplyVersions(server, schemaversion::kFirstVersion);
  // Must follow ApplyVersions, because CopyLog needs the log table to exist in the target.
  CopyLog(source, server);
  ResetSequences(server);
  const QString difference = Difference(source, server);
  if (!difference.isEmpty())
    throw db::DbError(QStringLiteral("迁移结果与文件不一致，已全部撤销：%1").arg(difference));
  t.commit();
  // Counted for the summary alone, which names the first five tables.
  const Totals totals = Count(server);
  QStringList parts;
  for (qsizetype i = 0; i < schema::Tables().size(); ++i)
    if (i < 5) parts << QStringLiteral("%1 %2 行").arg(schema::Tables()[i].name).arg(totals.rows[size_t(i)]);
  return {QStringLiteral("已迁移到服务器：%1").arg(parts.join(QStringLiteral("，")))};
}

bool CopyServerToFile(db::Connection& server, const QString& target, const QString& key,
                      QString* error) {
  const QFileInfo info(target);
  QString temp;
  {
    // Reserves a unique name in the target's own directory, so the final rename stays on one file
    // system. Auto-removal is off because the name is still needed after this block.
    QTemporaryFile claim(info.absoluteDir().filePath(QStringLiteral(".tessary-copy-XXXXXX")));
    claim.setAutoRemove(false);
    if (!claim.open()) {
      SetError(error, QStringLiteral("不能在%1中写入文件（%2）")
                          .arg(QDir::toNativeSeparators(info.absolutePath()), claim.errorString()));
      return false;
    }
    temp = claim.fileName();
  }
  QFile::remove(temp);  // the engine writes a new file from nothing
  // Shared exit for failures once the temporary name is taken. `copy` is local to the try block,
  // so it is already destroyed when its file is removed here.
  auto fail = [&](const QString& why) {
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    SetError(error, why);
    return false;
  };
  try {
    db::Connection copy;
    copy.create(temp, key);
    // Narrowed to the owner before any row is written.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copy.exec(QStringLiteral("begin"));
    // The copy is a file of this program's version.
    CreateSchema(copy);
    schemaversion::ApplyVersions(copy, schemaversion::kFirstVersion);
    // Copying and counting must see the same rows. Otherwise a record added by another desk
    // between the two would be reported as a difference.
    server.exec(QStringLiteral("begin transaction isolation level repeatable read read only"));
    try {
      CopyAll(server, copy);
      CopyLog(server, copy);
      const QString difference = Difference(server, copy);
      // Ends the read-only snapshot before a difference is thrown, so the handler below finds no
      // transaction open and skips the rollback.
      server.exec(QStringLiteral("commit"));
      if (!difference.isEmpty()) throw db::DbError(difference);
    } catch (...) {
      if (server.inTransaction()) server.exec(QStringLiteral("rollback"));
      throw;
    }
    copy.exec(QStringLiteral("commit"));
    copy.close();
  } catch (const db::DbError& e) {
    return fail(e.message());
  }
  QString why;
  // The closed file is checked under its temporary name, so a bad copy never replaces an earlier
  // good target.
  if (!VerifyDatabaseFile(temp, key, &why)) return fail(why);
  // POSIX rename replaces an existing target in one step, whereas QFile::rename refuses when the
  // target exists.
  if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
    return fail(QStringLiteral("不能写入%1").arg(QDir::toNativeSeparators(target)));
  return true;
}

bool RestoreFileOntoServer(db::Connection& server, const QString& file, const QString& key,
                           QString* error) {
  QString why;
  if (!VerifyDatabaseFile(file, key, &why)) {
    SetError(error, why);
    return false;
  }
  try {
    db::Connection source;
    source.open(file, key);
    db::Transaction t(server);
    QStringList tables;
    for (const schema::Table& table : schema::Tables()) tables << Bracket(table.name);
    // Joins into one string of statements, such as "delete from [A]; delete from [B]". The tables
    // themselves stay, so no schema step follows.
    server.exec(QStringLiteral("delete from %1").arg(tables.join(QStringLiteral("; delete from "))));
    CopyAll(source, server);
    ResetSequences(server);
    const QString difference = Difference(source, server);
    if (!difference.isEmpty()) throw db::DbError(difference);
    t.commit();
  } catch (const db::DbError& e) {
    // The transaction was destroyed on leaving the try block, so the rows deleted above are back
    // when this is reported.
    SetError(error, QStringLiteral("恢复没有完成，服务器上的数据没有改变（%1）").arg(e.message()));
    return false;
  }
  return true;
}
