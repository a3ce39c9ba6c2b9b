// Schema versions and the operation log's chain: the upgrade of a version-1 file at
// start-up, the refusals, the triggers, and 校验 finding a line changed with the shell.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "app/login.h"
#include "maintenance/datarestore.h"
#include "app/startup.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/clock.h"
#include "store/builder.h"
#include "store/oplog.h"
#include "store/schemaversion.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the home's file by the delivered file of version 1, with a few rows of work.
void MakeVersionOne(TestHome& home) {
  // The new file takes the same path and key as the one removed, so StartUp on this home later
  // finds it as its own database.
  QVERIFY(QFile::remove(home.dbFile()));
  BuildDatabaseOfVersion(home.dbFile(), home.key(), 1);
  home.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费]) values (?,?,?)"),
            {QStringLiteral("张三"), QStringLiteral("待介绍"), 100.0});
  home.exec(QStringLiteral("insert into [单位登记] ([单位名称]) values (?)"), {QStringLiteral("某厂")});
  home.exec(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额]) values (1,?,?,?)"),
            {QStringLiteral("张三"), QStringLiteral("收"), 100.0});
}

// Every row of every table, as text: what an upgrade must keep.
QString Dump(TestHome& home) {
  // Tables go by name and rows by rowid, so two dumps differ only if the content does. The log
  // table is left out because the upgrade adds it, and sqlite_sequence because it is SQLite's own
  // bookkeeping. A null and an empty text look alike here.
  QStringList out;
  for (const QVariantList& t :
       home.rows(QStringLiteral("select name from sqlite_master where type='table' "
                                "and name<>'sqlite_sequence' and name<>'操作日志' order by name"))) {
    out.append(t[0].toString());
    for (const QVariantList& r :
         home.rows(QStringLiteral("select * from [%1] order by rowid").arg(t[0].toString()))) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
  }
  return out.join(u'\n');
}

// Runs statements in the sqlcipher shell on the (closed) file, as someone with the key would.
void Shell(const TestHome& home, const QString& sql) {
  QProcess p;
  // Needs the sqlcipher program on the path; without it waitForStarted fails the test.
  p.start(QStringLiteral("sqlcipher"), {home.dbFile()});
  QVERIFY(p.waitForStarted());
  // The key and the page size must come before the first statement that reads the file, or it
  // cannot be decrypted. Giving both texts to one arg call fills them in a single pass, so a
  // percent sign inside the key is not taken for a place marker.
  p.write(QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n%2\n")
              .arg(home.key(), sql)
              .toUtf8());
  // The end of input is what makes the shell finish; without it waitForFinished would run into its
  // time limit.
  p.closeWriteChannel();
  QVERIFY(p.waitForFinished());
  // Checking the error output as well as the exit code means that a statement which only prints a
  // complaint still fails the test.
  QVERIFY2(p.exitCode() == 0 && p.readAllStandardError().isEmpty(), qPrintable(sql));
}

// Each line gets its own Write, so the log grows by n separate steps of the chain. For i = 3 the
// line has 编号 3 and reads 交费 3.00 → 4.00, which the tampering cases count on.
void WriteLines(int n) {
  for (int i = 1; i <= n; ++i)
    tessaryDMForm->Write({}, [i] {
      oplog::Note({oplog::kModify, QStringLiteral("求职登记"), QString::number(i),
                   QStringLiteral("交费 %1.00 → %2.00").arg(i).arg(i + 1)});
    });
}

}  // namespace

class TestOplog : public QObject {
  Q_OBJECT
 private slots:
  // The fixed time makes the log's 时间 and the name of the safety copy predictable: 2026-03-09
  // 08:30:15 gives 260309083015.
  void init() { os::SetClockForTests(QDateTime(QDate(2026, 3, 9), QTime(8, 30, 15))); }
  // Runs after a failed test too, so a program left running, the set clock or the global
  // operatorName cannot leak into the next test.
  void cleanup() {
    ShutDown();
    os::SetClockForTests(QDateTime());
    operatorName.clear();
  }

  void versionOneFileIsUpgradedKeepingEveryRow();
  void failedUpgradeLeavesTheFileByteIdentical_data();
  void failedUpgradeLeavesTheFileByteIdentical();
  void newerFileIsRefused();
  void restoredBackupsAreBroughtToThisVersion();
  void lineCheckCases();
  void logRefusesUpdateAndDelete();
  void verifyFindsTheFirstChangedLine_data();
  void verifyFindsTheFirstChangedLine();
};

