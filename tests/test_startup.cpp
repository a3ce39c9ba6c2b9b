// Start-up, shut-down, the program directory and ending the program from the login window.
#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

#include "app/bqxx.h"
#include "app/changemm.h"
#include "app/gzry.h"
#include "app/gzrysingle.h"
#include "app/login.h"
#include "app/main.h"
#include "app/relogin.h"
#include "app/splash.h"
#include "app/startup.h"
#include "app/xtjs.h"
#include "employers/ygdwreport.h"
#include "platform/os/home.h"
#include "platform/os/runtimedir.h"
#include "platform/os/settings.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/glyphs.h"
#include "printing/mypreview.h"
#include "seekers/qzryreport.h"
#include "settings/gglreport.h"
#include "settings/gglsz.h"
#include "store/openfailure.h"
#include "store/tessaryDM.h"
#include "store/version.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// Tests the global pointers, not the screen: it is true only if they are null, so whoever destroys
// a window must also reset its pointer. A window missing from this list is not covered by the
// checks that use it.
bool NoWindows() {
  return !LoginForm && !mainForm && !xtjsForm && !bqxxForm && !gzrysingleForm && !gzryForm &&
         !reloginForm && !changemmForm && !splashForm && !tessaryDMForm && !qzryreportForm &&
         !PravelPreview && !ygdwreportForm && !gglreportForm && !gglszForm;
}

}  // namespace

// Starting is itself under test here, so there is no common init: each function sets up its own
// home and environment, then calls StartUp and ShutDown itself. A successful StartUp needs its
// ShutDown before the next one, and the TestHome must outlive both.
class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void startsWithEveryWindowAndShutsDownTwice() {
    TestHome home;
    // Written before StartUp because the input method is read from the settings and given to the
    // fields during the start.
    os::WriteIniValue(home.home(), QStringLiteral("Input"), QStringLiteral("中文 (拼音)"));
    QVERIFY(StartUp(home.home()));
    QCOMPARE(ProgramHome(), home.home());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quovant中介管理系统"));
    QVERIFY(tessaryDMForm && tessaryDMForm->mainADOC->isOpen());
    // These are the titles before anyone has logged in; the login and settings windows may change
    // them later.
    const QList<QPair<QWidget*, QString>> titles = {
        {LoginForm, QStringLiteral("欢迎使用Quovant中介管理系统")},
        {mainForm, QStringLiteral("Quovant中介管理系统1.0版")},
        {xtjsForm, QStringLiteral("软件简介")},
        {bqxxForm, QStringLiteral("版权信息")},
        {gzrysingleForm, QStringLiteral("工作人员录入")},
        {gzryForm, QStringLiteral("工作人员设置")},
        {reloginForm, QStringLiteral("换班登录")},
        {changemmForm, QStringLiteral("更改密码")},
        {qzryreportForm, QStringLiteral("求职人员列表")},
        {PravelPreview, QStringLiteral("打印预览")},
        {ygdwreportForm, QStringLiteral("用工单位列表")},
        {gglreportForm, QStringLiteral("公告栏")},
        {gglszForm, QStringLiteral("设置公告栏内容")},
    };
    for (const auto& [window, title] : titles) {
      // The pointer is checked first, since the title is read through it on the next line.
      QVERIFY(window);
      QCOMPARE(window->windowTitle(), title);
    }
    // The splash window is still open when StartUp returns, but its `starting` flag is already
    // off.
    QVERIFY(splashForm && splashForm->isVisible());
    QCOMPARE(splashForm->size(), QSize(500, 228));
    QVERIFY(!splashForm->starting);  // the login window is up
    QCOMPARE(bqxxForm->Label2->text(), QStringLiteral("5.3版"));
    QCOMPARE(VersionCaption(), QStringLiteral("5.3版"));
    QVERIFY(LoginForm->isVisible());
    // The main window exists but stays hidden until the login.
    QVERIFY(!mainForm->isVisible());
    QCOMPARE(ImeName(gzrysingleForm->Edit1), QStringLiteral("中文 (拼音)"));
    QCOMPARE(ImeName(gzrysingleForm->Edit5), QStringLiteral("中文 (拼音)"));
    // The input method goes to chosen fields only: Edit1 and Edit5 receive it, Edit2 must not.
    QVERIFY(ImeName(gzrysingleForm->Edit2).isEmpty());
    QCOMPARE(ImeName(gglszForm->Memo2), QStringLiteral("中文 (拼音)"));

