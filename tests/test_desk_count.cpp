// Who is on: the main window counts the program's sessions on the server database; restore and
// cleanup refuse, changing nothing, while another desk is connected.
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QtTest>

#include "app/deskspanel.h"
#include "app/main.h"
#include "maintenance/datarestore.h"
#include "maintenance/sjql.h"
#include "platform/db/connection.h"
#include "platform/widgets/panels.h"
#include "store/desks.h"
#include "store/server.h"
#include "store/tessaryDM.h"
#include "support/app.h"

namespace {

const QString kSeekerCount = QStringLiteral("select count(*) from [求职登记]");

void AddSeeker(TestHome& h, const QString& name) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费]) values (?,'待介绍',0)"), {name});
}

// Starts the program and logs in while it is constructed, so a test can use the main window and
// its status bar at once. A failed start aborts the whole run instead of letting tests go on
// without windows.
struct Started : Program {
  Started() {
    if (!start()) qFatal("program did not start");
    loginAsSuperUser();
    mainForm->Panel5Click();
  }
};

}  // namespace

// The first two tests check the text form of session names and need no database. The other two
// need opposite engines, so one of them is skipped in each run.
class TestDeskCount : public QObject {
  Q_OBJECT

 private slots:
  void applicationNames_data() {
    // An empty desk means that the session is not counted. The prefix is matched with its case and
    // its blank, the operator's name is percent-decoded, and a host is required after the @.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("desk");
    QTest::newRow("operator") << "quovant %E5%BC%A0%E4%B8%89@pc1" << "张三@pc1";
    QTest::newRow("blank kept") << "quovant %E5%BC%A0 %E4%B8%89@pc1" << "张 三@pc1";
    // An @ within the name is sent as %40, so the plain one still marks where the host begins.
    QTest::newRow("@ in the name") << "quovant a%40b@pc1" << "a@b@pc1";
    QTest::newRow("before login") << "quovant @pc1" << "未登录@pc1";
    QTest::newRow("no host") << "quovant 张三@" << "";
    QTest::newRow("no @") << "quovant tests" << "";
    QTest::newRow("the tool") << "quovant-initdb" << "";
    QTest::newRow("another program") << "psql" << "";
    QTest::newRow("prefix case") << "Quovant a@pc1" << "";
  }
  void applicationNames() {
    QFETCH(QString, name);
    QFETCH(QString, desk);
    QCOMPARE(DeskOfApplicationName(name), desk);
  }

  void namesComeBackFromWhatTheProgramSends() {
    const QString host = QSysInfo::machineHostName();
    // The blank, the @ and the % are the characters that would break the name apart if they were
    // not encoded.
    for (const QString& op : {QStringLiteral("超级用户"), QStringLiteral("王 五"), QStringLiteral("a@b%c")})
      QCOMPARE(DeskOfApplicationName(ServerApplicationName(op)), op + u'@' + host);
    QCOMPARE(OtherDesksText({QStringLiteral("李四@pc2"), QStringLiteral("王五@pc3")}),
             QStringLiteral("还有 2 个工作站正在使用数据库（李四@pc2、王五@pc3），请先让它们退出。"));
  }

  void fileModeShowsNoCount() {
    if (TestHome::ServerEngine()) QSKIP("the file has no sessions");
    Started p;
    QCOMPARE(mainForm->StatusBar1->panelText(3), QString());
    QCOMPARE(OtherDesksRefusal(*tessaryDMForm->mainADOC), QString());
  }

  void serverCountsDesksAndRestoreAndCleanupWaitForThem() {
    if (!TestHome::ServerEngine()) QSKIP("sessions of the server");
    Started p;
    AddSeeker(p.home, QStringLiteral("甲"));
    // The fixture's own connection ("quovant tests") is no desk.
    QCOMPARE(mainForm->StatusBar1->panelText(3), DesksPanelText(1));

    db::Connection second;
    // Same machine but another operator: a session is told apart by its name and connection, not
    // by the host alone.
    second.openServer(p.home.serverConninfo(), ServerApplicationName(QStringLiteral("李四")));
    RefreshConnectedDesks(mainForm->StatusBar1);
    QCOMPARE(mainForm->StatusBar1->panelText(3), DesksPanelText(2));
    // The refusal counts the other desks, 1 here, while the panel counts this one as well and
    // shows 2.
    const QString refusal = QStringLiteral("还有 1 个工作站正在使用数据库（李四@%1），请先让它们退出。")
                                .arg(QSysInfo::machineHostName());

    MessageRecorder messages;
    int shown = 0;
    // Runs for each modal dialog that opens and presses its action button, so both refusals come
    // after the dialog is shown, as the count of 2 confirms.
    ModalScript script([&](QDialog* w) {
      ++shown;
      if (w == restoreForm) {
        // The test has put no file at this path; the refusal is expected all the same, so the
        // desks must be checked before the file is.
        restoreForm->Edit1->setText(p.home.home() + QStringLiteral("/backup/tessary.zrb"));
        restoreForm->BitBtn1->click();
      } else if (w == sjqlForm) {
        sjqlForm->BitBtn1->click();
      }
      return 0;
    });
    mainForm->BitBtn3->click();  // 数据恢复
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    QCOMPARE(messages.last().text, refusal);
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    mainForm->BitBtn5->click();  // 数据清理
    QCOMPARE(shown, 2);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().text, refusal);
    QCOMPARE(p.home.scalar(kSeekerCount).toInt(), 1);
    // The refusal also has to come before any backup is written.
    QVERIFY(!QFileInfo::exists(p.home.home() + QStringLiteral("/backup")) ||
            QDir(p.home.home() + QStringLiteral("/backup")).isEmpty());

    // Once it has gone, the cleanup runs.
    second.close();
    // The server may drop a closed session a little later, so each try refreshes the panel and
    // then reads it, for up to 3 seconds.
    QTRY_COMPARE_WITH_TIMEOUT((RefreshConnectedDesks(mainForm->StatusBar1),
                               mainForm->StatusBar1->panelText(3)),
                              DesksPanelText(1), 3000);
    mainForm->BitBtn5->click();
    QCOMPARE(messages.last().text, QStringLiteral("数据清理完毕！"));
    // The seeker that outlived the refusal is gone now, which shows that the earlier count of 1
    // was due to the other desk.
    QCOMPARE(p.home.scalar(kSeekerCount).toInt(), 0);
  }
};

QTEST_MAIN(TestDeskCount)
#include "test_desk_count.moc"
