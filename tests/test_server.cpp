// The data layer on the server engine: connecting, reading and writing through the one
// API, the schema, moving a file onto the server, and copies both ways.
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "store/builder.h"
#include "store/dbfiles.h"
#include "store/schema.h"
#include "store/transfer.h"
#include "support/home.h"

namespace {

// Runs each behaviour against a live PostgreSQL cluster whose connection string comes from the
// environment. Except for the login test, a test slot makes its own database through ServerDb,
// opens a connection to it, and fills it by building the schema, by moving a file in or by plain
// SQL. Results are mostly read back with Scalar, which queries the database afresh rather than
// trusting the object under test. The connection is declared after its ServerDb, so it closes
// before the database is dropped. No slot depends on rows left by another.
QString Admin() { return qEnvironmentVariable("QUOVANT_TEST_PG"); }

// A fresh, empty database on the test cluster, dropped at the end.
class ServerDb {
 public:
  // The process id keeps parallel runs apart and the counter keeps databases within one run apart,
  // so names never need to be reused. The name goes into the SQL unquoted, which works because it
  // holds only lowercase letters, digits and underscores.
  ServerDb() {
    static int n = 0;
    name_ = QStringLiteral("qvs_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
    admin(QStringLiteral("create database %1").arg(name_));
  }
  ~ServerDb() {
    try {
      // PostgreSQL refuses to drop a database that still has sessions; force ends them first. An
      // error is swallowed because an exception leaving a destructor would end the whole run.
      admin(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
    } catch (const db::DbError&) {
    }
  }
  // The database name is appended as a keyword, so the environment variable must hold the
  // "key=value" form and not a URI. Coming last, it takes the place of an earlier dbname.
  QString conninfo() const { return Admin() + QStringLiteral(" dbname=") + name_; }
  std::unique_ptr<db::Connection> connect() const {
    auto c = std::make_unique<db::Connection>();
    c->openServer(conninfo(), QStringLiteral("quovant tests"));
    return c;
  }

 private:
  // Uses a short-lived connection to the administrative database, since a database cannot be
  // dropped from a session inside it. It opens no transaction, because PostgreSQL does not allow
  // create or drop database within one.
  static void admin(const QString& sql) {
    db::Connection c;
    c.openServer(Admin(), QStringLiteral("quovant tests"));
    c.exec(sql);
  }
  QString name_;
};

// Gives the first column of the first row. With no rows it returns an invalid QVariant, which
// converts to 0 or an empty string, so a check expecting 0 also passes when nothing was found.
QVariant Scalar(db::Connection& c, const QString& sql) {
  db::Query q(&c);
  q.setSQL(sql);
  q.open();
  return q.recordCount() ? q.value(0, 0).toVariant() : QVariant();
}

}  // namespace

// Qt Test calls initTestCase first and then the other slots in declared order. A failed check
// macro returns from the slot at once, so databases and connections are released by destructors
// and not by closing lines.
class TestServer : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void loginFailuresSayWhich();
  void readsAndWritesThroughTheDataSet();
  void longReadsAndFailedReads();
  void moneyIsExactAndTypesAreTheServers();
  void errorsRollBackAndTellTheServersText();
  void schemaIsRefusedOverExistingTables();
  void shortfallNamesTheMissingColumn();
  void movesAFileWithKeysAndTotals();
  void moveOfABadDateChangesNothing();
  void backupOpensInFileModeAndRestoresBack();
};

// A failure here makes Qt Test skip the remaining slots, so a missing variable gives one clear
// message instead of a failure in each test.
void TestServer::initTestCase() {
  QVERIFY2(!Admin().isEmpty(),
           "QUOVANT_TEST_PG is not set: run the suite with scripts/test, which starts the cluster");
}

void TestServer::loginFailuresSayWhich() {
  db::Connection c;
  try {
    // A host beginning with a slash is a socket directory to PostgreSQL's client library. This one
    // does not exist, so the attempt fails before any login, which is the Unreachable case.
    c.openServer(QStringLiteral("host=/nonexistent/qv dbname=x connect_timeout=2"), "t");
    QFAIL("connected");
  } catch (const db::ServerLoginError& e) {
    QCOMPARE(e.kind, db::ServerLoginError::Unreachable);
    QCOMPARE(e.host, QStringLiteral("/nonexistent/qv"));
    QVERIFY(!e.message().isEmpty());
  }
  try {
    // Here the server answers but turns the user away, which is the Refused case. The same
    // Connection object is used again, so a failed open must leave it fit for another try.
    c.openServer(Admin() + QStringLiteral(" user=nobody_here"), "t");
    QFAIL("connected");
  } catch (const db::ServerLoginError& e) {
    QCOMPARE(e.kind, db::ServerLoginError::Refused);
    QCOMPARE(e.user, QStringLiteral("nobody_here"));
  }
  QVERIFY(!c.isOpen());
}

void TestServer::readsAndWritesThroughTheDataSet() {
  ServerDb s;
  auto c = s.connect();
  BuildServerDatabase(*c);
  db::DataSet ds(c.get());
  ds.setCommandText(QStringLiteral("select * from [求职登记] where [状态]=:zt"));
  ds.setParam(QStringLiteral("zt"), QStringLiteral("待介绍"));
  ds.open();
  // The table is still empty, yet the field names and kinds checked next must be known: they come
  // from the result's description, not from its rows.
  QCOMPARE(ds.recordCount(), 0);
  QCOMPARE(ds.fieldName(0), QStringLiteral("编号"));
  QCOMPARE(ds.fieldInfo(0).kind, db::ColumnKind::AutoNumber);
  QCOMPARE(ds.fieldInfo(6).kind, db::ColumnKind::Date);
  ds.append();
  ds.setField(QStringLiteral("姓名"), QStringLiteral("张三"));
  ds.setField(QStringLiteral("状态"), QStringLiteral("待介绍"));
  ds.setField(QStringLiteral("出生日期"), QDate(1990, 2, 3));
  ds.setField(QStringLiteral("交费"), 12.5);
  ds.post();
  // The key was never set by the program. It is readable straight after post, so the number the
  // server assigned has to be brought back into the current row.
  const qint64 first = ds.field(QStringLiteral("编号")).toInt();
  QVERIFY(first > 0);
  ds.append();
  ds.setField(QStringLiteral("姓名"), QStringLiteral("李四"));
  ds.post();
  QCOMPARE(ds.field(QStringLiteral("编号")).toInt(), first + 1);
  // Returns to 张三, since the cursor was left on the newly appended 李四. Without this the height
  // would be written to the wrong person.
  ds.first();
  ds.edit();
  ds.setField(QStringLiteral("身高"), 171.5);
  ds.post();
  // Runs the select again with the same parameter. Until then the set still holds 李四, who was
  // appended here but does not match the status condition.
  ds.requery();
  QCOMPARE(ds.recordCount(), 1);  // 李四 has no status
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
  QCOMPARE(ds.field(QStringLiteral("出生日期")).toDate(), QDate(1990, 2, 3));
  QCOMPARE(ds.field(QStringLiteral("身高")).toDouble(), 171.5);
  // Filters stay in the program.
  ds.setFilter(QStringLiteral("[姓名] like '*三'"));
  // The asterisk is the filter's wildcard, so '*三' keeps names ending in 三 and 张三 stays visible.
  ds.setFiltered(true);
  QCOMPARE(ds.recordCount(), 1);
  ds.setFiltered(false);
  // Deletes 张三, the only row in the set. The count that follows reads the whole table and finds
  // 李四, whom the select leaves out.
  ds.deleteRecord();
  QCOMPARE(Scalar(*c, QStringLiteral("select count(*) from [求职登记]")).toInt(), 1);

  // A statement for effect and its change count; a parameter bound as a date.
  db::Query q(c.get());
  q.setSQL(QStringLiteral("update [求职登记] set [登记时间]=:d where [姓名]=:xm"));
  q.setParam(QStringLiteral("d"), QDate(2024, 5, 6));
  q.setParam(QStringLiteral("xm"), QStringLiteral("李四"));
  QCOMPARE(q.execSQL(), 1);
  QCOMPARE(Scalar(*c, QStringLiteral("select [登记时间] from [求职登记]")).toDate(), QDate(2024, 5, 6));
}

// A read of many rows gets every row, first to last; a parameter the server cannot type
// from where it stands goes as text; a read failing after rows came leaves no rows and the
// connection ready for the next, inside a transaction too.
void TestServer::longReadsAndFailedReads() {
  ServerDb s;
  auto c = s.connect();
  db::Query q(c.get());
  // Descending order ties each row to its position: row r holds g = 25000 - r, so row 24999 holds
  // g = 1 and the date 2020-01-02. A lost, repeated or swapped row shows up in the loop.
  q.setSQL(QStringLiteral("select g as [n], '第' || g || '行' as [t], date '2020-01-01' + g as [d],"
                          " g / 4.0 as [r] from generate_series(1, 25000) g order by g desc"));
  q.open();
  QCOMPARE(q.recordCount(), 25000);
  QCOMPARE(q.value(24999, 1).toString(), QStringLiteral("第1行"));
  QCOMPARE(q.value(24999, 2).toDate(), QDate(2020, 1, 2));
  double sum = 0;
  for (int r = 0; r < q.recordCount(); ++r) {
    const int g = 25000 - r;
    if (q.value(r, 0).toInt() != g ||
        q.value(r, 1).toString() != QStringLiteral("第%1行").arg(g) ||
        q.value(r, 2).toDate() != QDate(2020, 1, 1).addDays(g))
      QFAIL(qPrintable(QStringLiteral("row %1 out of place").arg(r)));
    sum += q.value(r, 3).toDouble();
  }
  // The sum of g from 1 to 25000 is 25000 * 25001 / 2, and a quarter of that is 78128125. Each
  // term is a multiple of 0.25, so the doubles add without rounding and an exact comparison holds.
  QCOMPARE(sum, 25000.0 * 25001 / 8);

  q.close();
  // One named parameter stands in two places, and neither a bare select item nor "is null" tells
  // the server its type.
  q.setSQL(QStringLiteral("select :v as [值], :v is null as [空]"));
  q.setParam(QStringLiteral("v"), QStringLiteral("甲"));
  q.open();
  QCOMPARE(q.value(0, 0).toString(), QStringLiteral("甲"));
  QCOMPARE(q.value(0, 1).toInt(), 0);

  for (const bool inTransaction : {false, true}) {
    std::optional<db::Transaction> t;
    if (inTransaction) t.emplace(*c);
    q.close();
    // The division succeeds for g from 1 to 2999 and fails at g = 3000, so the error arises
    // partway through the result.
    q.setSQL(QStringLiteral("select 1 / (3000 - g) from generate_series(1, 5000) g"));
    try {
      q.open();
      QFAIL("read");
    } catch (const db::DbError& e) {
      QVERIFY2(e.message().contains(QLatin1String("division by zero")), qPrintable(e.message()));
    }
    QVERIFY(!q.active());
    // Destroying the uncommitted transaction rolls it back. This must come before the next query,
    // because PostgreSQL rejects further statements in a failed transaction until it ends.
    t.reset();
    QCOMPARE(Scalar(*c, QStringLiteral("select count(*) from generate_series(1, 7)")).toInt(), 7);
  }
}

void TestServer::moneyIsExactAndTypesAreTheServers() {
  ServerDb s;
  auto c = s.connect();
  BuildServerDatabase(*c);
  db::Query q(c.get());
  q.setSQL(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间]) "
                          "values (1,'王五','收',:je,:d)"));
  for (int i = 0; i < 3; ++i) {
    q.setParam(QStringLiteral("je"), 0.1);
    q.setParam(QStringLiteral("d"), QDate(2024, 1, 2));
    q.execSQL();
  }
  // Three times 0.1 in binary doubles gives 0.30000000000000004. Reading the server's own sum as
  // text shows that the column stores decimals with two places, with no conversion on the client
  // to hide a difference.
  QCOMPARE(Scalar(*c, QStringLiteral("select sum([金额])::text from [收费登记]")).toString(),
           QStringLiteral("0.30"));
  // The fee total adds to itself.
  c->exec(QStringLiteral("insert into [求职登记] ([姓名],[交费]) values ('王五', 0)"));
  q.setSQL(QStringLiteral("update [求职登记] set [交费] = [交费] + :amount where [姓名]=:xm"));
  q.setParam(QStringLiteral("amount"), 19.99);
  q.setParam(QStringLiteral("xm"), QStringLiteral("王五"));
  QCOMPARE(q.execSQL(), 1);
  QCOMPARE(Scalar(*c, QStringLiteral("select [交费] from [求职登记]")).toDouble(), 19.99);
  QCOMPARE(Scalar(*c, QStringLiteral("select data_type from information_schema.columns where "
                                     "table_name='求职登记' and column_name='身高'"))
               .toString(),
           QStringLiteral("double precision"));
  QCOMPARE(Scalar(*c, QStringLiteral("select numeric_scale from information_schema.columns where "
                                     "table_name='收费登记' and column_name='金额'"))
               .toInt(),
           2);
}

