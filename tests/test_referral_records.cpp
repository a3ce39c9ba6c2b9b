// Referral records and their results, and the referral query, driven as an operator does:
// tabs clicked, rows clicked, the result dialog's choices and buttons pressed.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <map>
#include <memory>

#include "app/startup.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/modal.h"
#include "referrals/jgsd.h"
#include "referrals/zjcx.h"
#include "referrals/zjlb.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/referrals.h"

namespace {

// Each modal showing runs the script of its window.
struct Scripts {
  // Scripts are found by the window's address at the moment of showing. They may be replaced while
  // another window is still open, as the nested dialogs here require.
  std::map<QDialog*, std::function<void()>> on;
  // Holds a pointer to this object, so the struct must not be moved. It comes after the map it
  // reads, and so is destroyed before it.
  ModalScript script{[this](QDialog* w) {
    auto it = on.find(w);
    if (it != on.end()) it->second();
    return 0;
  }};
};

// Clicks the middle of the tab's own rectangle, so the page changes by the same signal path as in
// use. It has to return void because the check inside it uses a bare return, and a failure leaves
// only this helper.
void ClickTab(int page) {
  QTabBar* bar = zjlbForm->PageControl1->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  QCOMPARE(zjlbForm->PageControl1->currentIndex(), page);
}

// A click on the choice's indicator, as an operator makes it.
void ClickChoice(QRadioButton* r) {
  // The default click position is the widget's centre, which may lie to the right of a short
  // label, where a radio button does not react.
  QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
  QVERIFY(r->isChecked());
}

// Reading the first grid is enough on every page, because the three grids share one data set and
// the page only changes its filter.
QString Shown() { return Column(zjlbForm->DBGrid1, QStringLiteral("求职人员")); }

// Reads the database directly, so a result is proved to be stored and not merely shown in the
// list.
QString ResultOf(TestHome& h, int id) {
  return h.scalar(QStringLiteral("select [介绍结果] from [职介登记] where [ID]=?"), {id}).toString();
}

}  // namespace

