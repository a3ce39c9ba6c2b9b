/*
 * Builds the operator's text for a failed open by searching the engine's message for known phrases
 * and taking the sentence of the first one found.
 */
#include "store/openfailure.h"

#include <QDir>

namespace {

struct Meaning {
  const char* engine;  // part of the engine's message
  const char* chinese;
};

// The engine's messages, most specific first.
const Meaning kMeanings[] = {
    {"unable to open database file", "文件不存在，或所在文件夹不能读写。"},
    {"whole number of database pages", "文件不完整：比一个数据库页还短，或者不是整数个数据库页。"},
    {"file is encrypted or is not a database", "密码不对，或文件已损坏、不是本系统的数据库。"},
    {"file is not a database", "密码不对，或文件已损坏、不是本系统的数据库。"},
    {"database disk image is malformed", "文件已损坏，请用备份恢复。"},
    {"database is locked", "文件正被另一个程序使用（已锁定），请关闭它后再试。"},
    {"database table is locked", "文件正被另一个程序使用（已锁定），请关闭它后再试。"},
    {"attempt to write a readonly database", "文件是只读的，不能写入。"},
    {"readonly", "文件是只读的，不能写入。"},
    {"disk I/O error", "读写文件时出错，请检查磁盘。"},
    {"out of memory", "内存不足。"},
};

}  // namespace

QString OpenFailureText(const QString& file, const QString& engineMessage) {
  // This general sentence stays when no phrase matches.
  QString sentence = QStringLiteral("数据库引擎报告了错误。");
  for (const Meaning& m : kMeanings) {
    // The phrase may stand anywhere in the message and in any case. The first hit wins, so
    // "attempt to write a readonly database" has to come before the shorter "readonly", which it
    // contains.
    if (engineMessage.contains(QLatin1String(m.engine), Qt::CaseInsensitive)) {
      sentence = QString::fromUtf8(m.chinese);
      break;
    }
  }
  return QStringLiteral("无法打开数据库文件：") + QDir::toNativeSeparators(file) +
         QLatin1Char('\n') + sentence + QStringLiteral("\n（") + engineMessage +
         QStringLiteral("）");
}
