// Lists that follow other desks. On the server every table notifies its channel on each
// committed change; an open list reopens itself after another connection's commit as it was
// (category, search text, current record, scroll position), waits while a window is over it,
// and does not come back for the program's own writes. In file mode nothing of this happens.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/dbgrid.h"
#include "app/gzry.h"
#include "employers/ygdw.h"
#include "fees/sfjllb.h"
#include "referrals/zjlb.h"
#include "settings/gzsz.h"
#include "settings/qtsz.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "store/notify.h"
#include "store/schema.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

const QDateTime kNow(QDate(2021, 6, 1), QTime(14, 2, 11));
const QString kNote = QStringLiteral("其他工作站更新了数据（14:02:11）");

// A seeker written by "another desk": the fixture's own connection.
int AddSeeker(TestHome& h, const QString& name, const QString& jobs, double fee = 0) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[欲从事岗位],"
                        "[登记时间]) values (?,'待介绍','男',?,0,?,'2021-06-01')"),
         {name, fee, jobs});
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

std::int64_t CurrentNo() {
  return tessaryDMForm->ADODS_qzdj->field(QStringLiteral("编号")).toInt();
}

}  // namespace

class TestFollow : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

  // Sixty 电工 without fees (the list's category 2 and search "电工" keep them) and a few
  // others; the list shows them newest first.
  void AddMany() {
    for (int i = 1; i <= 60; ++i) {
      AddSeeker(*home, QStringLiteral("电%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("电工"));
      if (i % 20 == 0) AddSeeker(*home, QStringLiteral("普%1").arg(i), QStringLiteral("普工"));
    }
  }

  // The seeker list on category 2 and search "电工", on the 12th row, scrolled by five rows.
  void FilterAndPick() {
    qzryForm->ComboBox1->setCurrentIndex(2);
    qzryForm->Edit1->setText(QStringLiteral("电工"));
    QVERIFY(ClickRow(qzryForm->DBGrid1, 12));
    qzryForm->DBGrid1->verticalScrollBar()->setValue(5);
  }

 private slots:
  void initTestCase() { home = OpenSeekerWindows(); }
  void cleanupTestCase() { CloseSeekerWindows(home); }
  void init() {
    StartOnFreshHome(home);
    os::SetClockForTests(kNow);
  }
  void cleanup() { os::SetClockForTests(QDateTime()); }

  void channelsArePlainAndOnePerTable() {
    QSet<QString> seen;
    for (const schema::Table& t : schema::Tables()) {
      const QString c = notify::Channel(t.name);
      QVERIFY2(!c.isEmpty(), qPrintable(t.name));
      QVERIFY2(QRegularExpression(QStringLiteral("^qv_[a-z0-9_]+$")).match(c).hasMatch(), qPrintable(c));
      QVERIFY2(!seen.contains(c), qPrintable(c));
      seen.insert(c);
    }
    QCOMPARE(notify::Channel(QStringLiteral("不存在的表")), QString());
    QCOMPARE(notify::Channels({schema::kSeekers, QStringLiteral("不存在的表"), schema::kSeekers}),
             QStringList{QStringLiteral("qv_seekers")});
  }

  // Inserts, updates, deletes and truncations of any table notify after the commit; a
  // rolled-back change does not; the listener's own commits are dropped.
  void everyTableNotifiesCommittedChanges() {
    if (!TestHome::ServerEngine()) QSKIP("the server's triggers");
    db::Connection listener;
    listener.openServer(home->serverConninfo(), QStringLiteral("quovant 测试@desk"));
    for (const schema::Table& t : schema::Tables()) listener.listen(notify::Channel(t.name));
    QSignalSpy spy(&listener, &db::Connection::notified);
    auto heard = [&] {
      QStringList got;
      QTest::qWait(300);
      for (const QList<QVariant>& args : spy) got << args[0].toString();
      spy.clear();
      got.sort();
      return got;
    };

    home->exec(QStringLiteral("insert into [学历] ([名称]) values ('博士后')"));
    home->exec(QStringLiteral("update [工作人员] set [电话号码]='1' where 1=0"));  // no row: still a change statement
    QCOMPARE(heard(), (QStringList{QStringLiteral("qv_lk_education"), QStringLiteral("qv_operators")}));

    home->exec(QStringLiteral("begin"));
    home->exec(QStringLiteral("insert into [单位登记] ([单位名称]) values ('回滚单位')"));
    QCOMPARE(heard(), QStringList());  // not before the commit
    home->exec(QStringLiteral("rollback"));
    QCOMPARE(heard(), QStringList());

    home->exec(QStringLiteral("delete from [收费登记]"));
    home->exec(QStringLiteral("truncate [求职登记]"));
    QCOMPARE(heard(), (QStringList{QStringLiteral("qv_fees"), QStringLiteral("qv_seekers")}));

    listener.exec(QStringLiteral("insert into [学历] ([名称]) values ('自己写的')"));
    QCOMPARE(heard(), QStringList());

    // Every table carries its trigger.
    for (const schema::Table& t : schema::Tables())
      QVERIFY2(home->scalar(QStringLiteral("select count(*) from pg_trigger where tgname = ?"),
                            {notify::TriggerName(t.name)}).toInt() == 1,
               qPrintable(t.name));
  }

  void listFollowsAnotherDesksCommit() {
    if (!TestHome::ServerEngine()) QSKIP("lists follow other desks on the server");
    AddMany();
    Screens screens;
    std::int64_t picked = 0;
    int scrolled = 0;
    qint64 took = -1;
    screens.on[qzryForm] = [&] {
      FilterAndPick();
      picked = CurrentNo();
      scrolled = qzryForm->DBGrid1->verticalScrollBar()->value();
      QVERIFY(scrolled > 0);
      // Another desk: a seeker the filter keeps, one it does not, and a fee of the current one.
      QElapsedTimer clock;
      clock.start();
      AddSeeker(*home, QStringLiteral("新电工"), QStringLiteral("电工"));
      AddSeeker(*home, QStringLiteral("新普工"), QStringLiteral("普工"));
      home->exec(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间]) "
                                "values (?,'x','退',5,'2021-06-01')"),
                 {int(picked)});
      QTRY_VERIFY_WITH_TIMEOUT(Names().contains(QStringLiteral("新电工")), 3000);
      took = clock.elapsed();
      QTRY_COMPARE_WITH_TIMEOUT(tessaryDMForm->ADOQ_sfjl->recordCount(), 1, 3000);
      QVERIFY(qzryForm->DBGrid2->isColumnHidden(0));  // the fee grid laid out again: no ID
      QVERIFY(!Names().contains(QStringLiteral("新普工")));
      QCOMPARE(qzryForm->ComboBox1->currentIndex(), 2);
      QCOMPARE(qzryForm->Edit1->text(), QStringLiteral("电工"));
      QCOMPARE(CurrentNo(), picked);
      QCOMPARE(qzryForm->DBGrid1->verticalScrollBar()->value(), scrolled);
      QVERIFY2(qzryForm->ListStatus->text().endsWith(QStringLiteral(" · ") + kNote),
               qPrintable(qzryForm->ListStatus->text()));
      QVERIFY(qzryForm->ListStatus->text().contains(QStringLiteral("求职内容：电工")));
    };
    qzryForm->OpenList();
    QVERIFY(took >= 0);
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
  }

  // A dialog over the list holds the reopening back until it has closed.
  void waitsWhileAWindowIsOver() {
    if (!TestHome::ServerEngine()) QSKIP("lists follow other desks on the server");
    AddMany();
    Screens screens;
    bool shownMeanwhile = true, shownAfter = false;
    std::int64_t picked = 0;
    screens.on[qzdjForm] = [&] {
      AddSeeker(*home, QStringLiteral("新电工"), QStringLiteral("电工"));
      QTest::qWait(1200);
      shownMeanwhile = Names().contains(QStringLiteral("新电工"));
      qzdjForm->reject();
    };
    screens.on[qzryForm] = [&] {
      FilterAndPick();
      picked = CurrentNo();
      qzryForm->BitBtn2->click();  // 修改: the registration dialog over the list
      QVERIFY(!qzryForm->ListStatus->text().contains(kNote));
      QTRY_VERIFY_WITH_TIMEOUT(Names().contains(QStringLiteral("新电工")), 1000);
      QCOMPARE(CurrentNo(), picked);
      shownAfter = true;
    };
    qzryForm->OpenList();
    QVERIFY(!shownMeanwhile);
    QVERIFY(shownAfter);
  }

  // The program's own write brings the list up to date itself (the status change reads its
  // row again); its notice does not reopen the list as well.
  void ownWritesDoNotComeBack() {
    if (!TestHome::ServerEngine()) QSKIP("lists follow other desks on the server");
    AddMany();
    QTest::qWait(300);  // the notices of those, while no list is open
    MessageRecorder messages;
    Screens screens;
    int reads = -1;
    screens.on[qzryForm] = [&] {
      QVERIFY(ClickRow(qzryForm->DBGrid1, 3));
      QSignalSpy opened(tessaryDMForm->ADODS_qzdj, &db::DataSet::dataChanged);
      qzryForm->BitBtn5->click();  // 失效, answered OK
      QCOMPARE(tessaryDMForm->ADODS_qzdj->field(QStringLiteral("状态")).toString(), schema::kInvalid);
      QTest::qWait(800);
      reads = int(opened.count());
      QCOMPARE(qzryForm->ListStatus->text().contains(kNote), false);
    };
    qzryForm->OpenList();
    QCOMPARE(messages.count(), 1);  // the question only
    QCOMPARE(reads, 0);
  }

  // Each list window follows the tables it shows: another desk's row appears in its list.
  void everyListWindowFollows_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("insert");
    QTest::newRow("operators") << "gzry"
                               << "insert into [工作人员] ([职员姓名]) values ('新职员')";
    QTest::newRow("job types") << "gzsz"
                               << "insert into [工种设置] ([工种名称]) values ('新工种')";
    QTest::newRow("referrals") << "zjlb"
                               << "insert into [职介登记] ([编号],[求职人员],[介绍结果]) values (1,'某人','介绍中')";
    QTest::newRow("lookups") << "qtsz" << "insert into [学历] ([名称]) values ('博士后')";
    QTest::newRow("employers") << "ygdw"
                               << "insert into [单位登记] ([单位名称]) values ('新单位')";
    QTest::newRow("openings") << "ygdw"
                              << "insert into [用工登记] ([状态],[工作地点],[岗位名称]) values ('有效','老单位','电工')";
  }
  void everyListWindowFollows() {
    if (!TestHome::ServerEngine()) QSKIP("lists follow other desks on the server");
    QFETCH(QString, window);
    QFETCH(QString, insert);
    home->exec(QStringLiteral("insert into [单位登记] ([单位名称]) values ('老单位')"));
    QTest::qWait(300);
    TtessaryDMForm* dm = tessaryDMForm;
    QDialog* shown = nullptr;
    db::DataSet* list = nullptr;
    std::function<void()> open;
    if (window == u"gzry") {
      auto* w = gzryForm;
      shown = w;
      list = dm->ADODS_gzry;
      open = [w] { w->OpenList(); };
    } else if (window == u"gzsz") {
      auto* w = gzszForm;
      shown = w;
      list = dm->ADODS_gzsz;
      open = [w] { w->OpenList(); };
    } else if (window == u"zjlb") {
      auto* w = zjlbForm;
      shown = w;
      list = dm->ADODS_zjlb;
      open = [w] { w->OpenList(); };
    } else if (window == u"qtsz") {
      auto* w = qtszForm;
      shown = w;
      list = dm->ADODS_xl;
      open = [w] { w->OpenLists(); };
    } else {
      auto* w = ygdwForm;
      shown = w;
      // The openings are those of the current employer, the only one.
      list = insert.contains(QStringLiteral("用工登记")) ? dm->ADOQ_zgxx : dm->ADODS_dwdjds;
      open = [w] { w->OpenList(); };
    }
    Screens screens;
    int before = -1, after = -1;
    screens.on[shown] = [&] {
      before = list->recordCount();
      home->exec(insert);
      QTRY_COMPARE_WITH_TIMEOUT(list->recordCount(), before + 1, 1000);
      after = list->recordCount();
    };
    open();
    QCOMPARE(after, before + 1);
  }

  // The fee records of a period follow another desk's fee, their statistics with them.
  void feeRecordsFollowWithTheirTotals() {
    if (!TestHome::ServerEngine()) QSKIP("lists follow other desks on the server");
    os::SetClockForTests(kNow);
    const int no = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("电工"));
    auto fee = [&](const char* way, double amount) {
      home->exec(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间]) "
                                "values (?,'甲',?,?,'2021-06-01')"),
                 {no, QString::fromUtf8(way), amount});
    };
    fee("收", 100);
    QTest::qWait(300);
    Screens screens;
    bool ran = false;
    screens.on[sfjllbForm] = [&] {
      QCOMPARE(tessaryDMForm->ADOQ_sfdjxx->recordCount(), 1);
      fee("收", 50.5);
      fee("退", 20);
      QTRY_COMPARE_WITH_TIMEOUT(tessaryDMForm->ADOQ_sfdjxx->recordCount(), 3, 3000);
      QTRY_COMPARE_WITH_TIMEOUT(sfjllbForm->Label15->text(), QStringLiteral("130.50"), 1000);
      QCOMPARE(sfjllbForm->Label10->text(), QStringLiteral("2"));
      QCOMPARE(sfjllbForm->Label11->text(), QStringLiteral("150.50"));
      QCOMPARE(sfjllbForm->Label12->text(), QStringLiteral("1"));
      QCOMPARE(sfjllbForm->Label14->text(), QStringLiteral("3"));
      ran = true;
      sfjllbForm->BitBtn2->click();
    };
    sfjllbForm->OpenToday();
    QVERIFY(ran);
  }

  // Rows typed into a lookup list wait for its close: another desk's change does not read the
  // list again over them.
  void pendingEditsHoldTheListBack() {
    if (!TestHome::ServerEngine()) QSKIP("lists follow other desks on the server");
    TqtszForm window;
    Screens screens;
    QString typed;
    int pendingRows = -1;
    screens.on[&window] = [&] {
      window.PageControl1->setCurrentIndex(1);  // 学历要求
      window.BitBtn1->click();                  // 增加: a new row, its cell open
      if (QLineEdit* cell = qobject_cast<QLineEdit*>(window.DBGrid2->cellEditor()))
        cell->setText(QStringLiteral("自考本科"));
      window.DBGrid2->commitEdit();
      tessaryDMForm->ADODS_xl->post();
      home->exec(QStringLiteral("insert into [学历] ([名称]) values ('博士后')"));
      QTest::qWait(800);
      pendingRows = tessaryDMForm->ADODS_xl->recordCount();
      typed = tessaryDMForm->ADODS_xl->value(pendingRows - 1, 1).toString();
      QVERIFY(tessaryDMForm->ADODS_xl->hasPendingUpdates());
    };
    const int before = home->scalar(QStringLiteral("select count(*) from [学历]")).toInt();
    window.OpenLists();
    QCOMPARE(typed, QStringLiteral("自考本科"));
    QCOMPARE(pendingRows, before + 1);  // the list as read, with the typed row, not the other desk's
    // The close wrote it.
    QCOMPARE(home->scalar(QStringLiteral("select count(*) from [学历] where [名称]='自考本科'")).toInt(), 1);
  }

  void fileModeStaysStill() {
    if (TestHome::ServerEngine()) QSKIP("the encrypted file has no notices");
    AddMany();
    Screens screens;
    screens.on[qzryForm] = [&] {
      FilterAndPick();
      AddSeeker(*home, QStringLiteral("新电工"), QStringLiteral("电工"));
      QTest::qWait(700);
      QVERIFY(!Names().contains(QStringLiteral("新电工")));
      QVERIFY(!qzryForm->ListStatus->text().contains(kNote));
    };
    qzryForm->OpenList();
  }
};

QTEST_MAIN(TestFollow)
#include "test_follow.moc"
