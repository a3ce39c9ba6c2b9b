// Employers and openings: the employer dialog, the opening dialog, the employer list and the
// two pickers, driven through the modal and message seams by pressing their buttons and
// clicking their grids.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "employers/dwmcxz.h"
#include "employers/ygdj.h"
#include "employers/ygdw.h"
#include "employers/ygdwdj.h"
#include "employers/ygdwreport.h"
#include "employers/ygdwxz.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/report/report.h"
#include "platform/widgets/dbgrid.h"
#include "referrals/zjdj.h"
#include "referrals/zyjs.h"
#include "seekers/qzry.h"
#include "settings/gglsz.h"
#include "store/tessaryDM.h"
#include "support/employers.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

// Read once when the test program loads, so all checks of stored or printed dates here use the
// same day.
const QDate kToday = os::Today();

// Returns the named columns of the record with number bh, or an empty list when there is none, so
// a comparison fails cleanly. The columns go into the statement as text and need their own
// brackets; only bh is bound.
QVariantList Row(TestHome& h, const QString& table, const QString& columns, int bh) {
  const auto r =
      h.rows(QStringLiteral("select %1 from [%2] where [编号]=?").arg(columns, table), {bh});
  return r.isEmpty() ? QVariantList() : r.first();
}

// The condition is pasted in after "where" as it stands, so a caller must double any quote inside
// a value, as in '乙''厂'.
int Count(TestHome& h, const QString& table, const QString& where = QString()) {
  return h
      .scalar(QStringLiteral("select count(*) from [%1]%2")
                  .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
      .toInt();
}

// Tells whether the window's focus is on the named child or on something inside it, since a
// compound widget can hand its focus to an inner one. It asks the window for its own focus widget,
// which Qt keeps even while the window isn't the active one. An unknown name gives false.
bool FocusIn(QWidget* window, const char* name) {
  QWidget* expected = window->findChild<QWidget*>(QString::fromLatin1(name));
  QWidget* focused = window->focusWidget();
  return expected && (focused == expected || expected->isAncestorOf(focused));
}

void Select(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  // qFail records the failure but doesn't leave the function; the next line then runs with -1,
  // which clears the selection.
  if (i < 0) QTest::qFail(qPrintable(QStringLiteral("no entry ") + text), __FILE__, __LINE__);
  box->setCurrentIndex(i);
}

}  // namespace

