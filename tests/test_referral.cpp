// The referral dialog from its three openers, automatic matching in both directions and the
// recommendation letter read back from its PDF.
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <map>
#include <memory>

#include "app/startup.h"
#include "platform/os/clock.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "platform/widgets/dbgrid.h"
#include "platform/report/preview.h"
#include "platform/widgets/modal.h"
#include "printing/mypreview.h"
#include "employers/ygdw.h"
#include "employers/ygdwxz.h"
#include "referrals/tjxreport.h"
#include "referrals/zjdj.h"
#include "referrals/zyjs.h"
#include "seekers/qzry.h"
#include "seekers/qzryxz.h"
#include "settings/userinfo.h"
#include "store/idcard.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/pdf.h"
#include "support/referrals.h"

namespace {

// Each modal showing runs the script of its window; previews are counted and closed.
struct Scripts {
  // Keyed by the window's address and looked up at each showing, so a test may replace an entry
  // between two showings of the same dialog. A window without an entry gets no script.
  std::map<QDialog*, std::function<void()>> on;
  QList<int> previewPages;
  // Captures this, so the object has to stay where it was built. Declared last: the map and the
  // page list exist before the script can run and outlive it.
  ModalScript script{[this](QDialog* w) {
    auto it = on.find(w);
    if (it != on.end()) it->second();
    // Applies whether or not the window has an entry. The page count is read before the close, and
    // the close lets the code that opened the preview carry on.
    if (auto* p = qobject_cast<TPravelPreview*>(w)) {
      previewPages << p->QRPreview1->pageCount();
      p->close();
    }
    return 0;
  }};
};

// Flattens the referral table into one string, cells joined by a bar and rows by a newline in ID
// order. An empty table gives an empty string, which is how the tests prove that nothing was
// written. An empty 说明 leaves a trailing bar, as in "…|电工|介绍中|".
QString Referrals(TestHome& h) {
  QStringList out;
  for (const QVariantList& r :
       h.rows(QStringLiteral("select [介绍时间],[编号],[求职人员],[招工单位],[招工工种],[介绍结果],"
                             "[说明] from [职介登记] order by [ID]"))) {
    QStringList cells;
    for (const QVariant& v : r) cells << v.toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out.join(QLatin1Char('\n'));
}

// Evaluated once, before main runs, so it holds the system's date and is not moved by the test
// that sets its own clock.
const QString kToday = os::Today().toString(QStringLiteral("yyyy-MM-dd"));

}  // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every case starts
// from the same three seekers, one employer and one opening. Checks inside a script lambda return
// only from that lambda: a failure there is recorded, but the code that opened the window still
// runs on.
class TestReferral : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;
  // Messages caught by the responder from init, oldest first. Tests check the size as well as the
  // text, so an additional message also fails them.
  QList<Message> boxes;
  // The numbers AddSeeker returned, compared later with 编号 in the referral rows and with the
  // dialog's seekerNo.
  int zhang = 0, li = 0, wang = 0;

  // The seeker list open on its seekers, newest first: 王 李 张.
  void WithSeekerList(const std::function<void()>& act, Scripts& s) {
    // The action has to be registered before OpenList, because it runs while the list is showing.
    // Code after this helper returns sees the list already dismissed.
    s.on[qzryForm] = act;
    qzryForm->OpenList();
  }

