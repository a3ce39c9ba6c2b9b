// quovant-initdb DIR: writes the delivered database DIR/data/tessary.zrd.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "platform/db/error.h"
#include "platform/os/home.h"
#include "platform/os/settings.h"
#include "store/deliver.h"
#include "store/version.h"

// Takes one directory argument, has the database delivered there and prints the resulting file's
// path. The exit code is 0 on success or for help and version, 1 on a database error and 2 on
// wrong usage.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 1 && (args[0] == QLatin1String("--version") || args[0] == QLatin1String("-v"))) {
    std::printf("quovant-initdb %s\n", ProgramVersion().toLocal8Bit().constData());
    return 0;
  }
  const bool help = args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"));
  // A leading dash is refused, so a mistyped option never becomes a directory name; a folder
  // called "-x" can still be given as "./-x".
  if (help || args.size() != 1 || args[0].isEmpty() || args[0].startsWith(QLatin1Char('-'))) {
    std::fprintf(help ? stdout : stderr,
                 "usage: quovant-initdb DIR\n"
                 "  writes DIR/data/tessary.zrd, encrypted with the database password of DIR\n"
                 "  (QUOVANT_DB_PASSWORD, else DatabasePassword in DIR/quovant.INI, else the\n"
                 "  shipped password), and the folders DIR/backup and DIR/背景图片; an existing\n"
                 "  file is never overwritten.\n"
                 "  An installed quovant keeps its program directory in %s.\n",
                 QDir::toNativeSeparators(os::UserDataHome()).toLocal8Bit().constData());
    return help ? 0 : 2;
  }
  // A relative DIR is resolved against the current directory: "out" run from /tmp becomes
  // /tmp/out.
  const QString home = QFileInfo(args[0]).absoluteFilePath();
  QString file;
  try {
    file = DeliverProgramDirectory(home);
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "quovant-initdb: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  // Only the path goes to stdout here, while errors go to stderr, so a script can capture it.
  std::printf("%s\n", QDir::toNativeSeparators(file).toLocal8Bit().constData());
  return 0;
}
