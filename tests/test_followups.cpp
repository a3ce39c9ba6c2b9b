// The follow-ups at login: what is due around the day limits, the window after a login or
// shift change (and never on a quiet day), its double-clicks and "今天不再提醒".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "app/dbtx.h"
#include "app/login.h"
#include "app/main.h"
#include "app/relogin.h"
#include "employers/ygdw.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/os/settings.h"
#include "seekers/qzry.h"
#include "store/followups.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// Every age in these tests counts back from this day, and init() sets the clock to the same day,
// so the results do not depend on when the tests run.
const QDate kToday(2026, 3, 20);

// Gives the date as the text the tables store: Ago(8) is 2026-03-12.
QString Ago(int days) { return kToday.addDays(-days).toString(QStringLiteral("yyyy-MM-dd")); }

// Returns the new row's number by reading back the highest 编号, which is right only while nothing
// else inserts between the two statements.
int AddSeeker(TestHome& h, const QString& name, const QString& status, int registeredAgo) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[登记时间]) values (?,?,?)"),
         {name, status, Ago(registeredAgo)});
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

// The referral belongs to its seeker through seekerNo; the name is stored beside it as plain text,
// so the caller has to pass the matching one.
void AddReferral(TestHome& h, int seekerNo, const QString& name, const QString& employer,
                 const QString& result, int ago) {
  h.exec(QStringLiteral("insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],[招工工种],"
                        "[介绍结果]) values (?,?,?,?,?,?)"),
         {seekerNo, Ago(ago), name, employer, QStringLiteral("电工"), result});
}

// The employer's name goes into 工作地点, and it must equal a 单位名称 in 单位登记 for the opening to be found
// under that employer.
int AddOpening(TestHome& h, const QString& employer, const QString& job, const QString& status,
               int ago) {
  h.exec(QStringLiteral("insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称]) "
                        "values (?,?,?,?)"),
         {Ago(ago), status, employer, job});
  return h.scalar(QStringLiteral("select max([编号]) from [用工登记]")).toInt();
}

// Joins name and age, as "甲/8", so that one list comparison checks who is due, for how long and in
// which order.
QStringList Names(const QList<followups::Line>& lines) {
  QStringList out;
  for (const followups::Line& l : lines) out << l.name + QLatin1Char('/') + QString::number(l.days);
  return out;
}

// The events go to the viewport because visualItemRect gives viewport coordinates. The grid's page
// must be the current one. A failed QVERIFY returns from this helper only, and the calling test
// carries on.
void DoubleClickCell(QTableWidget* t, int row) {
  QVERIFY(row < t->rowCount());
  const QRect r = t->visualItemRect(t->item(row, 0));
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

// A day's work: 张三's referral 8 days old (due), 李四's 7 days old (not yet), and an
// opening 61 days old (due).
struct Office : Program {
  int zhang = 0, li = 0, opening = 0;
  // The base Program is built first, so home is ready here. The rows go in before start() and the
  // login, which is when the due work is looked up.
  Office() {
    zhang = AddSeeker(home, QStringLiteral("张三"), QStringLiteral("介绍中"), 30);
    li = AddSeeker(home, QStringLiteral("李四"), QStringLiteral("介绍中"), 30);
    AddReferral(home, zhang, QStringLiteral("张三"), QStringLiteral("甲厂"), QStringLiteral("介绍中"), 8);
    AddReferral(home, li, QStringLiteral("李四"), QStringLiteral("乙厂"), QStringLiteral("介绍中"), 7);
    home.exec(QStringLiteral("insert into [单位登记] ([单位名称]) values (?),(?)"),
              {QStringLiteral("甲厂"), QStringLiteral("乙厂")});
    // A second, newer opening of the same employer: it is not due, and it makes the double-click
    // test prove that the right one of two openings is selected.
    AddOpening(home, QStringLiteral("乙厂"), QStringLiteral("焊工"), QStringLiteral("有效"), 10);
    opening = AddOpening(home, QStringLiteral("乙厂"), QStringLiteral("电工"), QStringLiteral("有效"), 61);
    // The second operator, needed for the shift change and for muting per operator; the password
    // is the one typed into the relogin window.
    home.exec(QStringLiteral("insert into [工作人员] ([职员姓名],[操作密码]) values (?,?)"),
              {QStringLiteral("王五"), QStringLiteral("abc")});
  }
};

}  // namespace

// Each test builds its own home and data. The clock is shared by the whole process, so it is set
// before every test and reset after it.
class TestFollowups : public QObject {
  Q_OBJECT
 private slots:
  void init() { os::SetClockForTests(QDateTime(kToday, QTime(9, 0))); }
  // Qt Test runs this after a failed test too, so a fixed clock does not carry over into the next
  // one.
  void cleanup() { os::SetClockForTests(QDateTime()); }

