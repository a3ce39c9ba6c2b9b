// The seeker list: categories, search, the status button, status change, deletion and
// the lower grids, driven through the modal and message seams; keys and input methods of
// the seeker windows.
#include <QLabel>
#include <QAction>
#include <QToolButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "seekers/gzxz.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "seekers/qzrycx.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

// Writes the row by SQL, past the windows, and returns its 编号. The highest number is the new one
// because the column counts upwards. The registration date is the same for each seeker, so it
// cannot be what puts the later ones first in the list.
int AddSeeker(TestHome& h, const QString& name, const QString& status, double fee,
              const QString& jobs) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[欲从事岗位],"
                        "[登记时间]) values (?,?,?,?,?,?,?)"),
         {name, status, QStringLiteral("男"), fee, 0.0, jobs, QStringLiteral("2021-06-01")});
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

// bh is the 编号 of the seeker the fee belongs to. The seeker's own 交费 is a separate value given to
// AddSeeker, as with the 80 that deleteKeepsRecords() passes beside fees of 50 and 30.
void AddFee(TestHome& h, int bh, const QString& name, double amount) {
  h.exec(
      QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间],[说明]) "
                     "values (?,?,?,?,?,?)"),
      {bh, name, QStringLiteral("收"), amount, QStringLiteral("2021-06-02"), QString()});
}

void AddReferral(TestHome& h, int bh, const QString& name) {
  h.exec(
      QStringLiteral("insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],[招工工种],"
                     "[介绍结果],[说明]) values (?,?,?,?,?,?,?)"),
      {bh, QStringLiteral("2021-06-03"), name, QStringLiteral("某厂"), QStringLiteral("电工"),
       QStringLiteral("失败"), QString()});
}

// Reads the stored value through the test home and not through the list's data set, so it shows
// what was really saved.
QString StatusOf(TestHome& h, int bh) {
  return h.scalar(QStringLiteral("select [状态] from [求职登记] where [编号]=?"), {bh}).toString();
}

}  // namespace

