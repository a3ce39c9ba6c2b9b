// Start-up on the server: its refusals, no file lock, and the name it gives itself.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QUrl>
#include <QtTest>

#include "app/login.h"
#include "app/startup.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/os/settings.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// The query runs on the data module's own connection and pg_backend_pid() narrows it to that same
// session, so the names of other sessions on the server cannot come back. It needs tessaryDMForm,
// so it can be called only after a successful start.
QString NameOnServer() {
  db::Query q(tessaryDMForm->mainADOC);
  q.setSQL(QStringLiteral("select application_name from pg_stat_activity where pid = pg_backend_pid()"));
  q.open();
  return q.value(0, 0).toString();
}

}  // namespace

class TestServerStartup : public QObject {
  Q_OBJECT
 private slots:
  void refusals_data();
  void refusals();
  void startsWithoutALockAndNamesItself();
  void aPasswordInAReadableIniIsPointedOut();
};

// The two connection rows stop at the opening bracket, because the reason that follows it is not
// compared. Rows with damage leave the server setting alone and break the schema instead.
void TestServerStartup::refusals_data() {
  QTest::addColumn<QString>("server");  // "" keeps the home's own database
  QTest::addColumn<QString>("damage");
  QTest::addColumn<QString>("expected");
  // A host that begins with a slash is a socket directory to libpq. This one does not exist, and
  // connect_timeout bounds the attempt.
  QTest::newRow("unreachable") << "host=/nonexistent/qv connect_timeout=2" << ""
                               << "无法连接数据库服务器：/nonexistent/qv（";
  // The plus sign asks for the home's working connection string with " user=nobody_here" added, so
  // the server is reached and only the login fails.
  QTest::newRow("refused login") << "+ user=nobody_here" << ""
                                 << "数据库服务器拒绝登录：nobody_here（";
  QTest::newRow("missing column") << "" << "alter table [收费登记] drop column [说明]"
                                  << "数据库结构不完整：缺少收费登记.说明列";
  QTest::newRow("missing table") << "" << "drop table [交通]" << "数据库结构不完整：缺少交通表";
}

void TestServerStartup::refusals() {
  QFETCH(QString, server);
  QFETCH(QString, damage);
  QFETCH(QString, expected);
  TestHome home;
  // mid(1) drops the plus sign and keeps the blank behind it, which separates the added keyword
  // from the string before it.
  if (server.startsWith(u'+'))
    os::WriteIniValue(home.home(), QStringLiteral("Server"), home.serverConninfo() + server.mid(1));
  else if (!server.isEmpty())
    os::WriteIniValue(home.home(), QStringLiteral("Server"), server);
  // The damage goes in before StartUp, which must find it by itself and not through a later
  // failing statement.
  if (!damage.isEmpty()) home.exec(damage);
  MessageRecorder messages;
  QVERIFY(!StartUp(home.home()));
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  QVERIFY2(messages.last().text.startsWith(expected), qPrintable(messages.last().text));
  // A refused start must leave neither the data module nor the login window behind.
  QVERIFY(!tessaryDMForm && !LoginForm);
}

void TestServerStartup::startsWithoutALockAndNamesItself() {
  Program p;
  QVERIFY(p.home.onServer());
  QVERIFY(p.start());
  QVERIFY(tessaryDMForm->mainADOC->isServer());
  QVERIFY(!QFile::exists(p.home.dbFile() + QStringLiteral(".lock")));
  const QString host = QSysInfo::machineHostName();
  QCOMPARE(NameOnServer(), QStringLiteral("quovant @%1").arg(host));
  // The login changes the name of the running session: before it the part between "quovant" and
  // "@" is empty, after it the operator stands there.
  p.loginAsSuperUser();
  // The server keeps ASCII only: the name comes percent-encoded and reads back whole.
  QCOMPARE(NameOnServer(), QStringLiteral("quovant %E8%B6%85%E7%BA%A7%E7%94%A8%E6%88%B7@%1").arg(host));
  // For example 超 is the UTF-8 bytes E8 B6 85 and travels as %E8%B6%85, so decoding the ASCII text
  // gives the operator's name again.
  QCOMPARE(QUrl::fromPercentEncoding(NameOnServer().toLatin1()), QStringLiteral("quovant 超级用户@%1").arg(host));
}

void TestServerStartup::aPasswordInAReadableIniIsPointedOut() {
  TestHome home;
  // The test cluster trusts its socket: the password is never asked for.
  os::WriteIniValue(home.home(), QStringLiteral("Server"),
                    home.serverConninfo() + QStringLiteral(" password=secret"));
  // The read bits for group and others are what the warning is about. The second half repeats the
  // start with the same file and owner bits only, and expects silence.
  QFile::setPermissions(os::IniPath(home.home()),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  {
    MessageRecorder messages;
    QVERIFY(StartUp(home.home()));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    QVERIFY2(messages.last().text.contains(QStringLiteral("chmod 600")), qPrintable(messages.last().text));
    // The first start is ended before the file's permissions change, so the second one reads the
    // settings anew.
    ShutDown();
  }
  QFile::setPermissions(os::IniPath(home.home()), QFile::ReadOwner | QFile::WriteOwner);
  MessageRecorder messages;
  QVERIFY(StartUp(home.home()));
  QCOMPARE(messages.count(), 0);
  ShutDown();
}

int main(int argc, char* argv[]) {
  // Set before the application object and the tests exist, so that it is in place when the first
  // home is made.
  qputenv("QUOVANT_TEST_ENGINE", "server");
  QApplication app(argc, argv);
  TestServerStartup test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_server_startup.moc"
