// Schema versions and the operation log on the server: the version table, the upgrade of a
// version-1 server at start-up with its snapshot, the refusals, the log's triggers, 校验,
// the chain carried between the engines, two desks appending at once, only own objects.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <thread>

#include "app/login.h"
#include "app/startup.h"
#include "maintenance/datarestore.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/clock.h"
#include "store/builder.h"
#include "store/dbfiles.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/schemaversion.h"
#include "store/server.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "store/transfer.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// Each call opens a session of its own, which the caller owns. The tests with two desks depend on
// this, since locks and transactions belong to a session.
std::unique_ptr<db::Connection> Connect(const TestHome& home) {
  auto c = std::make_unique<db::Connection>();
  c->openServer(home.serverConninfo(), QStringLiteral("quovant tests"));
  return c;
}

// Makes the home's database what today's first release writes on the server (version 1),
// with a few rows of work.
void MakeVersionOne(TestHome& home) {
  {
    // The block ends this session before the rows below are written through the home. Dropping the
    // schema first removes the newer tables the home came with, so that only version 1 objects
    // remain.
    auto c = Connect(home);
    c->exec(QStringLiteral("drop schema public cascade; create schema public"));
    BuildServerDatabaseOfVersion(*c, 1);
  }
  home.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费]) values (?,?,?)"),
            {QStringLiteral("张三"), QStringLiteral("待介绍"), 100.0});
  home.exec(QStringLiteral("insert into [单位登记] ([单位名称]) values (?)"), {QStringLiteral("某厂")});
  home.exec(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额]) values (1,?,?,?)"),
            {QStringLiteral("张三"), QStringLiteral("收"), 100.0});
}

// Every row of the program's tables, and with `objects` the schema's objects first: what
// an upgrade keeps.
QString Dump(TestHome& home, bool objects = true) {
  // Gives one text that can be compared before and after a step. A row becomes its table's name, a
  // colon and the cells joined by bars, as in "...|张三|待介绍|...". Callers leave the objects out when
  // the step is meant to add some, as a successful upgrade does.
  auto c = Connect(home);
  QStringList out;
  if (objects) out = ServerObjectsPresent(*c).values();
  // The objects come from a set, which has no fixed order, so they are sorted. This happens before
  // the rows are added, which keep the order of the tables.
  out.sort();
  for (const schema::Table& t : schema::Tables()) {
    db::Query q(c.get());
    q.setSQL(QStringLiteral("select * from [%1] order by 1").arg(t.name));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r) {
      QStringList cells;
      for (int f = 0; f < q.fieldCount(); ++f) cells << q.value(r, f).toString();
      out << t.name + u':' + cells.join(u'|');
    }
  }
  return out.join(u'\n');
}

int Version(const TestHome& home) {
  auto c = Connect(home);
  return schemaversion::DatabaseVersion(*c);
}

// Line i is about record i and raises a fee by one: the third reads "交费 3.00 → 4.00". The texts
// are predictable, so that tests can change one line and know what it said before.
void WriteLines(db::Connection& c, int n) {
  for (int i = 1; i <= n; ++i)
    oplog::Append(c, {oplog::kModify, QStringLiteral("求职登记"), QString::number(i),
                      QStringLiteral("交费 %1.00 → %2.00").arg(i).arg(i + 1)});
}

// The log's IDs and checks, in order.
QStringList Chain(db::Connection& c) {
  // One entry for each line, the ID, a blank and the check. Two logs with equal lists have the
  // same checks in the same order, whichever engine holds them.
  QStringList out;
  db::Query q(&c);
  q.setSQL(QStringLiteral("select [ID],[校验] from [操作日志] order by [ID]"));
  q.open();
  for (int i = 0; i < q.recordCount(); ++i)
    out << q.value(i, 0).toString() + u' ' + q.value(i, 1).toString();
  return out;
}