void TestServer::errorsRollBackAndTellTheServersText() {
  ServerDb s;
  auto c = s.connect();
  BuildServerDatabase(*c);
  try {
    // The second insert throws, so commit is not reached and unwinding destroys t before the
    // handler runs. The first insert, valid by itself, must vanish with it.
    db::Transaction t(*c);
    c->exec(QStringLiteral("insert into [工作区域] ([名称]) values ('甲')"));
    c->exec(QStringLiteral("insert into [工作区域] ([没有的列]) values ('乙')"));
    t.commit();
    QFAIL("written");
  } catch (const db::DbError& e) {
    QVERIFY2(e.message().contains(QStringLiteral("没有的列")), qPrintable(e.message()));
  }
  QVERIFY(!c->inTransaction());
  QCOMPARE(Scalar(*c, QStringLiteral("select count(*) from [工作区域] where [名称]='甲'")).toInt(), 0);
}

void TestServer::schemaIsRefusedOverExistingTables() {
  ServerDb s;
  auto c = s.connect();
  c->exec(QStringLiteral("create table [工作区域] (x integer); insert into [工作区域] values (7)"));
  // The schema contains a table of this name, so the build has to fail. The counts after it show
  // that tables created before the clash do not remain either.
  QVERIFY_THROWS_EXCEPTION(db::DbError, BuildServerDatabase(*c));
  // Nothing was added and the table is as it was.
  QCOMPARE(Scalar(*c, QStringLiteral("select count(*) from pg_tables where schemaname='public'")).toInt(), 1);
  QCOMPARE(Scalar(*c, QStringLiteral("select x from [工作区域]")).toInt(), 7);
}

