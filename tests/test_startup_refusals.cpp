// What start-up refuses: a database another program uses, and files it cannot use.
// Each refusal leaves the program directory exactly as it was.
#include <grp.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/login.h"
#include "app/splash.h"
#include "app/startup.h"
#include "platform/os/clock.h"
#include "platform/os/settings.h"
#include "platform/widgets/msgbox.h"
#include "store/tessaryDM.h"
#include "support/damage.h"
#include "support/fixture.h"

namespace {

// Starts the program on a scratch home whose database is locked, surrounded by leftovers, damaged
// or closed off by file modes, then checks the message, the windows and the files left behind. The
// usual path is to spoil the database, take a snapshot with ReadFile and Entries, call StartUp and
// compare against that snapshot. The locks are flock locks, which belong to an open file
// description, so a single process can both hold and probe them. A start that succeeds is ended
// with ShutDown. main gives up root before anything else, because file modes do not stop that
// account.
const QString kBusy = QStringLiteral("数据库正在被另一个程序使用，请先退出该程序。");

// A file that cannot be opened and an empty file both give an empty array.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and System entries are included so that a stray dot file or a dangling link also shows up
// in the comparison. QDir sorts by name, so two snapshots can be compared directly.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

// Keeps the nine permission bits. A missing file gives 0, just as mode 000 does, so a check
// against a mode such as 0600 also proves that the file exists.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Runs SQL on the encrypted file through a connection of its own, outside the program. Without
// SQLITE_OPEN_CREATE a wrong path fails instead of making a new database. The results of opening
// and keying are not looked at, since a failure there surfaces in sqlite3_exec.
bool Exec(const QString& file, const QString& key, const QString& sql) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
  const QByteArray k = key.toUtf8();
  sqlite3_key(h, k.constData(), int(k.size()));
  // The page size has to be set after the key and before the first page is read; otherwise the
  // file would be decrypted with the wrong page layout.
  const QByteArray text = "PRAGMA cipher_page_size = 4096; " + sql.toUtf8();
  const int rc = sqlite3_exec(h, text.constData(), nullptr, nullptr, nullptr);
  sqlite3_close(h);
  return rc == SQLITE_OK;
}

// Another program's hold on a database file: the lock taken through any of its names.
struct OtherProgram {
  int fd = -1;
  explicit OtherProgram(const QString& name) {
    fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    // A read-only descriptor is enough for an exclusive flock. LOCK_NB makes a lock that is
    // already held end the run at once instead of hanging it.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) qFatal("cannot lock %s", qPrintable(name));
  }
  // Closing the descriptor drops the lock, so the hold lasts exactly as long as the object.
  ~OtherProgram() { ::close(fd); }
};

// True when some program holds the lock of `name`.
bool LockedByAnyone(const QString& name) {
  // This open makes a new file description, so the probe conflicts even with a lock held by this
  // same process. When the lock is free the probe takes it for a moment and gives it back on
  // close. A name that cannot be opened counts as not locked.
  const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
  const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return taken;
}

}  // namespace

class TestStartupRefusals : public QObject {
  Q_OBJECT
 private slots:
  void aLockedDatabaseIsRefused();
  void leftoversNeverBlock_data();
  void leftoversNeverBlock();
  void damagedDatabaseOffersTheNewestGoodBackup_data();
  void damagedDatabaseOffersTheNewestGoodBackup();
  void exitBackupOfADamagedDatabaseSaysSo();
  void unusableDatabasesAreRefused_data();
  void unusableDatabasesAreRefused();
};

void TestStartupRefusals::aLockedDatabaseIsRefused() {
  TestHome home;
  const QString data = QFileInfo(home.dbFile()).absolutePath();
  // A second name of the same file, as a copied or linked folder has.
  const QString link = home.home() + QStringLiteral("/tessary-link.zrd");
  const QString symlink = home.home() + QStringLiteral("/tessary-symlink.zrd");
  // A hard link shares the inode and a symbolic link resolves to it. flock works on the inode, so
  // one lock has to show through all three names.
  QCOMPARE(::link(QFile::encodeName(home.dbFile()).constData(), QFile::encodeName(link).constData()),
           0);
  QVERIFY(QFile::link(home.dbFile(), symlink));

  // The running program holds the lock on every name of the file, and drops it at the end.
  QVERIFY(StartUp(home.home()));
  QVERIFY(LockedByAnyone(home.dbFile()));
  QVERIFY(LockedByAnyone(link));
  QVERIFY(LockedByAnyone(symlink));
  ShutDown();
  QVERIFY(!LockedByAnyone(home.dbFile()));

  // The snapshot is taken after a full start and stop, so whatever a normal run writes is already
  // in it and a later difference comes from a refused start.
  const QByteArray before = ReadFile(home.dbFile());
  const QStringList entries = Entries(data);
  // Each pass locks through another name, while StartUp always goes through the database's own.
  // The lock and the recorder end with the pass, so the count starts again at zero.
  for (const QString& name : {home.dbFile(), link, symlink}) {
    OtherProgram other(name);
    MessageRecorder messages;
    QVERIFY(!StartUp(home.home()));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    QCOMPARE(messages.last().text, kBusy);
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    QVERIFY(!tessaryDMForm && !LoginForm && !splashForm);
  }
  QCOMPARE(ReadFile(home.dbFile()), before);
  QCOMPARE(Entries(data), entries);
}