// Runs `sql` as the table's owner with the log's triggers off, as someone with the server's
// administrator rights could.
void Tamper(db::Connection& c, const QString& sql) {
  // With the triggers on, the log would refuse the change, as logRefusesChanges shows. They are
  // switched on again at the end, so the log is left guarded as before.
  c.exec(QStringLiteral("alter table [操作日志] disable trigger user; ") + sql +
         QStringLiteral("; alter table [操作日志] enable trigger user"));
}

}  // namespace

class TestServerVersions : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test function and each data row. The fixed time makes log lines and the
  // snapshot's file name predictable, and operatorName is a global that has to be set anew, since
  // one test changes it.
  void init() {
    os::SetClockForTests(QDateTime(QDate(2026, 3, 9), QTime(8, 30, 15)));
    operatorName = kSuper;
  }
  // Runs after each test, also after a failed one, so that no open data module, fixed clock or
  // operator reaches the next. Some tests never start the program or are refused, so ShutDown is
  // also called with nothing running.
  void cleanup() {
    ShutDown();
    os::SetClockForTests(QDateTime());
    operatorName.clear();
  }

  void initdbWritesTheNewestVersion();
  void versionOneServerIsUpgradedAtStartUp();
  void twoDesksStartingAtOnceUpgradeOnce();
  void failedUpgradeLeavesTheServerAsItWas_data();
  void failedUpgradeLeavesTheServerAsItWas();
  void newerServerIsRefused();
  void restoreOnTheServer();
  void logRefusesChanges();
  void verifyFindsTheFirstChangedLine_data();
  void verifyFindsTheFirstChangedLine();
  void theChainCrossesTheEngines();
  void twoDesksDoNotForkTheChain();
  void foreignObjectsAreRefused_data();
  void foreignObjectsAreRefused();
};

// Runs the real tool as a separate process on an emptied schema. The connection opened here stays
// open meanwhile and then reads what the tool has committed.
void TestServerVersions::initdbWritesTheNewestVersion() {
  TestHome home;
  auto c = Connect(home);
  c->exec(QStringLiteral("drop schema public cascade; create schema public"));
  QProcess tool;
  // The tool is looked for beside the test program, so both have to be built into the same
  // directory.
  tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quovant-initdb"),
             {QStringLiteral("--server"), home.serverConninfo()});
  QVERIFY(tool.waitForFinished(60000));
  QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

  QCOMPARE(schemaversion::DatabaseVersion(*c), schemaversion::kLatestVersion);
  // A shortfall names what is missing. An empty text means that nothing is.
  QCOMPARE(SchemaShortfall(*c), QString());
  QCOMPARE(schemaversion::AddedObjectShortfall(*c), QString());
  QCOMPARE(home.scalar(QStringLiteral("select count(*) from [数据库版本]")).toInt(), 1);
  // The version table holds one row only.
  bool refused = false;
  // The flag is set only by an error from the server, so an insert that goes through fails the
  // check below.
  try {
    c->exec(QStringLiteral("insert into [数据库版本] ([版本]) values (2)"));
  } catch (const db::DbError&) {
    refused = true;
  }
  QVERIFY(refused);
}