  void dueAroundTheDayLimits_data();
  void dueAroundTheDayLimits();
  void quietDayShowsNothing();
  void dueWorkOpensBesideTheMainWindow();
  void doubleClickOpensTheRecord();
  void mutedPerOperatorAndDay();
};

// An empty day value means that the setting is not written at all. The expected lists run from the
// oldest to the newest, and an age must exceed its limit: with 7 days, 甲 at 8 is due and 乙 at 7 is
// not.
void TestFollowups::dueAroundTheDayLimits_data() {
  QTest::addColumn<QString>("followUpDays");
  QTest::addColumn<QString>("openingDays");
  QTest::addColumn<QStringList>("referrals");
  QTest::addColumn<QStringList>("seekers");
  QTest::addColumn<QStringList>("openings");
  QTest::newRow("defaults 7 and 60")
      << QString() << QString() << QStringList{"甲/8"} << QStringList{"丙/20", "甲/8"}
      << QStringList{"电工/61"};
  QTest::newRow("3 and 10 days")
      << "3" << "10" << QStringList{"甲/8", "乙/7", "丁/4"}
      << QStringList{"丙/20", "甲/8", "乙/7", "丁/4"}
      << QStringList{"电工/61", "普工/60", "焊工/11"};
  // A negative number and a text that is no number both fall back, giving the same lists as no
  // settings at all.
  QTest::newRow("unreadable values give the defaults")
      << "-1" << "abc" << QStringList{"甲/8"} << QStringList{"丙/20", "甲/8"}
      << QStringList{"电工/61"};
}

void TestFollowups::dueAroundTheDayLimits() {
  QFETCH(QString, followUpDays);
  QFETCH(QString, openingDays);
  QFETCH(QStringList, referrals);
  QFETCH(QStringList, seekers);
  QFETCH(QStringList, openings);
  TestHome h;
  if (!followUpDays.isEmpty()) os::WriteIniValue(h.home(), QStringLiteral("FollowUpDays"), followUpDays);
  if (!openingDays.isEmpty()) os::WriteIniValue(h.home(), QStringLiteral("OpeningDays"), openingDays);
  // 甲: referral 8 days old; 乙: 7 days; 丁: 4 days; 丙: 介绍中 without a referral,
  // registered 20 days ago; 戊: the last referral is recent although an older one is open.
  const int jia = AddSeeker(h, QStringLiteral("甲"), QStringLiteral("介绍中"), 40);
  AddReferral(h, jia, QStringLiteral("甲"), QStringLiteral("A厂"), QStringLiteral("介绍中"), 8);
  const int yi = AddSeeker(h, QStringLiteral("乙"), QStringLiteral("介绍中"), 40);
  AddReferral(h, yi, QStringLiteral("乙"), QStringLiteral("A厂"), QStringLiteral("介绍中"), 7);
  const int ding = AddSeeker(h, QStringLiteral("丁"), QStringLiteral("介绍中"), 40);
  AddReferral(h, ding, QStringLiteral("丁"), QStringLiteral("A厂"), QStringLiteral("介绍中"), 4);
  // Without a referral the age counts from the registration, hence 丙/20. 甲 registered 40 days ago
  // but appears as 甲/8, because a referral takes precedence.
  AddSeeker(h, QStringLiteral("丙"), QStringLiteral("介绍中"), 20);
  const int wu = AddSeeker(h, QStringLiteral("戊"), QStringLiteral("介绍中"), 40);
  // This old referral already has its result, and the open one below is a day old, so 戊 is in no
  // list even with the limit at 3 days.
  AddReferral(h, wu, QStringLiteral("戊"), QStringLiteral("A厂"), QStringLiteral("失败"), 30);
  AddReferral(h, wu, QStringLiteral("戊"), QStringLiteral("B厂"), QStringLiteral("介绍中"), 1);
  // Not due however old: results given, seekers not 介绍中, openings no longer 有效.
  const int ji = AddSeeker(h, QStringLiteral("己"), QStringLiteral("成功"), 90);
  AddReferral(h, ji, QStringLiteral("己"), QStringLiteral("A厂"), QStringLiteral("成功"), 90);
  AddSeeker(h, QStringLiteral("庚"), QStringLiteral("待介绍"), 90);
  AddOpening(h, QStringLiteral("A厂"), QStringLiteral("电工"), QStringLiteral("有效"), 61);
  // Exactly on the default limit of 60, so it is due only in the case with 10 days.
  AddOpening(h, QStringLiteral("A厂"), QStringLiteral("普工"), QStringLiteral("有效"), 60);
  AddOpening(h, QStringLiteral("A厂"), QStringLiteral("焊工"), QStringLiteral("有效"), 11);
  AddOpening(h, QStringLiteral("A厂"), QStringLiteral("司机"), QStringLiteral("失效"), 200);

  h.openDataModule();
  const followups::Due due =
      followups::Compute(*tessaryDMForm->mainADOC, kToday, followups::FollowUpDays(h.home()),
                         followups::OpeningDays(h.home()));
  // The result is already held in due, and closing comes before the checks because a failed
  // QCOMPARE returns at once and would leave the data module open.
  h.closeDataModule();
  QCOMPARE(Names(due.referrals), referrals);
  QCOMPARE(Names(due.seekers), seekers);
  QCOMPARE(Names(due.openings), openings);
  // 丙 is the oldest in all three cases and has no referral, so there is no employer to show.
  if (!due.seekers.isEmpty()) QCOMPARE(due.seekers.first().employer, QString());
  QCOMPARE(due.referrals.first().employer, QStringLiteral("A厂"));
  QCOMPARE(due.referrals.first().seekerNo, std::int64_t(jia));
}