// Whatever a dead program, a power cut or a copied folder left beside the database, it
// never blocks: the lock dies with its holder.
void TestStartupRefusals::leftoversNeverBlock_data() {
  QTest::addColumn<QString>("left");
  QTest::newRow("holder killed") << "killed";
  QTest::newRow("empty lock file") << "empty";
  QTest::newRow("garbage lock file") << "garbage";
  QTest::newRow("lock file of another host") << "host";
  QTest::newRow("lock directory") << "directory";
}

void TestStartupRefusals::leftoversNeverBlock() {
  QFETCH(QString, left);
  TestHome home;
  const QString lockFile = home.dbFile() + QStringLiteral(".lock");
  if (left == QLatin1String("killed")) {
    const pid_t child = ::fork();
    // The child ends by SIGKILL or _exit, so it never unwinds into the test and never runs the
    // destructor of its copy of TestHome. Its flock call waits, so a probe by the parent that
    // briefly holds the lock cannot make it fail.
    if (child == 0) {
      const int fd = ::open(QFile::encodeName(home.dbFile()).constData(), O_RDONLY);
      ::flock(fd, LOCK_EX);
      ::pause();
      ::_exit(0);
    }
    // Polls until the child has its lock; killing it sooner would test nothing.
    QTRY_VERIFY(LockedByAnyone(home.dbFile()));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped its descriptors are closed, so the lock is gone before StartUp
    // runs.
    QCOMPARE(::waitpid(child, &status, 0), child);
  } else if (left == QLatin1String("directory")) {
    QVERIFY(QDir().mkpath(lockFile));
  } else {
    QFile f(lockFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The "empty" row matches neither line and leaves the file at zero bytes.
    if (left == QLatin1String("garbage")) f.write("\xff\xfe not a lock \x01\n");
    if (left == QLatin1String("host")) f.write("1\nquovant\nanother-host\n");
  }
  MessageRecorder messages;
  QVERIFY(StartUp(home.home()));
  QCOMPARE(messages.count(), 0);
  // The lock is held on the database file itself, whatever lies at the .lock name.
  QVERIFY(LockedByAnyone(home.dbFile()));
  ShutDown();
}

// A file that opens but fails the engine's check: the newest backup that passes every
// restore check is offered; OK puts it in place and keeps the damaged file, Cancel and
// "no backup" change nothing.
void TestStartupRefusals::damagedDatabaseOffersTheNewestGoodBackup_data() {
  QTest::addColumn<QString>("answer");
  QTest::newRow("restored") << "ok";
  QTest::newRow("declined") << "cancel";
  QTest::newRow("no good backup") << "none";
}

void TestStartupRefusals::damagedDatabaseOffersTheNewestGoodBackup() {
  QFETCH(QString, answer);
  // The fixed time makes the name of the kept file predictable: 2026-03-04 05:06:07 becomes
  // 260304050607.
  os::SetClockForTests(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  QTemporaryDir backupDir;
  qputenv("QUOVANT_BACKUP_DIR", QFile::encodeName(backupDir.path()));
  // A failed check returns from the function early. The guard still resets the clock and the
  // environment, which later tests share.
  const auto restore = qScopeGuard([] {
    os::SetClockForTests(QDateTime());
    qunsetenv("QUOVANT_BACKUP_DIR");
  });
  TestHome home;
  const QString data = QFileInfo(home.dbFile()).absolutePath();
  const QString ownBackups = home.home() + QStringLiteral("/backup");
  QVERIFY(QDir().mkpath(ownBackups));
  // This single row goes into the backup copied below. The 400 rows added later do not, so a count
  // of 1 after the restore proves that the backup's content is in place.
  home.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态]) values ('备份里的人','待介绍')"));
  const QString good = ownBackups + QStringLiteral("/tessary260301.zrb");
  const QString newerBad = backupDir.filePath(QStringLiteral("tessary260302.zrb"));
  if (answer != QLatin1String("none")) {
    QVERIFY(QFile::copy(home.dbFile(), good));
    QFile g(good);
    QVERIFY(g.open(QIODevice::ReadWrite));
    // The question shows 18:30, which the file name does not carry, so the modification time is
    // set to match. A fresh copy would have the current time.
    QVERIFY(g.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(18, 30)),
                          QFileDevice::FileModificationTime));
  }
  {
    // Present in all three rows: a choice made by date alone would take this file, named one day
    // later than the good one.
    QFile bad(newerBad);  // newer, but not a database
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(8192, 'q'));
  }
  // Rows after the backup, then the last pages lost.
  QString values;
  // 400 names of over 200 characters come to more than 80,000 bytes, about 20 pages of 4096, so
  // the fifth page from the end lies far from the first page, which must stay readable.
  for (int i = 0; i < 400; ++i) values += QStringLiteral("('人%1%2','待介绍'),").arg(i).arg(QString(200, u'x'));
  values.chop(1);
  home.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态]) values ") + values);
  {
    // A page of the seekers' rows overwritten: the file opens, its check fails.
    QFile f(home.dbFile());
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Seeking back a multiple of the page size overwrites one whole page and leaves the file's
    // length unchanged.
    QVERIFY(f.seek(f.size() - 5 * 4096));
    f.write(QByteArray(4096, 'q'));
  }
  const QByteArray damaged = ReadFile(home.dbFile());
  const QStringList entries = Entries(data);

  MessageRecorder messages;
  // The "ok" row queues no answer, so it relies on the recorder's default reply leading to the
  // restore.
  if (answer == QLatin1String("cancel")) messages.answerNext(MsgResult::Cancel);
  const bool started = StartUp(home.home());
  QCOMPARE(messages.count(), 1);
  const Message m = messages.last();
  QVERIFY2(m.text.startsWith(QStringLiteral("数据库文件已损坏（")), qPrintable(m.text));
  if (answer == QLatin1String("none")) {
    QVERIFY(m.text.endsWith(QStringLiteral("），也没有可用的备份。")));
    QCOMPARE(m.icon, MsgIcon::Error);
  } else {
    QVERIFY2(m.text.endsWith(QStringLiteral("）。要用最近的备份“%1”（2026-03-01 18:30）恢复吗？"
                                            "当前文件将保留为 data/tessary-damaged-260304050607.zrd。")
                                 .arg(good)),
             qPrintable(m.text));
    QCOMPARE(m.icon, MsgIcon::Question);
    QCOMPARE(m.buttons, MsgButtons::OkCancel);
  }
  // Both "cancel" and "none" end here. Nothing was started, so there is no ShutDown.
  if (answer != QLatin1String("ok")) {
    QVERIFY(!started);
    QVERIFY(!tessaryDMForm && !LoginForm);
    QCOMPARE(ReadFile(home.dbFile()), damaged);
    QCOMPARE(Entries(data), entries);
    return;
  }
  QVERIFY(started);
  QVERIFY(LoginForm && LoginForm->isVisible());
  QCOMPARE(home.scalar(QStringLiteral("select count(*) from [求职登记]")).toInt(), 1);
  QCOMPARE(ReadFile(data + QStringLiteral("/tessary-damaged-260304050607.zrd")), damaged);
  // The kept file holds the same personal data as the database, and its mode must let the owner
  // alone read it.
  QCOMPARE(ModeOf(data + QStringLiteral("/tessary-damaged-260304050607.zrd")), mode_t(0600));
  ShutDown();
}