void TestOplog::versionOneFileIsUpgradedKeepingEveryRow() {
  TestHome home;
  MakeVersionOne(home);
  const QString before = Dump(home);
  // A version 1 file carries 0 in user_version, and DatabaseVersion is expected to report it as 1,
  // as the check of the safety copy below shows. A missing number therefore counts as the oldest
  // version.
  QCOMPARE(home.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);

  MessageRecorder messages;
  QVERIFY(StartUp(home.home()));
  QCOMPARE(messages.count(), 0);
  QCOMPARE(schemaversion::DatabaseVersion(*tessaryDMForm->mainADOC), 2);
  QCOMPARE(Dump(home), before);
  // Each added object must exist exactly once under its type and name. Dump cannot show this,
  // since it skips the log table and knows nothing of triggers.
  for (const schemaversion::Object& o : schemaversion::AddedObjects())
    QCOMPARE(home.scalar(QStringLiteral("select count(*) from sqlite_master where type=? and name=?"),
                         {o.type, o.name})
                 .toInt(),
             1);

  // The safety copy, named to the second, is the file as it was.
  const QString copy = home.home() + QStringLiteral("/backup/tessary-before-upgrade-260309083015.zrb");
  QVERIFY(QFile::exists(copy));
  db::Connection c;
  c.open(copy, home.key());
  QCOMPARE(schemaversion::DatabaseVersion(c), 1);
  c.close();
  // The first run has to end before the second StartUp, which then opens the file already brought
  // to version 2.
  ShutDown();

  // A second start finds nothing to do and makes no second copy.
  QVERIFY(StartUp(home.home()));
  QCOMPARE(QDir(home.home() + QStringLiteral("/backup")).entryList(QDir::Files).size(), 1);
}

void TestOplog::failedUpgradeLeavesTheFileByteIdentical_data() {
  QTest::addColumn<QString>("damage");
  QTest::addColumn<QString>("expected");
  // The upgrade wants to create this table itself, so finding it there makes it fail part way, and
  // everything it did before must be rolled back.
  QTest::newRow("object already there")
      << "create table [操作日志] (x)" << QStringLiteral("already exists");
  // This damage is a marker word, not SQL. The test puts a plain file where the backup folder
  // belongs, so the safety copy cannot be made and the upgrade must not begin.
  QTest::newRow("no room for the safety copy") << "backup-is-a-file" << QStringLiteral("backup");
}

void TestOplog::failedUpgradeLeavesTheFileByteIdentical() {
  QFETCH(QString, damage);
  QFETCH(QString, expected);
  TestHome home;
  MakeVersionOne(home);
  if (damage == QLatin1String("backup-is-a-file")) {
    QFile f(home.home() + QStringLiteral("/backup"));
    QVERIFY(f.open(QIODevice::WriteOnly));
  } else {
    home.exec(damage);
  }
  // Read after the damage is done, so the comparison at the end covers only what StartUp did to
  // the file.
  const QByteArray before = ReadFile(home.dbFile());

  MessageRecorder messages;
  QVERIFY(!StartUp(home.home()));
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  QVERIFY2(messages.last().text.startsWith(
               QStringLiteral("数据库从版本1升级到版本2没有成功，数据库未作任何改动。")),
           qPrintable(messages.last().text));
  QVERIFY2(messages.last().text.contains(expected), qPrintable(messages.last().text));
  // A refused start must also take down what it had built: neither the data module nor the login
  // window may remain.
  QVERIFY(!tessaryDMForm && !LoginForm);
  // Comparing bytes is stricter than Dump: it would also show a changed version number or a page
  // rewritten with the same rows.
  QCOMPARE(ReadFile(home.dbFile()), before);
}

void TestOplog::newerFileIsRefused() {
  TestHome home;
  // One more than the program's own version 2, the smallest number that must be refused.
  home.exec(QStringLiteral("PRAGMA user_version = 3"));
  const QByteArray before = ReadFile(home.dbFile());
  MessageRecorder messages;
  QVERIFY(!StartUp(home.home()));
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().text, QStringLiteral("数据库版本（3）比本程序新，请使用新版程序。"));
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  QCOMPARE(ReadFile(home.dbFile()), before);
  // The version is judged before the safety copy is made, so a refused file leaves not even a
  // backup folder behind.
  QVERIFY(!QFileInfo::exists(home.home() + QStringLiteral("/backup")));
}