    ShutDown();
    QVERIFY(NoWindows());
    // The second call finds null pointers and must cope with them, so callers may shut down
    // without knowing whether it has been done.
    ShutDown();
    QVERIFY(NoWindows());
  }

  // Every push button of every window is at least 75 x 25; 确定, 取消 and the closing
  // buttons each carry their kind's glyph and have the dialog size (the bar's 返回 the bar's).
  void oneButtonStyle() {
    TestHome home;
    QVERIFY(StartUp(home.home()));
    // Counts the buttons whose caption was recognised. Without the check at the end, the test
    // would pass even if none were.
    int kinds = 0;
    // Includes windows that are not shown, which is why no window has to be opened here.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      for (QPushButton* b : window->findChildren<QPushButton*>()) {
        const QString where = window->objectName() + QLatin1Char('.') + b->objectName();
        // Hidden windows have not been laid out, so their current size says little. The size is
        // worked out instead: the hint, raised to the minimum and then cut to the maximum.
        const QSize size = b->sizeHint().expandedTo(b->minimumSize()).boundedTo(b->maximumSize());
        QVERIFY2(size.width() >= 75 && size.height() >= 25, qPrintable(where));
        const ButtonKind kind = KindOfCaption(b->text());
        if (kind == ButtonKind::Other) continue;
        ++kinds;
        QVERIFY2(!b->icon().isNull(), qPrintable(where));
        // Icons cannot be compared directly, so both are drawn at 16 pixels and the images
        // compared.
        QVERIFY2(b->icon().pixmap(16).toImage() == ButtonGlyph(kind).pixmap(16).toImage(), qPrintable(where));
        // A button of exactly 76 by 40 is taken as one of the bar's; any other recognised button
        // must be 30 high and at least 88 wide.
        const bool bar = size == QSize(76, 40);
        QVERIFY2(bar || (size.height() == 30 && size.width() >= 88), qPrintable(where));
      }
    }
    QVERIFY(kinds >= 10);
    ShutDown();
  }

  // Each row names a kind of damage, the engine's text for it and the Chinese sentence expected. A
  // wrong password and a file of rubbish give the same engine text, so they share a sentence that
  // names both causes.
  void connectionFailureIsReported_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("missing file") << "missing"
                                  << "unable to open database file"
                                  << "文件不存在，或所在文件夹不能读写。";
    QTest::newRow("wrong password") << "password"
                                    << "file is encrypted or is not a database"
                                    << "密码不对，或文件已损坏、不是本系统的数据库。";
    QTest::newRow("not a database") << "garbage"
                                    << "file is encrypted or is not a database"
                                    << "密码不对，或文件已损坏、不是本系统的数据库。";
  }

  void connectionFailureIsReported() {
    QFETCH(QString, damage);
    QFETCH(QString, engineText);
    QFETCH(QString, sentence);
    TestHome home;
    // Kept outside the branch so that the wrong password stays in the environment during StartUp
    // and is taken back at the end of the function.
    std::unique_ptr<ScopedEnv> wrongKey;
    if (damage == QLatin1String("missing")) {
      QVERIFY(QFile::remove(home.dbFile()));
    } else if (damage == QLatin1String("password")) {
      wrongKey = std::make_unique<ScopedEnv>("QUOVANT_DB_PASSWORD", QByteArray("not-it"));
    } else {
      QFile f(home.dbFile());
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // 4096 equal bytes have no database header, so the engine cannot read the file at any
      // password.
      f.write(QByteArray(4096, '\x5a'));
    }
    MessageRecorder messages;
    // A failed start returns false after exactly one message; a second one would make the count
    // fail.
    QVERIFY(!StartUp(home.home()));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("Quovant中介管理系统"));
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    // What happened and to which file, in Chinese, then the engine's own words.
    QCOMPARE(messages.last().text, QStringLiteral("无法打开数据库文件：") +
                                       QDir::toNativeSeparators(home.dbFile()) +
                                       QLatin1Char('\n') + sentence + QStringLiteral("\n（") +
                                       engineText + QStringLiteral("）"));
    // No ShutDown comes before this, so StartUp itself must remove what it had built when the
    // database could not be opened.
    QVERIFY(NoWindows());
    // SQLite can create an absent file on opening it. The failed start must not leave an empty
    // database that would hide the loss next time.
    if (damage == QLatin1String("missing")) QVERIFY(!QFile::exists(home.dbFile()));
  }

  // The engine's other refusals, each in its own sentence; an unknown one still says
  // which file and what the engine said.
  void openFailureSentences_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("malformed") << "database disk image is malformed"
                               << "文件已损坏，请用备份恢复。";
    QTest::newRow("locked") << "database is locked"
                            << "文件正被另一个程序使用（已锁定），请关闭它后再试。";
    QTest::newRow("read-only") << "attempt to write a readonly database"
                               << "文件是只读的，不能写入。";
    QTest::newRow("newer wording") << "file is not a database"
                                   << "密码不对，或文件已损坏、不是本系统的数据库。";
    QTest::newRow("unknown") << "something else went wrong"
                             << "数据库引擎报告了错误。";
  }
  void openFailureSentences() {
    QFETCH(QString, engine);
    QFETCH(QString, sentence);
    // The path is only text here; no file of that name has to exist.
    QCOMPARE(OpenFailureText(QStringLiteral("/srv/qv/data/tessary.zrd"), engine),
             QStringLiteral("无法打开数据库文件：/srv/qv/data/tessary.zrd\n") + sentence +
                 QStringLiteral("\n（") + engine + QStringLiteral("）"));
  }

  void closingTheLoginWindowEndsWithoutBackup() {
    TestHome home;
    QTemporaryDir backups;
    // Backups are directed into an empty folder, so any file found there afterwards would have
    // come from this program run.
    ScopedEnv backupDir("QUOVANT_BACKUP_DIR", backups.path().toUtf8());
    QVERIFY(StartUp(home.home()));
    QVERIFY(!LoginForm->ended);
    LoginForm->close();
    QVERIFY(LoginForm->ended);
    QVERIFY(!LoginForm->isVisible());
    // Ending from the login window closes the database at once, before ShutDown is called.
    QVERIFY(!tessaryDMForm->mainADOC->isOpen());
    QVERIFY(QDir(backups.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    ShutDown();

    // "关闭系统" does the same; Esc does nothing.
    TestHome second;
    QVERIFY(StartUp(second.home()));
    QTest::keyClick(LoginForm, Qt::Key_Escape);
    QVERIFY(LoginForm->isVisible());
    QVERIFY(!LoginForm->ended);
    LoginForm->BitBtn2->click();
    QVERIFY(LoginForm->ended);
    QVERIFY(!LoginForm->isVisible());
    QVERIFY(!tessaryDMForm->mainADOC->isOpen());
    ShutDown();
  }

  // Only the build tree keeps the program directory beside the program; a program put
  // anywhere else by the install step (any prefix) uses the user's data folder.
  void defaultProgramHome() {
    QTemporaryDir data;
    // Points the user's data folder into a temporary one, so the test neither depends on nor
    // touches the real one.
    ScopedEnv xdg("XDG_DATA_HOME", data.path().toUtf8());
    const QString user = QDir(data.path()).filePath(QStringLiteral("quovant"));
    QCOMPARE(os::UserDataHome(), user);

    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString installed = QDir(prefix.path()).filePath(QStringLiteral("bin"));
    // The folder takes files and is still turned down, which shows that being writable is not
    // enough to keep the program directory there.
    QVERIFY(os::CanCreateFilesIn(installed));
    QVERIFY(!os::IsBuildTreeDir(installed));
    QCOMPARE(os::DefaultProgramHome(installed), user);
    // These folders need not exist on the machine; each must lead to the user's folder.
    for (const char* system : {"/usr/bin", "/usr/local/bin", "/opt/quovant/bin"})
      QCOMPARE(os::DefaultProgramHome(QString::fromLatin1(system)), user);

    // This test runs from the build tree.
    const QString built = QDir::cleanPath(QCoreApplication::applicationDirPath());
    QVERIFY(os::IsBuildTreeDir(built));
    QCOMPARE(os::DefaultProgramHome(built), built);
    // A build tree folder that takes no files (only binding for an ordinary user).
    QTemporaryDir readOnly;
    // A CMakeFiles folder inside is enough for the directory to count as a build tree.
    QVERIFY(QDir(readOnly.path()).mkdir(QStringLiteral("CMakeFiles")));
    QCOMPARE(os::DefaultProgramHome(readOnly.path()), QDir::cleanPath(readOnly.path()));
    QVERIFY(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The superuser can write despite the permissions, so the expectation is tested only where the
    // folder really refuses files.
    if (!os::CanCreateFilesIn(readOnly.path()))
      QCOMPARE(os::DefaultProgramHome(readOnly.path()), user);
    // Write permission is given back so that the temporary folder can be removed at the end.
    QVERIFY(QFile::setPermissions(readOnly.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

  // An installed program's first start without a database asks; OK delivers the database
  // and its folders and goes on to the login, Cancel ends with nothing written. A home
  // named by hand is never offered one.
  void firstDatabaseOffer() {
    QTemporaryDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path().toUtf8());
    // This folder lies inside the empty temporary one, so no database exists there at the first
    // start.
    const QString user = os::UserDataHome();
    const QString file = os::DatabaseFile(user);
    MessageRecorder messages;
    // Applies to the first question only; the next start gets the recorder's ordinary answer,
    // which accepts the offer.
    messages.answerNext(MsgResult::Cancel);
    QVERIFY(!StartUp(user));
    ShutDown();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text,
             QStringLiteral("还没有数据库文件：%1。要新建一个吗？").arg(QDir::toNativeSeparators(file)));
    QCOMPARE(messages.last().icon, MsgIcon::Question);
    QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
    QVERIFY(!QFileInfo::exists(file));

    QVERIFY(StartUp(user));
    QCOMPARE(messages.count(), 2);
    QVERIFY(LoginForm->isVisible());
    QVERIFY(tessaryDMForm->mainADOC->isOpen());
    ShutDown();
    for (const char* folder : {"backup", "背景图片"}) {
      const QFileInfo info(QDir(user).filePath(QString::fromUtf8(folder)));
      QVERIFY2(info.isDir(), folder);
      // The folders must be open to their owner alone, so none of the six group and other bits may
      // be set.
      const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
      QVERIFY2(!(info.permissions() & others), folder);
    }
    // With the database there, nothing is asked.
    QVERIFY(StartUp(user));
    QCOMPARE(messages.count(), 2);
    ShutDown();

    // A folder that is not the user's data folder stands for a home named by hand: the start fails
    // without creating a database.
    QTemporaryDir other;
    QVERIFY(!StartUp(other.path()));
    ShutDown();
    QVERIFY(!QFileInfo::exists(os::DatabaseFile(other.path())));
    // This also proves that a new message appeared, as last() would otherwise still be the
    // accepted offer.
    QVERIFY(!messages.last().text.startsWith(QStringLiteral("还没有数据库文件")));
  }

  // Without a session runtime folder the program makes its own private one (so Qt does not
  // warn); one the session gives is kept.
  void runtimeFolder() {
    // ScopedEnv is there to restore the variable afterwards. It sets an empty value, so the
    // variable is then removed to get the case where the session gives none.
    ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    qunsetenv("XDG_RUNTIME_DIR");
    const QString dir = os::EnsureRuntimeDirectory();
    QVERIFY(!dir.isEmpty());
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), dir);
    const QFileInfo info(dir);
    // It must be a real directory owned by this user: a link or another owner's folder would not
    // be private.
    QVERIFY(info.isDir() && !info.isSymLink());
    QCOMPARE(info.ownerId(), uint(::getuid()));
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::ExeOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    // The first call has put its folder into the variable, and a second call must return the same
    // one instead of making another.
    QCOMPARE(os::EnsureRuntimeDirectory(), dir);  // reused
    // The given path is returned as it stands, even though the test never creates it.
    qputenv("XDG_RUNTIME_DIR", "/run/given");
    QCOMPARE(os::EnsureRuntimeDirectory(), QStringLiteral("/run/given"));
  }

  // --help and --version answer on standard output and end, without any display.
  void helpAndVersion() {
    // Runs the real program from the test's own folder, so it has to be built before this test.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quovant");
    QVERIFY2(QFile::exists(program), "quovant is not built");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables gone, a program that opened its windows first would fail, so the
    // options must be answered before any display is needed.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(help.startsWith(QStringLiteral("用法：quovant [--home 目录]")), qPrintable(help));
    for (const char* part : {"--home", "--help", "--version", "QUOVANT_HOME", "quovant-initdb"})
      QVERIFY2(help.contains(QLatin1String(part)), part);

    // The folder this very program uses: the build tree it runs from.
    QVERIFY2(help.contains(QStringLiteral("本程序使用 %1。").arg(
                 QDir::toNativeSeparators(QCoreApplication::applicationDirPath()))),
             qPrintable(help));

    // An unknown option: the usage on standard error, status 2, still without a display.
    for (const QStringList& args : {QStringList{QStringLiteral("--bogus")},
                                    QStringList{QStringLiteral("-x"), QStringLiteral("--home"),
                                                QStringLiteral("/nowhere")}}) {
      p.start(program, args);
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), 2);
      // Errors go to standard error only, so a script reading the standard output gets nothing
      // mistaken for an answer.
      QVERIFY(p.readAllStandardOutput().isEmpty());
      const QString err = QString::fromLocal8Bit(p.readAllStandardError());
      QVERIFY2(err.contains(QStringLiteral("未知的选项 ") + args.first()), qPrintable(err));
      QVERIFY(err.contains(QStringLiteral("用法：quovant")));
    }
    // The folder given before the option does not exist, which must not matter: the version is
    // printed without opening a home.
    for (const char* option : {"--version", "-v"}) {
      p.start(program, {QStringLiteral("--home"), QStringLiteral("/nowhere"), QString::fromLatin1(option)});
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitCode(), 0);
      QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("quovant 5.3\n"));
    }
  }

  // Shows the order of precedence: the --home option first, then QUOVANT_HOME, then the default
  // for the program's own folder.
  void programDirectory() {
    const QString exe = QDir::cleanPath(QCoreApplication::applicationDirPath());
    ScopedEnv homeVar("QUOVANT_HOME", QByteArray());
    // An empty value is not the same as an unset variable, so it is removed to reach the default.
    qunsetenv("QUOVANT_HOME");
    // The test runs from the build tree, so the default is the folder of the program itself.
    QCOMPARE(ResolveHome({QStringLiteral("quovant")}), exe);
    // The trailing slash is dropped, so the same folder has one spelling wherever paths are
    // compared or joined.
    QCOMPARE(ResolveHome(
                 {QStringLiteral("quovant"), QStringLiteral("--home"), QStringLiteral("/srv/qv/")}),
             QStringLiteral("/srv/qv"));
    QCOMPARE(ResolveHome({QStringLiteral("quovant"), QStringLiteral("--home=/srv/a")}),
             QStringLiteral("/srv/a"));
    qputenv("QUOVANT_HOME", "/srv/env");
    QCOMPARE(ResolveHome({QStringLiteral("quovant")}), QStringLiteral("/srv/env"));
    // The variable is still set to /srv/env at this point, and the option must win over it.
    QCOMPARE(ResolveHome(
                 {QStringLiteral("quovant"), QStringLiteral("--home"), QStringLiteral("/srv/b")}),
             QStringLiteral("/srv/b"));
  }
};

// Supplies main() with the application object the windows need. The include below it brings in the
// meta-object code for the Q_OBJECT class, which is needed because the class is declared in a
// source file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