// The file was damaged while the program ran: the exit copy fails its check, the operator is
// told, and nothing is written to (or deleted from) the backup directory.
void TestStartupRefusals::exitBackupOfADamagedDatabaseSaysSo() {
  QTemporaryDir backupDir;
  qputenv("QUOVANT_BACKUP_DIR", QFile::encodeName(backupDir.path()));
  const auto restore = qScopeGuard([] { qunsetenv("QUOVANT_BACKUP_DIR"); });
  TestHome home;
  QString values;
  for (int i = 0; i < 300; ++i) values += QStringLiteral("('人%1%2','待介绍'),").arg(i).arg(QString(200, u'x'));
  values.chop(1);
  home.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态]) values ") + values);
  // The temporary QFile creates an empty file and closes it at once. It stands for an earlier
  // backup that has to survive.
  QFile(backupDir.filePath(QStringLiteral("tessary250101.zrb"))).open(QIODevice::WriteOnly);
  QVERIFY(StartUp(home.home()));
  {
    QFile f(home.dbFile());
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(f.size() - 5 * 4096));
    f.write(QByteArray(4096, 'q'));
  }
  // Created after StartUp, so the count covers the exit copy and the shutdown together.
  MessageRecorder messages;
  ExitBackup();
  ShutDown();
  QCOMPARE(messages.count(), 1);
  QVERIFY2(messages.last().text.startsWith(QStringLiteral("退出备份失败：")) &&
               messages.last().text.endsWith(QStringLiteral("。以前的备份都已保留。")),
           qPrintable(messages.last().text));
  QCOMPARE(messages.last().icon, MsgIcon::Warning);
  // Comparing the whole listing catches a partial copy under any name as well as a deleted old
  // backup.
  QCOMPARE(Entries(backupDir.path()), QStringList{QStringLiteral("tessary250101.zrb")});
}

