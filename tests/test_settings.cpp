/*
 * Checks how settings are found in the INI file below a program directory and how they are written
 * back. Each test works in a temporary directory of its own, puts raw bytes into the file and
 * compares what the os functions return, or the bytes they leave behind. The last test follows a
 * setting through its sources: the environment goes first, then the file, then a built-in default.
 * Because the environment belongs to the whole process, changes to it are held in scopes that undo
 * them.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/os/settings.h"

namespace {

// Replaces the whole file, so nothing of an earlier content stays. A failing QVERIFY in a helper
// leaves only the helper: the test is marked as failed, but its caller runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets or unsets an environment variable for one scope.
class EnvScope {
 public:
  // A null value removes the variable, while a pointer to an empty array sets it to nothing. The
  // name is kept as a bare pointer and must outlive the scope, as a string literal does.
  EnvScope(const char* name, const QByteArray* value) : name_(name) {
    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether it
    // was set is remembered separately.
    had_ = qEnvironmentVariableIsSet(name);
    old_ = qgetenv(name);
    value ? qputenv(name, *value) : qunsetenv(name);
  }
  ~EnvScope() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

}  // namespace

class TestSettings : public QObject {
  Q_OBJECT
 private slots:
  void paths();
  void readsSectionAndKey_data();
  void readsSectionAndKey();
  void writeKeepsTheRest();
  void passwordAndBackupDirectory();
};

void TestSettings::paths() {
  QCOMPARE(os::IniPath(QStringLiteral("/opt/q")), QStringLiteral("/opt/q/quovant.INI"));
  QCOMPARE(os::IniPath(QStringLiteral("/opt/q/")), QStringLiteral("/opt/q/quovant.INI"));
  QCOMPARE(os::DatabaseFile(QStringLiteral("/opt/q")), QStringLiteral("/opt/q/data/tessary.zrd"));
}

void TestSettings::readsSectionAndKey_data() {
  QTest::addColumn<QByteArray>("content");  // empty: no file at all
  QTest::addColumn<QString>("expected");
  QTest::newRow("no file") << QByteArray() << QStringLiteral("fallback");
  QTest::newRow("plain") << QByteArray("[tessary]\nInput=abc\n") << QStringLiteral("abc");
  // The byte order mark must not hide the section line, and the carriage return must not become
  // part of the value.
  QTest::newRow("chinese value, crlf, bom")
      << QByteArray("\xEF\xBB\xBF[tessary]\r\nInput=中文 - 拼音\r\n")
      << QStringLiteral("中文 - 拼音");
  // Blanks around section, key and value are dropped, but the one inside "x y" stays.
  QTest::newRow("key and section case, blanks")
      << QByteArray("[ Tessary ]\n  input  =  x y  \n") << QStringLiteral("x y");
  QTest::newRow("comma and equals kept")
      << QByteArray("[tessary]\nInput=a,b=c\n") << QStringLiteral("a,b=c");
  // A key that is there with no value gives an empty text. The fallback is only for a key that is
  // not found or a file that cannot be read as text.
  QTest::newRow("present but empty") << QByteArray("[tessary]\nInput=\n") << QString();
  QTest::newRow("other section only")
      << QByteArray("[other]\nInput=no\n[tessary]\nBackupDir=/b\n") << QStringLiteral("fallback");
  QTest::newRow("commented out") << QByteArray("[tessary]\n;Input=no\n")
                                 << QStringLiteral("fallback");
  QTest::newRow("key before any section")
      << QByteArray("Input=no\n[tessary]\n") << QStringLiteral("fallback");
  QTest::newRow("not utf-8") << QByteArray("[tessary]\nInput=\xD6\xD0\xCE\xC4\n")
                             << QStringLiteral("fallback");
  // The length is given because the zero byte would otherwise end the literal: 10 bytes for the
  // section line, 6 for "Input=" and 4 for the rest.
  QTest::newRow("binary") << QByteArray("[tessary]\nInput=a\0b\n", 20)
                          << QStringLiteral("fallback");
}

void TestSettings::readsSectionAndKey() {
  QFETCH(QByteArray, content);
  QFETCH(QString, expected);
  QTemporaryDir home;
  if (!content.isEmpty()) WriteFile(os::IniPath(home.path()), content);
  QCOMPARE(os::ReadIniValue(home.path(), QStringLiteral("Input"), QStringLiteral("fallback")),
           expected);
}

void TestSettings::writeKeepsTheRest() {
  QTemporaryDir home;
  // A new file gets the section.
  os::WriteIniValue(home.path(), QStringLiteral("Input"), QStringLiteral("中文(简体) - 搜狗拼音"));
  QCOMPARE(os::InputMethodName(home.path()), QStringLiteral("中文(简体) - 搜狗拼音"));
  QVERIFY(ReadFile(os::IniPath(home.path())).startsWith("[tessary]\n"));

  // Input stands in two sections and only the one under [tessary] may change, in its own place.
  // The password key is new and goes at the end of that section, before the blank line, and the
  // semicolon in its value does not start a comment.
  WriteFile(
      os::IniPath(home.path()),
      "; settings\n[other]\nInput=keep\n\n[tessary]\nBackupDir=/b\nInput=old\n\n[last]\nk=v\n");
  os::WriteIniValue(home.path(), QStringLiteral("Input"), QStringLiteral("new"));
  os::WriteIniValue(home.path(), QStringLiteral("DatabasePassword"), QStringLiteral("p;w"));
  QCOMPARE(ReadFile(os::IniPath(home.path())),
           QByteArray("; settings\n[other]\nInput=keep\n\n[tessary]\nBackupDir=/b\nInput=new\n"
                      "DatabasePassword=p;w\n\n[last]\nk=v\n"));
  QCOMPARE(os::InputMethodName(home.path()), QStringLiteral("new"));
  QCOMPARE(os::ReadIniValue(home.path(), QStringLiteral("DatabasePassword")),
           QStringLiteral("p;w"));
}

void TestSettings::passwordAndBackupDirectory() {
  QTemporaryDir home;
  {
    // Both variables are removed for this block, so that settings of the machine running the test
    // cannot decide the result.
    EnvScope noPassword("QUOVANT_DB_PASSWORD", nullptr);
    EnvScope noBackup("QUOVANT_BACKUP_DIR", nullptr);
    QCOMPARE(os::DatabasePassword(home.path()), QStringLiteral("mq35ke92vbnx"));
    QCOMPARE(os::BackupDirectory(home.path()), QDir::homePath() + QStringLiteral("/qvbak"));
    QCOMPARE(os::InputMethodName(home.path()), QString());

    // An empty value is as good as none.
    WriteFile(os::IniPath(home.path()), "[tessary]\nDatabasePassword=\nBackupDir=\n");
    QCOMPARE(os::DatabasePassword(home.path()), QStringLiteral("mq35ke92vbnx"));
    QCOMPARE(os::BackupDirectory(home.path()), QDir::homePath() + QStringLiteral("/qvbak"));

    WriteFile(os::IniPath(home.path()), "[tessary]\nDatabasePassword=从文件\nBackupDir=/srv/bak\n");
    QCOMPARE(os::DatabasePassword(home.path()), QStringLiteral("从文件"));
    QCOMPARE(os::BackupDirectory(home.path()), QStringLiteral("/srv/bak"));

    // A leading "~" is the user's home, other relative paths are under the program
    // directory: never wherever the current directory happens to be.
    const QList<QPair<QByteArray, QString>> relative = {
        {"~/备份", QDir::homePath() + QStringLiteral("/备份")},
        {"~", QDir::homePath()},
        {"bak/auto/", home.path() + QStringLiteral("/bak/auto")},
        {"/srv/./bak//x", QStringLiteral("/srv/bak/x")},
    };
    for (const auto& [value, expected] : relative) {
      WriteFile(os::IniPath(home.path()), "[tessary]\nBackupDir=" + value + "\n");
      QCOMPARE(os::BackupDirectory(home.path()), expected);
    }
  }
  // The file still names the loop's last backup directory, /srv/./bak//x. Getting /tmp/env-bak
  // therefore shows that the environment goes before the file.
  const QByteArray pw("from-env"), dir("/tmp/env-bak");
  EnvScope password("QUOVANT_DB_PASSWORD", &pw);
  EnvScope backup("QUOVANT_BACKUP_DIR", &dir);
  QCOMPARE(os::DatabasePassword(home.path()), QStringLiteral("from-env"));
  QCOMPARE(os::BackupDirectory(home.path()), QStringLiteral("/tmp/env-bak"));
}

// Nothing here needs a window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