// Each test registers in Screens what to do when a given dialog comes up, then opens the first
// one. A click inside one handler may open another dialog, whose handler runs to its end before
// the click returns, so the lines after a click see the finished result. The windows and data sets
// are shared by all tests, which is why many tests end by checking that the sets are closed; the
// stored data starts afresh each time.
class TestEmployers : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

 private slots:
  void initTestCase() { home = OpenEmployerWindows(); }
  void cleanupTestCase() { CloseEmployerWindows(home); }
  void init() { StartOnFreshHome(home); }

  // Every parameter of each statement is bound: the field table's plus the handler's own.
  void statementsBindEveryParameter() {
    // The third argument lists what the handler binds beyond the field table. The insert takes
    // djsj, the update takes bh instead, so a correction has no way to change the registration
    // date.
    QVERIFY(BindsExactly(TygdwdjForm::InsertSql, ygdwdjForm->fields, {"djsj"}));
    QVERIFY(BindsExactly(TygdwdjForm::UpdateSql, ygdwdjForm->fields, {"bh"}));
    // Pins the size of the table itself: a field lost from the table and from both statements
    // would leave them agreeing with each other and pass the checks around this one.
    QCOMPARE(ygdjForm->fields.Params().size(), 20);
    // Only the insert binds zt, so a correction leaves an opening's status as it was;
    // openingCorrection checks this on stored data.
    QVERIFY(BindsExactly(TygdjForm::InsertSql, ygdjForm->fields, {"djsj", "zt"}));
    QVERIFY(BindsExactly(TygdjForm::UpdateSql, ygdjForm->fields, {"bh"}));
  }

  // The four required boxes in order, then the duplicate name (also with blanks around it):
  // each refusal keeps the dialog open with the focus on its box and writes nothing.
  void employerRefusals_data() {
    // The rows below stream their values in the order of these columns, while the test fetches
    // them by name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    // All four boxes are wrong here, yet one message is expected, for the first box. The name is a
    // single blank, which must count as empty.
    QTest::newRow("all empty") << " "
                               << ""
                               << ""
                               << ""
                               << "请输入用工单位名称！"
                               << "Edit1";
    QTest::newRow("no address") << "乙厂"
                                << "  "
                                << ""
                                << ""
                                << "请输入用工单位地址！"
                                << "Edit2";
    // The phone is filled in, so the refusal can only come from the missing contact.
    QTest::newRow("no contact") << "乙厂"
                                << "路"
                                << ""
                                << "1"
                                << "请输入用工单位联系人！"
                                << "Edit4";
    QTest::newRow("no phone") << "乙厂"
                              << "路"
                              << "张"
                              << " "
                              << "请输入用工单位联系方式！"
                              << "Edit5";
    QTest::newRow("duplicate") << "甲厂"
                               << "路"
                               << "张"
                               << "1"
                               << "用工单位列表已存在该单位名称，请输入其它名称！"
                               << "Edit1";
    // The name has to be trimmed before it is looked up: "  甲厂 " becomes 甲厂, which the test has
    // already registered.
    QTest::newRow("duplicate with blanks") << "  甲厂 "
                                           << "路"
                                           << "张"
                                           << "1"
                                           << "用工单位列表已存在该单位名称，请输入其它名称！"
                                           << "Edit1";
  }
  void employerRefusals() {
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, contact);
    QFETCH(QString, phone);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    // The rows named duplicate collide with this employer. It is also the one record the final
    // count allows, so any refusal that wrote something would raise the count to 2.
    AddEmployer(*home, QStringLiteral("甲厂"));
    MessageRecorder messages;
    Screens screens;
    // A failing QVERIFY or QCOMPARE inside a handler leaves only that handler, and a dialog that
    // never opens runs no handler at all. The flag is set as the handler's last step, so the check
    // after OpenList catches both cases.
    bool checked = false;
    screens.on[ygdwForm] = [&] { ygdwForm->BitBtn1->click(); };
    screens.on[ygdwdjForm] = [&] {
      ygdwdjForm->Edit1->setText(name);
      ygdwdjForm->Edit2->setText(address);
      ygdwdjForm->Edit4->setText(contact);
      ygdwdjForm->Edit5->setText(phone);
      ygdwdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, text);
      QCOMPARE(messages.last().icon, MsgIcon::Warning);
      QVERIFY(ygdwdjForm->isVisible());
      QVERIFY(FocusIn(ygdwdjForm, qPrintable(focus)));
      // The list beneath must still be open, as a refusal may not close or reload it on the way.
      QVERIFY(tessaryDMForm->ADODS_dwdjds->active());
      checked = true;
    };
    ygdwForm->OpenList();
    QVERIFY(checked);
    QCOMPARE(Count(*home, QStringLiteral("单位登记")), 1);
  }

  // A registration from the list stores trimmed texts (memo included, empty boxes as ''),
  // today's date, and shows the list from its first row with the memo as typed and the new
  // employer's openings. A correction of an older employer keeps its name; the list then
  // stands on its first row while memo and openings show the employer corrected.
  void employerSavedFromTheList() {
    // Registered first, so it ends up as the last row: once 丙厂 is added the list reads 丙厂, 乙厂, 甲厂.
    const int old = AddEmployer(*home, QStringLiteral("甲厂"), QStringLiteral("旧简介"));
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"));
    AddEmployer(*home, QStringLiteral("乙厂"));
    MessageRecorder messages;
    Screens screens;
    // Ends at 3: one for the list's handler and one for each of the two runs of the registration
    // dialog, new and correction. Any other value means a handler was skipped, cut short or run
    // again.
    int step = 0;
    screens.on[ygdwForm] = [&] {
      QCOMPARE(ygdwForm->ListStatus->text(), QStringLiteral("共 2 条记录"));
      // Returns after the registration dialog has saved and closed, so the count below has already
      // gone from 2 to 3.
      ygdwForm->BitBtn1->click();
      QCOMPARE(ygdwForm->ListStatus->text(), QStringLiteral("共 3 条记录"));
      db::DataSet* list = tessaryDMForm->ADODS_dwdjds;
      // Rows count from 0, so this is the first row, where the newest employer stands.
      QCOMPARE(list->recNo(), 0);
      QCOMPARE(list->field(QStringLiteral("单位名称")).toString(), QStringLiteral("丙厂"));
      // The memo still has its outer blanks, while the table holds the trimmed text checked
      // further down. It is therefore filled from what was typed, not read back from the record.
      QCOMPARE(ygdwForm->Memo1->toPlainText(), QStringLiteral("  做 \n 鞋  "));
      // The description is still a field of the list, so its index can be found; only its column
      // is kept out of the grid.
      QVERIFY(ygdwForm->DBGrid1->isColumnHidden(list->fieldIndex(QStringLiteral("主营项目简介"))));
      // Shows that the query for the openings was run for the new employer. 丙厂 has no openings
      // yet, so the grid's rows could not tell.
      QCOMPARE(tessaryDMForm->ADOQ_zgxx->param(QStringLiteral("ygdw")).toString(),
               QStringLiteral("丙厂"));

      QVERIFY(ClickRow(ygdwForm->DBGrid1, 2));  // 甲厂, the oldest
      QCOMPARE(ygdwForm->Memo1->toPlainText(), QStringLiteral("旧简介"));
      ygdwForm->BitBtn2->click();
      // From here the current row and the details belong to different employers: row 0 is 丙厂,
      // while the memo and the openings are those of 甲厂.
      QCOMPARE(list->recNo(), 0);
      QCOMPARE(ygdwForm->Memo1->toPlainText(), QStringLiteral("新简介"));
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")), QStringLiteral("电工"));
      // The caption names the status the button would set, so an opening that is 有效 shows 失效.
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("失效"));
      ++step;
    };
    screens.on[ygdwdjForm] = [&] {
      // One handler serves both runs of the dialog; newMode tells the registration from the
      // correction.
      if (ygdwdjForm->newMode) {
        QVERIFY(ygdwdjForm->Edit1->isEnabled());
        QVERIFY(ygdwdjForm->Edit3->text().isEmpty());
        ygdwdjForm->Edit1->setText(QStringLiteral(" 丙厂 "));
        ygdwdjForm->Edit2->setText(QStringLiteral(" 北路 "));
        ygdwdjForm->Edit4->setText(QStringLiteral("李"));
        ygdwdjForm->Edit5->setText(QStringLiteral(" 123 "));
        ygdwdjForm->Memo1->setPlainText(QStringLiteral("  做 \n 鞋  "));
      } else {
        // The name is locked in a correction. Openings and referrals refer to an employer by its
        // name, not its number, so a changed name would part them from it.
        QVERIFY(!ygdwdjForm->Edit1->isEnabled());
        QCOMPARE(ygdwdjForm->Edit1->text(), QStringLiteral("甲厂"));
        ygdwdjForm->Memo1->setPlainText(QStringLiteral("新简介"));
        ygdwdjForm->Edit7->setText(QStringLiteral(" 备 "));
      }
      ygdwdjForm->BitBtn1->click();
      QVERIFY(!ygdwdjForm->isVisible());
      ++step;
    };
    ygdwForm->OpenList();
    QCOMPARE(step, 3);
    QCOMPARE(messages.count(), 0);
    // The record just added has the highest number, which is how the tests find it without being
    // told.
    const int bh = home->scalar(QStringLiteral("select max([编号]) from [单位登记]")).toInt();
    // Trimming takes off outer white space only: "  做 \n 鞋  " is stored as "做 \n 鞋", with the
    // blanks around the line break kept. Boxes left empty come back as empty texts.
    QCOMPARE(
        Row(*home, QStringLiteral("单位登记"),
            QStringLiteral("[登记时间],[单位名称],[单位地址],[乘车路线],[联系方式],"
                           "[执照注册号],[主营项目简介],[备注]"),
            bh),
        (QVariantList{kToday, QStringLiteral("丙厂"), QStringLiteral("北路"), QString(),
                      QStringLiteral("123"), QString(), QStringLiteral("做 \n 鞋"), QString()}));
    // 2021-03-04 is the date AddEmployer gave the record. It must survive the correction, and " 备
    // " must be trimmed on this path too.
    QCOMPARE(Row(*home, QStringLiteral("单位登记"),
                 QStringLiteral("[单位名称],[主营项目简介],[备注],[登记时间]"), old),
             (QVariantList{QStringLiteral("甲厂"), QStringLiteral("新简介"), QStringLiteral("备"),
                           QDate(2021, 3, 4)}));
    QVERIFY(!tessaryDMForm->ADODS_dwdjds->active());
  }

  // From the tool bar the dialog refreshes nothing: an open employer list keeps its rows.
  void employerStandalone() {
    AddEmployer(*home, QStringLiteral("甲厂"));
    db::DataSet* list = tessaryDMForm->ADODS_dwdjds;
    // Opened by hand to play the part of an employer list that is already showing one row.
    list->open();
    MessageRecorder messages;
    Screens screens;
    screens.on[ygdwdjForm] = [&] {
      ygdwdjForm->Edit1->setText(QStringLiteral("乙厂"));
      ygdwdjForm->Edit2->setText(QStringLiteral("路"));
      ygdwdjForm->Edit4->setText(QStringLiteral("张"));
      ygdwdjForm->Edit5->setText(QStringLiteral("1"));
      ygdwdjForm->BitBtn1->click();
    };
    // The argument true is what makes the dialog standalone, so a save leaves the employer list
    // alone.
    ygdwdjForm->OpenNew(true);
    QVERIFY(ygdwdjForm->standalone);
    // The table has both employers while the open set still has one row: the record was written
    // and the set was not read again.
    QCOMPARE(Count(*home, QStringLiteral("单位登记")), 2);
    QCOMPARE(list->recordCount(), 1);
    // The set is shared with the other tests, so it is closed here by the test that opened it.
    list->close();
  }

  // Each table-fed list holds exactly its table's values in the order read, pick-only and
  // unselected; 性别 its three fixed entries. A new opening from the list stores its
  // unselected lists as '', status 有效 and today's date, and the list's openings show it.
  void openingListsAndNewOpening() {
    // Inserted against text order: 18岁以上 would sort before 60岁以下. A combo box that sorted its
    // entries would therefore fail the position check below.
    home->exec(QStringLiteral("insert into [年龄要求] ([名称]) values ('60岁以下')"));
    home->exec(QStringLiteral("insert into [年龄要求] ([名称]) values ('18岁以上')"));
    AddEmployer(*home, QStringLiteral("甲厂"), QStringLiteral("做鞋"));
    MessageRecorder messages;
    Screens screens;
    screens.on[ygdwForm] = [&] {
      // The opening dialog runs and closes within this click, so the openings read on the next
      // line must already include the new one.
      ygdwForm->BitBtn5->click();
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")), QStringLiteral("电工"));
    };
    screens.on[ygdjForm] = [&] {
      const struct {
        QComboBox* box;
        const char* table;
        const char* column;
      } lists[] = {
          {ygdjForm->ComboBox1, "工种设置", "工种名称"}, {ygdjForm->ComboBox3, "年龄要求", "名称"},
          {ygdjForm->ComboBox4, "学历", "名称"},         {ygdjForm->ComboBox5, "外语要求", "名称"},
          {ygdjForm->ComboBox6, "工作经验", "名称"},     {ygdjForm->ComboBox7, "工资", "名称"},
          {ygdjForm->ComboBox8, "提成", "名称"},         {ygdjForm->ComboBox9, "休息日", "名称"},
          {ygdjForm->ComboBox10, "保险", "名称"},        {ygdjForm->ComboBox11, "公积金", "名称"},
          {ygdjForm->ComboBox12, "试用期时间", "名称"},  {ygdjForm->ComboBox13, "食宿", "名称"},
          {ygdjForm->ComboBox14, "交通", "名称"}};
      // Reads each table with a plain select and expects the same values in the same order, with
      // nothing added such as a blank first entry. Index -1 means that nothing is chosen yet.
      for (const auto& l : lists) {
        QStringList expected;
        for (const QVariantList& r :
             home->rows(QStringLiteral("select [%1] from [%2]")
                            .arg(QString::fromUtf8(l.column), QString::fromUtf8(l.table))))
          expected << r.first().toString();
        QStringList items;
        for (int i = 0; i < l.box->count(); ++i) items << l.box->itemText(i);
        QCOMPARE(items, expected);
        QCOMPARE(l.box->currentIndex(), -1);
        QVERIFY(!l.box->isEditable());
      }
      QVERIFY(ygdjForm->ComboBox3->findText(QStringLiteral("18岁以上")) >
              ygdjForm->ComboBox3->findText(QStringLiteral("60岁以下")));
      QCOMPARE(ygdjForm->ComboBox2->count(), 3);
      QCOMPARE(ygdjForm->ComboBox2->itemText(0), QStringLiteral("不限"));
      QCOMPARE(ygdjForm->ComboBox2->currentIndex(), -1);
      // Opened from the list, the dialog gets its employer and description from the current row,
      // so no picker is needed.
      QCOMPARE(ygdjForm->Edit1->text(), QStringLiteral("甲厂"));
      QCOMPARE(ygdjForm->employerBrief, QStringLiteral("做鞋"));
      QVERIFY(ygdjForm->BitBtn1->isEnabled());

      // Pressed with no job chosen: the dialog refuses and stays open, so the same handler can go
      // on to fill it in.
      ygdjForm->BitBtn1->click();
      QCOMPARE(messages.last().text, QStringLiteral("请选择岗位名称！"));
      QVERIFY(FocusIn(ygdjForm, "ComboBox1"));
      Select(ygdjForm->ComboBox1, QStringLiteral("电工"));
      ygdjForm->Edit2->setText(QStringLiteral(" 机电 "));
      // Clears the refusal just recorded, so that a count of 1 after the next press means the
      // print question and nothing else.
      messages.clear();
      // The answer has to be queued before the click, since the question is asked and answered
      // inside it. Cancel ends the flow without going on to the bulletin board.
      messages.answerNext(MsgResult::Cancel);
      ygdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().text, QStringLiteral("需要打印公告栏吗？"));
      QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
      QVERIFY(!ygdjForm->isVisible());
    };
    ygdwForm->OpenList();
    const int bh = home->scalar(QStringLiteral("select max([编号]) from [用工登记]")).toInt();
    // 性别, 年龄要求 and 交通 were never chosen and come back as empty texts; " 机电 " is stored trimmed.
    QCOMPARE(Row(*home, QStringLiteral("用工登记"),
                 QStringLiteral("[登记时间],[状态],[工作地点],[岗位名称],[性别],[年龄要求],[专业],"
                                "[交通],[其它待遇]"),
                 bh),
             (QVariantList{kToday, QStringLiteral("有效"), QStringLiteral("甲厂"),
                           QStringLiteral("电工"), QString(), QString(), QStringLiteral("机电"),
                           QString(), QString()}));
  }

  // From the tool bar the opening needs its employer, chosen through the employer-name
  // picker; that picker lists every employer and searches names literally.
  void openingFromTheToolBar() {
    AddEmployer(*home, QStringLiteral("甲厂"), QStringLiteral("甲简介"));
    // The quote in this name and the star in the next would change the meaning of a search that
    // used the typed text as a pattern or pasted it in unescaped.
    AddEmployer(*home, QStringLiteral("乙'厂"), QStringLiteral("乙简介"));
    AddEmployer(*home, QStringLiteral("乙*"), QString());
    MessageRecorder messages;
    Screens screens;
    screens.on[ygdjForm] = [&] {
      // The job is chosen first because its check comes before the one for the employer; otherwise
      // the refusal would be about the job.
      Select(ygdjForm->ComboBox1, QStringLiteral("电工"));
      ygdjForm->BitBtn1->click();
      QCOMPARE(messages.last().text, QStringLiteral("请选择工作地点！"));
      QVERIFY(FocusIn(ygdjForm, "Edit1"));
      ygdjForm->SpeedButton1->click();
      QCOMPARE(ygdjForm->Edit1->text(), QStringLiteral("乙'厂"));
      QCOMPARE(ygdjForm->employerBrief, QStringLiteral("乙简介"));
      // The second run of the picker returns without choosing, so the employer from the first run
      // must stay.
      ygdjForm->SpeedButton1->click();  // closed by its close box: nothing changes
      QCOMPARE(ygdjForm->Edit1->text(), QStringLiteral("乙'厂"));
      messages.clear();
      ygdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
    };
    // Counts the picker's runs. The value 0 makes the first one choose, the value 1 makes the
    // second leave at once, and the final 2 proves that both took place.
    int picks = 0;
    screens.on[dwmcxzForm] = [&] {
      // Holds on the second run too, which shows that the search typed in the first one doesn't
      // carry over.
      QCOMPARE(Column(dwmcxzForm->DBGrid1, QStringLiteral("单位名称")),
               QStringLiteral("甲厂 乙'厂 乙*"));
      if (picks++ == 1) return;
      dwmcxzForm->Edit1->setText(QStringLiteral("'"));
      QCOMPARE(Column(dwmcxzForm->DBGrid1, QStringLiteral("单位名称")), QStringLiteral("乙'厂"));
      // Taken as a wildcard, the star would match all three names; taken literally it leaves only
      // 乙*.
      dwmcxzForm->Edit1->setText(QStringLiteral("*"));
      QCOMPARE(Column(dwmcxzForm->DBGrid1, QStringLiteral("单位名称")), QStringLiteral("乙*"));
      dwmcxzForm->Edit1->setText(QStringLiteral("乙'"));
      // Row 0 is counted within the filtered rows: after searching 乙' it is 乙'厂, although that is
      // the second employer in the full list.
      QVERIFY(DoubleClickRow(dwmcxzForm->DBGrid1, 0));
      QVERIFY(!dwmcxzForm->isVisible());
      // The picker has to leave its set closed and unfiltered, since the next run opens the same
      // set and expects to see every employer.
      QVERIFY(!tessaryDMForm->ADODS_dwdj->active());
      QVERIFY(!tessaryDMForm->ADODS_dwdj->filtered());
    };
    ygdjForm->OpenNew(QString(), QString(), true);
    QCOMPARE(picks, 2);
    QCOMPARE(Count(*home, QStringLiteral("用工登记"), QStringLiteral("[工作地点]='乙''厂'")), 1);
    QVERIFY(!tessaryDMForm->ADODS_dwdj->active());
  }

  // A correction: a stored value missing from its list shows no entry and is saved as '';
  // 状态 and 登记时间 stay. Picking another employer stores the opening under it while the
  // list still shows its own employer's openings. OK on the question goes on to the
  // bulletin board after the save.
  void openingCorrection() {
    // Registered before 甲厂, so 甲厂 is the newest and the list opens on it and on its opening.
    AddEmployer(*home, QStringLiteral("乙厂"), QStringLiteral("乙简介"));
    AddEmployer(*home, QStringLiteral("甲厂"), QStringLiteral("甲简介"));
    const int bh =
        AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"), QStringLiteral("失效"));
    // Gives the opening a value that the 学历 table doesn't have, so the combo box has no entry to
    // show for it.
    home->exec(QStringLiteral("update [用工登记] set [学历]='不存在的学历' where [编号]=?"), {bh});
    MessageRecorder messages;
    Screens screens;
    screens.on[ygdwForm] = [&] {
      // The whole chain runs within this double-click: the correction, the employer picker, the
      // save, the question and the bulletin board.
      QVERIFY(DoubleClickRow(ygdwForm->DBGrid2, 0));
      QCOMPARE(tessaryDMForm->ADOQ_zgxx->param(QStringLiteral("ygdw")).toString(),
               QStringLiteral("甲厂"));
      // The list was read again for 甲厂, whose only opening now belongs to 乙厂, so the grid is empty
      // rather than out of date.
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")), QString());
    };
    screens.on[ygdjForm] = [&] {
      QVERIFY(!ygdjForm->newMode);
      QCOMPARE(ygdjForm->recordNo, bh);
      QCOMPARE(ygdjForm->employerBrief, QStringLiteral("甲简介"));
      QCOMPARE(ygdjForm->ComboBox1->currentText(), QStringLiteral("电工"));
      QCOMPARE(ygdjForm->ComboBox2->currentText(), QStringLiteral("不限"));
      // The unknown value leaves the box without a choice, and the save then writes an empty text
      // over it, as the last check shows.
      QCOMPARE(ygdjForm->ComboBox4->currentIndex(), -1);
      // Runs the picker, whose handler chooses 乙厂; the save below therefore stores the opening
      // under the other employer.
      ygdjForm->SpeedButton1->click();
      ygdjForm->BitBtn1->click();
    };
    screens.on[dwmcxzForm] = [&] {
      dwmcxzForm->Edit1->setText(QStringLiteral("乙"));
      QVERIFY(DoubleClickRow(dwmcxzForm->DBGrid1, 0));
    };
    QString notice;
    screens.on[gglszForm] = [&] {
      // Joins five boxes into one text. The two empty ones at the end account for the closing "||"
      // in the expected value.
      notice = QStringList{gglszForm->Edit1->text(), gglszForm->Memo3->toPlainText(),
                           gglszForm->Edit3->text(), gglszForm->Memo1->toPlainText(),
                           gglszForm->Memo2->toPlainText()}
                   .join(QLatin1Char('|'));
    };
    ygdwForm->OpenList();
    QCOMPARE(notice, QStringLiteral("乙厂|乙简介|电工||"));
    QCOMPARE(messages.last().text, QStringLiteral("需要打印公告栏吗？"));
    // 失效 and 2021-03-05 are what the opening had before: the update touches neither its status nor
    // its date.
    QCOMPARE(Row(*home, QStringLiteral("用工登记"),
                 QStringLiteral("[工作地点],[学历],[状态],[登记时间]"), bh),
             (QVariantList{QStringLiteral("乙厂"), QString(), QStringLiteral("失效"),
                           QDate(2021, 3, 5)}));
  }

  // Browsing from the seeker list: only valid openings, searched on both boxes (a quote and
  // a * literally); a double-click shows the opening read-only and returns to the picker;
  // nothing matched leaves an empty grid where a double-click does nothing.
  void openingPickerBrowses() {
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"));
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("焊工"));
    AddOpening(*home, QStringLiteral("乙'厂"), QStringLiteral("电工"));
    AddOpening(*home, QStringLiteral("乙*厂"), QStringLiteral("*工"));
    // The one opening that is not valid; 普工 must be missing from every list the picker shows.
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("普工"), QStringLiteral("失效"));
    MessageRecorder messages;
    Screens screens;
    int views = 0;
    screens.on[qzryForm] = [&] { qzryForm->BitBtn13->click(); };
    screens.on[ygdwxzForm] = [&] {
      DBGrid* grid = ygdwxzForm->DBGrid1;
      // Opened from the seeker list the picker runs in mode 2, where a double-click shows the
      // opening. Mode 1 hands the choice over and closes instead.
      QCOMPARE(ygdwxzForm->pickMode, 2);
      QCOMPARE(Column(grid, QStringLiteral("岗位名称")), QStringLiteral("电工 焊工 电工 *工"));
      QVERIFY(grid->isColumnHidden(0));
      // The two boxes narrow the list together: 甲 alone would leave 电工 and 焊工, and 焊 in the second
      // box leaves just 焊工.
      ygdwxzForm->Edit1->setText(QStringLiteral("甲"));
      ygdwxzForm->Edit2->setText(QStringLiteral("焊"));
      QCOMPARE(Column(grid, QStringLiteral("岗位名称")), QStringLiteral("焊工"));
      ygdwxzForm->Edit1->clear();
      ygdwxzForm->Edit2->setText(QStringLiteral("电"));
      QCOMPARE(Column(grid, QStringLiteral("工作地点")), QStringLiteral("甲厂 乙'厂"));
      ygdwxzForm->Edit2->clear();
      ygdwxzForm->Edit1->setText(QStringLiteral("'"));
      QCOMPARE(Column(grid, QStringLiteral("工作地点")), QStringLiteral("乙'厂"));
      ygdwxzForm->Edit1->clear();
      ygdwxzForm->Edit2->setText(QStringLiteral("*"));
      QCOMPARE(Column(grid, QStringLiteral("工作地点")), QStringLiteral("乙*厂"));
      // The opening dialog comes up and closes within this call, raising views to 1, and the
      // picker must still be there afterwards.
      QVERIFY(DoubleClickRow(grid, 0));
      QCOMPARE(views, 1);
      QVERIFY(ygdwxzForm->isVisible());
      ygdwxzForm->Edit2->setText(QStringLiteral("无此工种"));
      QCOMPARE(grid->dataSet()->recordCount(), 0);
      // Called directly because an empty grid has no row to double-click; views staying at 1 shows
      // that no dialog came up.
      ygdwxzForm->DBGrid1DblClick();
      QCOMPARE(views, 1);
    };
    screens.on[ygdjForm] = [&] {
      ++views;
      QVERIFY(!ygdjForm->BitBtn1->isEnabled());
      QCOMPARE(ygdjForm->Edit1->text(), QStringLiteral("乙*厂"));
      // Qt ignores click() on a disabled button, so this press must neither save nor ask anything.
      // The count of openings and the empty message log confirm it at the end.
      ygdjForm->BitBtn1->click();
      ygdjForm->BitBtn2->click();
    };
    const int before = Count(*home, QStringLiteral("用工登记"));
    qzryForm->OpenList();
    QCOMPARE(views, 1);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(Count(*home, QStringLiteral("用工登记")), before);
    QVERIFY(!tessaryDMForm->ADODS_ygdjyx1->active());
    QVERIFY(!tessaryDMForm->ADODS_ygdjyx1->filtered());
  }

  // Mode 1 hands the employer and job to its receiver and closes; the close box hands nothing.
  void openingPickerHandsOver() {
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"));
    AddOpening(*home, QStringLiteral("乙厂"), QStringLiteral("焊工"));
    Screens screens;
    // Read by the picker's handler at each run, so the same handler serves the choice and, once
    // this is false, the close without one.
    bool pick = true;
    screens.on[ygdwxzForm] = [&] {
      if (!pick) return;
      ygdwxzForm->Edit1->setText(QStringLiteral("乙"));
      QVERIFY(DoubleClickRow(ygdwxzForm->DBGrid1, 0));
      QVERIFY(!ygdwxzForm->isVisible());
    };
    QString got;
    auto receiver = [&](const QString& employer, const QString& job) {
      got = employer + "/" + job;
    };
    ygdwxzForm->OpenPicker(1, receiver);
    QCOMPARE(got, QStringLiteral("乙厂/焊工"));
    QVERIFY(!tessaryDMForm->ADODS_ygdjyx1->active());
    // Emptied before the second run; otherwise the text from the first would look like a second
    // hand-over.
    got.clear();
    pick = false;
    ygdwxzForm->OpenPicker(1, receiver);
    QVERIFY(got.isEmpty());
    QVERIFY(!tessaryDMForm->ADODS_ygdjyx1->active());
    QVERIFY(!tessaryDMForm->ADODS_ygdjyx1->filtered());
  }

  // Only mouse clicks reload the grid below: arrow keys move the row and nothing else. The
  // referral records are those with the opening's employer and job names, also from an
  // earlier opening of the same employer and job.
  void clicksAndKeys() {
    AddEmployer(*home, QStringLiteral("甲厂"), QStringLiteral("甲简介"));
    // Added last, so the list opens on 乙厂 and the first checks are about its description and its
    // single opening.
    AddEmployer(*home, QStringLiteral("乙厂"), QStringLiteral("乙简介"));
    // Two openings of 甲厂 share the job 电工, one 失效 and one valid. Referrals carry names and not an
    // opening's number, so both openings show the same people.
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"), QStringLiteral("失效"));
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"));
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("焊工"));
    AddOpening(*home, QStringLiteral("乙厂"), QStringLiteral("普工"));
    AddReferral(*home, QStringLiteral("张三"), QStringLiteral("甲厂"), QStringLiteral("电工"));
    AddReferral(*home, QStringLiteral("李四"), QStringLiteral("甲厂"), QStringLiteral("电工"));
    AddReferral(*home, QStringLiteral("王五"), QStringLiteral("甲厂"), QStringLiteral("焊工"));
    // 乙厂 has no opening for 电工, so this record must never appear. It would if referrals were
    // matched by employer alone or by job alone.
    AddReferral(*home, QStringLiteral("赵六"), QStringLiteral("乙厂"), QStringLiteral("电工"));
    Screens screens;
    bool checked = false;
    screens.on[ygdwForm] = [&] {
      QCOMPARE(ygdwForm->Memo1->toPlainText(), QStringLiteral("乙简介"));
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")), QStringLiteral("普工"));
      QCOMPARE(Column(ygdwForm->DBGrid3, QStringLiteral("求职人员")), QString());
      ygdwForm->DBGrid1->setFocus();
      QTest::keyClick(ygdwForm->DBGrid1, Qt::Key_Down);
      // The key has moved the row to 甲厂, yet the openings and the memo checked next are still
      // those of 乙厂. That gap is intended: only a click loads the details.
      QCOMPARE(tessaryDMForm->ADODS_dwdjds->recNo(), 1);
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")), QStringLiteral("普工"));
      QCOMPARE(ygdwForm->Memo1->toPlainText(), QStringLiteral("乙简介"));
      QVERIFY(ClickRow(ygdwForm->DBGrid1, 1));
      QCOMPARE(ygdwForm->Memo1->toPlainText(), QStringLiteral("甲简介"));
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")),
               QStringLiteral("电工 电工 焊工"));
      // The button's caption is the status it would set, so 有效 here stands for an opening that is
      // 失效 now.
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("有效"));  // the first is 失效
      // The referrals are loaded along with the first opening, 电工, without a click on the second
      // grid.
      QCOMPARE(Column(ygdwForm->DBGrid3, QStringLiteral("求职人员")), QStringLiteral("张三 李四"));

      ygdwForm->DBGrid2->setFocus();
      // Two steps down go from row 0 to row 2, which is 焊工, while the referrals and the caption
      // still belong to the first row.
      QTest::keyClick(ygdwForm->DBGrid2, Qt::Key_Down);
      QTest::keyClick(ygdwForm->DBGrid2, Qt::Key_Down);
      QCOMPARE(tessaryDMForm->ADOQ_zgxx->recNo(), 2);
      QCOMPARE(Column(ygdwForm->DBGrid3, QStringLiteral("求职人员")), QStringLiteral("张三 李四"));
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("有效"));
      // Row 2 is already the current one, so the reload must hang on the click itself and not on a
      // change of row.
      QVERIFY(ClickRow(ygdwForm->DBGrid2, 2));
      QCOMPARE(Column(ygdwForm->DBGrid3, QStringLiteral("求职人员")), QStringLiteral("王五"));
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("失效"));
      checked = true;
    };
    ygdwForm->OpenList();
    QVERIFY(checked);
    // Closing the list has to close all three sets: employers, openings and referrals.
    QVERIFY(!tessaryDMForm->ADODS_dwdjds->active());
    QVERIFY(!tessaryDMForm->ADOQ_zgxx->active());
    QVERIFY(!tessaryDMForm->ADOQ_zjdjdwgz->active());
  }

  // Both registration dialogs: Enter moves on from a field (the employer's memo takes a new
  // line instead), the last field's Tab goes to 确定 and on to 取消, Escape leaves them open.
  void registrationDialogKeys() {
    Screens screens;
    // Each flag is set after the last check of its handler, so a check that fails half way leaves
    // it false.
    bool employer = false, opening = false;
    screens.on[ygdwdjForm] = [&] {
      ygdwdjForm->Memo1->setFocus();
      // Return has to stay with the memo as a line break, which is why the focus is checked along
      // with the text.
      QTest::keyClick(ygdwdjForm->Memo1, Qt::Key_Return);
      QCOMPARE(ygdwdjForm->Memo1->toPlainText(), QStringLiteral("\n"));
      QCOMPARE(ygdwdjForm->focusWidget(), ygdwdjForm->Memo1);
      // Return in Edit6 moves into the memo, the one field here that Return doesn't leave again.
      ygdwdjForm->Edit6->setFocus();
      QTest::keyClick(ygdwdjForm->Edit6, Qt::Key_Return);
      QCOMPARE(ygdwdjForm->focusWidget(), ygdwdjForm->Memo1);
      ygdwdjForm->Edit7->setFocus();
      QTest::keyClick(ygdwdjForm->Edit7, Qt::Key_Tab);
      QCOMPARE(ygdwdjForm->focusWidget(), ygdwdjForm->BitBtn1);
      QTest::keyClick(ygdwdjForm->BitBtn1, Qt::Key_Tab);
      QCOMPARE(ygdwdjForm->focusWidget(), ygdwdjForm->BitBtn2);
      // A plain QDialog closes on Escape; here the dialog must stay, so that a stray key can't
      // throw away what was typed.
      QTest::keyClick(ygdwdjForm->BitBtn2, Qt::Key_Escape);
      QVERIFY(ygdwdjForm->isVisible());
      employer = true;
      // With Escape having no effect, the dialog is left through this button, which lets OpenNew
      // return.
      ygdwdjForm->BitBtn2->click();
    };
    screens.on[ygdjForm] = [&] {
      ygdjForm->Edit2->setFocus();
      QTest::keyClick(ygdjForm->Edit2, Qt::Key_Return);
      QCOMPARE(ygdjForm->focusWidget(), ygdjForm->ComboBox5);
      ygdjForm->Edit6->setFocus();
      QTest::keyClick(ygdjForm->Edit6, Qt::Key_Tab);
      QCOMPARE(ygdjForm->focusWidget(), ygdjForm->BitBtn1);
      QTest::keyClick(ygdjForm->BitBtn1, Qt::Key_Escape);
      QVERIFY(ygdjForm->isVisible());
      opening = true;
      ygdjForm->BitBtn2->click();
    };
    ygdwdjForm->OpenNew(true);
    ygdjForm->OpenNew(QStringLiteral("甲厂"), QString(), true);
    QVERIFY(employer);
    QVERIFY(opening);
  }

  // The status button asks by the stored status, not by its caption: after "失效" the
  // caption stays until the next click, and a second press asks the "有效询问".
  void statusQuestions() {
    AddEmployer(*home, QStringLiteral("甲厂"));
    const int bh = AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"));
    MessageRecorder messages;
    Screens screens;
    // Reads the status from the table by the opening's number, so the checks don't depend on what
    // the grid or the caption show.
    auto status = [&] {
      return home->scalar(QStringLiteral("select [状态] from [用工登记] where [编号]=?"), {bh})
          .toString();
    };
    screens.on[ygdwForm] = [&] {
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("失效"));
      // Applies to the next question only. The later presses have no answer queued and go through
      // as confirmed, as the changed status shows.
      messages.answerNext(MsgResult::Cancel);
      ygdwForm->BitBtn4->click();
      QCOMPARE(messages.last().caption, QStringLiteral("失效询问"));
      QCOMPARE(status(), QStringLiteral("有效"));
      ygdwForm->BitBtn4->click();
      QCOMPARE(messages.last().caption, QStringLiteral("失效询问"));
      QCOMPARE(messages.last().text,
               QStringLiteral("记录状态改为“失效”后，将无法再招工！\r\r您确认更改状态吗？"));
      QCOMPARE(messages.last().icon, MsgIcon::Question);
      QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
      QCOMPARE(status(), QStringLiteral("失效"));
      // The status is now 失效 but the caption has not followed, so from here caption and record
      // disagree.
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("失效"));
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("状态")), QStringLiteral("失效"));
      // The caption alone would suggest the first question again. The other one comes up because
      // the button goes by the stored status, and confirming it sets 有效.
      ygdwForm->BitBtn4->click();
      QCOMPARE(messages.last().caption, QStringLiteral("有效询问"));
      QCOMPARE(messages.last().text,
               QStringLiteral("记录状态改为“有效”后，将继续招工.\r\r您确认更改状态吗？"));
      QCOMPARE(status(), QStringLiteral("有效"));
      // A click on the row brings the caption back in line with the record, which is 有效 and so
      // offers 失效.
      QVERIFY(ClickRow(ygdwForm->DBGrid2, 0));
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("失效"));
    };
    ygdwForm->OpenList();
    // One question for each press: the cancelled one, the change to 失效 and the change back.
    QCOMPARE(messages.count(), 3);
  }

  // Deleting an employer removes its openings and its row, never a referral; the list goes
  // on with the neighbouring employer. When the second write fails, neither is done.
  void deleteEmployer() {
    AddEmployer(*home, QStringLiteral("甲厂"), QStringLiteral("甲简介"));
    // Added last, so it is the first row and the one the delete button acts on.
    AddEmployer(*home, QStringLiteral("乙厂"), QStringLiteral("乙简介"));
    AddOpening(*home, QStringLiteral("乙厂"), QStringLiteral("电工"));
    AddOpening(*home, QStringLiteral("乙厂"), QStringLiteral("焊工"));
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("普工"));
    AddReferral(*home, QStringLiteral("张三"), QStringLiteral("乙厂"), QStringLiteral("电工"));
    MessageRecorder messages;
    Screens screens;
    screens.on[ygdwForm] = [&] {
      messages.answerNext(MsgResult::Cancel);
      ygdwForm->BitBtn3->click();
      QCOMPARE(messages.last().caption, QStringLiteral("确认删除"));
      QCOMPARE(messages.last().text, QStringLiteral("确认删除用工单位“乙厂”的信息吗？"));
      QCOMPARE(Count(*home, QStringLiteral("单位登记")), 2);

      // A trigger makes the employer's row undeletable: its openings stay as well.
      home->refuse(QStringLiteral("单位登记"), QStringLiteral("delete"),
                   QStringLiteral("不能删除"));
      // The question is confirmed this time and the openings are deleted first. When the
      // employer's row is then refused, that first write has to be undone as well, so both
      // openings are still in the table and both grids are unchanged.
      ygdwForm->BitBtn3->click();
      QVERIFY(messages.last().text.contains(QStringLiteral("不能删除")));
      QCOMPARE(Count(*home, QStringLiteral("用工登记"), QStringLiteral("[工作地点]='乙厂'")), 2);
      QCOMPARE(Column(ygdwForm->DBGrid1, QStringLiteral("单位名称")), QStringLiteral("乙厂 甲厂"));
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")), QStringLiteral("电工 焊工"));
      // Lifts the trigger so that the same press can succeed, which shows that the failed attempt
      // left nothing behind that blocks a second one.
      home->allow(QStringLiteral("单位登记"), QStringLiteral("delete"));

      ygdwForm->BitBtn3->click();
      // With 乙厂 gone the list stands on 甲厂, and its memo and openings are loaded without a click.
      QCOMPARE(Column(ygdwForm->DBGrid1, QStringLiteral("单位名称")), QStringLiteral("甲厂"));
      QCOMPARE(ygdwForm->Memo1->toPlainText(), QStringLiteral("甲简介"));
      QCOMPARE(Column(ygdwForm->DBGrid2, QStringLiteral("岗位名称")), QStringLiteral("普工"));
    };
    ygdwForm->OpenList();
    // One question for the cancelled try, a question and an error for the refused one, and a
    // question for the one that worked.
    QCOMPARE(messages.count(), 4);
    QCOMPARE(Count(*home, QStringLiteral("单位登记")), 1);
    QCOMPARE(Count(*home, QStringLiteral("用工登记"), QStringLiteral("[工作地点]='乙厂'")), 0);
    // The referral keeps the deleted employer's name: it is a record of its own and must outlive
    // the employer.
    QCOMPARE(Count(*home, QStringLiteral("职介登记"), QStringLiteral("[招工单位]='乙厂'")), 1);
  }

  // "匹配" matches the current opening's job; the referral dialog picks its opening from
  // the opening picker in mode 1.
  void matchingAndReferralPick() {
    AddEmployer(*home, QStringLiteral("甲厂"));
    AddOpening(*home, QStringLiteral("甲厂"), QStringLiteral("电工"));
    // The seeker lists two jobs in one text, 电工、焊工, so the match has to find the opening's 电工 as
    // part of it.
    home->exec(
        QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费],[身高],[欲从事岗位]) "
                       "values (?,?,?,?,?)"),
        {QStringLiteral("张三"), QStringLiteral("待介绍"), 0.0, 0.0, QStringLiteral("电工、焊工")});
    Screens screens;
    // Starts at -1 so that a matching window that never came up can't be mistaken for one that
    // found nobody.
    int matched = -1;
    screens.on[ygdwForm] = [&] { ygdwForm->BitBtn6->click(); };
    screens.on[zyjsForm] = [&] { matched = tessaryDMForm->ADODS_qzdjdjs->recordCount(); };
    ygdwForm->OpenList();
    QCOMPARE(matched, 1);

    // Registered only now, as the picker plays no part in the matching above.
    screens.on[ygdwxzForm] = [&] {
      QCOMPARE(ygdwxzForm->pickMode, 1);
      QVERIFY(DoubleClickRow(ygdwxzForm->DBGrid1, 0));
    };
    // Pressed without showing the referral dialog first; the picker opens, hands over employer and
    // job, and fills both boxes before the click returns.
    zjdjForm->SpeedButton2->click();
    QCOMPARE(zjdjForm->Edit2->text(), QStringLiteral("甲厂"));
    QCOMPARE(zjdjForm->Edit3->text(), QStringLiteral("电工"));
  }

  // "打印" previews the employer report dated today.
  void printing() {
    AddEmployer(*home, QStringLiteral("甲厂"));
    QStringList shown;
    // Used instead of Screens because the preview has to be noted too, and the test has no pointer
    // to register it under; its class name identifies it.
    ModalScript script([&](QDialog* w) {
      shown << QString::fromLatin1(w->metaObject()->className());
      // The preview opens within this click and calls the script again, so TygdwForm is logged
      // before it.
      if (w == ygdwForm) ygdwForm->BitBtn7->click();
      return 0;
    });
    ygdwForm->OpenList();
    QCOMPARE(shown, (QStringList{"TygdwForm", "TPravelPreview"}));
    QCOMPARE(ygdwreportForm->QRLabel3->text(), kToday.toString(QStringLiteral("yyyy-MM-dd")));
  }

  // With no employer the lower grids show their columns and no rows; the buttons that need
  // a row do nothing, and "招工" explains with the focus on "登记".
  void noEmployer() {
    MessageRecorder messages;
    Screens screens;
    screens.on[ygdwForm] = [&] {
      // Both lower queries have to be run even without an employer, as a grid takes its columns
      // from an open set. The many fields and no rows show that this happened.
      QVERIFY(tessaryDMForm->ADOQ_zgxx->fieldCount() > 20);
      QCOMPARE(tessaryDMForm->ADOQ_zgxx->recordCount(), 0);
      QCOMPARE(tessaryDMForm->ADOQ_zjdjdwgz->fieldCount(), 6);
      // With no opening to take an employer from, the query is run with this fixed value and gives
      // columns but no referrals.
      QCOMPARE(tessaryDMForm->ADOQ_zjdjdwgz->param(QStringLiteral("zgdw")).toString(),
               QStringLiteral("XXXYYYZZZ"));
      QCOMPARE(ygdwForm->BitBtn4->text(), QStringLiteral("有效"));
      // Correcting, deleting and changing the status all need a current row, and without one they
      // must stay silent. The count of 0 below covers these three presses and the double-click.
      for (QPushButton* b : {ygdwForm->BitBtn2, ygdwForm->BitBtn3, ygdwForm->BitBtn4}) b->click();
      ygdwForm->DBGrid2DblClick();
      QCOMPARE(messages.count(), 0);
      // Unlike the others, this button explains itself and puts the focus on the one that
      // registers an employer, the step that has to come first.
      ygdwForm->BitBtn5->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().text,
               QStringLiteral("请首先登记用工单位，然后再录入该单位招工信息！"));
      QVERIFY(FocusIn(ygdwForm, "BitBtn1"));
      ygdwForm->BitBtn8->click();
      QVERIFY(!ygdwForm->isVisible());
    };
    ygdwForm->OpenList();
    QVERIFY(!tessaryDMForm->ADODS_dwdjds->active());
  }
};

QTEST_MAIN(TestEmployers)
#include "test_employers.moc"