// Follows an upgrade through an ordinary start: rows before, a silent start, the same rows and the
// new objects after, and then the snapshot taken on the way.
void TestServerVersions::versionOneServerIsUpgradedAtStartUp() {
  TestHome home;
  MakeVersionOne(home);
  QCOMPARE(Version(home), 1);
  // Rows only, because the upgrade adds objects and a full dump would differ.
  const QString rows = Dump(home, false);
  QVERIFY(rows.contains(QStringLiteral("|张三|待介绍|")));

  MessageRecorder messages;
  QVERIFY(StartUp(home.home()));
  QCOMPARE(messages.count(), 0);
  QCOMPARE(schemaversion::DatabaseVersion(*tessaryDMForm->mainADOC), 2);
  QCOMPARE(Dump(home, false), rows);
  // An object is looked up by type and name together, joined by a slash, so one of the right name
  // but another type does not pass.
  const QSet<QString> present = ServerObjectsPresent(*tessaryDMForm->mainADOC);
  for (const schemaversion::Object& o : schemaversion::ServerAddedObjects())
    QVERIFY2(present.contains(o.type + u'/' + o.name), qPrintable(o.name));

  // The snapshot, named to the second, is a checked file holding the server's rows.
  const QString copy = home.home() + QStringLiteral("/backup/tessary-before-upgrade-260309083015.zrb");
  QString why;
  QVERIFY2(VerifyDatabaseFile(copy, home.key(), &why), qPrintable(why));
  db::Connection file;
  file.open(copy, home.key());
  // The log can be read in the snapshot and holds no line yet, as version 1 had nothing to bring
  // along.
  QCOMPARE(Chain(file), QStringList());
  db::Query q(&file);
  q.setSQL(QStringLiteral("select [姓名] from [求职登记]"));
  q.open();
  QCOMPARE(q.value(0, 0).toString(), QStringLiteral("张三"));
  q.close();
  file.close();
  ShutDown();

  // A second start finds nothing to do and makes no second copy.
  QVERIFY(StartUp(home.home()));
  QCOMPARE(messages.count(), 0);
  // One file in the directory is the first start's snapshot. The recorder has covered both starts,
  // so its zero above speaks for both.
  QCOMPARE(QDir(home.home() + QStringLiteral("/backup")).entryList(QDir::Files).size(), 1);
}

// Calls Upgrade directly from two threads, each with its own connection, as two desks opened at
// the same moment would.
void TestServerVersions::twoDesksStartingAtOnceUpgradeOnce() {
  TestHome home;
  MakeVersionOne(home);
  auto a = Connect(home);
  auto b = Connect(home);
  schemaversion::Outcome outcomes[2];
  QString why[2];
  auto upgrade = [&](int i, db::Connection& c) {
    // Each thread writes only its own slot of the arrays, and they are read after both joins, so
    // no lock is needed.
    outcomes[i] = schemaversion::Upgrade(c, home.home(), home.key(), os::Now(), &why[i]);
  };
  std::thread one(upgrade, 0, std::ref(*a)), two(upgrade, 1, std::ref(*b));
  one.join();
  two.join();
  // The desk that comes second must also report Upgraded, and not an error about objects that the
  // first has just made.
  for (int i = 0; i < 2; ++i)
    QVERIFY2(outcomes[i] == schemaversion::Outcome::Upgraded, qPrintable(why[i]));
  QCOMPARE(Version(home), 2);
  QCOMPARE(home.scalar(QStringLiteral("select count(*) from [数据库版本]")).toInt(), 1);
  QCOMPARE(schemaversion::AddedObjectShortfall(*a), QString());
}

// The damage is either a statement to run or the mark "backup-is-a-file", which is no SQL and is
// handled apart in the test.
void TestServerVersions::failedUpgradeLeavesTheServerAsItWas_data() {
  QTest::addColumn<QString>("damage");
  QTest::addColumn<QString>("expected");
  // The table has the name of one the upgrade creates, so the upgrade fails while working on the
  // server, and the server's own words must reach the message.
  QTest::newRow("object already there")
      << "create table [操作日志] ([x] integer)" << QStringLiteral("already exists");
  QTest::newRow("no room for the snapshot") << "backup-is-a-file" << QStringLiteral("backup");
}

// Covers a failure in the database and one in the file system. In both, objects, rows and version
// must afterwards be what they were.
void TestServerVersions::failedUpgradeLeavesTheServerAsItWas() {
  QFETCH(QString, damage);
  QFETCH(QString, expected);
  TestHome home;
  MakeVersionOne(home);
  if (damage == QLatin1String("backup-is-a-file")) {
    // A plain file stands where the backup directory belongs, so no directory can be made there.
    QFile f(home.home() + QStringLiteral("/backup"));
    QVERIFY(f.open(QIODevice::WriteOnly));
  } else {
    home.exec(damage);
  }
  // Taken after the damage, with the objects, so the planted table counts as part of the state to
  // be kept.
  const QString before = Dump(home);

  MessageRecorder messages;
  QVERIFY(!StartUp(home.home()));
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  // The fixed opening promises that nothing was changed, and the dump below holds it to that. The
  // cause comes later in the text and is looked for separately.
  QVERIFY2(messages.last().text.startsWith(
               QStringLiteral("数据库从版本1升级到版本2没有成功，数据库未作任何改动。")),
           qPrintable(messages.last().text));
  QVERIFY2(messages.last().text.contains(expected), qPrintable(messages.last().text));
  QVERIFY(!tessaryDMForm && !LoginForm);
  QCOMPARE(Dump(home), before);
  QCOMPARE(Version(home), 1);
}

