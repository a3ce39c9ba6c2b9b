// Whole-file routines: consistent copies, file checks, page sizes and compaction.
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "store/builder.h"
#include "store/dbfiles.h"
#include "store/schema.h"
#include "support/damage.h"

namespace {

// Both ways into the test files use this one key: OpenRaw hands it to the engine as UTF-8, the
// product calls take the QString. A difference between the two would make each unable to read what
// the other wrote.
const QString kKey = QStringLiteral("mq35ke92vbnx");
// The engine's own text when the pages do not decrypt. The wrong-key test compares the DbError
// message with it exactly, so the connection must pass it on unchanged; the file routines may wrap
// it.
const QString kNotDb = QStringLiteral("file is encrypted or is not a database");

// A file that cannot be opened reads as empty, the same as an empty file. Where a file may be
// missing, a test therefore checks its existence separately.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper alone: on a failure the test is marked failed, but the calling
// slot carries on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Keeps the permission bits and drops the file type. A missing file gives 0, which can never pass
// for 0600.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Runs statements on a raw engine connection with the key and page size (0: engine default).
sqlite3* OpenRaw(const QString& file, int pageSize = 0) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &h,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The key must be set before any statement reads the file. A wrong key is not noticed here but
  // at the first statement that needs a page.
  sqlite3_key(h, kKey.toUtf8().constData(), int(kKey.toUtf8().size()));
  // The page size has to follow the key and precede the first read as well. With 0 the engine
  // default stays, which the legacy test expects to be 1024; copies of the delivered file need
  // 4096.
  if (pageSize)
    sqlite3_exec(h, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(pageSize)),
                 nullptr, nullptr, nullptr);
  // The caller owns the handle and closes it.
  return h;
}

// The engine runs the statements in order and stops at the first failure, so true means that all
// of them succeeded. A transaction begun earlier in the text may still be open after false.
bool Exec(sqlite3* h, const char* sql) {
  return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A table of `rows` rows with some bulk, in a file of the engine's default pages.
void MakeLegacyDatabase(const QString& file, int rows) {
  sqlite3* h = OpenRaw(file);
  bool ok = Exec(h, "create table [人员] ([编号] integer primary key autoincrement, [姓名] text);"
                    "begin");
  // The first failing insert ends the loop and the commit is then skipped, so closing the handle
  // rolls everything back. With 200 bytes of filler a row, 500 rows make about 100 KB, enough to
  // spread over many pages.
  for (int i = 0; i < rows && ok; ++i)
    ok = Exec(h, QByteArray("insert into [人员] ([姓名]) values ('张三" + QByteArray::number(i) +
                            QByteArray(200, 'x') + "')"));
  ok = ok && Exec(h, "commit");
  // Closed before the check, because a failing QVERIFY returns at once and would leave the handle
  // open.
  sqlite3_close(h);
  QVERIFY(ok);
}

// Reads through the program's own connection, not the raw engine, and reports the page size that
// connection settled on.
QStringList Names(const QString& file, int* pageSize = nullptr) {
  db::Connection c;
  c.open(file, kKey);
  if (pageSize) *pageSize = c.pageSize();
  db::DataSet ds(&c);
  ds.setCommandText(QStringLiteral("select [姓名] from [人员] order by [编号]"));
  ds.open();
  QStringList names;
  for (ds.first(); !ds.eof(); ds.next()) names.append(ds.field(0).toString());
  return names;
}

// Hidden and system files are listed too, so a temporary file or journal left beside a copy makes
// the exact comparisons fail.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

// initTestCase builds one delivered database, and the other slots compare against it or work on
// copies of it in the same temporary folder. No slot may write to the delivered file itself, since
// later ones rely on its bytes. The raw engine plays the other program that writes, damages or
// inspects a file, while the routines under test are called as the program calls them.
class TestDbFiles : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void copyIsCheckedPrivateAndReplaces();
  void copyWaitsOutNoWriterAndKeepsThePreviousCopy();
  void copyIsTheCommittedStateWhileAWriterWorks();
  void copyKeepsItsSnapshotWhileAWriterCommits();
  void verifyNamesWhatIsWrong_data();
  void verifyNamesWhatIsWrong();
  void aMissingOwnIndexIsFine();
  void legacyPagesOpenAndCompactToFullPages();
  void wrongKeyFailsOnEitherFormatAndCreatesNothing();

 private:
  QTemporaryDir tmp_;
  QString delivered_;
};

