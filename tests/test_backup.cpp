/*
 * Checks the exit backup, and the file helpers it shares a platform layer with, on real files in a
 * temporary directory. MakeDatabase builds an encrypted source, RunExitBackup copies it under a
 * dated name and deletes old backups, and the tests then read the directory back. Age is faked:
 * init() makes the creation time source return modification times, which SetCreated and
 * SetDirectoryCreated set, and cleanup() restores the default source. The temporary directory
 * lives for the whole run, so the tests keep apart by using file and folder names of their own.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/os/files.h"
#include "store/backup.h"

namespace {

// A fixed day keeps names and ages predictable: today's copy is tessary240320.zrb, and a file 15
// days old dates from 2024-03-05.
const QDate kToday(2024, 3, 20);

// The file is closed when `f` goes out of scope, so the bytes are written out before a caller sets
// the file's time. A failed check leaves only this helper; the calling test runs on, already
// marked as failed.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(bytes);
}

// A file that cannot be opened reads as empty, just like an empty one.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// MakeDatabase and the tests that open their own handle pass these three bytes to sqlite3_key as a
// literal, so a change here has to be made there too.
const QString kKey = QStringLiteral("k3y");

// A small encrypted database holding `marker` (replacing any file at `path`).
void MakeDatabase(const QString& path, const QString& marker) {
  // "create table t" would fail on a database that already has the table, and sameDayReplaces
  // builds the same path twice.
  QFile::remove(path);
  sqlite3* h = nullptr;
  QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
           SQLITE_OK);
  // The key has to be set before the first statement touches the file. The length is in bytes.
  sqlite3_key(h, "k3y", 3);
  // The page size comes first, since it must be known before a page is read or written. `marker`
  // is pasted in unescaped, so it must not hold a single quote.
  const QByteArray sql = "PRAGMA cipher_page_size = 4096; create table t(x text); insert into t "
                         "values ('" + marker.toUtf8() + "');";
  const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
  // Closed before the check, because a failing QCOMPARE returns at once and would leave the handle
  // open.
  sqlite3_close(h);
  QCOMPARE(rc, SQLITE_OK);
}

// Permission bits only, without the file type; 0 when the path cannot be read.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Tests cannot set birth times: the backup reads creation times from modification
// times here, which the tests set.
QDateTime ModificationTime(const QString& path) {
  // A missing path gives an invalid time. UTC matches the setters below, so the day does not shift
  // with the machine's time zone.
  const QFileInfo fi(path);
  return fi.exists() ? fi.lastModified().toUTC() : QDateTime();
}

void SetCreated(const QString& path, const QDate& day) {
  // ReadWrite keeps the content, where WriteOnly would empty the file. Setting a time needs an
  // open file, so this fails on a file without write permission.
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(QDateTime(day, QTime(12, 0), Qt::UTC), QFileDevice::FileModificationTime));
}

// QFile cannot open a directory, so the time is set by path. utime sets access and modification
// time together, both to noon UTC of `day`.
void SetDirectoryCreated(const QString& path, const QDate& day) {
  const qint64 t = QDateTime(day, QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
  const struct utimbuf times { time_t(t), time_t(t) };
  QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

}  // namespace

class TestBackup : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test function, so a test that wants the file system's own times has to reset
  // the source itself, as realCreationTimes does.
  void init() { SetCreationTimeSourceForTests(ModificationTime); }
  void cleanup() { SetCreationTimeSourceForTests({}); }
  void name();
  void sameDayReplaces();
  void prunesByCreationDate();
  void uncreatableDirectoryIsSilent();
  void damagedDatabaseKeepsEveryOldCopy();
  void realCreationTimes();
  void copyAndReplace();
  void busyDatabaseKeepsThePreviousCopy();

 private:
  QTemporaryDir tmp_;
};

void TestBackup::name() {
  // Year, month and day take two digits each with leading zeros: 2009-12-31 gives 091231.
  QCOMPARE(DatedBackupName(QDate(2024, 3, 5)), QStringLiteral("tessary240305.zrb"));
  QCOMPARE(DatedBackupName(QDate(2009, 12, 31)), QStringLiteral("tessary091231.zrb"));
}

void TestBackup::sameDayReplaces() {
  const QString db = tmp_.filePath(QStringLiteral("same.zrd"));
  const QString dir = tmp_.filePath(QStringLiteral("same/nested/bak"));  // created on the way
  // Compared again at the end: a backup must not leave the process in another working directory.
  const QString cwd = QDir::currentPath();

  MakeDatabase(db, QStringLiteral("first"));
  RunExitBackup(db, dir, kToday, kKey);
  const QString copy = dir + QStringLiteral("/tessary240320.zrb");
  QCOMPARE(ReadFile(copy), ReadFile(db));
  // Private copy in private folders made on the way.
  QCOMPARE(ModeOf(copy), mode_t(0600));
  QCOMPARE(ModeOf(dir), mode_t(0700));
  QCOMPARE(ModeOf(tmp_.filePath(QStringLiteral("same"))), mode_t(0700));
  // Kept in memory, because the second run overwrites the file.
  const QByteArray first = ReadFile(copy);

  MakeDatabase(db, QStringLiteral("second, longer"));
  RunExitBackup(db, dir, kToday, kKey);
  QCOMPARE(ReadFile(copy), ReadFile(db));
  // Shows that the source really changed between the runs; otherwise the equality above would say
  // nothing about replacing.
  QVERIFY(ReadFile(copy) != first);
  // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
  // this.
  QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"tessary240320.zrb"});
  QCOMPARE(QDir::currentPath(), cwd);
}

void TestBackup::prunesByCreationDate() {
  const QString db = tmp_.filePath(QStringLiteral("prune.zrd"));
  const QString dir = tmp_.filePath(QStringLiteral("prune"));
  QVERIFY(QDir().mkpath(dir));
  MakeDatabase(db, QStringLiteral("live"));

  struct Entry {
    QString name;
    int age;  // days before today
    bool kept;
  };
  // The limit lies between 15 days (kept) and 16 (deleted). Age comes from the creation time and
  // not from the date in the name, and hidden or read-only backups go as well. Files that do not
  // end in .zrb stay even at 100 days. Today's name starts out 30 days old and survives because
  // the copy rewrites it before old files are deleted.
  const QList<Entry> files = {
      {"tessary240305.zrb", 15, true}, {"tessary240304.zrb", 16, false}, {"manual.zrb", 40, false},
      {".hidden.zrb", 20, false},      {"readonly.zrb", 20, false},      {"recent.zrb", 1, true},
      {"notes.txt", 100, true},        {"tessary240320.zrb", 30, true},  // today's, rewritten
      {"old.ZRB.bak", 100, true},
  };
  // The content is written first, since writing would move the modification time back to now.
  for (const Entry& e : files) {
    WriteFile(dir + u'/' + e.name, "old");
    SetCreated(dir + u'/' + e.name, kToday.addDays(-e.age));
  }
  // Done after the loop, because SetCreated has to open the file for writing.
  QVERIFY(QFile::setPermissions(dir + QStringLiteral("/readonly.zrb"), QFile::ReadOwner));
  // A directory with the backup extension is never deleted, however old.
  QVERIFY(QDir().mkpath(dir + QStringLiteral("/folder.zrb")));
  WriteFile(dir + QStringLiteral("/folder.zrb/inner.zrb"), "x");
  SetCreated(dir + QStringLiteral("/folder.zrb/inner.zrb"), kToday.addDays(-100));
  // Set last: creating inner.zrb changes the directory's own modification time.
  SetDirectoryCreated(dir + QStringLiteral("/folder.zrb"), kToday.addDays(-100));

  const QString cwd = QDir::currentPath();
  RunExitBackup(db, dir, kToday, kKey);
  QCOMPARE(QDir::currentPath(), cwd);

  for (const Entry& e : files)
    QVERIFY2(QFileInfo::exists(dir + u'/' + e.name) == e.kept, qPrintable(e.name));
  QVERIFY(QFileInfo(dir + QStringLiteral("/folder.zrb")).isDir());
  QVERIFY(QFileInfo::exists(dir + QStringLiteral("/folder.zrb/inner.zrb")));
  QCOMPARE(ReadFile(dir + QStringLiteral("/tessary240320.zrb")), ReadFile(db));
}

void TestBackup::uncreatableDirectoryIsSilent() {
  const QString db = tmp_.filePath(QStringLiteral("u.zrd"));
  const QString blocker = tmp_.filePath(QStringLiteral("a-file"));
  WriteFile(db, "live");
  WriteFile(blocker, "not a directory");
  const QString cwd = QDir::currentPath();

  // In the first call a plain file stands where the parent folder should be, in the second it is
  // the target folder itself. Neither can become a directory, and the file must come through
  // untouched.
  RunExitBackup(db, blocker + QStringLiteral("/bak"), kToday, kKey);
  RunExitBackup(db, blocker, kToday, kKey);
  QCOMPARE(QDir::currentPath(), cwd);
  QCOMPARE(ReadFile(blocker), QByteArray("not a directory"));
  QVERIFY(QFileInfo(blocker).isFile());

  // A missing database: nothing copied, and so nothing pruned.
  const QString dir = tmp_.filePath(QStringLiteral("nodb"));
  QVERIFY(QDir().mkpath(dir));
  WriteFile(dir + QStringLiteral("/x.zrb"), "old");
  // At 16 days this file would go if old copies were deleted, so its survival shows that deleting
  // depends on a copy having been made.
  SetCreated(dir + QStringLiteral("/x.zrb"), kToday.addDays(-16));
  // The empty result means that a missing source is not reported as a reason, unlike the damaged
  // one in the next test.
  QCOMPARE(RunExitBackup(tmp_.filePath(QStringLiteral("missing.zrd")), dir, kToday, kKey),
           QString());
  QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"x.zrb"});
}

// A damaged live file: its copy fails the check, so the old copies are all the operator
// has left. None is deleted, and the reason comes back to be said.
void TestBackup::damagedDatabaseKeepsEveryOldCopy() {
  const QString db = tmp_.filePath(QStringLiteral("damaged.zrd"));
  const QString dir = tmp_.filePath(QStringLiteral("damaged"));
  QVERIFY(QDir().mkpath(dir));
  MakeDatabase(db, QStringLiteral("live"));
  {
    // The file is made large first: 3000 rows of 300 digits are about 900,000 bytes, over 200
    // pages. Cutting two pages off the end then loses table data, while the start of the file,
    // needed to open it, stays whole.
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(h, "k3y", 3);
    QCOMPARE(sqlite3_exec(h,
                          "PRAGMA cipher_page_size = 4096; create table big(x); "
                          "with recursive n(i) as (select 1 union all select i + 1 from n "
                          "where i < 3000) insert into big select printf('%0300d', i) from n",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Closed before the cut, so that no open handle still works on the file.
    sqlite3_close(h);
  }
  // The last pages lost: the file opens, its check fails.
  QVERIFY(QFile(db).resize(QFileInfo(db).size() - 2 * 4096));
  QStringList old;
  // All three ages are past the 15-day limit, so a successful run would have deleted these files.
  // Their names also ascend, which lets `old` match the name-sorted listing below.
  for (int age : {16, 20, 30}) {
    const QString name = QStringLiteral("tessary%1.zrb").arg(age);
    WriteFile(dir + u'/' + name, "old");
    SetCreated(dir + u'/' + name, kToday.addDays(-age));
    old.append(name);
  }
  const QString why = RunExitBackup(db, dir, kToday, kKey);
  QVERIFY2(why.contains(QStringLiteral("已损坏")), qPrintable(why));
  // The list is exact, so it also shows that the failed copy was not left behind under today's
  // name.
  QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), old);
}

void TestBackup::realCreationTimes() {
  // Undoes init() for this test, so the times come from the file system.
  SetCreationTimeSourceForTests({});
  QVERIFY(!os::CreationTime(tmp_.filePath(QStringLiteral("none"))).isValid());

  // Taken before the file is made, so that the comparison below still holds when the run crosses
  // midnight UTC.
  const QDate before = QDateTime::currentDateTimeUtc().date();
  const QString f = tmp_.filePath(QStringLiteral("real.zrb"));
  WriteFile(f, "x");
  // This moves the modification time only. A result in 2001 therefore means the modification time
  // was used, and one from `before` on means a birth time.
  SetCreated(f, QDate(2001, 1, 1));
  // The birth time where the file system records one, else the modification time.
  const QDateTime created = os::CreationTime(f);
  QVERIFY(created.isValid());
  QCOMPARE(created.timeSpec(), Qt::UTC);
  QVERIFY2(created.date() == QDate(2001, 1, 1) || created.date() >= before,
           qPrintable(created.toString(Qt::ISODate)));

  // With real creation times, today's copy and a just-written file survive.
  const QString db = tmp_.filePath(QStringLiteral("real.zrd"));
  const QString dir = tmp_.filePath(QStringLiteral("real"));
  MakeDatabase(db, QStringLiteral("live"));
  QVERIFY(QDir().mkpath(dir));
  WriteFile(dir + QStringLiteral("/fresh.zrb"), "fresh");
  const QDate today = QDateTime::currentDateTimeUtc().date();
  RunExitBackup(db, dir, today, kKey);
  QCOMPARE(ReadFile(dir + u'/' + DatedBackupName(today)), ReadFile(db));
  QVERIFY(QFileInfo::exists(dir + QStringLiteral("/fresh.zrb")));
}

void TestBackup::copyAndReplace() {
  const QString a = tmp_.filePath(QStringLiteral("甲.zrd"));
  // The names hold non-ASCII letters and a blank, so path encoding is exercised as well.
  const QString b = tmp_.filePath(QStringLiteral("乙 copy.zrb"));
  WriteFile(a, "new");
  // Longer than the new content, so a copy that failed to shorten the target would show its tail.
  WriteFile(b, "old, longer");
  QVERIFY(os::CopyFileReplacing(a, b));
  QCOMPARE(ReadFile(b), QByteArray("new"));
  QCOMPARE(ReadFile(a), QByteArray("new"));

  // Failures leave the target as it was.
  QVERIFY(!os::CopyFileReplacing(tmp_.filePath(QStringLiteral("missing")), b));
  QVERIFY(!os::CopyFileReplacing(a, tmp_.path()));
  QCOMPARE(ReadFile(b), QByteArray("new"));

  // Replacing moves the file where copying kept it: `a` is gone afterwards, so the second call
  // fails for want of a source and `b` keeps its content.
  WriteFile(a, "replacement");
  QVERIFY(os::ReplaceFileAtomically(a, b));
  QVERIFY(!QFileInfo::exists(a));
  QCOMPARE(ReadFile(b), QByteArray("replacement"));
  QVERIFY(!os::ReplaceFileAtomically(a, b));
  QCOMPARE(ReadFile(b), QByteArray("replacement"));
}

void TestBackup::busyDatabaseKeepsThePreviousCopy() {
  const QString db = tmp_.filePath(QStringLiteral("busy.zrd"));
  const QString dir = tmp_.filePath(QStringLiteral("busy"));
  MakeDatabase(db, QStringLiteral("committed"));
  RunExitBackup(db, dir, kToday, kKey);
  const QString copy = dir + u'/' + DatedBackupName(kToday);
  const QByteArray previous = ReadFile(copy);
  QCOMPARE(previous, ReadFile(db));

  // Another program is inside a write transaction whose pages already spilled into the
  // file: a byte copy now would hold half of it. No copy is written.
  sqlite3* writer = nullptr;
  sqlite3_open_v2(QFile::encodeName(db).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_key(writer, "k3y", 3);
  // About a million bytes go through a cache of two pages, which forces changed pages into the
  // file before any commit. The transaction stays open when this call returns.
  QCOMPARE(sqlite3_exec(writer,
                        "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = 2; begin; "
                        "with recursive n(i) as (select 1 union all select i + 1 from n "
                        "where i < 2000) insert into t select printf('%0500d', i) from n",
                        nullptr, nullptr, nullptr),
           SQLITE_OK);
  // Proves that the spill took place; without it the test would pass on an unchanged file.
  QVERIFY(ReadFile(db) != previous);
  RunExitBackup(db, dir, kToday, kKey);
  // Committed only after the backup ran, so the whole run falls inside the open transaction.
  sqlite3_exec(writer, "commit", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  QCOMPARE(ReadFile(copy), previous);
  // One file only: the refused run left nothing half written beside the earlier copy.
  QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{DatedBackupName(kToday)});
}

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