void TestFollowups::quietDayShowsNothing() {
  Program p;
  // Seven days is exactly the default limit, the oldest a seeker can be without being due.
  AddSeeker(p.home, QStringLiteral("张三"), QStringLiteral("介绍中"), 7);
  QVERIFY(p.start());
  int modal = 0;
  // The comma counts the window and then returns 0. The script must exist before the login, or a
  // window opened during it would go uncounted.
  ModalScript script([&](QDialog*) { return ++modal, 0; });
  p.loginAsSuperUser();
  QVERIFY(mainForm->isVisible());
  QVERIFY(!dbtxForm->isVisible());
  QCOMPARE(modal, 0);
}

void TestFollowups::dueWorkOpensBesideTheMainWindow() {
  Office o;
  QVERIFY(o.start());
  QList<QDialog*> modal;
  ModalScript script([&](QDialog* w) { return modal << w, 0; });
  o.loginAsSuperUser();
  QVERIFY(mainForm->isVisible());
  QVERIFY(dbtxForm->isVisible());
  // The reminders must not block the main window, so they are neither modal themselves nor seen by
  // the script above.
  QVERIFY(!dbtxForm->isModal());
  QVERIFY(modal.isEmpty());
  QCOMPARE(dbtxForm->windowTitle(), QStringLiteral("待办提醒"));
  QCOMPARE(dbtxForm->PageControl1->count(), 3);
  // Only 张三 counts at 8 days. 李四 registered 30 days ago, but the 7 days since the referral decide,
  // on this page and on the next.
  QCOMPARE(dbtxForm->PageControl1->tabText(0), QStringLiteral("未出结果的介绍（1）"));
  QCOMPARE(dbtxForm->PageControl1->tabText(1), QStringLiteral("介绍中的求职人员（1）"));
  QCOMPARE(dbtxForm->PageControl1->tabText(2), QStringLiteral("长期有效的招工（1）"));
  QCOMPARE(dbtxForm->StringGrid1->item(0, 0)->text(), QStringLiteral("张三"));
  QCOMPARE(dbtxForm->StringGrid1->item(0, 1)->text(), QStringLiteral("甲厂"));
  QCOMPARE(dbtxForm->StringGrid1->item(0, 4)->text(), QStringLiteral("8天"));
  QCOMPARE(dbtxForm->StringGrid3->item(0, 0)->text(), QStringLiteral("电工"));
  QCOMPARE(dbtxForm->StringGrid3->item(0, 1)->text(), QStringLiteral("乙厂"));
  QCOMPARE(dbtxForm->StringGrid3->item(0, 3)->text(), QStringLiteral("61天"));
  QCOMPARE(dbtxForm->CheckBox1->text(), QStringLiteral("今天不再提醒"));
  dbtxForm->BitBtn1->click();
  QVERIFY(!dbtxForm->isVisible());

  // One more day: 李四's referral is due too, and the shift change shows it.
  os::SetClockForTests(QDateTime(kToday.addDays(1), QTime(9, 0)));
  // Set up before the button is clicked, since the shift change runs as a modal window and the
  // click returns only when that has closed.
  ModalScript relogin([&](QDialog* w) {
    if (w == reloginForm) {
      SelectOperator(reloginForm->ComboBox1, QStringLiteral("王五"));
      reloginForm->Edit1->setText(QStringLiteral("abc"));
      reloginForm->BitBtn1->click();
    }
    return 0;
  });
  mainForm->ToolButton15->click();
  QCOMPARE(operatorName, QStringLiteral("王五"));
  QVERIFY(dbtxForm->isVisible());
  // A day later the two referrals are 9 and 8 days old, so both exceed the limit of 7.
  QCOMPARE(dbtxForm->PageControl1->tabText(0), QStringLiteral("未出结果的介绍（2）"));
}