// The unknown table alone would be refused as a foreign object, as foreignObjectsAreRefused shows.
// Here the message must speak of the version instead, so the version has to be judged before the
// objects.
void TestServerVersions::newerServerIsRefused() {
  TestHome home;
  // A later program's version, with an object this one does not know.
  home.exec(QStringLiteral("update [数据库版本] set [版本]=3"));
  home.exec(QStringLiteral("create table [以后的表] ([x] integer)"));
  const QString before = Dump(home);
  MessageRecorder messages;
  QVERIFY(!StartUp(home.home()));
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().text, QStringLiteral("数据库版本（3）比本程序新，请使用新版程序。"));
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  QCOMPARE(Dump(home), before);
  // A refusal comes before any work, so no snapshot may have been made either.
  QVERIFY(!QFileInfo::exists(home.home() + QStringLiteral("/backup")));
}

// Restores two backup files through the real window, first one from a later version, which must
// change nothing, then one from version 1, whose rows must arrive.
void TestServerVersions::restoreOnTheServer() {
  Program p;
  QTemporaryDir backups;
  const QString older = backups.filePath(QStringLiteral("older.zrb"));
  const QString newer = backups.filePath(QStringLiteral("newer.zrb"));
  // Both files are encrypted with the home's key, the same one with which they are opened below.
  BuildDatabaseOfVersion(older, p.home.key(), 1);
  BuildDatabaseOfVersion(newer, p.home.key(), 2);
  {
    db::Connection c;
    c.open(older, p.home.key());
    c.exec(QStringLiteral("insert into [求职登记] ([姓名]) values ('从备份来')"));
    c.close();
    c.open(newer, p.home.key());
    // A database file keeps its version in SQLite's user_version. Setting it to 5 is enough to
    // make the file look newer, and the refusal quotes that number.
    c.exec(QStringLiteral("PRAGMA user_version = 5"));
  }
  QVERIFY(p.start());
  p.loginAsSuperUser();
  // Counted after the login, so that the only further line expected is the one for the restore.
  const int linesBefore = p.home.scalar(QStringLiteral("select count(*) from [操作日志]")).toInt();
  QVERIFY(linesBefore >= 1);  // the login

  MessageRecorder messages;
  QString file;
  // Fills in and presses the button of the restore window when it opens. The file name is captured
  // by reference, so the same script serves both restores once the variable is changed.
  ModalScript script([&](QDialog* w) {
    if (w == restoreForm) {
      restoreForm->Edit1->setText(file);
      restoreForm->BitBtn1->click();
    }
    return 0;
  });
  file = newer;
  restoreForm->OpenRestore();
  QVERIFY2(messages.last().text.contains(QStringLiteral("数据库版本（5）比本程序新，请使用新版程序。")),
           qPrintable(messages.last().text));
  // The refused restore has left the server's table empty, as it was.
  QCOMPARE(p.home.scalar(QStringLiteral("select count(*) from [求职登记]")).toInt(), 0);

  // The rows of an older backup, on a server that stays at this version. The server's log is
  // kept as it is and gets the restore's line.
  messages.clear();
  file = older;
  restoreForm->OpenRestore();
  QCOMPARE(messages.last().text, QStringLiteral("恭喜，您已经恢复数据成功！"));
  QCOMPARE(p.home.scalar(QStringLiteral("select [姓名] from [求职登记]")).toString(),
           QStringLiteral("从备份来"));
  // The backup was version 1, but only its rows are taken over. The server does not go back with
  // it.
  QCOMPARE(schemaversion::DatabaseVersion(*tessaryDMForm->mainADOC), 2);
  // One more line than before: the backup has not replaced the server's log, and the restore has
  // added its own entry.
  QCOMPARE(p.home.scalar(QStringLiteral("select count(*) from [操作日志]")).toInt(), linesBefore + 1);
  QCOMPARE(p.home.scalar(QStringLiteral("select [动作] || ' ' || [内容] from [操作日志] "
                                        "order by [ID] desc limit 1"))
               .toString(),
           QStringLiteral("恢复 从 %1 恢复").arg(older));
  QVERIFY(oplog::Verify(*tessaryDMForm->mainADOC).intact);
}