void TestDbFiles::initTestCase() {
  QVERIFY(tmp_.isValid());
  delivered_ = tmp_.filePath(QStringLiteral("delivered.zrd"));
  BuildDeliveredDatabase(delivered_, kKey);
  QCOMPARE(ModeOf(delivered_), mode_t(0600));
  db::Connection c;
  c.open(delivered_, kKey);
  // The raw connections that pass 4096, and the truncation by one page, depend on this size.
  QCOMPARE(c.pageSize(), 4096);
}

void TestDbFiles::copyIsCheckedPrivateAndReplaces() {
  const QString folder = tmp_.filePath(QStringLiteral("copies"));
  QVERIFY(QDir().mkpath(folder));
  const QString target = folder + QStringLiteral("/today.zrb");
  // The old copy differs in content and is readable by others, so the checks below show that both
  // the bytes and the permissions are replaced.
  WriteFile(target, "an older copy");
  QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadOther));

  QString error;
  QVERIFY2(CopyDatabaseConsistent(delivered_, target, kKey, &error), qPrintable(error));
  // Stricter than equal rows: pages encrypted anew get fresh initialization vectors and would
  // differ, so the copy has to carry the source's pages as they are.
  QCOMPARE(ReadFile(target), ReadFile(delivered_));
  QCOMPARE(ModeOf(target), mode_t(0600));
  QVERIFY(VerifyDatabaseFile(target, kKey, &error));
  QCOMPARE(Entries(folder), QStringList{"today.zrb"});

  // A source that is not a database: nothing written, the copy stays.
  const QString bogus = tmp_.filePath(QStringLiteral("bogus.zrd"));
  // Long enough for two pages of 4096, so the refusal comes from the content and not from a short
  // file.
  WriteFile(bogus, QByteArray(8192, 'z'));
  QVERIFY(!CopyDatabaseConsistent(bogus, target, kKey, &error));
  QVERIFY2(error.contains(QDir::toNativeSeparators(bogus)), qPrintable(error));
  QCOMPARE(ReadFile(target), ReadFile(delivered_));
  QCOMPARE(Entries(folder), QStringList{"today.zrb"});

  // A missing folder is named.
  QVERIFY(!CopyDatabaseConsistent(delivered_, tmp_.filePath(QStringLiteral("none/x.zrb")), kKey,
                                  &error));
  QVERIFY2(error.contains(QStringLiteral("none")), qPrintable(error));
}

void TestDbFiles::copyWaitsOutNoWriterAndKeepsThePreviousCopy() {
  const QString live = tmp_.filePath(QStringLiteral("busy.zrd"));
  QVERIFY(QFile::copy(delivered_, live));
  const QString folder = tmp_.filePath(QStringLiteral("busy"));
  QVERIFY(QDir().mkpath(folder));
  const QString target = folder + QStringLiteral("/today.zrb");
  WriteFile(target, "previous");

  // A writer that holds the file exclusively, as one whose changes spill into it does.
  sqlite3* writer = OpenRaw(live, 4096);
  // An exclusive lock shuts out readers too, so the copy cannot begin to read and must give up
  // with the busy message.
  QVERIFY(Exec(writer, "begin exclusive; update [工种设置] set [工种简介] = 'half'"));
  QString error;
  const bool copied = CopyDatabaseConsistent(live, target, kKey, &error);
  // The writer is rolled back and closed before any check, since a failing check returns and would
  // leave the lock held.
  Exec(writer, "rollback");
  sqlite3_close(writer);

  QVERIFY(!copied);
  QVERIFY2(error.contains(QStringLiteral("正在被写入")), qPrintable(error));
  QCOMPARE(ReadFile(target), QByteArray("previous"));
  QCOMPARE(Entries(folder), QStringList{"today.zrb"});
}