void TestServer::shortfallNamesTheMissingColumn() {
  ServerDb s;
  auto c = s.connect();
  BuildServerDatabase(*c);
  QCOMPARE(SchemaShortfall(*c), QString());
  c->exec(QStringLiteral("alter table [收费登记] drop column [说明]"));
  QCOMPARE(SchemaShortfall(*c), QStringLiteral("数据库结构不完整：缺少收费登记.说明列"));
  c->exec(QStringLiteral("drop table [交通]"));
  // Both the column and the table 交通 are missing now, but the answer is unchanged: one shortfall
  // is reported at a time. The table is named only once the column is back.
  QCOMPARE(SchemaShortfall(*c), QStringLiteral("数据库结构不完整：缺少收费登记.说明列"));
  c->exec(QStringLiteral("alter table [收费登记] add column [说明] text"));
  QCOMPARE(SchemaShortfall(*c), QStringLiteral("数据库结构不完整：缺少交通表"));
}

void TestServer::movesAFileWithKeysAndTotals() {
  qputenv("QUOVANT_TEST_ENGINE", "file");
  TestHome home;
  home.exec("insert into [求职登记] ([编号],[姓名],[交费],[出生日期]) values (40,'甲',10.25,'1990/1/2')");
  // The empty birth date is the case to watch: a server date column cannot hold an empty string,
  // so it has to arrive as null.
  home.exec("insert into [求职登记] ([编号],[姓名],[交费],[出生日期]) values (7,'乙',0.1,'')");
  home.exec("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间]) values (40,'甲','收',10.25,'2024-03-04')");
  // Removes a row that a new file starts with. Its absence after the move shows that the server
  // gets the file's rows and not a fresh set of starting rows.
  home.exec("delete from [工作区域] where [编号]=3");
  ServerDb s;
  auto c = s.connect();
  const MoveReport report = MoveFileToServer(home.dbFile(), home.key(), *c);
  QVERIFY2(report.summary.contains(QStringLiteral("求职登记 2 行")), qPrintable(report.summary));
  QCOMPARE(Scalar(*c, "select string_agg([编号]::text, ',' order by [编号]) from [求职登记]").toString(),
           QStringLiteral("7,40"));
  QCOMPARE(Scalar(*c, "select [出生日期] from [求职登记] where [编号]=40").toDate(), QDate(1990, 1, 2));
  QVERIFY(Scalar(*c, "select [出生日期] from [求职登记] where [编号]=7").isNull());
  QCOMPARE(Scalar(*c, "select sum([交费])::text from [求职登记]").toString(), QStringLiteral("10.35"));
  QCOMPARE(Scalar(*c, "select count(*) from [工作区域] where [编号]=3").toInt(), 0);
  // Its tables announce their changes as a built one's do.
  QCOMPARE(Scalar(*c, "select count(*) from pg_trigger where tgname like '%\\_通知'").toInt(),
           int(schema::Tables().size()));
  // New keys go on past the largest moved one.
  c->exec(QStringLiteral("insert into [求职登记] ([姓名]) values ('丙')"));
  QCOMPARE(Scalar(*c, "select max([编号]) from [求职登记]").toInt(), 41);
  // A second move finds the tables and changes nothing.
  QVERIFY_THROWS_EXCEPTION(db::DbError, MoveFileToServer(home.dbFile(), home.key(), *c));
  QCOMPARE(Scalar(*c, "select count(*) from [求职登记]").toInt(), 3);
  qunsetenv("QUOVANT_TEST_ENGINE");
}

