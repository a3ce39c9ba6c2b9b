#pragma once
// A throwaway PostgreSQL cluster for the benchmark and the soak, as the tests start theirs.
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

inline const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// A cluster in a temporary directory, Unix socket only, removed at the end. The server
// refuses root: under root it runs as postgres.
class Cluster {
 public:
  bool start() {
    if (!dir_.isValid()) return false;
    dir_.setAutoRemove(true);
    if (::geteuid() == 0 && QProcess::execute("chown", {"postgres:", dir_.path()}) != 0) return false;
    if (!run(kBin + "initdb", {"-D", dir_.path() + "/data", "-U", "bench", "-A", "trust", "-E",
                               "UTF8", "--locale=C.UTF-8"}))
      return false;
    if (!run(kBin + "pg_ctl", {"-D", dir_.path() + "/data", "-l", dir_.path() + "/log", "-w", "-o",
                               "-c listen_addresses='' -c unix_socket_directories='" + dir_.path() +
                                   "' -c fsync=off",
                               "start"}))
      return false;
    started_ = true;
    return true;
  }
  ~Cluster() {
    if (started_) run(kBin + "pg_ctl", {"-D", dir_.path() + "/data", "-m", "fast", "-w", "stop"});
  }
  QString conninfo() const { return QStringLiteral("host=%1 user=bench dbname=postgres").arg(dir_.path()); }

 private:
  bool run(const QString& program, QStringList args) {
    QString p = program;
    if (::geteuid() == 0) {
      args.prepend(program);
      args.prepend("--");
      args.prepend("postgres");
      args.prepend("-u");
      p = "runuser";
    }
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(p, args);
    proc.waitForFinished(120000);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
      std::fprintf(stderr, "server: %s failed: %s\n", qPrintable(program), proc.readAll().constData());
      return false;
    }
    return true;
  }
  QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/quovant-bench-pg.XXXXXX")};
  bool started_ = false;
};

}  // namespace bench
