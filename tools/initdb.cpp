// quovant-initdb DIR: writes the delivered database DIR/data/tessary.zrd.
// quovant-initdb --server CONNINFO [--from FILE]: the same on an empty server database.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/os/home.h"
#include "platform/os/settings.h"
#include "store/builder.h"
#include "store/deliver.h"
#include "store/server.h"
#include "store/transfer.h"
#include "store/version.h"

namespace {

// --server CONNINFO [--from FILE]
int ServerMain(const QStringList& args) {
  QString conninfo, from;
  if (args.size() == 1) {
    conninfo = args[0];
  } else if (args.size() == 3 && args[1] == QLatin1String("--from")) {
    conninfo = args[0];
    from = args[2];
  }
  if (conninfo.trimmed().isEmpty() || (args.size() == 3 && from.isEmpty())) {
    std::fprintf(stderr,
                 "usage: quovant-initdb --server CONNINFO [--from FILE]\n"
                 "  creates the tables, indexes and initial rows in the empty server database\n"
                 "  CONNINFO (a libpq connection string or URI); with --from, moves the encrypted\n"
                 "  file FILE onto it instead (its key: QUOVANT_DB_PASSWORD, else DatabasePassword\n"
                 "  in the quovant.INI of the program directory holding data/FILE, else the\n"
                 "  shipped password). Refuses when any of the tables exists.\n");
    return 2;
  }
  try {
    db::Connection server;
    server.openServer(conninfo, QStringLiteral("quovant-initdb"));
    if (from.isEmpty()) {
      BuildServerDatabase(server);
      std::printf("%s\n", QStringLiteral("数据库已建立").toLocal8Bit().constData());
    } else {
      // The key in force for the program directory the file lies in (<home>/data/FILE).
      const QString home = QDir::cleanPath(QFileInfo(from).absolutePath() + QStringLiteral("/.."));
      const MoveReport report = MoveFileToServer(from, os::DatabasePassword(home), server);
      std::printf("%s\n", report.summary.toLocal8Bit().constData());
    }
  } catch (const db::ServerLoginError& e) {
    std::fprintf(stderr, "quovant-initdb: %s\n", ServerLoginText(e).toLocal8Bit().constData());
    return 1;
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "quovant-initdb: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 1 && (args[0] == QLatin1String("--version") || args[0] == QLatin1String("-v"))) {
    std::printf("quovant-initdb %s\n", ProgramVersion().toLocal8Bit().constData());
    return 0;
  }
  if (!args.isEmpty() && args[0] == QLatin1String("--server")) return ServerMain(args.mid(1));
  const bool help = args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"));
  if (help || args.size() != 1 || args[0].isEmpty() || args[0].startsWith(QLatin1Char('-'))) {
    std::fprintf(help ? stdout : stderr,
                 "usage: quovant-initdb DIR\n"
                 "       quovant-initdb --server CONNINFO [--from FILE]\n"
                 "  writes DIR/data/tessary.zrd, encrypted with the database password of DIR\n"
                 "  (QUOVANT_DB_PASSWORD, else DatabasePassword in DIR/quovant.INI, else the\n"
                 "  shipped password), and the folders DIR/backup and DIR/背景图片; an existing\n"
                 "  file is never overwritten.\n"
                 "  An installed quovant keeps its program directory in %s.\n",
                 QDir::toNativeSeparators(os::UserDataHome()).toLocal8Bit().constData());
    return help ? 0 : 2;
  }
  const QString home = QFileInfo(args[0]).absoluteFilePath();
  QString file;
  try {
    file = DeliverProgramDirectory(home);
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "quovant-initdb: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  std::printf("%s\n", QDir::toNativeSeparators(file).toLocal8Bit().constData());
  return 0;
}