void TestOplog::restoredBackupsAreBroughtToThisVersion() {
  TestHome home;
  // The backups lie outside the home, so they cannot be counted among the safety copies in its
  // backup folder at the end.
  QTemporaryDir backups;
  const QString older = backups.filePath(QStringLiteral("older.zrb"));
  const QString newer = backups.filePath(QStringLiteral("newer.zrb"));
  BuildDatabaseOfVersion(older, home.key(), 1);
  BuildDatabaseOfVersion(newer, home.key(), 2);
  {
    // The inner block ends the connection before the file is used as a backup.
    db::Connection c;
    c.open(newer, home.key());
    c.exec(QStringLiteral("PRAGMA user_version = 5"));
  }
  QVERIFY(StartUp(home.home()));
  // The test skips the login, which would otherwise set the name that the log line of the restore
  // is written under.
  operatorName = QStringLiteral("超级用户");

  MessageRecorder messages;
  QString file;
  // The script holds file by reference, so one script serves both restores: each OpenRestore uses
  // the path assigned just before it.
  ModalScript script([&](QDialog* w) {
    if (w == restoreForm) {
      restoreForm->Edit1->setText(file);
      restoreForm->BitBtn1->click();
    }
    return 0;
  });
  // A newer backup is refused and the live file stays.
  const QByteArray live = ReadFile(home.dbFile());
  file = newer;
  restoreForm->OpenRestore();
  QCOMPARE(messages.count(), 1);
  QVERIFY2(messages.last().text.contains(QStringLiteral("数据库版本（5）比本程序新，请使用新版程序。")),
           qPrintable(messages.last().text));
  QCOMPARE(ReadFile(home.dbFile()), live);

  // An older one is restored, upgraded after its own safety copy, and logs its restore.
  messages.clear();
  file = older;
  restoreForm->OpenRestore();
  QCOMPARE(messages.last().text, QStringLiteral("恭喜，您已经恢复数据成功！"));
  QCOMPARE(schemaversion::DatabaseVersion(*tessaryDMForm->mainADOC), 2);
  // The version 1 backup brings no log with it, so the restore's own line, written after the
  // upgrade, is the one found here.
  QCOMPARE(home.scalar(QStringLiteral("select [动作] || ' ' || [内容] from [操作日志]")).toString(),
           QStringLiteral("恢复 从 %1 恢复").arg(older));
  // The name pattern leaves other files in the folder out of the count. One copy in all means that
  // the refused restore made none.
  QCOMPARE(QDir(home.home() + QStringLiteral("/backup"))
               .entryList({QStringLiteral("tessary-before-upgrade-*.zrb")})
               .size(),
           1);
}

void TestOplog::lineCheckCases() {
  // Known SHA-256 values: the separators are part of the hashed text, so moving text from
  // one field to the next, or into the previous check, changes the result.
  const QString a = oplog::LineCheck(QString(), {QStringLiteral("1"), QStringLiteral("ab")});
  // The hashed text is the previous check, a separator, then each field followed by a separator.
  // The literal is split because a hex escape takes every hex digit after it: written in one
  // piece, "\x1f1" and "\x1fab" would be read as single, different characters.
  QCOMPARE(a, QString::fromLatin1(
                  QCryptographicHash::hash("\x1f" "1\x1f" "ab\x1f", QCryptographicHash::Sha256)
                      .toHex()));
  QVERIFY(a != oplog::LineCheck(QString(), {QStringLiteral("1a"), QStringLiteral("b")}));
  // Here the 1 is the previous check, not a field, so the text starts with 1 instead of a
  // separator.
  QVERIFY(a != oplog::LineCheck(QStringLiteral("1"), {QStringLiteral("ab")}));
  // An empty field at the end still adds its separator, so lines with different numbers of fields
  // cannot share a check.
  QVERIFY(a != oplog::LineCheck(QString(), {QStringLiteral("1"), QStringLiteral("ab"), QString()}));
  // Chinese text is hashed as UTF-8.
  QCOMPARE(oplog::LineCheck(QString(), {QStringLiteral("交费")}),
           QString::fromLatin1(QCryptographicHash::hash(
               QByteArray("\x1f") + QStringLiteral("交费").toUtf8() + "\x1f",
               QCryptographicHash::Sha256).toHex()));
}

void TestOplog::logRefusesUpdateAndDelete() {
  TestHome home;
  home.openDataModule();
  WriteLines(2);
  for (const QString& sql : {QStringLiteral("update [操作日志] set [内容]='x' where [ID]=1"),
                             QStringLiteral("delete from [操作日志] where [ID]=2"),
                             QStringLiteral("delete from [操作日志]")}) {
    // Only an error with the trigger's own words sets this. Any other database error, such as a
    // misspelt column, leaves it false and fails the test.
    bool refused = false;
    try {
      tessaryDMForm->mainADOC->exec(sql);
    } catch (const db::DbError& e) {
      refused = e.message().contains(QStringLiteral("操作日志不能"));
    }
    QVERIFY2(refused, qPrintable(sql));
  }
  QCOMPARE(home.scalar(QStringLiteral("select count(*) from [操作日志]")).toInt(), 2);
  QCOMPARE(home.scalar(QStringLiteral("select [内容] from [操作日志] where [ID]=1")).toString(),
           QStringLiteral("交费 1.00 → 2.00"));
  home.closeDataModule();
}