void TestStartupRefusals::unusableDatabasesAreRefused_data() {
  // The text in this column selects the kind of damage: "bytes:N", "file-" with an octal mode,
  // "folder-555", or otherwise SQL to run on the database.
  QTest::addColumn<QString>("damage");
  QTest::addColumn<QString>("expected");
  AddDamagedFileRows();
  QTest::newRow("read-only file") << "file-444" << QStringLiteral("数据库文件是只读的，无法保存数据：");
  QTest::newRow("unreadable file") << "file-000" << QStringLiteral("无法锁定数据库文件：");
  QTest::newRow("read-only folder") << "folder-555"
                                    << QStringLiteral("数据库文件是只读的，无法保存数据：");
}

void TestStartupRefusals::unusableDatabasesAreRefused() {
  QFETCH(QString, damage);
  QFETCH(QString, expected);
  TestHome home;
  const QString data = QFileInfo(home.dbFile()).absolutePath();
  if (damage.startsWith(QLatin1String("bytes:"))) {
    QFile f(home.dbFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The prefix "bytes:" has six characters, so "bytes:100" leaves a file of 100 letters q.
    f.write(QByteArray(damage.mid(6).toInt(), 'q'));
  } else if (damage.startsWith(QLatin1String("file-"))) {
    // The digits are read in base 8: "file-444" gives mode 0444.
    QVERIFY(::chmod(QFile::encodeName(home.dbFile()).constData(), damage.mid(5).toInt(nullptr, 8)) == 0);
  } else if (damage == QLatin1String("folder-555")) {
    // The database file keeps its own mode here, but no file can be created beside it, such as
    // SQLite's journal.
    QVERIFY(::chmod(QFile::encodeName(data).constData(), 0555) == 0);
  } else {
    // The SQL must succeed, or the row would go on to test an undamaged database.
    QVERIFY(Exec(home.dbFile(), home.key(), damage));
  }
  const QByteArray before = ReadFile(home.dbFile());
  const QStringList entries = Entries(data);

  MessageRecorder messages;
  // The result is kept and checked after the folder's mode is put back, since a failing check
  // returns at once and files in a read-only folder cannot be deleted.
  const bool started = StartUp(home.home());
  ::chmod(QFile::encodeName(data).constData(), 0755);
  QVERIFY(!started);
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().caption, QStringLiteral("Quovant中介管理系统"));
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  QVERIFY2(messages.last().text.contains(expected), qPrintable(messages.last().text));
  if (damage.endsWith(QLatin1String("-444")) || damage.endsWith(QLatin1String("-555")))
    QVERIFY(messages.last().text.endsWith(QDir::toNativeSeparators(home.dbFile())));
  QVERIFY(!tessaryDMForm && !LoginForm);
  QCOMPARE(ReadFile(home.dbFile()), before);
  QCOMPARE(Entries(data), entries);
}

// The superuser writes every file whatever its mode; the read-only cases need an ordinary
// account, so a test run as root continues as "nobody".
int main(int argc, char* argv[]) {
  if (::geteuid() == 0) {
    // The order matters: after setuid the process no longer has the right to change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
      std::fprintf(stderr, "cannot leave the superuser account\n");
      return 1;
    }
  }
  // Created after the change of account, so the scratch homes belong to the account that tests
  // them.
  QApplication app(argc, argv);
  TestStartupRefusals test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_startup_refusals.moc"