// Tries the three ways of altering lines, each of which must fail with the log's own message. If a
// statement goes through, the message stays empty and the check names that statement.
void TestServerVersions::logRefusesChanges() {
  TestHome home;
  auto c = Connect(home);
  WriteLines(*c, 2);
  for (const QString& sql : {QStringLiteral("update [操作日志] set [内容]='x' where [ID]=1"),
                             QStringLiteral("delete from [操作日志] where [ID]=2"),
                             QStringLiteral("truncate [操作日志]")}) {
    QString message;
    try {
      c->exec(sql);
    } catch (const db::DbError& e) {
      message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("操作日志不能")), qPrintable(sql + u' ' + message));
  }
  // The refusals must also have had no effect: both lines are there, and the first still has its
  // text.
  QCOMPARE(home.scalar(QStringLiteral("select count(*) from [操作日志]")).toInt(), 2);
  QCOMPARE(home.scalar(QStringLiteral("select [内容] from [操作日志] where [ID]=1")).toString(),
           QStringLiteral("交费 1.00 → 2.00"));
}

// Each row tampers with a log of five lines and gives the verdict expected. Since a line's check
// also depends on the line before it, a verdict names the first line that no longer fits.
void TestServerVersions::verifyFindsTheFirstChangedLine_data() {
  QTest::addColumn<QString>("tamper");
  QTest::addColumn<QString>("verdict");
  QTest::newRow("untouched") << QString() << QStringLiteral("操作日志完整，共 5 条。");
  QTest::newRow("content changed")
      << "update [操作日志] set [内容]='交费 3.00 → 40.00' where [ID]=3"
      << QStringLiteral("第 3 条（2026-03-09 08:30:15）起的日志与校验不符，可能被改动过。");
  // The verdict shows the time as it now stands in the line, that is the altered one.
  QTest::newRow("time changed")
      << "update [操作日志] set [时间]='2026-03-01 08:00:00' where [ID]=2"
      << QStringLiteral("第 2 条（2026-03-01 08:00:00）起的日志与校验不符，可能被改动过。");
  // No line has ID 2 any more. The line now in second place is ID 3, whose check was made when the
  // deleted line stood before it.
  QTest::newRow("line deleted") << "delete from [操作日志] where [ID]=2"
                                << QStringLiteral("第 2 条（2026-03-09 08:30:15）起的日志与校验不符，可能被改动过。");
  QTest::newRow("line inserted")
      << "update [操作日志] set [ID]=[ID]+100 where [ID]>=4; "
         "update [操作日志] set [ID]=[ID]-99 where [ID]>=100; insert into [操作日志] values "
         "(4,'2026-03-09 09:00:00','超级用户','pc','删除','求职登记','9','','0000')"
      << QStringLiteral("第 4 条（2026-03-09 09:00:00）起的日志与校验不符，可能被改动过。");
  QTest::newRow("changed line given a matching check")
      << "update [操作日志] set [编号]='7', [校验]='%1' where [ID]=1"
      << QStringLiteral("第 2 条（2026-03-09 08:30:15）起的日志与校验不符，可能被改动过。");
}