 private slots:
  void init() {
    boxes.clear();
    // Installed before anything is opened, so a message raised during startup is collected too.
    SetMessageResponder([this](const Message& m) {
      boxes << m;
      return MsgResult::Ok;
    });
    // The order matters: the data module works on the home just made, and the windows are created
    // once the data module is open.
    home = std::make_unique<TestHome>();
    home->openDataModule();
    CreateAllWindows();
    agencyName = QStringLiteral("远航人才");
    // This number is expected on the reply slip of the letter, beside the agency name set above.
    home->exec(QStringLiteral("update [用户信息] set [联系电话]='0571-5550123'"));
    // Two desired jobs in one field, so 张三 fits an opening for 电工 as well as one for 焊工. Added
    // first, he is row 2 of the newest-first list.
    zhang = AddSeeker(*home, QStringLiteral("张三"), QStringLiteral("待介绍"),
                      QStringLiteral("电工、焊工"), QStringLiteral("13900000001"));
    // Already 介绍中 and without a mobile number: the seeker that the list's buttons must turn down.
    li = AddSeeker(*home, QStringLiteral("李四"), QStringLiteral("介绍中"), QStringLiteral("电工"));
    // Not an exact match for the opening below. He is offered because 高级电工 contains 电工.
    wang = AddSeeker(*home, QStringLiteral("王五"), QStringLiteral("待介绍"),
                     QStringLiteral("高级电工"), QStringLiteral("13900000003"));
    AddEmployer(*home, QStringLiteral("宏达机械"), QStringLiteral("刘经理"),
                QStringLiteral("0571-8888"));
    AddOpening(*home, QStringLiteral("宏达机械"), QStringLiteral("电工"));
  }
  void cleanup() {
    // The responder captures this test object, so it is withdrawn first. The windows and data go
    // next, and the home they work on goes last.
    SetMessageResponder({});
    ShutDown();
    home.reset();
  }

  void statementsAreBoundExactly() {
    // The three names are the values the insert takes beyond the dialog's own field table.
    QVERIFY(BindsExactly(TzjdjForm::InsertSql, zjdjForm->fields, {"jssj", "bh", "jsjg"}));
  }