// Each test starts with four referrals: two open ones on page 0, one failure on page 1 and one
// success on page 2.
class TestReferralRecords : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;
  int seekerA = 0, seekerB = 0, seekerC = 0;
  // The IDs of the two open referrals. The other two records are not changed by the tests, so
  // theirs are not kept.
  int refA = 0, refB = 0;

 private slots:
  void init() {
    // Messages are unexpected unless a test installs its own responder. qFail is called directly
    // because the QFAIL macro contains a bare return, which does not compile in a lambda that
    // returns a value.
    SetMessageResponder([](const Message& m) {
      QTest::qFail(qPrintable(QStringLiteral("unexpected message: ") + m.text), __FILE__, __LINE__);
      return MsgResult::Ok;
    });
    // Home, data module and windows build on one another in this order, and cleanup takes them
    // down in reverse.
    home = std::make_unique<TestHome>();
    home->openDataModule();
    CreateAllWindows();
    seekerA = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("介绍中"), QStringLiteral("电工"));
    seekerB = AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("介绍中"), QStringLiteral("焊工"));
    seekerC = AddSeeker(*home, QStringLiteral("丙"), QStringLiteral("成功"), QStringLiteral("厨师"));
    refA = AddReferral(*home, seekerA, QStringLiteral("甲"), QStringLiteral("介绍中"),
                       QStringLiteral("2021-06-03"), QStringLiteral("甲厂"), QStringLiteral("电工"),
                       QStringLiteral("上午面试"));
    // The quote in the employer's name lets the query test show that a quote typed by the operator
    // is matched as text.
    refB = AddReferral(*home, seekerB, QStringLiteral("乙"), QStringLiteral("介绍中"),
                       QStringLiteral("2021-06-10"), QStringLiteral("乙'厂"), QStringLiteral("焊工"));
    // A second record for 甲, already failed. He therefore appears on pages 0 and 1, which shows
    // that the pages follow the referral's result and not the seeker.
    AddReferral(*home, seekerA, QStringLiteral("甲"), QStringLiteral("失败"),
                QStringLiteral("2021-05-01"), QStringLiteral("丙厂"), QStringLiteral("电工"));
    AddReferral(*home, seekerC, QStringLiteral("丙"), QStringLiteral("成功"),
                QStringLiteral("2021-05-20"), QStringLiteral("丁厂"), QStringLiteral("厨师"));
  }
  void cleanup() {
    // Some tests install a responder that refers to their own local list. That list is gone by
    // now, so the responder is removed before shutting down can raise a message.
    SetMessageResponder({});
    ShutDown();
    home.reset();
  }

  void pagesFilterAndTheResultButtonFollows() {
    Scripts s;
    s.on[zjlbForm] = [&] {
      QCOMPARE(Shown(), QStringLiteral("甲 乙"));
      QVERIFY(zjlbForm->BitBtn1->isEnabled());
      db::DataSet* ds = tessaryDMForm->ADODS_zjlb;
      for (DBGrid* g : {zjlbForm->DBGrid1, zjlbForm->DBGrid2, zjlbForm->DBGrid3}) {
        // With one data set behind all three grids, filter and position are shared, and the column
        // layout has to be applied to each grid separately.
        QCOMPARE(g->dataSet(), ds);
        for (const char* hidden : {"ID", "编号", "介绍结果"})
          QVERIFY(g->isColumnHidden(ds->fieldIndex(QString::fromUtf8(hidden))));
        QCOMPARE(g->columnWidth(ds->fieldIndex(QStringLiteral("招工单位"))), 140);
        QCOMPARE(g->columnWidth(ds->fieldIndex(QStringLiteral("说明"))), 200);
      }
      ClickTab(1);
      QCOMPARE(Shown(), QStringLiteral("甲"));
      QCOMPARE(Column(zjlbForm->DBGrid1, QStringLiteral("招工单位")), QStringLiteral("丙厂"));
      // Results are entered only for open referrals, so the button works on page 0 alone.
      QVERIFY(!zjlbForm->BitBtn1->isEnabled());
      ClickTab(2);
      QCOMPARE(Shown(), QStringLiteral("丙"));
      QVERIFY(!zjlbForm->BitBtn1->isEnabled());
      ClickTab(0);
      QVERIFY(zjlbForm->BitBtn1->isEnabled());
      QCOMPARE(Shown(), QStringLiteral("甲 乙"));
      // Leaves the window on the last page, so that the second opening below proves the return to
      // page 0.
      ClickTab(2);
      zjlbForm->BitBtn2->click();
      QVERIFY(!zjlbForm->isVisible());
    };
    zjlbForm->OpenList();
    // Closing the window must also drop the page's filter, or it would still narrow the data set
    // for its next user.
    QVERIFY(!tessaryDMForm->ADODS_zjlb->active());
    QVERIFY(!tessaryDMForm->ADODS_zjlb->filtered());
    // Opening again starts on page 0.
    s.on[zjlbForm] = [] {
      QCOMPARE(zjlbForm->PageControl1->currentIndex(), 0);
      QCOMPARE(Shown(), QStringLiteral("甲 乙"));
    };
    zjlbForm->OpenList();
  }

  // Success places the seeker; failure writes "失败" into the referral and "待介绍" into the
  // seeker; no choice writes nothing; each opening starts with both choices cleared.
  void resultsWriteTheReferralAndTheSeeker() {
    Scripts s;
    // Null stands for pressing the button with neither choice made. The script reads it at each
    // showing, so it is set before the list's button is clicked.
    QRadioButton* choice = nullptr;
    int shownResult = 0;
    s.on[jgsdForm] = [&] {
      ++shownResult;
      // Checked before any click, so from the second success or failure onwards it also proves
      // that the previous choice was cleared.
      QVERIFY(!jgsdForm->RadioButton1->isChecked());
      QVERIFY(!jgsdForm->RadioButton2->isChecked());
      // The choice is made with a real mouse click, which needs a visible button.
      jgsdForm->show();
      if (choice) ClickChoice(choice);
      jgsdForm->BitBtn1->click();
      QVERIFY(!jgsdForm->isVisible());
    };
    s.on[zjlbForm] = [&] {
      zjlbForm->show();
      QVERIFY(ClickRow(zjlbForm->DBGrid1, 1));  // 乙
      zjlbForm->BitBtn1->click();      // no choice
      QCOMPARE(ResultOf(*home, refB), QStringLiteral("介绍中"));
      QCOMPARE(StatusOf(*home, seekerB), QStringLiteral("介绍中"));

      choice = jgsdForm->RadioButton2;  // 乙 fails
      QVERIFY(ClickRow(zjlbForm->DBGrid1, 1));
      zjlbForm->BitBtn1->click();
      QCOMPARE(ResultOf(*home, refB), QStringLiteral("失败"));
      QCOMPARE(StatusOf(*home, seekerB), QStringLiteral("待介绍"));
      // 乙's referral is now 失败 and so leaves page 0. The list was read again, but the filter of
      // the page still applies.
      QCOMPARE(Shown(), QStringLiteral("甲"));  // the list shows the file, page filter kept

      choice = jgsdForm->RadioButton1;  // 甲 succeeds
      QVERIFY(ClickRow(zjlbForm->DBGrid1, 0));
      zjlbForm->BitBtn1->click();
      QCOMPARE(ResultOf(*home, refA), QStringLiteral("成功"));
      QCOMPARE(StatusOf(*home, seekerA), QStringLiteral("成功"));
      QCOMPARE(Shown(), QString());
      // Taken after the list was read again, so the column widths must have been restored.
      QCOMPARE(zjlbForm->DBGrid1->columnWidth(
                   tessaryDMForm->ADODS_zjlb->fieldIndex(QStringLiteral("说明"))),
               200);

      const int before = shownResult;
      zjlbForm->BitBtn1->click();  // empty page: nothing, silently
      QCOMPARE(shownResult, before);
      // 甲's new success joins 丙 on this page, while his older failed record stays as it was.
      ClickTab(2);
      QCOMPARE(Shown(), QStringLiteral("甲 丙"));
    };
    zjlbForm->OpenList();
    // No choice, failure and success; the click on the empty page did not open the dialog.
    QCOMPARE(shownResult, 3);
    // The one recorded in init and 乙's. A higher count would mean that the update had reached
    // other referrals.
    QCOMPARE(home->scalar(QStringLiteral("select count(*) from [职介登记] where [介绍结果]='失败'")).toInt(), 2);
  }

  void aFailedSeekerUpdateLeavesTheReferralAsItWas() {
    // Updates of seekers now fail with this text. The result is written to the referral and the
    // status to the seeker, so the first write must not survive the failure of the second.
    home->refuse(QStringLiteral("求职登记"), QStringLiteral("update"), QStringLiteral("状态不可更改"));
    QList<Message> boxes;
    // Replaces the responder from init, which would fail the test at the expected message.
    SetMessageResponder([&](const Message& m) {
      boxes << m;
      return MsgResult::Ok;
    });
    Scripts s;
    s.on[jgsdForm] = [] {
      jgsdForm->show();
      ClickChoice(jgsdForm->RadioButton1);
      jgsdForm->BitBtn1->click();
    };
    s.on[zjlbForm] = [&] {
      zjlbForm->show();
      QVERIFY(ClickRow(zjlbForm->DBGrid1, 0));
      zjlbForm->BitBtn1->click();
      QCOMPARE(boxes.size(), 1);
      QVERIFY(boxes.first().text.contains(QStringLiteral("状态不可更改")));
      QCOMPARE(ResultOf(*home, refA), QStringLiteral("介绍中"));
      // Both referrals are still on page 0, so the list agrees with the unchanged records.
      QCOMPARE(Shown(), QStringLiteral("甲 乙"));
    };
    zjlbForm->OpenList();
  }

  // The query from each page: auto-ticking, every criterion with a quote, one date bound,
  // the page condition alone; a page change drops the query.
  void queryNarrowsThePage() {
    Scripts s;
    // The query dialog's script calls whatever is stored here at that moment. It has to be
    // assigned before the dialog is opened, since calling an empty function throws.
    std::function<void()> query;
    s.on[zjcxForm] = [&] { query(); };
    s.on[zjlbForm] = [&] {
      query = [] {
        QCOMPARE(zjcxForm->pageIndex, 0);
        // A lone quote would break the filter if it were not doubled. It occurs only in 乙'厂, so
        // one row remains.
        zjcxForm->Edit2->setText(QStringLiteral("'"));
        QVERIFY(zjcxForm->CheckBox3->isChecked());
        zjcxForm->BitBtn1->click();
      };
      zjlbForm->BitBtn3->click();
      QCOMPARE(Shown(), QStringLiteral("乙"));
      ClickTab(1);
      ClickTab(0);
      QCOMPARE(Shown(), QStringLiteral("甲 乙"));  // dropped by the page change

      query = [] {
        QCOMPARE(zjcxForm->Edit2->text(), QString());  // emptied on opening
        QVERIFY(!zjcxForm->CheckBox3->isChecked());
        // Only the upper bound is given: 甲's 2021-06-03 lies within it and 乙's 2021-06-10 does
        // not.
        zjcxForm->DateEdit2->setText(QStringLiteral("2021-06-09"));
        QVERIFY(zjcxForm->CheckBox1->isChecked());
        zjcxForm->BitBtn1->click();
      };
      zjlbForm->BitBtn3->click();
      QCOMPARE(Shown(), QStringLiteral("甲"));

      query = [] { zjcxForm->BitBtn2->click(); };  // cancel leaves the filter
      zjlbForm->BitBtn3->click();
      QCOMPARE(Shown(), QStringLiteral("甲"));

      ClickTab(2);
      query = [] {
        // The dialog takes its page from the list. With no criterion filled in, the page condition
        // is all that remains, and 丙 is shown.
        QCOMPARE(zjcxForm->pageIndex, 2);
        zjcxForm->BitBtn1->click();
      };
      zjlbForm->BitBtn3->click();
      QCOMPARE(Shown(), QStringLiteral("丙"));
    };
    zjlbForm->OpenList();
  }

  void queryCriteria_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("texts");  // 求职人员, 招工单位, 招工工种, 说明
    QTest::addColumn<QString>("filter");
    // This condition stands in every expected filter and comes last, after the criteria.
    const QString page = QStringLiteral("[介绍结果]='介绍中'");
    QTest::newRow("none") << "" << "" << QStringList{"", "", "", ""} << page;
    QTest::newRow("first date") << "2021-06-03" << "" << QStringList{"", "", "", ""}
                                << "[介绍时间]>='2021-06-03' and " + page;
    // The short date is padded to 2021-06-09. Compared as text, 2021-6-9 would sort after
    // 2021-06-10 and let the wrong rows through.
    QTest::newRow("second date") << "" << "2021-6-9" << QStringList{"", "", "", ""}
                                 << "[介绍时间]<='2021-06-09' and " + page;
    // The text " 甲'" loses its leading space, its quote is doubled and stars go round it, giving
    // '*甲''*'. The criteria are joined in the order of the fields.
    QTest::newRow("all") << "2021-01-01" << "2021-12-31"
                         << QStringList{" 甲'", "厂'", "电'", "面'试"}
                         << "[介绍时间]>='2021-01-01' and [介绍时间]<='2021-12-31' and "
                            "[求职人员] like '*甲''*' and [招工单位] like '*厂''*' and "
                            "[招工工种] like '*电''*' and [说明] like '*面''试*' and " + page;
  }
  void queryCriteria() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, texts);
    QFETCH(QString, filter);
    // Set by hand because the dialog is not opened here. Opening it would also empty the fields.
    zjcxForm->pageIndex = 0;
    zjcxForm->DateEdit1->setText(from);
    zjcxForm->DateEdit2->setText(to);
    QLineEdit* edits[] = {zjcxForm->Edit1, zjcxForm->Edit2, zjcxForm->Edit3, zjcxForm->Edit4};
    QCheckBox* boxes[] = {zjcxForm->CheckBox2, zjcxForm->CheckBox3, zjcxForm->CheckBox4,
                          zjcxForm->CheckBox5};
    for (int i = 0; i < 4; ++i) {
      edits[i]->setText(texts[i]);
      // The boxes are not clicked: filling a field must tick its box, and an empty text must leave
      // it clear.
      QCOMPARE(boxes[i]->isChecked(), !texts[i].trimmed().isEmpty());
    }
    // Both dates share one box, which is ticked as soon as either is present.
    QCOMPARE(zjcxForm->CheckBox1->isChecked(), !from.isEmpty() || !to.isEmpty());
    QCOMPARE(zjcxForm->BuildFilter(), filter);
  }

  void tickingFollowsTheFields() {
    zjcxForm->Edit1->setText(QStringLiteral("甲"));
    QVERIFY(zjcxForm->CheckBox2->isChecked());
    // Blanks count as empty, so the box is cleared again.
    zjcxForm->Edit1->setText(QStringLiteral("   "));
    QVERIFY(!zjcxForm->CheckBox2->isChecked());
    zjcxForm->DateEdit1->setText(QStringLiteral("2021-01-01"));
    zjcxForm->DateEdit2->setText(QStringLiteral("2021-02-01"));
    // The second date is still there, so the shared box has to stay ticked until that one is
    // cleared too.
    zjcxForm->DateEdit1->clear();
    QVERIFY(zjcxForm->CheckBox1->isChecked());
    zjcxForm->DateEdit2->clear();
    QVERIFY(!zjcxForm->CheckBox1->isChecked());
    // A ticked row with blank dates adds nothing; a hand-cleared box drops its text.
    zjcxForm->pageIndex = -1;
    QTest::mouseClick(zjcxForm->CheckBox1, Qt::LeftButton);
    zjcxForm->Edit3->setText(QStringLiteral("电"));
    // Typing had ticked the box, so this click clears it. The text stays in the field but no
    // longer counts.
    QTest::mouseClick(zjcxForm->CheckBox4, Qt::LeftButton);
    QCOMPARE(zjcxForm->BuildFilter(), QString());
  }

  void anInvalidDateIsRefusedAndTheFilterStays() {
    QList<Message> boxes;
    SetMessageResponder([&](const Message& m) {
      boxes << m;
      return MsgResult::Ok;
    });
    Scripts s;
    s.on[zjcxForm] = [&] {
      zjcxForm->show();
      // Well formed, but February has no 30th, so the check has to look at the calendar and not
      // only at the pattern.
      zjcxForm->DateEdit1->setText(QStringLiteral("2021-02-30"));
      zjcxForm->BitBtn1->click();
      QCOMPARE(boxes.size(), 1);
      QCOMPARE(boxes.first().caption, QStringLiteral("提示信息"));
      QCOMPARE(boxes.first().text, QStringLiteral("介绍时间不是有效的日期（yyyy-mm-dd）！"));
      // The focus lands on the line edit inside the date field, not on the field itself.
      QCOMPARE(zjcxForm->focusWidget(), zjcxForm->DateEdit1->lineEdit());
      QVERIFY(zjcxForm->isVisible());
      // The refusal keeps the dialog open for correction, so the script has to close it.
      zjcxForm->close();
    };
    s.on[zjlbForm] = [&] {
      zjlbForm->BitBtn3->click();
      // The filter is still exactly that of page 0: the refused query changed nothing, not even in
      // part.
      QCOMPARE(tessaryDMForm->ADODS_zjlb->filter(), QStringLiteral("[介绍结果]='介绍中'"));
      QCOMPARE(Shown(), QStringLiteral("甲 乙"));
    };
    zjlbForm->OpenList();
  }
};

// Generates the main that runs this class as its own program, with the application object the
// windows need.
QTEST_MAIN(TestReferralRecords)
#include "test_referral_records.moc"