void TestOplog::verifyFindsTheFirstChangedLine_data() {
  QTest::addColumn<QString>("tamper");
  QTest::addColumn<QString>("verdict");
  // The triggers refuse an update or delete even in the shell, so each change to the log has to
  // drop them first. The chain must then find what the triggers no longer stop.
  const QString drop = QStringLiteral(
      "DROP TRIGGER [操作日志_不能修改]; DROP TRIGGER [操作日志_不能删除]; ");
  QTest::newRow("untouched") << QString() << QStringLiteral("操作日志完整，共 5 条。");
  QTest::newRow("content changed")
      << drop + "UPDATE [操作日志] SET [内容]='交费 3.00 → 40.00' WHERE [ID]=3;"
      << QStringLiteral("第 3 条（2026-03-09 08:30:15）起的日志与校验不符，可能被改动过。");
  QTest::newRow("operator changed")
      << drop + "UPDATE [操作日志] SET [操作员]='某人' WHERE [ID]=5;"
      << QStringLiteral("第 5 条（2026-03-09 08:30:15）起的日志与校验不符，可能被改动过。");
  // The verdict quotes the time as it now stands in the line, so the altered time is the one
  // expected.
  QTest::newRow("time changed")
      << drop + "UPDATE [操作日志] SET [时间]='2026-03-01 08:00:00' WHERE [ID]=2;"
      << QStringLiteral("第 2 条（2026-03-01 08:00:00）起的日志与校验不符，可能被改动过。");
  QTest::newRow("line deleted") << drop + "DELETE FROM [操作日志] WHERE [ID]=2;"
                                << QStringLiteral("第 2 条（2026-03-09 08:30:15）起的日志与校验不符，可能被改动过。");
  // Lines 4 and 5 moved up by one to make room, and a line with a made-up check put in.
  QTest::newRow("line inserted")
      << drop + "UPDATE [操作日志] SET [ID]=[ID]+100 WHERE [ID]>=4; "
                "UPDATE [操作日志] SET [ID]=[ID]-99 WHERE [ID]>=100; "
                "INSERT INTO [操作日志] VALUES (4,'2026-03-09 09:00:00','超级用户','pc','删除',"
                "'求职登记','9','','0000');"
      << QStringLiteral("第 4 条（2026-03-09 09:00:00）起的日志与校验不符，可能被改动过。");
  // Whoever recomputes the changed line's check still breaks the next line's.
  QTest::newRow("changed line given a matching check")
      << drop + "UPDATE [操作日志] SET [编号]='7', [校验]='%1' WHERE [ID]=1;"
      << QStringLiteral("第 2 条（2026-03-09 08:30:15）起的日志与校验不符，可能被改动过。");
}

void TestOplog::verifyFindsTheFirstChangedLine() {
  QFETCH(QString, tamper);
  QFETCH(QString, verdict);
  TestHome home;
  home.openDataModule();
  WriteLines(5);
  // Only the case with a matching check carries this place marker. Its value depends on the line
  // just written, so it cannot stand in the data table.
  if (tamper.contains(QLatin1String("%1"))) {
    QStringList fields;
    db::Query q(tessaryDMForm->mainADOC);
    q.setSQL(QStringLiteral("select [ID],[时间],[操作员],[工作站],[动作],[对象],[编号],[内容] "
                            "from [操作日志] where [ID]=1"));
    q.open();
    // The fields must be in the order the log hashes them, which is the order of the select. Index
    // 6 is 编号, the field changed below to the same 7 that the tampering SQL writes.
    for (int i = 0; i < q.fieldCount(); ++i) fields.append(q.value(0, i).toString());
    q.close();
    fields[6] = QStringLiteral("7");
    tamper = tamper.arg(oplog::LineCheck(QString(), fields));
  }
  // The shell works on the closed file, so the program lets go of it first and opens it again
  // afterwards to verify.
  home.closeDataModule();
  if (!tamper.isEmpty()) Shell(home, tamper);
  home.openDataModule();
  QCOMPARE(oplog::VerdictText(oplog::Verify(*tessaryDMForm->mainADOC)), verdict);
  home.closeDataModule();
}

QTEST_MAIN(TestOplog)
#include "test_oplog.moc"
