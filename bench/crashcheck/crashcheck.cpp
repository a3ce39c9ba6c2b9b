// quovant-crashcheck: kills a program that writes, restores and compacts at random moments
// and checks afterwards, with the engine, that the database file survived every kill.
//
//   quovant-crashcheck [--runs N] [--seed S]
//
// Each run starts a child (this program with --child) on one database that lives across
// the runs. The child makes committed single-row writes and announces each one after its
// commit returned; between writes it backs the file up, restores that backup (no writes in
// between, so nothing committed is rolled back by it) and compacts the file; every fourth
// child only writes. The parent
// kills the child with SIGKILL after a random delay, then opens data/tessary.zrd with the
// password, runs integrity_check and looks for every announced row. It prints one line per
// figure: "<name> <value> <unit> target 0 <ok|MISS>".
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/settings.h"
#include "store/builder.h"
#include "store/maintenance.h"
#include "store/tessaryDM.h"

namespace {

const QString kPrefix = QStringLiteral("crash-");

void Say(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The child: writes rows from `first` on, with a restore and a compaction after every few
// unless `writesOnly`.
int Child(const QString& home, qint64 first, bool writesOnly) {
  TtessaryDMForm dm;
  const QString key = os::DatabasePassword(home);
  dm.mainADOC->setConnectionString(TtessaryDMForm::BuildConnectionString(home, key));
  dm.mainADOC->open();
  const QString folder = home + QStringLiteral("/bk");
  QDir().mkpath(folder);
  QString why;
  for (qint64 n = first;; ++n) {
    db::Query* q = dm.ADOQ_change;
    q->close();
    q->setSQL(
        QStringLiteral("insert into [求职登记] ([姓名],[状态],[登记时间]) "
                       "values (:xm,'待介绍','2021-06-01')"));
    q->setParam(QStringLiteral("xm"), db::Value(kPrefix + QString::number(n)));
    q->execSQL();
    Say(qPrintable(QStringLiteral("C %1").arg(n)));
    if (writesOnly) continue;
    switch (n % 6) {
      case 2:
        Say("P backup");
        if (!maintenance::BackupDatabase(dm, folder, &why)) break;
        Say("P restore");
        if (!maintenance::RestoreDatabase(dm, maintenance::ManualBackupFile(folder), &why))
          std::fprintf(stderr, "restore failed: %s\n", qPrintable(why));
        Say("P write");
        break;
      case 5:
        Say("P compact");
        if (!maintenance::CompactDatabase(dm, &why))
          std::fprintf(stderr, "compaction failed: %s\n", qPrintable(why));
        Say("P write");
        break;
      default:
        break;
    }
  }
}

struct Figures {
  qint64 lostRows = 0;
  int integrityFailures = 0;
  int unopenable = 0;
};

// Checks the live file after a kill; adds to the figures.
void Check(const QString& home, const QSet<qint64>& committed, Figures* f) {
  db::Connection c;
  try {
    c.open(os::DatabaseFile(home), os::DatabasePassword(home));
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "the database does not open: %s\n", qPrintable(e.message()));
    ++f->unopenable;
    return;
  }
  try {
    db::Query q(&c);
    q.setSQL(QStringLiteral("PRAGMA integrity_check"));
    q.open();
    if (q.recordCount() != 1 || q.value(0, 0).toString() != QLatin1String("ok")) {
      std::fprintf(stderr, "integrity_check: %s\n", qPrintable(q.value(0, 0).toString()));
      ++f->integrityFailures;
    }
    q.close();
    q.setSQL(QStringLiteral("select [姓名] from [求职登记]"));
    q.open();
    QSet<qint64> present;
    for (int r = 0; r < q.recordCount(); ++r) {
      const QString name = q.value(r, 0).toString();
      if (name.startsWith(kPrefix)) present.insert(name.mid(kPrefix.size()).toLongLong());
    }
    for (qint64 n : committed)
      if (!present.contains(n)) ++f->lostRows;
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "reading the database failed: %s\n", qPrintable(e.message()));
    ++f->integrityFailures;
  }
}

void PrintFigure(const char* name, qint64 value, const char* unit) {
  std::printf("%s %lld %s target 0 %s\n", name, static_cast<long long>(value), unit,
              value == 0 ? "ok" : "MISS");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 4 && args[1] == QLatin1String("--child")) {
    try {
      return Child(args[2], args[3].toLongLong(), args.size() > 4);
    } catch (const db::DbError& e) {
      std::fprintf(stderr, "child: %s\n", qPrintable(e.message()));
      return 2;
    }
  }

  int runs = 20;
  quint32 seed = QRandomGenerator::global()->generate();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
      runs = args[++i].toInt();
    } else if (args[i] == QLatin1String("--seed") && i + 1 < args.size()) {
      seed = args[++i].toUInt();
    } else {
      std::fprintf(stderr, "usage: quovant-crashcheck [--runs N] [--seed S]\n");
      return 2;
    }
  }
  if (runs < 1) runs = 1;

  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "cannot create a temporary directory\n");
    return 2;
  }
  const QString home = dir.path();
  QDir(home).mkpath(QStringLiteral("data"));
  try {
    BuildDeliveredDatabase(os::DatabaseFile(home), os::DatabasePassword(home));
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "cannot build the database: %s\n", qPrintable(e.message()));
    return 2;
  }

  QRandomGenerator random(seed);
  std::fprintf(stderr, "seed %u, %d runs\n", seed, runs);
  Figures figures;
  QSet<qint64> committed;
  QHash<QString, int> killedIn;
  for (int run = 0; run < runs; ++run) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // Every fourth child only writes, so that kills land in commits too.
    QStringList childArgs{QStringLiteral("--child"), home,
                          QString::number(qint64(run + 1) * 1000000)};
    if (run % 4 == 3) childArgs << QStringLiteral("--writes-only");
    child.start(QCoreApplication::applicationFilePath(), childArgs);
    if (!child.waitForStarted()) {
      std::fprintf(stderr, "cannot start the child\n");
      return 2;
    }
    // The key derivation makes each open take a while; delays up to 3 s reach every phase.
    QThread::msleep(100 + random.bounded(2900));
    child.kill();
    child.waitForFinished(-1);
    const QByteArray err = child.readAllStandardError();
    if (!err.isEmpty()) std::fputs(err.constData(), stderr);

    QString phase = QStringLiteral("write");
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    // The last piece is empty or an unfinished line: only whole lines count.
    for (int i = 0; i + 1 < lines.size(); ++i) {
      const QByteArray& line = lines[i];
      if (line.startsWith("C ")) committed.insert(line.mid(2).toLongLong());
      if (line.startsWith("P ")) phase = QString::fromLatin1(line.mid(2));
    }
    ++killedIn[phase];
    Check(home, committed, &figures);
    if (figures.unopenable) break;
  }
  std::fprintf(stderr,
               "%lld committed rows; kills during writes %d, backups %d, restores %d, "
               "compactions %d\n",
               static_cast<long long>(committed.size()), killedIn.value(QStringLiteral("write")),
               killedIn.value(QStringLiteral("backup")), killedIn.value(QStringLiteral("restore")),
               killedIn.value(QStringLiteral("compact")));
  PrintFigure("crash_lost_rows", figures.lostRows, "rows");
  PrintFigure("crash_integrity_failures", figures.integrityFailures, "runs");
  PrintFigure("crash_unopenable", figures.unopenable, "runs");
  return figures.lostRows || figures.integrityFailures || figures.unopenable ? 1 : 0;
}