void TestServer::moveOfABadDateChangesNothing() {
  qputenv("QUOVANT_TEST_ENGINE", "file");
  TestHome home;
  // The file engine accepts this text as a date, so the bad value is met only when the row reaches
  // the server's date column. By then the tables may exist, and they must be undone as well.
  home.exec("insert into [求职登记] ([姓名],[出生日期]) values ('甲','不详')");
  ServerDb s;
  auto c = s.connect();
  try {
    MoveFileToServer(home.dbFile(), home.key(), *c);
    QFAIL("moved");
  } catch (const db::DbError& e) {
    QVERIFY2(e.message().contains(QStringLiteral("不详")), qPrintable(e.message()));
  }
  QCOMPARE(Scalar(*c, "select count(*) from pg_tables where schemaname='public'").toInt(), 0);
  qunsetenv("QUOVANT_TEST_ENGINE");
}

void TestServer::backupOpensInFileModeAndRestoresBack() {
  ServerDb s;
  auto c = s.connect();
  BuildServerDatabase(*c);
  c->exec(QStringLiteral("insert into [求职登记] ([姓名],[交费],[登记时间]) values ('甲',5.5,'2024-02-03')"));
  c->exec(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额]) values (1,'甲','收',5.5)"));
  QTemporaryDir dir;
  const QString zrb = dir.filePath(QStringLiteral("tessary.zrb"));
  const QString key = QStringLiteral("k3y");
  QString why;
  QVERIFY2(CopyServerToFile(*c, zrb, key, &why), qPrintable(why));
  // Masks out everything but the group and other read bits and expects neither, so only the owner
  // may read the backup.
  QCOMPARE(QFileInfo(zrb).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  {
    db::Connection f;
    f.open(zrb, key);
    QCOMPARE(Scalar(f, "select [姓名] from [求职登记]").toString(), QStringLiteral("甲"));
    QCOMPARE(Scalar(f, "select [登记时间] from [求职登记]").toDate(), QDate(2024, 2, 3));
    QCOMPARE(Scalar(f, "select count(*) from [工作区域]").toInt(), 11);
    // Key 9 leaves a gap after 甲's key. After the restore the server's next number must follow the
    // largest restored key, which gives 10 for 丙 below.
    f.exec(QStringLiteral("insert into [求职登记] ([编号],[姓名]) values (9,'乙')"));
  }
  // Changes on the server after the backup are replaced by the file's rows.
  c->exec(QStringLiteral("delete from [工作区域]"));
  QVERIFY2(RestoreFileOntoServer(*c, zrb, key, &why), qPrintable(why));
  QCOMPARE(Scalar(*c, "select string_agg([姓名], ',' order by [编号]) from [求职登记]").toString(),
           QStringLiteral("甲,乙"));
  QCOMPARE(Scalar(*c, "select count(*) from [工作区域]").toInt(), 11);
  c->exec(QStringLiteral("insert into [求职登记] ([姓名]) values ('丙')"));
  QCOMPARE(Scalar(*c, "select max([编号]) from [求职登记]").toInt(), 10);
  // A file with the wrong key is refused and the server keeps its rows.
  QVERIFY(!RestoreFileOntoServer(*c, zrb, QStringLiteral("wrong"), &why));
  QCOMPARE(Scalar(*c, "select count(*) from [求职登记]").toInt(), 3);
  // A row that fails halfway through leaves every table as it was.
  {
    db::Connection f;
    f.open(zrb, key);
    f.exec(QStringLiteral("insert into [求职登记] ([姓名],[登记时间]) values ('丁','不详')"));
  }
  QVERIFY(!RestoreFileOntoServer(*c, zrb, key, &why));
  QVERIFY2(why.contains(QStringLiteral("不详")), qPrintable(why));
  QCOMPARE(Scalar(*c, "select count(*) from [求职登记]").toInt(), 3);
  QCOMPARE(Scalar(*c, "select count(*) from [工作区域]").toInt(), 11);
}

// Starts the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
