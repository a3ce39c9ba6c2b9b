/*
 * Decides before any QApplication exists whether the command line is answered with text alone. The
 * main() overload turns the raw arguments into a QStringList and hands them to the list overload,
 * which prints help or version and gives 0, reports an unknown option and gives 2, or gives
 * nullopt so that the program starts. KindOf tells that walk which arguments carry a value, so
 * that a value is not mistaken for an option.
 */
#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "platform/os/home.h"
#include "store/version.h"

namespace {

// The folder of this program file, read without a QCoreApplication.
QString ExecutableDir() {
  // QCoreApplication::applicationDirPath() needs an application object, so the kernel's link to
  // the running program is followed instead. Where the link cannot be read the result is empty,
  // and UsageText falls back to the user data folder.
  const QFileInfo self(QStringLiteral("/proc/self/exe"));
  const QString target = self.symLinkTarget();
  return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

}  // namespace

QString UsageText() {
  const QString exeDir = ExecutableDir();
  const QString used = exeDir.isEmpty() ? os::UserDataHome() : os::DefaultProgramHome(exeDir);
  return QStringLiteral(
             "用法：quovant [--home 目录] [Qt 选项]\n"
             "Quovant中介管理系统 %1\n"
             "\n"
             "  --home 目录     程序目录：数据库 data/tessary.zrd、设置文件 quovant.INI、\n"
             "                  手工备份 backup/ 都在其中\n"
             "  -h, --help      显示本说明后退出\n"
             "  -v, --version   显示版本后退出\n"
             "\n"
             "程序目录依次取 --home、环境变量 QUOVANT_HOME；都没有时，构建目录中的程序用\n"
             "它所在的目录，安装后的程序用用户数据目录 %2。\n"
             "不带 --home 和 QUOVANT_HOME 时，本程序使用 %3。\n"
             "安装后的程序在用户数据目录中找不到数据库时会询问是否新建；\n"
             "也可以用“quovant-initdb 目录”建立初始数据库。\n")
      .arg(VersionCaption(), QDir::toNativeSeparators(os::UserDataHome()),
           QDir::toNativeSeparators(used));
}

QString VersionText() { return QStringLiteral("quovant ") + ProgramVersion(); }

namespace {

// Qt's own options (one dash or two); those in the first list take a value.
const char* const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme",
                                       "plugin", "display", "style", "stylesheet", "session",
                                       "geometry", "qwindowgeometry", "qwindowicon",
                                       "qwindowtitle", "title", "name", "qmljsdebugger"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                      "testability"};

// QtValue means the next argument belongs to this option and must be skipped; QtFlag means there
// is nothing to skip.
enum class Kind { Ours, QtValue, QtFlag, Unknown, NotAnOption };

// One or two leading dashes are dropped and the name ends at the first "=". "-style fusion" gives
// QtValue, while "-style=fusion" gives QtFlag because its value is already inside the argument. A
// lone "-" is not an option.
Kind KindOf(const QString& a) {
  if (a == QLatin1String("--home") || a.startsWith(QLatin1String("--home="))) return Kind::Ours;
  if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) return Kind::NotAnOption;
  QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
  name = name.section(QLatin1Char('='), 0, 0);
  for (const char* o : kQtValueOptions)
    if (name == QLatin1String(o)) return a.contains(QLatin1Char('=')) ? Kind::QtFlag : Kind::QtValue;
  for (const char* o : kQtFlagOptions)
    if (name == QLatin1String(o)) return Kind::QtFlag;
  return Kind::Unknown;
}

void Print(FILE* to, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), to);
  // Flushed at once, so the text is out before the caller acts on the exit code.
  std::fflush(to);
}

}  // namespace

std::optional<int> AnswerInfoOptions(const QStringList& arguments) {
  QString unknown;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    if (a == QLatin1String("--home")) {
      // A trailing --home moves i past the end, which just ends the loop.
      ++i;  // its value is never an option of ours
      continue;
    }
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      Print(stdout, UsageText());
      return 0;
    }
    if (a == QLatin1String("--version") || a == QLatin1String("-v")) {
      Print(stdout, VersionText() + QLatin1Char('\n'));
      return 0;
    }
    switch (KindOf(a)) {
      case Kind::QtValue:
        ++i;
        break;
      case Kind::Unknown:
        // Only remembered here, so a later --help still wins: "--foo --help" prints the usage and
        // gives 0. With several unknown options the first is the one reported.
        if (unknown.isEmpty()) unknown = a;
        break;
      default:
        break;
    }
  }
  if (!unknown.isEmpty()) {
    Print(stderr, QStringLiteral("quovant：未知的选项 %1\n\n").arg(unknown) + UsageText());
    return 2;
  }
  return std::nullopt;
}

std::optional<int> AnswerInfoOptions(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return AnswerInfoOptions(arguments);
}
