// A program killed during the exit backup, a compaction, a restore or a cleanup's safety
// copy leaves full-size copies behind; the next start removes them, and never one that a
// running program still writes.
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "platform/db/error.h"
#include "platform/os/clock.h"
#include "platform/os/settings.h"
#include "store/backup.h"
#include "store/leftovers.h"
#include "store/maintenance.h"
#include "store/tessaryDM.h"
#include "support/home.h"

namespace {

// The child: repeats one operation until it is killed.
int Child(const QString& operation, const QString& home) {
  TtessaryDMForm dm;
  const QString key = os::DatabasePassword(home);
  dm.mainADOC->setConnectionString(TtessaryDMForm::BuildConnectionString(home, key));
  dm.mainADOC->open();
  const QString backup = maintenance::ManualBackupFile(maintenance::DefaultBackupFolder(home));
  std::puts("ready");
  std::fflush(stdout);
  QString why;
  for (;;) {
    if (operation == QLatin1String("exit backup")) {
      RunExitBackup(os::DatabaseFile(home), os::BackupDirectory(home), os::Today(), key);
    } else if (operation == QLatin1String("compaction")) {
      maintenance::CompactDatabase(dm, &why);
    } else if (operation == QLatin1String("restore")) {
      if (!maintenance::RestoreDatabase(dm, backup, &why))
        std::fprintf(stderr, "restore: %s\n", qPrintable(why));
    } else {
      maintenance::SaveBeforeCleanup(dm, os::Now(), nullptr, &why);
      // The copies of a long run would fill the disk; the latest is enough to be killed in.
      for (const QString& f : QDir(maintenance::DefaultBackupFolder(home))
                                  .entryList({QStringLiteral("tessary-before-clean-*")}))
        QFile::remove(maintenance::DefaultBackupFolder(home) + u'/' + f);
    }
    std::puts("done");
    std::fflush(stdout);
  }
}

}  // namespace