void TestFollowups::doubleClickOpensTheRecord() {
  Office o;
  QVERIFY(o.start());
  o.loginAsSuperUser();
  QVERIFY(dbtxForm->isVisible());
  QString seekerShown, employerShown, openingShown;
  // The records are read while the list window is open, which is when the data sets stand on the
  // row that the double-click asked for.
  ModalScript script([&](QDialog* w) {
    if (w == qzryForm)
      seekerShown = tessaryDMForm->ADODS_qzdj->field(QStringLiteral("姓名")).toString();
    if (w == ygdwForm) {
      employerShown = tessaryDMForm->ADODS_dwdjds->field(QStringLiteral("单位名称")).toString();
      openingShown = tessaryDMForm->ADOQ_zgxx->field(QStringLiteral("岗位名称")).toString();
    }
    return 0;
  });
  // 张三 is the first seeker in the list, so open the second page on 李四 first: with the
  // follow-up days at 6 both are due, 李四 second.
  os::WriteIniValue(o.home.home(), QStringLiteral("FollowUpDays"), QStringLiteral("6"));
  // ShowDue() reads the settings and computes the lists again, so the new limit takes effect
  // without another login: 8 and 7 days both exceed 6.
  QVERIFY(dbtxForm->ShowDue());
  dbtxForm->PageControl1->setCurrentIndex(1);
  DoubleClickCell(dbtxForm->StringGrid2, 1);
  QCOMPARE(seekerShown, QStringLiteral("李四"));
  dbtxForm->PageControl1->setCurrentIndex(0);
  // The last seeker shown was 李四, so this passes only if the double-click really moves to 张三.
  DoubleClickCell(dbtxForm->StringGrid1, 0);
  QCOMPARE(seekerShown, QStringLiteral("张三"));
  dbtxForm->PageControl1->setCurrentIndex(2);
  DoubleClickCell(dbtxForm->StringGrid3, 0);
  // 乙厂 was entered after 甲厂 and 电工 after 焊工, so both the employer and the opening had to be looked
  // for.
  QCOMPARE(employerShown, QStringLiteral("乙厂"));
  QCOMPARE(openingShown, QStringLiteral("电工"));
  QVERIFY(dbtxForm->isVisible());
}

void TestFollowups::mutedPerOperatorAndDay() {
  Office o;
  QVERIFY(o.start());
  o.loginAsSuperUser();
  QVERIFY(dbtxForm->isVisible());
  dbtxForm->CheckBox1->click();
  // The mark is stored by the tick itself, before the window is closed.
  QVERIFY(followups::MutedToday(o.home.home(), kSuper, kToday));
  dbtxForm->BitBtn1->click();

  // The same operator again today: nothing; another operator: shown.
  QVERIFY(!dbtxForm->ShowDue());
  // Sets the current operator directly, in place of a shift change; ShowDue() goes by this name.
  operatorName = QStringLiteral("王五");
  QVERIFY(dbtxForm->ShowDue());
  // The box shows the mark of the current operator, so the tick made by the other one must not
  // appear here.
  QVERIFY(!dbtxForm->CheckBox1->isChecked());
  dbtxForm->CheckBox1->click();
  operatorName = kSuper;
  // The marks of one day stand side by side: adding one for 王五 leaves the earlier one in force.
  QVERIFY(!dbtxForm->ShowDue());
  operatorName = QStringLiteral("王五");
  QVERIFY(!dbtxForm->ShowDue());
  // The next day the reminders are back for everyone, and yesterday's marks are dropped.
  os::SetClockForTests(QDateTime(kToday.addDays(1), QTime(8, 0)));
  QVERIFY(dbtxForm->ShowDue());
  dbtxForm->CheckBox1->click();
  // The stored value is the day followed by the muted names, here "2026-03-21 王五"; the first mark
  // of a new day replaces the old value and its names.
  QCOMPARE(os::ReadIniValue(o.home.home(), QStringLiteral("FollowUpMuted")),
           kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 王五"));
  // Unticking brings them back.
  dbtxForm->CheckBox1->click();
  QVERIFY(dbtxForm->ShowDue());
}

// The tests show real windows and click in them, so they need the full QApplication that this
// macro creates.
QTEST_MAIN(TestFollowups)
#include "test_followups.moc"