void TestDbFiles::copyIsTheCommittedStateWhileAWriterWorks() {
  const QString live = tmp_.filePath(QStringLiteral("working.zrd"));
  QVERIFY(QFile::copy(delivered_, live));
  const QString target = tmp_.filePath(QStringLiteral("working.zrb"));

  // The writer has changes pending but not committed: the copy holds none of them.
  sqlite3* writer = OpenRaw(live, 4096);
  // An immediate transaction takes the write lock but still lets readers in, so here the copy has
  // to succeed, unlike under the exclusive lock.
  QVERIFY(Exec(writer, "begin immediate; delete from [工种设置]"));
  QString error;
  const bool copied = CopyDatabaseConsistent(live, target, kKey, &error);
  // The commit needs every reader gone, so its success also shows that the copy gave up its read
  // lock when it returned.
  const bool committed = Exec(writer, "commit");
  sqlite3_close(writer);
  QVERIFY2(copied, qPrintable(error));
  QVERIFY(committed);

  db::Connection c;
  c.open(target, kKey);
  db::DataSet ds(&c);
  ds.setCommandText(QStringLiteral("select count(*) from [工种设置]"));
  ds.open();
  // The pending delete would have left 0 rows; the delivered table holds more than 20.
  QVERIFY(ds.field(0).toInt() > 20);
}