void TestServerVersions::verifyFindsTheFirstChangedLine() {
  QFETCH(QString, tamper);
  QFETCH(QString, verdict);
  TestHome home;
  auto c = Connect(home);
  WriteLines(*c, 5);
  // Only the row with %1 needs a computed check. The fields are read in the order LineCheck takes
  // them, and index 6 is 编号, changed to 7 just as the statement does. The first line has no
  // predecessor, hence the empty text as previous check.
  if (tamper.contains(QLatin1String("%1"))) {
    QStringList fields;
    const QList<QVariantList> rows = home.rows(QStringLiteral(
        "select [ID],[时间],[操作员],[工作站],[动作],[对象],[编号],[内容] from [操作日志] where [ID]=1"));
    for (const QVariant& v : rows.first()) fields << v.toString();
    fields[6] = QStringLiteral("7");
    tamper = tamper.arg(oplog::LineCheck(QString(), fields));
  }
  // The untouched row has no statement, so the log goes to Verify as it was written.
  if (!tamper.isEmpty()) Tamper(*c, tamper);
  QCOMPARE(oplog::VerdictText(oplog::Verify(*c)), verdict);
}

void TestServerVersions::theChainCrossesTheEngines() {
  // Server → file: the snapshot's log is the server's, byte for byte, and verifies there.
  TestHome home;
  auto server = Connect(home);
  // The operator is part of the line, so a name other than the one set in init takes the trip as
  // well.
  operatorName = QStringLiteral("张丽");
  // Full-width signs, both kinds of quotes and a tab: a copy that altered one of them would no
  // longer fit the check.
  oplog::Append(*server, {oplog::kRegister, QStringLiteral("求职登记"), QStringLiteral("1"),
                          QStringLiteral("姓名：王五；交费：100.00；备注：“引号”'单引号'\t制表")});
  WriteLines(*server, 3);
  QTemporaryDir dir;
  const QString zrb = dir.filePath(QStringLiteral("snapshot.zrb"));
  QString why;
  QVERIFY2(CopyServerToFile(*server, zrb, home.key(), &why), qPrintable(why));
  db::Connection file;
  file.open(zrb, home.key());
  QCOMPARE(schemaversion::DatabaseVersion(file), 2);
  QCOMPARE(Chain(file), Chain(*server));
  // Four lines are the one above and the three from WriteLines.
  QCOMPARE(oplog::VerdictText(oplog::Verify(file)), QStringLiteral("操作日志完整，共 4 条。"));

  // File → server: a file's chain moved onto an empty server verifies there and goes on.
  WriteLines(file, 2);
  file.close();
  TestHome other;
  auto target = Connect(other);
  // The new home comes with a finished schema, which has to go because the move expects an empty
  // server.
  target->exec(QStringLiteral("drop schema public cascade; create schema public"));
  MoveFileToServer(zrb, home.key(), *target);
  // The file was closed for the move and is opened again here to compare its chain with the
  // server's.
  file.open(zrb, home.key());
  QCOMPARE(Chain(*target), Chain(file));
  QCOMPARE(schemaversion::DatabaseVersion(*target), 2);
  QCOMPARE(SchemaShortfall(*target), QString());
  // The added line has to link to the last one moved, and its ID has to go on from there. Four
  // lines, two written in the file and this one make seven.
  WriteLines(*target, 1);
  QCOMPARE(oplog::VerdictText(oplog::Verify(*target)), QStringLiteral("操作日志完整，共 7 条。"));
}