class TestLeftovers : public QObject {
  Q_OBJECT
 private slots:
  void killedOperationsLeaveNothingAfterTheNextStart_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("exit backup") << "exit backup";
    QTest::newRow("compaction") << "compaction";
    QTest::newRow("restore") << "restore";
    QTest::newRow("cleanup") << "cleanup";
  }
  void killedOperationsLeaveNothingAfterTheNextStart() {
    QFETCH(QString, operation);
    TestHome home;
    const QString backupDir = home.home() + QStringLiteral("/automatic");
    QVERIFY(QDir().mkpath(backupDir));
    QVERIFY(QDir().mkpath(maintenance::DefaultBackupFolder(home.home())));
    qputenv("QUOVANT_BACKUP_DIR", QFile::encodeName(backupDir));
    // A few megabytes, so that each copy takes a while.
    home.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
        "insert into [求职登记] ([姓名],[状态],[备注]) select 'p' || i, '待介绍', "
        "printf('%0900d', i) from n"));
    {
      TtessaryDMForm dm;
      dm.mainADOC->setConnectionString(
          TtessaryDMForm::BuildConnectionString(home.home(), home.key()));
      dm.mainADOC->open();
      QVERIFY(maintenance::BackupDatabase(dm, maintenance::DefaultBackupFolder(home.home()),
                                          nullptr));
    }

    int runsWithLeftovers = 0;
    // Until three kills have landed inside the operation (about a third of them do).
    for (int run = 0; run < 60 && runsWithLeftovers < 3; ++run) {
      QProcess child;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("QUOVANT_BACKUP_DIR"), backupDir);
      child.setProcessEnvironment(env);
      child.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), operation, home.home()});
      QVERIFY(child.waitForStarted());
      // One whole operation first, to learn how long one takes on this machine (a sanitized
      // build is many times slower); the kill then lands at a random point of the next one.
      QElapsedTimer clock;
      QByteArray said;
      while (!said.contains("ready\n")) {
        QVERIFY(child.waitForReadyRead(60000));
        said += child.readAll();
      }
      clock.start();
      while (!said.contains("done\n")) {
        QVERIFY(child.waitForReadyRead(120000));
        said += child.readAll();
      }
      const qint64 once = std::max<qint64>(clock.elapsed(), 10);
      QTest::qWait(int(once / 10 + QRandomGenerator::global()->bounded(once * 8 / 10)));
      ::kill(pid_t(child.processId()), SIGKILL);
      QVERIFY(child.waitForFinished(30000));

      // The next start clears them, whatever the moment of the kill left.
      if (!leftovers::Find(home.home()).isEmpty()) ++runsWithLeftovers;
      leftovers::Remove(home.home());
      for (const QString& folder : {QFileInfo(home.dbFile()).absolutePath(),
                                    maintenance::DefaultBackupFolder(home.home()), backupDir}) {
        const QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
          QVERIFY2(!name.startsWith(u'.'), qPrintable(folder + u'/' + name));
          QVERIFY2(!name.startsWith(QLatin1String("tessary1.zrd")) &&
                       !name.startsWith(QLatin1String("tessary-restore.zrd")) &&
                       !name.startsWith(QLatin1String("tessary-before-compact")),
                   qPrintable(folder + u'/' + name));
        }
      }
    }
    qunsetenv("QUOVANT_BACKUP_DIR");
    // The kills did land inside the operation.
    QVERIFY2(runsWithLeftovers == 3, qPrintable(operation));
    // The live file and the safety copies are untouched by the clearing.
    QVERIFY(QFileInfo::exists(home.dbFile()));
    QVERIFY(QFileInfo::exists(
        maintenance::ManualBackupFile(maintenance::DefaultBackupFolder(home.home()))));
  }

  // A temporary that another running program is still writing is not its to remove; a
  // hot journal of the database and the safety copies are never touched.
  void heldTemporariesAndTheDatabaseStay() {
    TestHome home;
    const QString folder = maintenance::DefaultBackupFolder(home.home());
    QVERIFY(QDir().mkpath(folder));
    qputenv("QUOVANT_BACKUP_DIR", QFile::encodeName(folder));
    QTemporaryFile writing(folder + QStringLiteral("/.tessary260101.zrb.XXXXXX"));
    QVERIFY(writing.open());
    QVERIFY(leftovers::HoldTemporary(writing.handle()));
    const QString data = QFileInfo(home.dbFile()).absolutePath();
    const QStringList kept = {data + QStringLiteral("/tessary.zrd-journal"),
                              data + QStringLiteral("/tessary-before-restore.zrd"),
                              data + QStringLiteral("/tessary-damaged-260101000000.zrd"),
                              folder + QStringLiteral("/tessary-before-clean-260101000000.zrb")};
    for (const QString& f : kept) QVERIFY(QFile(f).open(QIODevice::WriteOnly));
    QFile(data + QStringLiteral("/.tessary-restore.zrd.Ab12Cd")).open(QIODevice::WriteOnly);
    QFile(data + QStringLiteral("/tessary1.zrd")).open(QIODevice::WriteOnly);

    QCOMPARE(leftovers::Find(home.home()),
             (QStringList{data + QStringLiteral("/.tessary-restore.zrd.Ab12Cd"),
                          data + QStringLiteral("/tessary1.zrd")}));
    leftovers::Remove(home.home());
    QVERIFY(QFileInfo::exists(writing.fileName()));
    for (const QString& f : kept) QVERIFY2(QFileInfo::exists(f), qPrintable(f));
    QVERIFY(QFileInfo::exists(home.dbFile()));
    QVERIFY(leftovers::Find(home.home()).isEmpty());
    qunsetenv("QUOVANT_BACKUP_DIR");
  }
};

int main(int argc, char* argv[]) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    QCoreApplication app(argc, argv);
    try {
      return Child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    } catch (const db::DbError& e) {
      std::fprintf(stderr, "child: %s\n", qPrintable(e.message()));
      return 2;
    }
  }
  QCoreApplication app(argc, argv);
  TestLeftovers test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_leftovers.moc"