  // From the tool bar: both refusals with the focus; the seeker through the picker; the
  // row written trimmed with today's date; the seeker "介绍中"; the list untouched.
  void standaloneReferral() {
    db::DataSet* list = tessaryDMForm->ADODS_qzdj;
    list->open();
    // Row numbers start at 0, so this is the last of three rows. A reopened list would stand on
    // row 0, which makes the check at the end meaningful.
    list->setRecNo(2);
    QSignalSpy reopened(tessaryDMForm, &TtessaryDMForm::Reopened);
    Scripts s;
    s.on[qzryxzForm] = [] {
      qzryxzForm->Edit1->setText(QStringLiteral("王五"));
      QVERIFY(DoubleClickRow(qzryxzForm->DBGrid1, 0));
    };
    s.on[ygdwxzForm] = [] {
      // The mode is set by the opener, so it is checked while the picker is showing. In this mode
      // one double-click brings back both the employer and the job.
      QCOMPARE(ygdwxzForm->pickMode, 1);
      QVERIFY(DoubleClickRow(ygdwxzForm->DBGrid1, 0));
    };
    s.on[zjdjForm] = [&] {
      // Shown explicitly, so that the last check of this script, that the dialog is no longer
      // visible, proves the button closed it.
      zjdjForm->show();
      QVERIFY(zjdjForm->standalone);
      // Nothing is filled in yet. The seeker is checked before the employer, so this click yields
      // only the first refusal.
      zjdjForm->BitBtn1->click();
      QCOMPARE(boxes.size(), 1);
      QCOMPARE(boxes[0].caption, QStringLiteral("提示信息"));
      QCOMPARE(boxes[0].icon, MsgIcon::Warning);
      QCOMPARE(boxes[0].text, QStringLiteral("请选择招工求职人员！"));
      QCOMPARE(zjdjForm->focusWidget(), zjdjForm->Edit1);

      // The picker is modal and its script runs inside this click, so the fields are already
      // filled when the next line reads them.
      zjdjForm->SpeedButton1->click();
      QCOMPARE(zjdjForm->Edit1->text(), QStringLiteral("王五"));
      QCOMPARE(zjdjForm->seekerNo, wang);
      QCOMPARE(zjdjForm->seekerMobile, QStringLiteral("13900000003"));
      // With the seeker present the same button gets one step further and stops at the missing
      // employer.
      zjdjForm->BitBtn1->click();
      QCOMPARE(boxes.size(), 2);
      QCOMPARE(boxes[1].text, QStringLiteral("请选择用工单位！"));
      QCOMPARE(zjdjForm->focusWidget(), zjdjForm->Edit2);
      QCOMPARE(Referrals(*home), QString());

      QTest::mouseClick(zjdjForm->SpeedButton2, Qt::LeftButton);
      QCOMPARE(zjdjForm->Edit2->text(), QStringLiteral("宏达机械"));
      QCOMPARE(zjdjForm->Edit3->text(), QStringLiteral("电工"));
      QCOMPARE(zjdjForm->contactPerson, QStringLiteral("刘经理"));
      QCOMPARE(zjdjForm->contactWay, QStringLiteral("0571-8888"));
      // The spaces around the text test the trimming: the row below must hold 周一面试 without them.
      zjdjForm->Memo1->setPlainText(QStringLiteral("  周一面试 "));
      zjdjForm->BitBtn1->click();
      QVERIFY(!zjdjForm->isVisible());
    };
    zjdjForm->OpenStandalone();
    // Still the two refusals, so a successful referral shows no message of its own.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(Referrals(*home), QStringLiteral("%1|%2|王五|宏达机械|电工|介绍中|周一面试")
                                   .arg(kToday)
                                   .arg(wang));
    QCOMPARE(StatusOf(*home, wang), QStringLiteral("介绍中"));
    // One preview was opened, and its letter has one page.
    QCOMPARE(s.previewPages, QList<int>{1});
    // Position and signal together show that the list was neither moved nor reopened, unlike a
    // referral started from the list itself.
    QCOMPARE(list->recNo(), 2);
    QCOMPARE(reopened.count(), 0);
  }

  // From the seeker list: the current seeker's fields; the list reopened on its first row
  // with both lower grids following it; a seeker not waiting is refused.
  void referralFromTheSeekerList() {
    Scripts s;
    s.on[zjdjForm] = [&] {
      QVERIFY(!zjdjForm->standalone);
      QCOMPARE(zjdjForm->Edit1->text(), QStringLiteral("张三"));
      QCOMPARE(zjdjForm->Edit2->text(), QString());
      QCOMPARE(zjdjForm->Memo1->toPlainText(), QString());
      QCOMPARE(zjdjForm->contactWay, QString());
      // Fills employer and job without the picker. The name has no employer record, so the contact
      // stays empty, yet the referral still goes through: only the names are required.
      zjdjForm->PickOpening(QStringLiteral("无名厂"), QStringLiteral("电工"));
      QCOMPARE(zjdjForm->contactPerson, QString());  // employer not found
      zjdjForm->BitBtn1->click();
    };
    WithSeekerList([&] {
      // Row 1 is the seeker who is already 介绍中. The refusal comes from the list's button, before a
      // referral dialog is needed.
      QVERIFY(ClickRow(qzryForm->DBGrid1, 1));  // 李四, 介绍中
      qzryForm->BitBtn8->click();
      QCOMPARE(boxes.size(), 1);
      QCOMPARE(boxes[0].text, QStringLiteral("“李四”处于“介绍中”状态，无需再介绍其它职位！"));
      QVERIFY(ClickRow(qzryForm->DBGrid1, 2));  // 张三
      qzryForm->BitBtn8->click();
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      QVERIFY(list->active());
      // 张三 was on row 2 before the click, so row 0 shows that the list was reopened and not merely
      // refreshed in place.
      QCOMPARE(list->recNo(), 0);
      QCOMPARE(list->field(QStringLiteral("状态")).toString(), QStringLiteral("待介绍"));  // 王五
      // The lower query takes its seeker number from the current row, so after the reopening it
      // must hold 王五's number and no longer 张三's.
      QCOMPARE(tessaryDMForm->ADOQ_jsjl->param(QStringLiteral("bh")).toInt(), wang);
      // Reopening rebuilds the columns, so the hidden 编号 shows that the layout was applied again.
      QVERIFY(qzryForm->DBGrid1->isColumnHidden(list->fieldIndex(QStringLiteral("编号"))));
    }, s);
    QCOMPARE(Referrals(*home),
             QStringLiteral("%1|%2|张三|无名厂|电工|介绍中|").arg(kToday).arg(zhang));
    QCOMPARE(StatusOf(*home, zhang), QStringLiteral("介绍中"));
    // The letter is filled from the dialog, so an unknown employer leaves these contact labels
    // blank and keeps no text from an earlier letter.
    QCOMPARE(tjxreportForm->QRLabel24->text(), QString());
    QCOMPARE(tjxreportForm->QRLabel26->text(), QString());
  }

  void aFailedStatusUpdateLeavesNoReferral() {
    // The trigger blocks updates of seekers but not the insert into 职介登记. The referral row can
    // therefore be written first and must then be taken back when the status update fails.
    home->exec(QStringLiteral("create trigger refuse before update on [求职登记] "
                              "begin select raise(abort, '状态不可更改'); end"));
    Scripts s;
    s.on[zjdjForm] = [&] {
      zjdjForm->PickOpening(QStringLiteral("宏达机械"), QStringLiteral("电工"));
      zjdjForm->BitBtn1->click();
      QCOMPARE(boxes.size(), 1);
      QVERIFY(boxes[0].text.contains(QStringLiteral("状态不可更改")));
    };
    WithSeekerList([&] {
      QVERIFY(ClickRow(qzryForm->DBGrid1, 2));
      qzryForm->BitBtn8->click();
      // The failure must not leave the list closed behind the dialog.
      QVERIFY(tessaryDMForm->ADODS_qzdj->active());
    }, s);
    // Row, status and letter stand or fall together: no referral, the seeker still waiting and no
    // preview.
    QCOMPARE(Referrals(*home), QString());
    QCOMPARE(StatusOf(*home, zhang), QStringLiteral("待介绍"));
    QVERIFY(s.previewPages.isEmpty());
  }

  // The matching rule in both directions.
  void matchingRule_data() {
    QTest::addColumn<QString>("job");         // the opening's 岗位名称
    QTest::addColumn<QString>("opening");     // its status
    QTest::addColumn<QString>("desired");     // the seeker's 欲从事岗位
    QTest::addColumn<QString>("seeker");      // the seeker's status
    QTest::addColumn<bool>("match");
    // The three rows with the same desired text put the job at its start, in its middle and at its
    // end, so the position in the list must not matter.
    QTest::newRow("first of several") << "电工" << "有效" << "电工、焊工、司机" << "待介绍" << true;
    QTest::newRow("middle") << "焊工" << "有效" << "电工、焊工、司机" << "待介绍" << true;
    QTest::newRow("last") << "司机" << "有效" << "电工、焊工、司机" << "待介绍" << true;
    // The opening's job has to occur inside the seeker's text, not the other way round: 电工 is
    // found in 高级电工, but in the next row 高级电工 is not found in 电工.
    QTest::newRow("short in long") << "电工" << "有效" << "高级电工" << "待介绍" << true;
    QTest::newRow("long in short") << "高级电工" << "有效" << "电工" << "待介绍" << false;
    // The comparison respects case, so CAD is not found in cad制图.
    QTest::newRow("case") << "CAD" << "有效" << "cad制图" << "待介绍" << false;
    // An empty text counts as contained in every text, so a plain containment test would offer
    // this opening to everyone. The rule has to exclude it separately.
    QTest::newRow("empty job") << "" << "有效" << "电工" << "待介绍" << false;
    QTest::newRow("empty desire") << "电工" << "有效" << "" << "待介绍" << false;
    // From here on the job fits and only a status stands in the way, first the opening's and then
    // the seeker's.
    QTest::newRow("opening invalid") << "电工" << "失效" << "电工" << "待介绍" << false;
    QTest::newRow("seeker referred") << "电工" << "有效" << "电工" << "介绍中" << false;
    QTest::newRow("seeker placed") << "电工" << "有效" << "电工" << "成功" << false;
  }
  void matchingRule() {
    QFETCH(QString, job);
    QFETCH(QString, opening);
    QFETCH(QString, desired);
    QFETCH(QString, seeker);
    QFETCH(bool, match);
    // The records from init would match as well. With them gone, one seeker and one opening
    // remain, and the grid shows either that one or nothing.
    home->exec(QStringLiteral("delete from [求职登记]"));
    home->exec(QStringLiteral("delete from [用工登记]"));
    AddSeeker(*home, QStringLiteral("甲"), seeker, desired);
    AddOpening(*home, QStringLiteral("乙厂"), job, opening);
    // Column gives an empty string for a grid without rows, so both outcomes can be compared in
    // the same way.
    const QString expected = match ? QStringLiteral("甲") : QString();
    const QString expectedOpening = match ? QStringLiteral("乙厂") : QString();

    // Seekers for the opening: the employer list's current opening is the reference.
    db::Query* openings = tessaryDMForm->ADOQ_zgxx;
    // The query lists the openings of one employer, so the name must be set before it is opened.
    openings->setParam(QStringLiteral("ygdw"), QStringLiteral("乙厂"));
    openings->open();
    Scripts s;
    s.on[zyjsForm] = [&] {
      // The same window serves both directions. The data set it is given tells which one is
      // running: seekers here, openings in the script further down.
      QCOMPARE(zyjsForm->DS_zyjs, tessaryDMForm->ADODS_qzdjdjs);
      QCOMPARE(Column(zyjsForm->DBGrid1, QStringLiteral("姓名")), expected);
    };
    zyjsForm->MatchSeekers();
    openings->close();

    // Openings for the seeker: the seeker list's current seeker is the reference.
    s.on[zyjsForm] = [&] {
      QCOMPARE(zyjsForm->DS_zyjs, tessaryDMForm->ADODS_ygdjyx);
      QCOMPARE(Column(zyjsForm->DBGrid1, QStringLiteral("工作地点")), expectedOpening);
      zyjsForm->DBGrid1DblClick();  // an empty list does nothing
    };
    WithSeekerList([&] {
      qzryForm->BitBtn9->click();
      // A seeker who is not waiting is answered with a message that names the status. This
      // concerns the last two data rows.
      if (seeker != QStringLiteral("待介绍")) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("“甲”处于“%1”状态，无需再匹配其它职位！").arg(seeker));
      }
    }, s);
    // Matching opens these data sets for its own showing and must leave both closed.
    QVERIFY(!tessaryDMForm->ADODS_qzdjdjs->active());
    QVERIFY(!tessaryDMForm->ADODS_ygdjyx->active());
  }

  // A double-click in matching goes on to the referral dialog with seeker, opening and
  // contact; matching closes with the dialog; the referred seeker is offered no more.
  void matchingGoesOnToTheReferral() {
    // Fits 张三's second job, 焊工, so he is offered two openings. It has no employer record, so the
    // employer list still holds only 宏达机械.
    AddOpening(*home, QStringLiteral("远方电厂"), QStringLiteral("焊工"));
    Scripts s;
    // The script below reads this by reference, so the same checks run for a cancelled and for a
    // completed referral.
    bool cancel = true;
    s.on[zjdjForm] = [&] {
      QVERIFY(!zjdjForm->standalone);
      QCOMPARE(zjdjForm->Edit1->text(), QStringLiteral("张三"));
      QCOMPARE(zjdjForm->seekerNo, zhang);
      QCOMPARE(zjdjForm->seekerMobile, QStringLiteral("13900000001"));
      QCOMPARE(zjdjForm->Edit2->text(), QStringLiteral("宏达机械"));
      QCOMPARE(zjdjForm->Edit3->text(), QStringLiteral("电工"));
      QCOMPARE(zjdjForm->contactPerson, QStringLiteral("刘经理"));
      QCOMPARE(zjdjForm->contactWay, QStringLiteral("0571-8888"));
      QCOMPARE(zjdjForm->Memo1->toPlainText(), QString());
      (cancel ? zjdjForm->BitBtn2 : zjdjForm->BitBtn1)->click();
    };
    s.on[zyjsForm] = [&] {
      QCOMPARE(Column(zyjsForm->DBGrid1, QStringLiteral("工作地点")),
               QStringLiteral("宏达机械 远方电厂"));
      // The referral dialog opens and ends inside this double-click. The next line therefore sees
      // the state after it, when matching must be gone as well.
      QVERIFY(DoubleClickRow(zyjsForm->DBGrid1, 0));
      QVERIFY(!zyjsForm->isVisible());
    };
    WithSeekerList([&] {
      QVERIFY(ClickRow(qzryForm->DBGrid1, 2));
      // Left-over text from an earlier use. The dialog's script expects an empty memo, so the
      // opener has to clear it.
      zjdjForm->Memo1->setPlainText(QStringLiteral("旧的说明"));
      qzryForm->BitBtn9->click();  // cancelled
      QCOMPARE(Referrals(*home), QString());
      cancel = false;
      // The row is chosen afresh, so the second run does not depend on where the cancelled one
      // left the list.
      QVERIFY(ClickRow(qzryForm->DBGrid1, 2));
      qzryForm->BitBtn9->click();
      // Only the completed referral changes a status, and the list then starts again on its first
      // row.
      QCOMPARE(tessaryDMForm->ADODS_qzdj->recNo(), 0);
    }, s);
    QCOMPARE(Referrals(*home),
             QStringLiteral("%1|%2|张三|宏达机械|电工|介绍中|").arg(kToday).arg(zhang));

    // From the opening's side, through the employer list's 匹配: 王五 (高级电工) is offered,
    // 张三 no longer.
    s.on[zjdjForm] = [&] {
      QCOMPARE(zjdjForm->Edit1->text(), QStringLiteral("王五"));
      QCOMPARE(zjdjForm->seekerNo, wang);
      QCOMPARE(zjdjForm->Edit2->text(), QStringLiteral("宏达机械"));
      QCOMPARE(zjdjForm->contactWay, QStringLiteral("0571-8888"));
      zjdjForm->BitBtn2->click();
    };
    s.on[zyjsForm] = [&] {
      QCOMPARE(Column(zyjsForm->DBGrid1, QStringLiteral("姓名")), QStringLiteral("王五"));
      // The seekers laid out as in the picker: 工作经历 shown, 编号 and 照片 hidden.
      const DBGrid* g = zyjsForm->DBGrid1;
      // Widths and hidden columns are addressed by position, so each is looked up by field name in
      // the data set behind the grid.
      const db::DataSet* seekers = tessaryDMForm->ADODS_qzdjdjs;
      QCOMPARE(g->columnWidth(seekers->fieldIndex(QStringLiteral("工作经历"))), 150);
      QCOMPARE(g->columnWidth(seekers->fieldIndex(QStringLiteral("欲从事岗位"))), 150);
      QVERIFY(g->isColumnHidden(seekers->fieldIndex(QStringLiteral("编号"))));
      QVERIFY(g->isColumnHidden(seekers->fieldIndex(QStringLiteral("照片"))));
      QVERIFY(DoubleClickRow(zyjsForm->DBGrid1, 0));
    };
    s.on[ygdwForm] = [&] {
      // The employer has to be current before its openings can be clicked in the second grid. The
      // opening chosen there becomes the reference for matching.
      QVERIFY(ClickRow(ygdwForm->DBGrid1, 0));
      QVERIFY(ClickRow(ygdwForm->DBGrid2, 0));
      QCOMPARE(tessaryDMForm->ADOQ_zgxx->field(QStringLiteral("岗位名称")).toString(),
               QStringLiteral("电工"));
      ygdwForm->BitBtn6->click();
      QVERIFY(!zyjsForm->isVisible());
    };
    ygdwForm->OpenList();
  }

  // Nobody under 16 on the day is referred, from the dialog or from matching: by 出生日期,
  // or by the ID number when that is empty; nothing is written. The day is a 29 February,
  // the 16th birthday of someone born on one.
  static QDate UnderSixteenDay() { return QDate(2024, 2, 29); }
  void underSixteen_data() {
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("refused");
    const QDate today = UnderSixteenDay();
    const auto iso = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    // Builds an 18-character number: 6 digits, the birth date as 8 digits, 3 more digits and the
    // check character computed from those 17. A valid check character matters, so that the date
    // inside is really used.
    const auto id = [](const QDate& d) {
      const QString body = QStringLiteral("330106") + d.toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral("123");
      return body + idcard::CheckCharacter(body);
    };
    // Gives 2008-02-29, as 2008 is a leap year too. Someone born then is 16 on the day, while one
    // day later, 2008-03-01, is still 15.
    const QDate sixteen = today.addYears(-16);
    QTest::newRow("16 tomorrow") << iso(sixteen.addDays(1)) << QString() << true;
    QTest::newRow("16 today") << iso(sixteen) << QString() << false;
    // The two sources disagree: the date says 16, the number says 15. The date wins, so the seeker
    // is accepted.
    QTest::newRow("date before id") << iso(sixteen) << id(sixteen.addDays(1)) << false;
    QTest::newRow("id, 16 tomorrow") << QString() << id(sixteen.addDays(1)) << true;
    QTest::newRow("id, 16 today") << QString() << id(sixteen) << false;
    // Without a known birth date there is nothing to refuse on, so the referral goes through.
    QTest::newRow("neither") << QString() << QString() << false;
    // The birth part reads 20201301, a thirteenth month. No date can be taken from it, so it
    // counts as unknown and not as under age.
    QTest::newRow("invalid id") << QString() << QStringLiteral("33010620201301123X") << false;
  }
  void underSixteen() {
    QFETCH(QString, birth);
    QFETCH(QString, id);
    QFETCH(bool, refused);
    os::SetClockForTests(QDateTime(UnderSixteenDay(), QTime(9, 30)));
    // Runs on every way out, including the early return for accepted rows and a failed check, so
    // the fixed clock does not reach the next test.
    const auto systemClock = qScopeGuard([] { os::SetClockForTests(QDateTime()); });
    // An empty birth date is stored as null, while an empty ID number is stored as an empty
    // string.
    home->exec(QStringLiteral("update [求职登记] set [出生日期]=?,[身份证号]=? where [编号]=?"),
               {birth.isEmpty() ? QVariant() : QVariant(birth), id, zhang});
    const QString refusal = QStringLiteral("“张三”未满16周岁，不能介绍就业！");
    // Empties the list at the end, so the second refusal, from matching, can again be checked as
    // the only message.
    const auto checkRefusal = [&] {
      QCOMPARE(boxes.size(), 1);
      QCOMPARE(boxes[0].caption, QStringLiteral("提示信息"));
      QCOMPARE(boxes[0].text, refusal);
      QCOMPARE(boxes[0].icon, MsgIcon::Warning);
      boxes.clear();
    };
    // The dialog's 介绍.
    Scripts s;
    // Distinguishes the two ways in: from the list the dialog opens and refuses at its button,
    // from matching it must not open at all.
    bool dialogShown = false;
    s.on[zjdjForm] = [&] {
      dialogShown = true;
      zjdjForm->PickOpening(QStringLiteral("宏达机械"), QStringLiteral("电工"));
      zjdjForm->BitBtn1->click();
      if (refused) {
        checkRefusal();
        // The refusal leaves the dialog open, so it is cancelled here.
        zjdjForm->BitBtn2->click();
      }
    };
    WithSeekerList([&] {
      QVERIFY(ClickRow(qzryForm->DBGrid1, 2));  // 张三
      qzryForm->BitBtn8->click();
    }, s);
    QVERIFY(dialogShown);
    QCOMPARE(Referrals(*home).isEmpty(), refused);
    QCOMPARE(StatusOf(*home, zhang), QString::fromUtf8(refused ? "待介绍" : "介绍中"));
    // The rest needs 张三 still waiting. In the accepted rows he has just become 介绍中 and could not
    // be matched.
    if (!refused) return;
    // Matching's double-click: the dialog does not open.
    dialogShown = false;
    s.on[zyjsForm] = [&] {
      QVERIFY(DoubleClickRow(zyjsForm->DBGrid1, 0));
      checkRefusal();
      // The refused double-click does not go on to the referral, so the script closes matching
      // itself.
      zyjsForm->close();
    };
    WithSeekerList([&] {
      QVERIFY(ClickRow(qzryForm->DBGrid1, 2));
      qzryForm->BitBtn9->click();
    }, s);
    QVERIFY(!dialogShown);
    QCOMPARE(Referrals(*home), QString());
  }

  // Every filled-in text of the letter, read back from its PDF.
  void letterThroughThePdf() {
    Scripts s;
    s.on[zjdjForm] = [&] {
      zjdjForm->PickOpening(QStringLiteral("宏达机械"), QStringLiteral("电工"));
      zjdjForm->BitBtn1->click();
    };
    WithSeekerList([&] {
      QVERIFY(ClickRow(qzryForm->DBGrid1, 2));
      qzryForm->BitBtn8->click();
    }, s);
    QCOMPARE(s.previewPages, QList<int>{1});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("letter.pdf"));
    // The report keeps its filled labels after the dialog and the preview have gone, so the letter
    // just shown can be written to a file here.
    QCOMPARE(tjxreportForm->QuickRep1->pageCount(), 1);
    QVERIFY(tjxreportForm->QuickRep1->writePdf(file));
    const QStringList pages = PdfPages(file);
    QCOMPARE(pages.size(), 1);
    QString text = pages[0];
    // Spaces in the extracted text depend on padding and layout, so they are dropped. The expected
    // texts are therefore written without spaces.
    text.remove(QLatin1Char(' '));
    const QDate d = os::Today();
    // The colons are deliberate: the stub uses narrow ones and the letter and reply slip wide
    // ones, so 姓名:张三 and 姓名：张三 are found in different parts of the page.
    const QString expected[] = {
        QStringLiteral("远航人才推荐就业存根"),
        QStringLiteral("推荐时间:") + kToday,
        QStringLiteral("姓名:张三"),
        QStringLiteral("电话:13900000001"),
        QStringLiteral("联系电话:0571-8888"),
        QStringLiteral("推荐单位:宏达机械"),
        QStringLiteral("推荐岗位:电工"),
        QStringLiteral("推荐信"),
        QStringLiteral("根据贵单位的招聘条件，现推荐张三同志前往贵处应聘，"),
        QStringLiteral("面试单位：宏达机械"),
        QStringLiteral("负责人：刘经理"),
        QStringLiteral("联系方式：0571-8888"),
        d.toString(QStringLiteral("yyyy'年'MM'月'dd'日'")),
        QStringLiteral("回执"),
        QStringLiteral("姓名：张三"),
        QStringLiteral("远航人才联系电话：0571-5550123"),
    };
    // Looks for containment only, in no particular order. The failure message shows the page with
    // its spaces, as it was extracted.
    for (const QString& e : expected)
      QVERIFY2(text.contains(e), qPrintable(QStringLiteral("missing: ") + e + "\n" + pages[0]));
    QCOMPARE(tjxreportForm->QRLabel16->text(), QStringLiteral("宏达机械"));
    // Checked on the label itself, because the trailing spaces were removed from the PDF text
    // above.
    QCOMPARE(tjxreportForm->QRLabel27->text(), QStringLiteral("远航人才     "));
  }
};

// Supplies a main with the application object that the windows need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestReferral)
#include "test_referral.moc"