// A writer that takes the write lock only after the copy has started and commits while it
// runs: the copy is the state at its start, the live file gets the new rows afterwards.
void TestDbFiles::copyKeepsItsSnapshotWhileAWriterCommits() {
  const QString live = tmp_.filePath(QStringLiteral("racing.zrd"));
  QVERIFY(QFile::copy(delivered_, live));
  {
    sqlite3* h = OpenRaw(live, 4096);
    // 20000 rows with remarks of 900 digits make about 18 MB, so much of the copy is still to come
    // when its first block has been read.
    QVERIFY(Exec(h, "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                    "20000) insert into [求职登记] ([姓名],[备注]) select 'p' || i, "
                    "printf('%0900d', i) from n"));
    sqlite3_close(h);
  }
  const QString folder = tmp_.filePath(QStringLiteral("racing"));
  QVERIFY(QDir().mkpath(folder));
  const QString target = folder + QStringLiteral("/racing.zrb");

  std::atomic<bool> copyDone{false}, wroteDuringCopy{false}, committed{false};
  // The writer's key is derived before the copy starts, so that it is ready at once.
  sqlite3* h = OpenRaw(live, 4096);
  // The commit has to wait until the copy releases its read lock; without a timeout it would fail
  // at once as busy.
  sqlite3_busy_timeout(h, 30000);
  QVERIFY(Exec(h, "select count(*) from sqlite_master"));
  std::thread writer;
  // A first block of the copy is read: the writer starts now, and the copy waits a little
  // for its commit (which only a copy without its read transaction lets through).
  SetCopyPauseForTests([&] {
    // The hook may run once only: assigning to a thread that is still joinable ends the process.
    writer = std::thread([&] {
      if (Exec(h, "begin immediate; update [求职登记] set [姓名] = 'changed' where [编号] > "
                  "(select max([编号]) - 10 from [求职登记]); "
                  "insert into [求职登记] ([姓名]) values ('new')"))
        wroteDuringCopy = !copyDone;
      committed = Exec(h, "commit");
      sqlite3_close(h);
    });
    // Waits at most 100 times 5 ms, half a second. With a read transaction in place the commit
    // cannot get through, so the wait runs out and the copy continues.
    for (int i = 0; i < 100 && !committed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  QString error;
  const bool copied = CopyDatabaseConsistent(live, target, kKey, &error);
  copyDone = true;
  // The hook refers to locals of this slot and must be cleared before they go. The join likewise
  // comes before the first check, because leaving with a joinable thread would end the process.
  SetCopyPauseForTests({});
  if (writer.joinable()) writer.join();
  QVERIFY2(copied, qPrintable(error));
  // Without this the test could pass with a writer that began after the copy had finished.
  QVERIFY(wroteDuringCopy);
  QVERIFY(committed);

  const auto count = [](const QString& file, const char* where) {
    sqlite3* db = OpenRaw(file, 4096);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("select count(*) from [求职登记] where ") + where;
    // A file that cannot be read gives -1, which matches none of the expected counts, 0 included.
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
  };
  QCOMPARE(count(target, "1"), 20000);
  QCOMPARE(count(target, "[姓名] = 'changed' or [姓名] = 'new'"), 0);
  QCOMPARE(count(live, "1"), 20001);
  // The update runs before the insert, so the highest number is still that of the last filler row.
  // With numbers 1 to 20000, those above 19990 change, which is 10 rows; the new row makes the
  // total 20001.
  QCOMPARE(count(live, "[姓名] = 'changed'"), 10);
}

void TestDbFiles::verifyNamesWhatIsWrong_data() {
  // The damage is "truncate", "remove", "bytes:" with a length, or else SQL to run on the copy.
  // AddDamagedFileRows fills the same two columns, so they must be declared before it is called.
  QTest::addColumn<QString>("damage");
  QTest::addColumn<QString>("expected");
  AddDamagedFileRows();
  QTest::newRow("truncated") << "truncate" << QStringLiteral("已损坏");
  QTest::newRow("not ours") << "bytes:8192" << kNotDb;
  QTest::newRow("missing") << "remove" << QStringLiteral("数据库文件不存在");
  // A file with the right key and tables that carries objects of its own.
  const QString foreign = QStringLiteral("数据库中含有本系统不使用的对象：%1，为安全起见不能使用该文件。");
  QTest::newRow("trigger")
      << "create trigger [清空] after insert on [求职登记] begin delete from [求职登记]; end"
      << foreign.arg(QStringLiteral("触发器“清空”"));
  QTest::newRow("ignoring trigger")
      << "create trigger [t] before insert on [求职登记] begin select raise(ignore); end"
      << foreign.arg(QStringLiteral("触发器“t”"));
  // The name belongs to the program but the kind of object does not, so matching names alone would
  // let this through.
  QTest::newRow("view in place of a table")
      << "drop table [单位登记]; create view [单位登记] as select * from [求职登记]"
      << foreign.arg(QStringLiteral("视图“单位登记”"));
  // The engine lists a virtual table as a table too, so its kind does not give it away. The
  // message must name the table itself, not one of the helper tables that fts4 creates with it.
  QTest::newRow("virtual table in place of a table")
      << "drop table [工种设置]; create virtual table [工种设置] using fts4([编号],[工种名称],[工种简介])"
      << foreign.arg(QStringLiteral("表“工种设置”"));
  QTest::newRow("unknown table") << "create table [其它](a)" << foreign.arg(QStringLiteral("表“其它”"));
  QTest::newRow("unknown index") << "create index [姓名] on [求职登记]([姓名])"
                                 << foreign.arg(QStringLiteral("索引“姓名”"));
  QTest::newRow("own index name on a view")
      << "drop index [求职登记_手机]; create view [求职登记_手机] as select 1"
      << foreign.arg(QStringLiteral("视图“求职登记_手机”"));
}

void TestDbFiles::verifyNamesWhatIsWrong() {
  QFETCH(QString, damage);
  QFETCH(QString, expected);
  // Each row works on a file named after its tag, so tags must be unique and usable in a file
  // name.
  const QString file = tmp_.filePath(QStringLiteral("v-%1.zrd").arg(QTest::currentDataTag()));
  QVERIFY(QFile::copy(delivered_, file));
  if (damage.startsWith(QLatin1String("bytes:"))) {
    WriteFile(file, QByteArray(damage.mid(6).toInt(), 'q'));
  } else if (damage == QLatin1String("truncate")) {
    QFile f(file);
    // Cuts off exactly the last page; the pages that remain still decrypt.
    QVERIFY(f.resize(f.size() - 4096));
  } else if (damage == QLatin1String("remove")) {
    QFile::remove(file);
  } else {
    sqlite3* h = OpenRaw(file, 4096);
    QVERIFY(Exec(h, damage.toUtf8().constData()));
    sqlite3_close(h);
  }
  // Taken after the damage, to show that verifying writes nothing. For the removed file both
  // readings are empty, hence the separate check that it was not created.
  const QByteArray before = ReadFile(file);

  QString error;
  QVERIFY(!VerifyDatabaseFile(file, kKey, &error));
  QVERIFY2(error.contains(expected), qPrintable(error));
  QCOMPARE(ReadFile(file), before);
  QCOMPARE(QFileInfo::exists(file), damage != QLatin1String("remove"));
  QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
}

// Older delivered files lack some of the program's indexes; that is no reason to refuse them.
void TestDbFiles::aMissingOwnIndexIsFine() {
  // The counterpart of the unknown index above: an index too many is refused, one too few is not.
  const QString file = tmp_.filePath(QStringLiteral("fewer-indexes.zrd"));
  QVERIFY(QFile::copy(delivered_, file));
  sqlite3* h = OpenRaw(file, 4096);
  QVERIFY(Exec(h, "drop index [求职登记_身份证号]; drop index [收费登记_收退]"));
  sqlite3_close(h);
  QString error;
  QVERIFY2(VerifyDatabaseFile(file, kKey, &error), qPrintable(error));
}

void TestDbFiles::legacyPagesOpenAndCompactToFullPages() {
  const QString legacy = tmp_.filePath(QStringLiteral("legacy.zrd"));
  MakeLegacyDatabase(legacy, 500);
  int pageSize = 0;
  const QStringList names = Names(legacy, &pageSize);
  QCOMPARE(names.size(), 500);
  QCOMPARE(pageSize, 1024);
  // Remembered: a second opening finds it too.
  QCOMPARE(Names(legacy, &pageSize), names);
  QCOMPARE(pageSize, 1024);

  const QByteArray before = ReadFile(legacy);
  const QString compact = tmp_.filePath(QStringLiteral("compact.zrd"));
  QString error;
  QVERIFY2(CompactDatabaseFile(legacy, compact, kKey, &error), qPrintable(error));
  QCOMPARE(ReadFile(legacy), before);
  QCOMPARE(ModeOf(compact), mode_t(0600));
  QCOMPARE(Names(compact, &pageSize), names);
  QCOMPARE(pageSize, 4096);
  QCOMPARE(QFileInfo(compact).size() % 4096, 0);
  // The cipher reserves a fixed part of each page, so the same rows in pages four times as large
  // take less room.
  QVERIFY(QFileInfo(compact).size() < before.size());

  // The engine's own default cannot read it: the pages really are 4096 bytes.
  sqlite3* h = OpenRaw(compact);
  QVERIFY(!Exec(h, "select count(*) from sqlite_master"));
  sqlite3_close(h);
}

void TestDbFiles::wrongKeyFailsOnEitherFormatAndCreatesNothing() {
  const QString legacy = tmp_.filePath(QStringLiteral("legacy-key.zrd"));
  MakeLegacyDatabase(legacy, 3);
  const QString folder = tmp_.filePath(QStringLiteral("wrongkey"));
  QVERIFY(QDir().mkpath(folder));
  // One file has 1024-byte pages and the other 4096, so trying a second page size must not hide
  // the key error.
  for (const QString& file : {legacy, delivered_}) {
    const QByteArray before = ReadFile(file);
    db::Connection c;
    try {
      c.open(file, QStringLiteral("wrong"));
      QFAIL("opened with a wrong key");
    } catch (const db::DbError& e) {
      QCOMPARE(e.message(), kNotDb);
    }
    QString error;
    QVERIFY(!CompactDatabaseFile(file, folder + QStringLiteral("/c.zrd"), QStringLiteral("wrong"),
                                 &error));
    QVERIFY2(error.contains(kNotDb), qPrintable(error));
    QVERIFY(!CopyDatabaseConsistent(file, folder + QStringLiteral("/c.zrb"),
                                    QStringLiteral("wrong"), &error));
    QVERIFY2(error.contains(kNotDb), qPrintable(error));
    // Both routines were aimed at this folder, so an empty listing means that neither left a
    // target or a temporary file.
    QCOMPARE(Entries(folder), QStringList());
    QCOMPARE(ReadFile(file), before);
  }
}

QTEST_GUILESS_MAIN(TestDbFiles)
#include "test_dbfiles.moc"
