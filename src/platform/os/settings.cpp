/*
 * Reads and writes single keys in one section of an INI text file, and works out settings that can
 * come from an environment variable, that file or a built-in default. Reading and writing go
 * through the same line helpers, so both split lines, find sections and compare keys alike.
 * Nothing read from the file is cached: a changed file takes effect at the next call. The program
 * directory is the one value kept in memory, and it is empty until it has been set.
 */
#include "platform/os/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <optional>

namespace os {

namespace {

const QString kSection = QStringLiteral("tessary");

QString Home(const QString& home) {
  // Stops at one character, so the root "/" stays as it is, while "C:\app\" becomes "C:/app".
  QString h = QDir::fromNativeSeparators(home);
  while (h.size() > 1 && h.endsWith(QLatin1Char('/'))) h.chop(1);
  return h;
}

// The file's lines, or nothing when it is missing or not UTF-8 text.
std::optional<QStringList> ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = f.readAll();
  // UTF-16 text has NUL bytes beside its ASCII letters, so it is turned away here instead of being
  // read as odd UTF-8.
  if (bytes.contains('\0')) return std::nullopt;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder decode(QStringConverter::Utf8);
  QString text = decode(bytes);
  // The error state is only known once the bytes have been converted, so this check has to follow
  // the decoding.
  if (decode.hasError()) return std::nullopt;
  // CRLF goes first: replacing single CRs first would turn each CRLF into two line ends and add
  // blank lines.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // Splitting "a\n" gives "a" and an empty piece; the piece is dropped. An empty file ends up with
  // no lines at all.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// "[name]" -> name, else nothing.
std::optional<QString> SectionName(const QString& line) {
  const QString t = line.trimmed();
  if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
    return std::nullopt;
  return t.mid(1, t.size() - 2).trimmed();
}

bool IsComment(const QString& line) {
  const QString t = line.trimmed();
  return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// Key of a "key=value" line (trimmed), or nothing.
std::optional<QString> KeyOf(const QString& line) {
  if (IsComment(line)) return std::nullopt;
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  // A line with nothing before its "=" has no key, so position 0 is refused as well as -1.
  if (eq <= 0) return std::nullopt;
  return line.left(eq).trimmed();
}

QString ValueOf(const QString& line) {
  // Cuts at the first "=" only, so "Server=host=db port=1" keeps the value "host=db port=1".
  QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
  // Takes off one pair of matching quotes. The size check keeps a value that is a single quote
  // character from counting as its own pair.
  if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                        (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
    v = v.mid(1, v.size() - 2);
  return v;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString EnvValue(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

QString IniPath(const QString& home) { return Home(home) + QStringLiteral("/quovant.INI"); }

QString DatabaseFile(const QString& home) {
  return Home(home) + QStringLiteral("/data/tessary.zrd");
}

QString ReadIniValue(const QString& home, const QString& key, const QString& fallback) {
  const auto lines = ReadLines(IniPath(home));
  if (!lines) return fallback;
  bool inSection = false;
  for (const QString& line : *lines) {
    if (const auto s = SectionName(line)) {
      // Any other section header switches reading off and a second [tessary] switches it on again;
      // the first matching key wins.
      inSection = Same(*s, kSection);
      continue;
    }
    if (!inSection) continue;
    const auto k = KeyOf(line);
    if (k && Same(*k, key)) return ValueOf(line);
  }
  return fallback;
}

void WriteIniValue(const QString& home, const QString& key, const QString& value) {
  const QString path = IniPath(home);
  QStringList lines = ReadLines(path).value_or(QStringList());
  const QString entry = key + QLatin1Char('=') + value;

  qsizetype sectionAt = -1, insertAt = -1;
  bool inSection = false, written = false;
  for (qsizetype i = 0; i < lines.size() && !written; ++i) {
    if (const auto s = SectionName(lines[i])) {
      // Stops at the next header of any name. A key added to this first section is still found,
      // since ReadIniValue takes the first match.
      if (inSection) break;  // end of our section
      inSection = Same(*s, kSection);
      if (inSection && sectionAt < 0) {
        sectionAt = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    // Remembers the place after the last line with text, so a new key goes above the blank lines
    // that part this section from the next.
    if (!lines[i].trimmed().isEmpty()) insertAt = i + 1;
    const auto k = KeyOf(lines[i]);
    if (k && Same(*k, key)) {
      lines[i] = entry;
      written = true;
    }
  }
  if (!written) {
    if (sectionAt < 0) {
      if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
      lines.append(QLatin1Char('[') + kSection + QLatin1Char(']'));
      lines.append(entry);
    } else {
      lines.insert(insertAt, entry);
    }
  }

  // QSaveFile writes to a temporary file and replaces the INI file at commit, so a write that
  // breaks off leaves the old settings in place.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
#ifdef Q_OS_WIN
  const QString eol = QStringLiteral("\r\n");
#else
  const QString eol = QStringLiteral("\n");
#endif
  // The last line gets a line end too. ReadLines drops the empty piece that follows it, so
  // repeated writes do not add blank lines.
  f.write((lines.join(eol) + eol).toUtf8());
  f.commit();
}

QString DatabasePassword(const QString& home) {
  const QString env = EnvValue("QUOVANT_DB_PASSWORD");
  if (!env.isEmpty()) return env;
  const QString v = ReadIniValue(home, QStringLiteral("DatabasePassword"));
  return v.isEmpty() ? QStringLiteral("mq35ke92vbnx") : v;
}

namespace {

// "~" and "~/..." name the user's home; any other relative path is taken from the
// program directory, never from whatever the current directory happens to be.
QString ResolveDirectory(const QString& home, const QString& path) {
  QString p = QDir::fromNativeSeparators(path);
  // mid(1) keeps the slash: "~/bak" becomes the home path plus "/bak". A form such as "~x/bak" is
  // not expanded and counts as a relative path.
  if (p == QLatin1String("~") || p.startsWith(QLatin1String("~/"))) p = QDir::homePath() + p.mid(1);
  if (QDir::isRelativePath(p)) p = Home(home) + QLatin1Char('/') + p;
  return QDir::cleanPath(p);
}

}  // namespace

QString BackupDirectory(const QString& home) {
  const QString env = EnvValue("QUOVANT_BACKUP_DIR");
  if (!env.isEmpty()) return ResolveDirectory(home, env);
  const QString v = ReadIniValue(home, QStringLiteral("BackupDir"));
  if (!v.isEmpty()) return ResolveDirectory(home, v);
#ifdef Q_OS_WIN
  return QStringLiteral("D:\\qvbak");
#else
  return QDir::homePath() + QStringLiteral("/qvbak");
#endif
}

namespace {
// Held without a lock, so it has to be set before other threads read it.
QString g_programDirectory;
}  // namespace

void SetProgramDirectory(const QString& home) { g_programDirectory = home; }
QString ProgramDirectory() { return g_programDirectory; }

QString InputMethodName(const QString& home) { return ReadIniValue(home, QStringLiteral("Input")); }

QString ServerConnection(const QString& home) {
  // Trimmed before the test, so a variable holding only blanks counts as unset and the INI key is
  // used.
  const QString env = EnvValue("QUOVANT_SERVER").trimmed();
  if (!env.isEmpty()) return env;
  return ReadIniValue(home, QStringLiteral("Server")).trimmed();
}

bool ServerPasswordInIni(const QString& home) {
  // With the variable set, ServerConnection does not use the INI key, so the file's contents do
  // not matter here.
  if (!EnvValue("QUOVANT_SERVER").trimmed().isEmpty()) return false;
  const QString v = ReadIniValue(home, QStringLiteral("Server"));
  static const QRegularExpression password(QStringLiteral(R"((^|\s)password\s*=|^[a-z]+://[^/@]*:[^/@]*@)"),
                                           QRegularExpression::CaseInsensitiveOption);
  if (!password.match(v).hasMatch()) return false;
  const QFileDevice::Permissions p = QFileInfo(IniPath(home)).permissions();
  return p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
              QFileDevice::WriteOther);
}

}  // namespace os