// The windows are opened once for the whole run, while init() gives each test function and each
// data row a fresh home. A test registers a handler per window in Screens and then calls
// OpenList(); the handler does its work before that call returns. A failed QCOMPARE or QVERIFY
// inside a handler leaves just the handler, so several tests set a flag at its end and check it
// afterwards.
class TestSeekerList : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

  // Nine seekers; the list shows them newest first: 壬 辛 庚 己 戊 丁 丙 乙 甲.
  void AddNine() {
    AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"), 100,
              QStringLiteral("电工、焊工"));
    AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("待介绍"), 0, QStringLiteral("普工"));
    // A negative balance is neither paid nor unpaid: 丙 is 待介绍 but appears in neither category 1
    // nor category 2.
    AddSeeker(*home, QStringLiteral("丙"), QStringLiteral("待介绍"), -50, QStringLiteral("电工"));
    AddSeeker(*home, QStringLiteral("丁"), QStringLiteral("成功"), 0, QStringLiteral("厨师"));
    AddSeeker(*home, QStringLiteral("戊"), QStringLiteral("失效"), 0, QStringLiteral("电工"));
    AddSeeker(*home, QStringLiteral("己"), QStringLiteral("介绍中"), 20, QStringLiteral("焊工"));
    // The apostrophe would end a quoted text early if the search text were put into a condition
    // unescaped.
    AddSeeker(*home, QStringLiteral("庚"), QStringLiteral("待介绍"), 0,
              QStringLiteral("司机'夜班"));
    // This entry and the next belong together: with % taken as a wildcard, a search for "100%"
    // would find 壬 as well as 辛.
    AddSeeker(*home, QStringLiteral("辛"), QStringLiteral("待介绍"), 0,
              QStringLiteral("销售100%提成"));
    AddSeeker(*home, QStringLiteral("壬"), QStringLiteral("待介绍"), 0,
              QStringLiteral("销售1000提成"));
  }

 private slots:
  void initTestCase() { home = OpenSeekerWindows(); }
  void cleanupTestCase() { CloseSeekerWindows(home); }
  void init() { StartOnFreshHome(home); }

  void categories_data() {
    // The number is the index in ComboBox1. The names are in list order, separated by spaces, as
    // Names() returns them.
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("names");
    QTest::newRow("所有求职人员") << 0 << "壬 辛 庚 己 戊 丁 丙 乙 甲";
    QTest::newRow("待介绍交费人员") << 1 << "甲";
    QTest::newRow("待介绍未交费人员") << 2 << "壬 辛 庚 乙";
    QTest::newRow("介绍成功求职人员") << 3 << "丁";
    QTest::newRow("失效求职人员") << 4 << "戊";
    QTest::newRow("介绍中求职人员") << 5 << "己";
  }
  void categories() {
    QFETCH(int, category);
    QFETCH(QString, names);
    AddNine();
    Screens screens;
    bool ran = false;
    screens.on[qzryForm] = [&] {
      QCOMPARE(qzryForm->ComboBox1->currentIndex(), 0);
      QCOMPARE(Names(), QStringLiteral("壬 辛 庚 己 戊 丁 丙 乙 甲"));
      // In the row for category 0 the index does not change, so Qt sends no change signal and the
      // list stays as it was opened.
      qzryForm->ComboBox1->setCurrentIndex(category);
      QCOMPARE(Names(), names);
      DBGrid* grid = qzryForm->DBGrid1;
      // The layout is checked after the category change, so it has to survive that as well as the
      // opening. Counted in the column order of 求职登记, 0, 20 and 22 are 编号, 工作经历 and 照片.
      for (int hidden : {0, 20, 22}) QVERIFY(grid->isColumnHidden(hidden));
      QCOMPARE(grid->columnWidth(1), 80);
      QCOMPARE(grid->columnWidth(5), 120);
      QCOMPARE(grid->columnWidth(16), 150);
      QCOMPARE(grid->columnWidth(21), 150);
      ran = true;
    };
    qzryForm->OpenList();
    QVERIFY(ran);
  }

  // The line under the list counts what it shows and names the filter in force, through
  // every category change, search and query.
  void statusLine() {
    AddNine();
    Screens screens;
    bool ran = false;
    // Registered before the list opens, because the click on BitBtn12 further down brings up this
    // window while the list is still showing.
    screens.on[qzrycxForm] = [&] {
      qzrycxForm->Edit8->setText(QStringLiteral("电工"));
      qzrycxForm->BitBtn1->click();
    };
    screens.on[qzryForm] = [&] {
      QLabel* line = qzryForm->findChild<QLabel*>(QStringLiteral("ListStatus"));
      QVERIFY(line);
      QCOMPARE(line, qzryForm->ListStatus);
      QCOMPARE(line->text(), QStringLiteral("共 9 条记录 · 所有求职人员"));
      qzryForm->ComboBox1->setCurrentIndex(2);
      QCOMPARE(line->text(), QStringLiteral("共 4 条记录 · 待介绍未交费人员"));
      // The spaces around the word are dropped both for the match and in the line. Of the four
      // unpaid seekers, 辛 and 壬 have 销售 in their jobs.
      qzryForm->Edit1->setText(QStringLiteral(" 销售 "));
      QCOMPARE(line->text(), QStringLiteral("共 2 条记录 · 待介绍未交费人员 · 求职内容：销售"));
      // The search text stays in force when the category changes. The count is still 2, since no
      // seeker outside the unpaid ones asks for 销售.
      qzryForm->ComboBox1->setCurrentIndex(0);
      QCOMPARE(line->text(), QStringLiteral("共 2 条记录 · 所有求职人员 · 求职内容：销售"));
      qzryForm->Edit1->clear();
      QCOMPARE(line->text(), QStringLiteral("共 9 条记录 · 所有求职人员"));

      qzryForm->BitBtn12->click();
      // The query ignores status and payment: 甲 is paid, 丙 has a negative balance and 戊 is 失效, yet
      // all three list 电工.
      QCOMPARE(Names(), QStringLiteral("戊 丙 甲"));
      QCOMPARE(line->text(), QStringLiteral("共 3 条记录 · 综合查询结果"));
      // Choosing a category replaces the query, so its name leaves the line. The index was 0 until
      // here, which makes this a real change that sends a signal.
      qzryForm->ComboBox1->setCurrentIndex(1);
      QCOMPARE(line->text(), QStringLiteral("共 1 条记录 · 待介绍交费人员"));
      ran = true;
    };
    qzryForm->OpenList();
    QVERIFY(ran);
  }

  // The typed text is a literal: quotes and wildcard characters match themselves; with a
  // category both conditions hold; emptying the field leaves the category alone.
  void search_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("names");
    QTest::newRow("alone") << 0 << "电工"
                           << "戊 丙 甲";
    QTest::newRow("with paid") << 1 << "电工"
                               << "甲";
    // Nobody is left: of the three with 电工, 甲 has paid, 丙 has a negative balance and 戊 is 失效.
    QTest::newRow("with unpaid") << 2 << "电工"
                                 << "";
    QTest::newRow("with invalid") << 4 << " 电工 "
                                  << "戊";
    QTest::newRow("quote") << 0 << "'"
                           << "庚";
    QTest::newRow("percent") << 0 << "100%"
                             << "辛";
    // No job text contains a star, so a match here would mean it was read as a wildcard.
    QTest::newRow("star") << 0 << "*"
                          << "";
    // Spaces alone count as no search, so the result is the plain list of category 2.
    QTest::newRow("blank") << 2 << "  "
                           << "壬 辛 庚 乙";
  }
  void search() {
    QFETCH(int, category);
    QFETCH(QString, text);
    QFETCH(QString, names);
    AddNine();
    Screens screens;
    bool ran = false;
    screens.on[qzryForm] = [&] {
      qzryForm->ComboBox1->setCurrentIndex(category);
      // Taken before the search so that clearing the field can be compared with the category's own
      // list, whichever row is running.
      const QString categoryNames = Names();
      qzryForm->Edit1->setText(text);
      QCOMPARE(Names(), names);
      // The data set must still be open, even after a text with a quote or one that matches
      // nothing.
      QVERIFY(tessaryDMForm->ADODS_qzdj->active());
      qzryForm->Edit1->clear();
      QCOMPARE(Names(), categoryNames);
      ran = true;
    };
    qzryForm->OpenList();
    QVERIFY(ran);
  }

  // The status button after opening, after a row click and after a category change.
  void statusButton_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("changed");
    QTest::newRow("待介绍") << "待介绍" << 2 << "失效"
                            << "失效"
                            << "失效";
    QTest::newRow("成功") << "成功" << 3 << "有效"
                          << "有效"
                          << "有效";
    QTest::newRow("失效") << "失效" << 4 << "有效"
                          << "有效"
                          << "有效";
    // The row that tells the code paths apart: opening and a category change give 失效 for 介绍中, a
    // click on the row gives 有效. The other statuses give one caption throughout.
    QTest::newRow("介绍中") << "介绍中" << 5 << "失效"
                            << "有效"
                            << "失效";
  }
  void statusButton() {
    QFETCH(QString, status);
    QFETCH(int, category);
    QFETCH(QString, opened);
    QFETCH(QString, clicked);
    QFETCH(QString, changed);
    AddSeeker(*home, QStringLiteral("甲"), status, 0, QStringLiteral("普工"));
    Screens screens;
    bool ran = false;
    screens.on[qzryForm] = [&] {
      QCOMPARE(qzryForm->BitBtn5->text(), opened);
      // The helper reports whether there was a row to click, so an empty list fails here and not
      // at the caption.
      QVERIFY(ClickCurrentRow(qzryForm->DBGrid1));
      QCOMPARE(qzryForm->BitBtn5->text(), clicked);
      qzryForm->ComboBox1->setCurrentIndex(category);
      // The category in the data row must keep the seeker in view, or the caption would be that of
      // an empty list. 待介绍 goes with 2 because the seeker's fee is 0.
      QCOMPARE(tessaryDMForm->ADODS_qzdj->recordCount(), 1);
      QCOMPARE(qzryForm->BitBtn5->text(), changed);
      // Brings back the click caption so that the search below has something to change. For 介绍中 it
      // goes from 有效 back to 失效, the same as after a category change.
      QVERIFY(ClickCurrentRow(qzryForm->DBGrid1));
      qzryForm->Edit1->setText(QStringLiteral("普"));
      QCOMPARE(qzryForm->BitBtn5->text(), changed);
      ran = true;
    };
    qzryForm->OpenList();
    QVERIFY(ran);
  }

  // A seeker being referred can be neither changed nor deleted.
  void refusalsForReferred() {
    const int bh = AddSeeker(*home, QStringLiteral("己"), QStringLiteral("介绍中"), 20,
                             QStringLiteral("焊工"));
    MessageRecorder messages;
    Screens screens;
    screens.on[qzryForm] = [&] {
      // Pressed once before and once after the row click, because the caption differs between the
      // two for 介绍中. Both presses must be refused with the same message.
      qzryForm->BitBtn5->click();
      QVERIFY(ClickCurrentRow(qzryForm->DBGrid1));
      qzryForm->BitBtn5->click();
      qzryForm->BitBtn4->click();
    };
    qzryForm->OpenList();
    QCOMPARE(messages.count(), 3);
    const QString change = QStringLiteral(
        "“己”处于“介绍中”状态，无法更改状态！\n\n如确实需更改，请首先设置该人员的职介结果。");
    for (int i : {0, 1}) {
      QCOMPARE(messages.messages[i].caption, QStringLiteral("无效更改"));
      QCOMPARE(messages.messages[i].text, change);
      QCOMPARE(messages.messages[i].icon, MsgIcon::Warning);
      QCOMPARE(messages.messages[i].buttons, MsgButtons::Ok);
    }
    QCOMPARE(messages.messages[2].caption, QStringLiteral("无效删除"));
    QCOMPARE(messages.messages[2].text,
             QStringLiteral("“己”处于“介绍中”状态，无法删除该记录！\n\n如确实需删除，请首先设置该人"
                            "员的职介结果。"));
    QCOMPARE(messages.messages[2].icon, MsgIcon::Warning);
    // Deletion was refused too, so the row must still be there with its old status.
    QCOMPARE(StatusOf(*home, bh), QStringLiteral("介绍中"));
  }

  void statusChange_data() {
    // result is the status at the end. Both 失效 and 成功 go back to 待介绍, and a cancelled question
    // leaves the starting status.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("result");
    QTest::newRow("invalidate") << "待介绍" << true << "设置求职人员“甲”为失效状态吗？"
                                << "失效";
    QTest::newRow("invalidate cancelled") << "待介绍" << false << "设置求职人员“甲”为失效状态吗？"
                                          << "待介绍";
    QTest::newRow("restore invalid") << "失效" << true << "设置求职人员“甲”为有效（待介绍）状态吗？"
                                     << "待介绍";
    QTest::newRow("restore placed") << "成功" << true << "设置求职人员“甲”为有效（待介绍）状态吗？"
                                    << "待介绍";
    QTest::newRow("restore cancelled")
        << "成功" << false << "设置求职人员“甲”为有效（待介绍）状态吗？"
        << "成功";
  }
  void statusChange() {
    QFETCH(QString, status);
    QFETCH(bool, ok);
    QFETCH(QString, question);
    QFETCH(QString, result);
    AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("待介绍"), 0, QStringLiteral("普工"));
    // Added after 乙, so 甲 heads the list and is the current row when the button is pressed.
    const int bh = AddSeeker(*home, QStringLiteral("甲"), status, 0, QStringLiteral("普工"));
    MessageRecorder messages;
    // Only a refusal has to be queued; a question without a queued answer is taken as confirmed,
    // which the rows with ok set rely on.
    if (!ok) messages.answerNext(MsgResult::Cancel);
    Screens screens;
    screens.on[qzryForm] = [&] {
      qzryForm->BitBtn5->click();
      // The list shows every status in its first category, so the row stays current after the
      // change and can be read here. StatusOf() below checks the stored value separately.
      QCOMPARE(tessaryDMForm->ADODS_qzdj->field(QStringLiteral("状态")).toString(), result);
    };
    qzryForm->OpenList();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().caption, QStringLiteral("询问"));
    QCOMPARE(messages.last().text, question);
    QCOMPARE(messages.last().icon, MsgIcon::Question);
    QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
    QCOMPARE(StatusOf(*home, bh), result);
  }

  // Deleting removes the seeker only; the lower grids follow the seeker now current.
  void deleteKeepsRecords() {
    // The record counts show whose rows the lower grids hold: 甲 has two fees and one referral, 乙
    // one fee and no referral. 乙 is newer and so comes first.
    const int a =
        AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("成功"), 80, QStringLiteral("普工"));
    const int b = AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("待介绍"), 30,
                            QStringLiteral("普工"));
    AddFee(*home, a, QStringLiteral("甲"), 50);
    AddFee(*home, a, QStringLiteral("甲"), 30);
    AddReferral(*home, a, QStringLiteral("甲"));
    AddFee(*home, b, QStringLiteral("乙"), 30);
    MessageRecorder messages;
    // Applies to the first deletion question; the second one is confirmed.
    messages.answerNext(MsgResult::Cancel);
    Screens screens;
    screens.on[qzryForm] = [&] {
      db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->recordCount(), 1);  // 乙, the first row
      // Rows count from 0 here, so this moves to 甲, the second row.
      ds->setRecNo(1);
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->recordCount(), 1);  // moving alone does not follow
      QVERIFY(ClickCurrentRow(qzryForm->DBGrid1));
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->recordCount(), 2);
      QCOMPARE(tessaryDMForm->ADOQ_jsjl->recordCount(), 1);
      // Cancelled, so both seekers remain. The same button is then pressed again and this time 甲
      // goes.
      qzryForm->BitBtn4->click();
      QCOMPARE(ds->recordCount(), 2);
      qzryForm->BitBtn4->click();
      QCOMPARE(ds->recordCount(), 1);
      QCOMPARE(ds->field(QStringLiteral("姓名")).toString(), QStringLiteral("乙"));
      // No row was clicked after the deletion, so the deletion itself has to move the lower
      // queries on to 乙.
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->param(QStringLiteral("bh")).toInt(), b);
      QCOMPARE(tessaryDMForm->ADOQ_jsjl->recordCount(), 0);
    };
    qzryForm->OpenList();
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().caption, QStringLiteral("确认删除"));
    QCOMPARE(messages.last().text, QStringLiteral("确认删除求职人“甲”的信息吗？"));
    QCOMPARE(messages.last().icon, MsgIcon::Question);
    QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
    QCOMPARE(
        home->scalar(QStringLiteral("select count(*) from [求职登记] where [编号]=?"), {a}).toInt(),
        0);
    // The fees and the referral keep the 编号 of the deleted seeker. That column is AUTOINCREMENT,
    // so SQLite does not hand the number to a later seeker, who would otherwise inherit these
    // records.
    QCOMPARE(
        home->scalar(QStringLiteral("select count(*) from [收费登记] where [编号]=?"), {a}).toInt(),
        2);
    QCOMPARE(
        home->scalar(QStringLiteral("select count(*) from [职介登记] where [编号]=?"), {a}).toInt(),
        1);
  }

  // With no seekers the lower grids are queried with 编号 0 and the seeker actions do nothing.
  void emptyList() {
    MessageRecorder messages;
    Screens screens;
    bool dialog = false;
    // Notes an opening of the entry window, by the button or by a double-click; with no seeker
    // neither may happen.
    screens.on[qzdjForm] = [&] { dialog = true; };
    screens.on[qzryForm] = [&] {
      for (db::Query* q : {tessaryDMForm->ADOQ_sfjl, tessaryDMForm->ADOQ_jsjl}) {
        QVERIFY(q->active());
        QCOMPARE(q->param(QStringLiteral("bh")).type(), db::ValueType::Integer);
        // Numbers of real seekers start at 1, so 0 matches no record. The queries are still open
        // and return an empty result.
        QCOMPARE(q->param(QStringLiteral("bh")).toInt(), 0);
        QCOMPARE(q->recordCount(), 0);
      }
      // The columns of the lower grids are set up even when there is no row to show.
      QVERIFY(qzryForm->DBGrid2->isColumnHidden(0));
      QCOMPARE(qzryForm->DBGrid2->columnWidth(4), 150);
      QVERIFY(qzryForm->DBGrid3->isColumnHidden(0));
      QCOMPARE(qzryForm->DBGrid3->columnWidth(2), 120);
      QCOMPARE(qzryForm->BitBtn5->text(), QStringLiteral("失效"));
      qzryForm->BitBtn2->click();
      // No row to click: a double-click on the empty grid opens nothing.
      QVERIFY(!DoubleClickCurrentRow(qzryForm->DBGrid1));
      QWidget* empty = qzryForm->DBGrid1->viewport();
      // The helper found no row to aim at, so a real double-click is also sent to the middle of
      // the empty grid.
      QTest::mouseDClick(empty, Qt::LeftButton, {}, empty->rect().center());
      qzryForm->BitBtn4->click();
      qzryForm->BitBtn5->click();
      // The handler of a cell click on an empty list still sets the default caption.
      qzryForm->DBGrid1CellClick();
      QCOMPARE(qzryForm->BitBtn5->text(), QStringLiteral("有效"));
    };
    qzryForm->OpenList();
    QVERIFY(!dialog);
    QCOMPARE(messages.count(), 0);
  }

  // However the list closes, its data sets close unfiltered; the next opening shows all.
  void closing_data() {
    QTest::addColumn<bool>("returnButton");
    QTest::newRow("返回") << true;
    QTest::newRow("close box") << false;
  }
  void closing() {
    QFETCH(bool, returnButton);
    AddNine();
    Screens screens;
    screens.on[qzryForm] = [&] {
      // Leaves both a category and a search in force, so the closing has two conditions to clear.
      qzryForm->ComboBox1->setCurrentIndex(4);
      qzryForm->Edit1->setText(QStringLiteral("电"));
      // Both ways of closing must end in the same state. The handler closes the window itself, and
      // OpenList() then returns.
      if (returnButton)
        qzryForm->BitBtn3->click();
      else
        qzryForm->close();
      QVERIFY(!qzryForm->isVisible());
    };
    qzryForm->OpenList();
    db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
    QVERIFY(!ds->active());
    QVERIFY(!ds->filtered());
    QVERIFY(!tessaryDMForm->ADOQ_sfjl->active());
    QVERIFY(!tessaryDMForm->ADOQ_jsjl->active());

    // Replaces the first handler for the second opening. Nine records show that neither the
    // category nor the search text was carried over.
    screens.on[qzryForm] = [&] {
      QCOMPARE(qzryForm->ComboBox1->currentIndex(), 0);
      QCOMPARE(qzryForm->Edit1->text(), QString());
      QCOMPARE(ds->recordCount(), 9);
    };
    qzryForm->OpenList();
  }

  // Esc closes none of the seeker windows; their buttons and close boxes do. Enter
  // presses a focused button of the list and of the picker.
  void escapeAndEnter() {
    QStringList stayed;
    // Notes the window's name if it is still visible after Esc. The names come in the order the
    // windows open, which the final comparison relies on.
    auto esc = [&](QDialog* window, QWidget* focus) {
      QTest::keyClick(focus, Qt::Key_Escape);
      if (window->isVisible()) stayed << window->objectName();
    };
    Screens screens;
    screens.on[qzryForm] = [&] {
      esc(qzryForm, qzryForm->Edit1);
      // Return in the search field must open nothing. If it pressed a button that opens another
      // seeker window, that window's name would be noted twice.
      QTest::keyClick(qzryForm->Edit1, Qt::Key_Return);
      qzryForm->BitBtn1->setFocus();
      // The windows nest from here: this press opens qzdjForm, whose handler clicks Label12 to
      // open gzxzForm. Both have closed before the next line runs.
      QTest::keyClick(qzryForm->BitBtn1, Qt::Key_Return);
      qzryForm->BitBtn12->setFocus();
      // Uses the keypad key, where the other presses use the main Return key.
      QTest::keyClick(qzryForm->BitBtn12, Qt::Key_Enter);
    };
    screens.on[qzdjForm] = [&] {
      esc(qzdjForm, qzdjForm->Edit1);
      ClickWidget(qzdjForm->Label12);
    };
    screens.on[gzxzForm] = [&] {
      esc(gzxzForm, gzxzForm->Edit1);
      // In the picker's text field Return must not close the window, while on its focused button
      // it does.
      QTest::keyClick(gzxzForm->Edit1, Qt::Key_Return);
      QVERIFY(gzxzForm->isVisible());
      gzxzForm->BitBtn1->setFocus();
      QTest::keyClick(gzxzForm->BitBtn1, Qt::Key_Return);
      QVERIFY(!gzxzForm->isVisible());
    };
    screens.on[qzrycxForm] = [&] { esc(qzrycxForm, qzrycxForm->Edit1); };
    qzryForm->OpenList();
    QCOMPARE(stayed, (QStringList{"qzryForm", "qzdjForm", "gzxzForm", "qzrycxForm"}));
  }

  // The input-method name reaches exactly the text fields that take one.
  void inputMethodFields() {
    const QString name = QStringLiteral("中文 (拼音)");
    qzdjForm->SetInputMethodName(name);
    qzryForm->SetInputMethodName(name);
    qzrycxForm->SetInputMethodName(name);
    QStringList named;
    // gzxzForm was given no name but is searched too, so a name that reached one of its fields
    // would show up as an extra entry.
    for (QDialog* window : {static_cast<QDialog*>(qzdjForm), static_cast<QDialog*>(qzryForm),
                            static_cast<QDialog*>(qzrycxForm), static_cast<QDialog*>(gzxzForm)})
      for (QWidget* w : window->findChildren<QWidget*>())
        if (ImeName(w) == name) named << window->objectName() + QLatin1Char('.') + w->objectName();
    // The windows live on through the later tests, so the names are taken back. This comes before
    // the comparison, because a failed QCOMPARE returns at once.
    qzdjForm->SetInputMethodName(QString());
    qzryForm->SetInputMethodName(QString());
    qzrycxForm->SetInputMethodName(QString());
    QStringList expected{QStringLiteral("qzdjForm.Memo1"), QStringLiteral("qzryForm.Edit1")};
    for (int i = 1; i <= 12; ++i)
      expected << QStringLiteral("qzdjForm.Edit%1").arg(i)
               << QStringLiteral("qzrycxForm.Edit%1").arg(i);
    // Both lists are sorted because child widgets come in creation order, while the expected names
    // alternate between two windows.
    named.sort();
    expected.sort();
    QCOMPARE(named, expected);
  }
};

// Unlike the schema test, this one needs the full QApplication for its widgets.
QTEST_MAIN(TestSeekerList)
#include "test_seeker_list.moc"
