// Start-up, shut-down, the program directory and ending the program from the login window.
#include <QAction>
#include <QToolButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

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
#include "platform/os/settings.h"
#include "platform/widgets/behaviours.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

bool NoWindows() {
  return !LoginForm && !mainForm && !xtjsForm && !bqxxForm && !gzrysingleForm && !gzryForm &&
         !reloginForm && !changemmForm && !splashForm && !tessaryDMForm;
}

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void startsWithEveryWindowAndShutsDownTwice() {
    TestHome home;
    os::WriteIniValue(home.home(), QStringLiteral("Input"), QStringLiteral("中文 (拼音)"));
    QVERIFY(StartUp(home.home()));
    QCOMPARE(ProgramHome(), home.home());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quovant中介管理系统"));
    QVERIFY(tessaryDMForm && tessaryDMForm->mainADOC->isOpen());
    const QList<QPair<QWidget*, QString>> titles = {
        {LoginForm, QStringLiteral("欢迎使用Quovant中介管理系统")},
        {mainForm, QStringLiteral("Quovant中介管理系统1.0版")},
        {xtjsForm, QStringLiteral("软件简介")},
        {bqxxForm, QStringLiteral("版权信息")},
        {gzrysingleForm, QStringLiteral("工作人员录入")},
        {gzryForm, QStringLiteral("工作人员设置")},
        {reloginForm, QStringLiteral("换班登录")},
        {changemmForm, QStringLiteral("更改密码")},
    };
    for (const auto& [window, title] : titles) {
      QVERIFY(window);
      QCOMPARE(window->windowTitle(), title);
    }
    QVERIFY(splashForm && splashForm->isVisible());
    QCOMPARE(splashForm->size(), QSize(500, 228));
    QVERIFY(LoginForm->isVisible());
    QVERIFY(!mainForm->isVisible());
    QCOMPARE(ImeName(gzrysingleForm->Edit1), QStringLiteral("中文 (拼音)"));
    QCOMPARE(ImeName(gzrysingleForm->Edit5), QStringLiteral("中文 (拼音)"));
    QVERIFY(ImeName(gzrysingleForm->Edit2).isEmpty());

    ShutDown();
    QVERIFY(NoWindows());
    ShutDown();
    QVERIFY(NoWindows());
  }

  void connectionFailureIsReported_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("engineText");
    QTest::newRow("missing file") << "missing"
                                  << "unable to open database file";
    QTest::newRow("wrong password") << "password"
                                    << "file is encrypted or is not a database";
    QTest::newRow("not a database") << "garbage"
                                    << "file is encrypted or is not a database";
  }

  void connectionFailureIsReported() {
    QFETCH(QString, damage);
    QFETCH(QString, engineText);
    TestHome home;
    std::unique_ptr<ScopedEnv> wrongKey;
    if (damage == QLatin1String("missing")) {
      QVERIFY(QFile::remove(home.dbFile()));
    } else if (damage == QLatin1String("password")) {
      wrongKey = std::make_unique<ScopedEnv>("QUOVANT_DB_PASSWORD", QByteArray("not-it"));
    } else {
      QFile f(home.dbFile());
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(QByteArray(4096, '\x5a'));
    }
    MessageRecorder messages;
    QVERIFY(!StartUp(home.home()));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("Quovant中介管理系统"));
    QCOMPARE(messages.last().icon, MsgIcon::Error);
    QVERIFY2(messages.last().text.contains(engineText), qPrintable(messages.last().text));
    QVERIFY(NoWindows());
    if (damage == QLatin1String("missing")) QVERIFY(!QFile::exists(home.dbFile()));
  }

  void closingTheLoginWindowEndsWithoutBackup() {
    TestHome home;
    QTemporaryDir backups;
    ScopedEnv backupDir("QUOVANT_BACKUP_DIR", backups.path().toUtf8());
    QVERIFY(StartUp(home.home()));
    QVERIFY(!LoginForm->ended);
    LoginForm->close();
    QVERIFY(LoginForm->ended);
    QVERIFY(!LoginForm->isVisible());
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

  void programDirectory() {
    const QString exe = QDir::cleanPath(QCoreApplication::applicationDirPath());
    ScopedEnv homeVar("QUOVANT_HOME", QByteArray());
    qunsetenv("QUOVANT_HOME");
    QCOMPARE(ResolveHome({QStringLiteral("quovant")}), exe);
    QCOMPARE(ResolveHome(
                 {QStringLiteral("quovant"), QStringLiteral("--home"), QStringLiteral("/srv/qv/")}),
             QStringLiteral("/srv/qv"));
    QCOMPARE(ResolveHome({QStringLiteral("quovant"), QStringLiteral("--home=/srv/a")}),
             QStringLiteral("/srv/a"));
    qputenv("QUOVANT_HOME", "/srv/env");
    QCOMPARE(ResolveHome({QStringLiteral("quovant")}), QStringLiteral("/srv/env"));
    QCOMPARE(ResolveHome(
                 {QStringLiteral("quovant"), QStringLiteral("--home"), QStringLiteral("/srv/b")}),
             QStringLiteral("/srv/b"));
  }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