void TestServerVersions::twoDesksDoNotForkTheChain() {
  TestHome home;
  auto a = Connect(home);
  auto b = Connect(home);
  // Desk A's line waits for its commit; desk B's line meanwhile takes A's as its predecessor
  // once A has committed, never the one before.
  std::atomic<bool> done{false};
  QString failure;
  {
    // The open transaction holds desk A's line back, uncommitted, while desk B tries to write.
    db::Transaction t(*a);
    oplog::Append(*a, {oplog::kFee, QStringLiteral("收费登记"), QStringLiteral("1"), QStringLiteral("A")});
    std::thread deskB([&] {
      // An exception leaving a thread's function would end the whole program, so the error is kept
      // as text and checked after the join.
      try {
        oplog::Append(*b, {oplog::kFee, QStringLiteral("收费登记"), QStringLiteral("2"), QStringLiteral("B")});
      } catch (const db::DbError& e) {
        failure = e.message();
      }
      done = true;
    });
    // Gives desk B time to reach its append. If B did not wait for A, it would be finished well
    // within this time and set done.
    QTest::qWait(300);
    const bool waited = !done;
    // The commit must come before the join, because desk B is waiting for it and the join would
    // otherwise never return. The checks come after the join, since QVERIFY leaves the function on
    // failure and destroying a running thread ends the program.
    t.commit();
    deskB.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(waited);
  }
  QStringList lines;
  for (const QVariantList& r : home.rows(QStringLiteral("select [ID],[内容] from [操作日志] order by [ID]")))
    lines << r[0].toString() + r[1].toString();
  QCOMPARE(lines, QStringList({"1A", "2B"}));
  QVERIFY(oplog::Verify(*a).intact);

  // Both desks writing as fast as they can.
  auto desk = [&](db::Connection& c, QString* error) {
    // As above, the error is carried out of the thread as text.
    try {
      WriteLines(c, 100);
    } catch (const db::DbError& e) {
      *error = e.message();
    }
  };
  QString errorA, errorB;
  std::thread one(desk, std::ref(*a), &errorA), two(desk, std::ref(*b), &errorB);
  one.join();
  two.join();
  QVERIFY2(errorA.isEmpty() && errorB.isEmpty(), qPrintable(errorA + u' ' + errorB));
  // The two lines from before and a hundred from each desk. A fork would leave a line whose check
  // does not follow from the one before it, and Verify would not call the log intact.
  QCOMPARE(oplog::VerdictText(oplog::Verify(*a)), QStringLiteral("操作日志完整，共 202 条。"));
}

// One row for each kind of object the server may hold. The second column is how the refusal names
// it, the kind followed by the name in quotes.
void TestServerVersions::foreignObjectsAreRefused_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("named");
  QTest::newRow("table") << "create table [x] ([a] integer)" << QStringLiteral("表“x”");
  QTest::newRow("index") << "create index [i] on [交通] ([名称])" << QStringLiteral("索引“i”");
  QTest::newRow("sequence") << "create sequence [s]" << QStringLiteral("序列“s”");
  QTest::newRow("view") << "create view [v] as select 1 as [a]" << QStringLiteral("视图“v”");
  QTest::newRow("function") << "create function [f]() returns integer language sql as 'select 1'"
                            << QStringLiteral("函数“f”");
  // A trigger of its own, on the program's own function.
  QTest::newRow("trigger") << "create trigger [t] before insert on [交通] for each row "
                              "execute function [操作日志_拒绝改动]()"
                           << QStringLiteral("触发器“t”");
  QTest::newRow("rule") << "create rule [r] as on insert to [交通] do instead nothing"
                        << QStringLiteral("规则“r”");
}

void TestServerVersions::foreignObjectsAreRefused() {
  QFETCH(QString, sql);
  QFETCH(QString, named);
  TestHome home;
  // The home is otherwise complete, so the added object is the only ground for refusing it.
  home.exec(sql);
  MessageRecorder messages;
  QVERIFY(!StartUp(home.home()));
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  // The whole text is compared, so the message names this object and no other.
  QCOMPARE(messages.last().text, QStringLiteral("数据库中含有本系统不使用的对象：%1，为安全起见不能使用该数据库。")
                                     .arg(named));
}

int main(int argc, char* argv[]) {
  // The tests connect with the home's server string, so the engine has to be chosen before the
  // first home is made.
  qputenv("QUOVANT_TEST_ENGINE", "server");
  QApplication app(argc, argv);
  TestServerVersions test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_server_versions.moc"
