#include "app/commandline.h"

#include <QDir>
#include <cstdio>

#include "platform/os/home.h"
#include "store/version.h"

QString UsageText() {
  return QStringLiteral(
             "用法：quovant [--home 目录] [Qt 选项]\n"
             "Quovant中介管理系统 %1\n"
             "\n"
             "  --home 目录     程序目录：数据库 data/tessary.zrd、设置文件 quovant.INI、\n"
             "                  手工备份 backup/ 都在其中\n"
             "  -h, --help      显示本说明后退出\n"
             "  -v, --version   显示版本后退出\n"
             "\n"
             "程序目录依次取 --home、环境变量 QUOVANT_HOME、程序文件所在的目录；\n"
             "安装后的程序（或程序文件所在目录不可写时）默认为 %2。\n"
             "首次使用前用“quovant-initdb 目录”建立初始数据库。\n")
      .arg(VersionCaption(), QDir::toNativeSeparators(os::UserDataHome()));
}

QString VersionText() { return QStringLiteral("quovant ") + ProgramVersion(); }

std::optional<int> AnswerInfoOptions(const QStringList& arguments) {
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    if (a == QLatin1String("--home")) {
      ++i;  // its value is never an option of ours
      continue;
    }
    QString answer;
    if (a == QLatin1String("--help") || a == QLatin1String("-h"))
      answer = UsageText();
    else if (a == QLatin1String("--version") || a == QLatin1String("-v"))
      answer = VersionText() + QLatin1Char('\n');
    else
      continue;
    std::fputs(answer.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
  }
  return std::nullopt;
}

std::optional<int> AnswerInfoOptions(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return AnswerInfoOptions(arguments);
}
