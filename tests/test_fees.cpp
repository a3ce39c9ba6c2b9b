// The fee dialog and the fee records window, driven from the seeker list through the modal
// and message seams against a delivered database.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/os/clock.h"
#include "fees/money.h"
#include "fees/sfdj.h"
#include "fees/sfjllb.h"
#include "fees/sftjreport.h"
#include "platform/db/dataset.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "printing/mypreview.h"
#include "seekers/qzry.h"
#include "seekers/qzryxz.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/pdf.h"
#include "support/seekers.h"

namespace {

// Read once during static initialisation, before main runs, so the seeded rows and the expected
// strings of a run share one day.
const QDate kToday = os::Today();

// Writes the row straight to the table, past the program's own forms. `fee` goes into 交费 with no
// matching fee record, so a test can start a seeker from a chosen total.
int AddSeeker(TestHome& h, const QString& name, const QString& status, double fee) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费],[欲从事岗位],[登记时间]) "
                        "values (?,?,?,?,?)"),
         {name, status, fee, QStringLiteral("普工"), QStringLiteral("2020-01-02")});
  // The number is assigned by the insert and found again as the highest one, so nothing may be
  // inserted between the two statements.
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

// Adds to the history only and leaves 交费 alone. `bh` need not belong to a seeker: statistics()
// passes 999 for one who is gone. `date` is text in yyyy-MM-dd form.
void AddFee(TestHome& h, int bh, const QString& name, const QString& direction, double amount,
            const QString& date, const QString& remark = QString()) {
  h.exec(
      QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间],[说明]) "
                     "values (?,?,?,?,?,?)"),
      {bh, name, direction, amount, date, remark});
}

// Reads the total back from the table, so a test sees what a save stored and not what a form
// shows.
double Total(TestHome& h, int bh) {
  return h.scalar(QStringLiteral("select [交费] from [求职登记] where [编号]=?"), {bh}).toDouble();
}

// Counts the whole table, so it suits tests that seeded no fee rows themselves.
int FeeRows(TestHome& h) {
  return h.scalar(QStringLiteral("select count(*) from [收费登记]")).toInt();
}

// The window's focus is on `field` or inside it.
bool FocusOn(QWidget* field) {
  // Asks the window for its focus child and not the application, so the answer holds even when the
  // window is not the active one. A null `field`, as findChild gives for an unknown name, yields
  // false.
  QWidget* f = field ? field->window()->focusWidget() : nullptr;
  return f && (f == field || field->isAncestorOf(f));
}

// Joins the six figures in the order receipts, refunds, all movements, as a count and a sum for
// each. "2 150.00 1 30.00 3 120.00" is two receipts of 150.00, one refund of 30.00 and a net
// 120.00 over three.
QString Labels() {
  return QStringList{sfjllbForm->Label10->text(), sfjllbForm->Label11->text(),
                     sfjllbForm->Label12->text(), sfjllbForm->Label13->text(),
                     sfjllbForm->Label14->text(), sfjllbForm->Label15->text()}
      .join(QLatin1Char(' '));
}

// The lines of a page that carry text, with runs of blanks as one space.
QStringList Lines(const QString& page) {
  QStringList out;
  // Blank lines are dropped, so an index into the result counts printed lines whatever the spacing
  // of the page.
  for (const QString& l : page.split(QLatin1Char('\n')))
    if (!l.simplified().isEmpty()) out << l.simplified();
  return out;
}

}  // namespace

// Drives the shared windows as an operator would and then checks the tables behind them. A test
// seeds rows, registers in `screens.on` what to do while a given window is open, and opens the
// first window; clicks made there open further windows, whose handlers run before the click
// returns. Checks inside a handler see the live forms, and those after the opening call see what
// was stored. The windows live for the whole run while the data is renewed before each test, so a
// test must undo what it changes on a form or data set.
class TestFees : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

 private slots:
  // Runs once for the class. The windows are created here and reused by all the tests.
  void initTestCase() {
    home = OpenSeekerWindows();
  }
  void cleanupTestCase() {
    CloseSeekerWindows(home);
  }
  // QtTest calls this before each test function and again for each data row, so counts such as
  // `FeeRows` and the seeker numbers do not carry over from one row to the next.
  void init() { StartOnFreshHome(home); }

  // The input-method name reaches the payer and the remark, not the amount.
  void inputMethodFields() {
    const QString name = QStringLiteral("中文 (拼音)");
    sfdjForm->SetInputMethodName(name);
    QStringList named;
    // Walks all the child widgets rather than asking the two expected ones, so a further field
    // that takes the name fails the test as well.
    for (QWidget* w : sfdjForm->findChildren<QWidget*>())
      if (ImeName(w) == name) named << w->objectName();
    // Reset before the comparison, because a failing QCOMPARE returns at once and the form is
    // shared with later tests.
    sfdjForm->SetInputMethodName(QString());
    // findChildren follows the object tree; sorting keeps the result independent of the order in
    // which the widgets were made.
    named.sort();
    QCOMPARE(named, QStringList({QStringLiteral("Edit1"), QStringLiteral("Edit3")}));
  }

  // Every parameter of the fee row's insert comes from the field table or the handler.
  void insertBoundFromTheTable() {
    // bh, st and fssj are the names the handler has to supply; the other parameters must be found
    // in `fields`.
    QVERIFY(BindsExactly(TsfdjForm::InsertSql, sfdjForm->fields, {"bh", "st", "fssj"}));
  }

  // "收费" and "退费" of the list take the current seeker whatever its status; each save
  // writes one row dated today and moves 交费; the list is re-read on its first row with
  // that seeker's records below it.
  void receiveThenRefundFromTheList() {
    // `placed` is added first and yet stands on the second row of the list, with `first` above it.
    // The row acted on thus differs from the row the list returns to.
    const int placed = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("成功"), 0);
    const int first = AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("待介绍"), 0);
    AddFee(*home, first, QStringLiteral("乙"), QStringLiteral("收"), 5,
           QStringLiteral("2020-01-02"));

    Screens screens;
    const QStringList buttons = {"BitBtn6", "BitBtn7"}, amounts = {"100", "30"};
    int step = 0;
    // Both buttons are pressed within one opening of the list, so the refund works on the list as
    // the receipt left it.
    screens.on[qzryForm] = [&] {
      for (int i = 0; i < 2; ++i) {
        db::DataSet* list = tessaryDMForm->ADODS_qzdj;
        // Record numbers count from 0, so 1 is the second row. It is set again on each pass
        // because the save puts the list back on row 0.
        list->setRecNo(1);
        QCOMPARE(list->field(QStringLiteral("编号")).toInt(), placed);
        qzryForm->findChild<QPushButton*>(buttons[i])->click();
        // The click returns after the fee dialog has closed, so `step` tells that exactly one
        // dialog came up for it.
        QCOMPARE(step, i + 1);
        QVERIFY(list->active());
        QCOMPARE(list->recNo(), 0);
        QCOMPARE(list->field(QStringLiteral("编号")).toInt(), first);
        // The count below would not be enough by itself: after the first save both seekers have
        // one record. The parameter tells whose record it is.
        QCOMPARE(tessaryDMForm->ADOQ_sfjl->param(QStringLiteral("bh")).toInt(), first);
        QCOMPARE(tessaryDMForm->ADOQ_sfjl->recordCount(), 1);
        QVERIFY(qzryForm->DBGrid1->isColumnHidden(0));
      }
    };
    screens.on[sfdjForm] = [&] {
      // Taken before `step` is raised: 0 is the receipt from BitBtn6, 1 the refund from BitBtn7.
      const bool receive = step == 0;
      QCOMPARE(sfdjForm->windowTitle(),
               receive ? QStringLiteral("收费登记") : QStringLiteral("退费登记"));
      QCOMPARE(sfdjForm->Edit1->text(), QStringLiteral("甲"));
      QVERIFY(sfdjForm->Edit1->isReadOnly());
      QCOMPARE(sfdjForm->CurrencyEdit1->text(), QStringLiteral("0.00"));
      QCOMPARE(sfdjForm->seekerNo, placed);
      QVERIFY(!sfdjForm->standalone);
      // The blanks around the remark must be gone from the stored row, which is compared with
      // "报名费" below.
      sfdjForm->Edit3->setText(receive ? QStringLiteral(" 报名费 ") : QString());
      sfdjForm->CurrencyEdit1->setText(amounts[step]);
      ++step;
      sfdjForm->BitBtn1->click();
      QVERIFY(!sfdjForm->isVisible());
    };
    qzryForm->OpenList();
    // Without this the test could not tell a dialog that was never opened from one that did its
    // work.
    QCOMPARE(step, 2);
    // 0 + 100 - 30 = 70.
    QCOMPARE(Total(*home, placed), 70.0);
    const auto rows = home->rows(
        QStringLiteral("select [编号],[求职人员],[收退],[金额],[发生时间],[说明] from [收费登记] "
                       "where [编号]=? order by [ID]"),
        {placed});
    QCOMPARE(rows.size(), 2);
    const QString today = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    // Turns a row into one comparable line. A date value is written as yyyy-MM-dd because its own
    // toString may use another form; an empty remark leaves the line ending in "|".
    auto text = [](const QVariantList& r) {
      QStringList out;
      for (const QVariant& v : r)
        out << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                               : v.toString());
      return out.join(QLatin1Char('|'));
    };
    const QString bh = QString::number(placed);
    QCOMPARE(text(rows[0]), QStringList({bh, "甲", "收", "100", today, "报名费"}).join('|'));
    QCOMPARE(text(rows[1]), QStringList({bh, "甲", "退", "30", today, ""}).join('|'));
  }

  // Movements in sequence from a starting total: the total is exact to the fen (a balance
  // shown 0.00 is 0, so the seeker is among the unpaid ones) and may go below zero.
  void runningTotal_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<QStringList>("moves");  // "+amount" receives, "-amount" refunds
    QTest::addColumn<double>("total");
    QTest::addColumn<QList<double>>("amounts");
    // 20 - 50 = -30: a refund is not limited by what was paid.
    QTest::newRow("refund below zero") << 20.0 << QStringList{"-50"} << -30.0 << QList<double>{50};
    // As plain doubles 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which an SQL comparison with 0 would
    // not match.
    QTest::newRow("tenths cancel")
        << 0.0 << QStringList{"+0.10", "+0.20", "-0.30"} << 0.0 << QList<double>{0.1, 0.2, 0.3};
    // Each amount is rounded before it is added: 12.345 becomes 12.35 and 0.004 becomes 0.00, then
    // 12.35 - 2.50 = 9.85.
    QTest::newRow("taken to the fen") << 0.0 << QStringList{"+12.345", "+0.004", "-2.5"} << 9.85
                                      << QList<double>{12.35, 0.0, 2.5};
    // The start is stored as 0.30000000000000004. Rounding the amount alone would leave a
    // remainder, so the old total has to be taken to the fen too.
    QTest::newRow("stored total off the fen")
        << 0.1 + 0.2 << QStringList{"-0.30"} << 0.0 << QList<double>{0.3};
    QTest::newRow("two receipts of 0.29") << 0.0 << QStringList{"+0.29", "+0.29"} << 0.58
                                          << QList<double>{0.29, 0.29};
    // A zero amount is accepted: both moves write a row and the total stays at 5. The minus of
    // "-0.00" is the direction mark, so the form is given "0.00".
    QTest::newRow("zero amount") << 5.0 << QStringList{"+0", "-0.00"} << 5.0
                                 << QList<double>{0, 0};
  }

  // Stored and summed values to the fen: the double's error lies below the decimal for all
  // of these, which truncation or a plain llround of the product gets wrong.
  void toFen_data() {
    QTest::addColumn<double>("yuan");
    QTest::addColumn<qint64>("fen");
    QTest::newRow("0.29") << 0.29 << qint64(29);
    QTest::newRow("0.29 + 0.29") << 0.29 + 0.29 << qint64(58);
    QTest::newRow("0.57") << 0.57 << qint64(57);
    // The nearest double lies just under 1.005 and its product with 100 is 100.49999999999999,
    // which llround would turn into 100.
    QTest::newRow("1.005") << 1.005 << qint64(101);
    QTest::newRow("2.675") << 2.675 << qint64(268);
    QTest::newRow("0.015") << 0.015 << qint64(2);
    // Halves go away from zero, so a refund rounds to the same size as a receipt: 0.015 gives 2
    // and -0.015 gives -2.
    QTest::newRow("-0.015") << -0.015 << qint64(-2);
    QTest::newRow("-2.675") << -2.675 << qint64(-268);
    // The counterpart of 1.005: the allowance for the double's error must stay too small to lift a
    // value that really is below the half.
    QTest::newRow("1.004") << 1.004 << qint64(100);
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(30);
    // 9999999999 does not fit in 32 bits, so the result needs a 64-bit integer.
    QTest::newRow("99999999.99") << 99999999.99 << qint64(9999999999);
    // Neither NaN nor infinity has an integer value, and converting one is not defined; both count
    // as zero fen.
    QTest::newRow("not a number") << std::nan("") << qint64(0);
    QTest::newRow("infinite") << HUGE_VAL << qint64(0);
  }
  void toFen() {
    QFETCH(double, yuan);
    QFETCH(qint64, fen);
    QCOMPARE(qint64(fees::ToFen(yuan)), fen);
  }
  void runningTotal() {
    QFETCH(double, start);
    QFETCH(QStringList, moves);
    QFETCH(double, total);
    QFETCH(QList<double>, amounts);
    const int bh = AddSeeker(*home, QStringLiteral("丙"), QStringLiteral("待介绍"), start);
    Screens screens;
    QString amount;
    // Installed once for all the moves. It holds `amount` by reference, so it types whatever the
    // loop set before the current opening.
    screens.on[sfdjForm] = [&] {
      // A standalone opening starts without a payer, so the seeker is picked again for each move.
      sfdjForm->PickSeeker(bh, QStringLiteral("丙"));
      sfdjForm->CurrencyEdit1->setText(amount);
      sfdjForm->BitBtn1->click();
    };
    for (const QString& move : moves) {
      // The first character chooses the direction and the rest is typed as it stands: "+12.345"
      // opens a receipt and enters "12.345".
      amount = move.mid(1);
      sfdjForm->OpenStandalone(move[0] == u'+' ? FeeKind::Receive : FeeKind::Refund);
    }
    // Compared with == because QCOMPARE allows doubles a small relative difference, which is just
    // what this test must catch. The message prints 17 digits, enough to show the last bit.
    QVERIFY2(Total(*home, bh) == total, qPrintable(QString::number(Total(*home, bh), 'g', 17)));
    QList<double> stored;
    for (const QVariantList& r :
         home->rows(QStringLiteral("select [金额] from [收费登记] order by [ID]")))
      stored << r.value(0).toDouble();
    // Rows come back in the order of the moves. The start total has no row, so the list matches
    // `amounts` one for one.
    QCOMPARE(stored, amounts);
    // Equality in SQL is exact, and the one seeker in the table is found only if the stored total
    // is truly 0.
    if (total == 0)
      QCOMPARE(
          home->scalar(QStringLiteral("select count(*) from [求职登记] where [交费]=0")).toInt(),
          1);
  }

  // An unconvertible amount and a missing payer are refused in the open dialog; nothing
  // is written and the list under it stays open on its seeker.
  void refusals_data() {
    // With `emptyList` no seeker is added, so the dialog opens from the list without a payer.
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("letters") << false << "12元"
                             << "金额必须是数字！"
                             << "CurrencyEdit1";
    QTest::newRow("two points") << false << "1.2.3"
                                << "金额必须是数字！"
                                << "CurrencyEdit1";
    QTest::newRow("point only") << false << "."
                                << "金额必须是数字！"
                                << "CurrencyEdit1";
    // A general number parser would read this as 100000; the field takes plain decimals only.
    QTest::newRow("exponent") << false << "1e5"
                              << "金额必须是数字！"
                              << "CurrencyEdit1";
    // Well formed, but beyond the accepted size, and reported with the same text as a malformed
    // amount.
    QTest::newRow("too large") << false << "123456789012"
                               << "金额必须是数字！"
                               << "CurrencyEdit1";
    QTest::newRow("negative") << false << "-5"
                              << "金额不能为负数！"
                              << "CurrencyEdit1";
    // The leading blank does not make it malformed: the text is read as a number first and its
    // sign is judged afterwards, even for a single fen.
    QTest::newRow("negative fen") << false << " -0.01"
                                  << "金额不能为负数！"
                                  << "CurrencyEdit1";
    // The amount is valid here, so the refusal can come only from the missing payer.
    QTest::newRow("empty list") << true << "10"
                                << "请输入缴费人姓名！"
                                << "Edit1";
  }
  void refusals() {
    QFETCH(bool, emptyList);
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    // 0 stands for "no seeker" and skips the check of the total at the end.
    const int bh =
        emptyList ? 0 : AddSeeker(*home, QStringLiteral("丁"), QStringLiteral("待介绍"), 8);
    MessageRecorder messages;
    Screens screens;
    bool checked = false;
    screens.on[qzryForm] = [&] { qzryForm->BitBtn6->click(); };
    screens.on[sfdjForm] = [&] {
      QCOMPARE(sfdjForm->Edit1->text(), emptyList ? QString() : QStringLiteral("丁"));
      sfdjForm->CurrencyEdit1->setText(amount);
      sfdjForm->BitBtn1->click();
      // One message exactly: after a refusal no second check may speak up and no save may follow.
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, text);
      QCOMPARE(messages.last().icon, MsgIcon::Warning);
      QVERIFY(sfdjForm->isVisible());
      QVERIFY(FocusOn(sfdjForm->findChild<QWidget*>(focus)));
      QVERIFY(tessaryDMForm->ADODS_qzdj->active());
      checked = true;
      sfdjForm->BitBtn2->click();
    };
    qzryForm->OpenList();
    // Set after the last check in the handler. A failed QCOMPARE there leaves just the lambda, and
    // with no dialog at all the unchanged tables would satisfy the checks below.
    QVERIFY(checked);
    QCOMPARE(FeeRows(*home), 0);
    if (bh) QCOMPARE(Total(*home, bh), 8.0);
  }

  // The engine refusing the total's update takes the fee row back with it; the error box
  // names the engine's message and the list is open again under its filter.
  void failedUpdateLeavesNoFeeRow() {
    const int bh = AddSeeker(*home, QStringLiteral("戊"), QStringLiteral("待介绍"), 10);
    // Gives the filter something to leave out: two seekers are stored and one is listed.
    AddSeeker(*home, QStringLiteral("己"), QStringLiteral("成功"), 0);
    // Set after the seekers are in place. Inserting the fee row is not refused, so an empty fee
    // table at the end shows that both writes stand or fall together.
    home->refuse(QStringLiteral("求职登记"), QStringLiteral("update"), QStringLiteral("磁盘已满"));
    MessageRecorder messages;
    Screens screens;
    bool checked = false;
    screens.on[qzryForm] = [&] {
      qzryForm->ComboBox1->setCurrentIndex(1);  // 待介绍交费人员
      QCOMPARE(tessaryDMForm->ADODS_qzdj->recordCount(), 1);
      qzryForm->BitBtn6->click();
    };
    screens.on[sfdjForm] = [&] {
      sfdjForm->CurrencyEdit1->setText(QStringLiteral("50"));
      sfdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().icon, MsgIcon::Error);
      QVERIFY(messages.last().text.contains(QStringLiteral("磁盘已满")));
      QVERIFY(sfdjForm->isVisible());
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      QVERIFY(list->active());
      QVERIFY(list->filtered());
      // 1 and not 2: a list reopened without its filter would show both seekers.
      QCOMPARE(list->recordCount(), 1);
      checked = true;
      sfdjForm->BitBtn2->click();
    };
    qzryForm->OpenList();
    QVERIFY(checked);
    QCOMPARE(FeeRows(*home), 0);
    QCOMPARE(Total(*home, bh), 10.0);
  }

  // From the main window: no payer until one is picked with the picker; Esc ("取消")
  // writes nothing; a save touches no list.
  void standalone() {
    const int bh = AddSeeker(*home, QStringLiteral("庚"), QStringLiteral("待介绍"), 0);
    // No list window is involved here, so the data set is opened by hand; a save that wrongly
    // re-read the list would then have an open one to act on.
    tessaryDMForm->ADODS_qzdj->open();
    QSignalSpy reopened(tessaryDMForm, &TtessaryDMForm::Reopened);
    MessageRecorder messages;
    Screens screens;
    screens.on[sfdjForm] = [&] {
      QVERIFY(sfdjForm->standalone);
      QCOMPARE(sfdjForm->Edit1->text(), QString());
      // Entered first so that the payer is the one thing missing when the save is tried.
      sfdjForm->CurrencyEdit1->setText(QStringLiteral("10"));
      sfdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().text, QStringLiteral("请输入缴费人姓名！"));
      QVERIFY(FocusOn(sfdjForm->Edit1));
      sfdjForm->PickSeeker(bh, QStringLiteral("庚"));
      // Enter moves on from the amount; Esc presses "取消".
      QTest::keyClick(sfdjForm->CurrencyEdit1, Qt::Key_Return);
      QVERIFY(FocusOn(sfdjForm->Edit3));
      QVERIFY(sfdjForm->isVisible());
      // Payer and amount are both valid by now, so the save would succeed; the zero rows counted
      // below are due to Esc alone.
      QTest::keyClick(sfdjForm->Edit3, Qt::Key_Escape);
      QVERIFY(!sfdjForm->isVisible());
    };
    sfdjForm->OpenStandalone(FeeKind::Receive);
    QCOMPARE(FeeRows(*home), 0);

    // The picker lists only seekers awaiting referral; closing it hands nothing over, a
    // double-click hands the seeker over.
    AddSeeker(*home, QStringLiteral("辛"), QStringLiteral("成功"), 0);
    const int other = AddSeeker(*home, QStringLiteral("壬"), QStringLiteral("待介绍"), 0);
    bool pick = false;
    // Serves both openings of the picker: with `pick` false it closes the window, with true it
    // double-clicks the row it found.
    screens.on[qzryxzForm] = [&] {
      db::DataSet* seekers = tessaryDMForm->ADODS_qzry;
      QCOMPARE(qzryxzForm->pickMode, 1);
      // 庚 and 壬; 辛 is stored as well but has the status 成功.
      QCOMPARE(seekers->recordCount(), 2);
      // Looks for the seeker by number, so the order of the picker's rows does not matter.
      for (int r = 0; r < seekers->recordCount(); ++r) {
        seekers->setRecNo(r);
        if (seekers->field(QStringLiteral("编号")).toInt() == bh) break;
      }
      if (pick)
        QVERIFY(DoubleClickCurrentRow(qzryxzForm->DBGrid1));
      else
        qzryxzForm->close();
    };
    screens.on[sfdjForm] = [&] {
      sfdjForm->SpeedButton1->click();
      QCOMPARE(sfdjForm->Edit1->text(), QString());
      QCOMPARE(sfdjForm->seekerNo, bh);  // kept from the last choice
      // Puts another payer in both name and number, so the double-click has to replace the two
      // together and cannot pass on values left from before.
      sfdjForm->PickSeeker(other, QStringLiteral("壬"));
      pick = true;
      sfdjForm->SpeedButton1->click();
      QCOMPARE(sfdjForm->Edit1->text(), QStringLiteral("庚"));
      QCOMPARE(sfdjForm->seekerNo, bh);
      sfdjForm->CurrencyEdit1->setText(QStringLiteral("10"));
      sfdjForm->BitBtn1->click();
    };
    sfdjForm->OpenStandalone(FeeKind::Receive);
    QCOMPARE(FeeRows(*home), 1);
    QCOMPARE(Total(*home, bh), 10.0);
    QCOMPARE(reopened.count(), 0);
    // The data module is shared by the tests, so the list opened here is closed again.
    tessaryDMForm->ADODS_qzdj->close();
  }

  // The statistics of a period: first and last day inclusive, every movement counted
  // whatever became of its seeker, a reversed period empty.
  void statistics_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("names");
    QTest::newRow("empty period") << "2026-04-01"
                                  << "2026-04-30"
                                  << "0 0.00 0 0.00 0 0.00"
                                  << "";
    // Receipts of 100 and 50 give 150.00, one refund gives 30.00, and the net is 120.00 over three
    // movements.
    QTest::newRow("100 + 50 - 30") << "2026-03-01"
                                   << "2026-03-10"
                                   << "2 150.00 1 30.00 3 120.00"
                                   << "甲 已删 甲";
    // First and last day may be the same. With a refund alone the net is negative.
    QTest::newRow("last day only") << "2026-03-10"
                                   << "2026-03-10"
                                   << "0 0.00 1 30.00 1 -30.00"
                                   << "甲";
    QTest::newRow("one-digit month") << "2026-3-1"
                                     << "2026-3-5"
                                     << "2 150.00 0 0.00 2 150.00"
                                     << "甲 已删";
    // Not an error: the query runs and finds nothing, so all the figures go to zero.
    QTest::newRow("first after last") << "2026-03-10"
                                      << "2026-03-01"
                                      << "0 0.00 0 0.00 0 0.00"
                                      << "";
  }
  void statistics() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, labels);
    QFETCH(QString, names);
    const int bh = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("成功"), 0);
    // 2026-02-28 here and 2026-03-11 below lie one day outside the widest period asked for; a
    // boundary off by a day would bring in the 7 or the 9.
    AddFee(*home, bh, QStringLiteral("甲"), QStringLiteral("收"), 7, QStringLiteral("2026-02-28"));
    AddFee(*home, bh, QStringLiteral("甲"), QStringLiteral("收"), 100,
           QStringLiteral("2026-03-01"));
    // No seeker has the number 999, so a query that joined the seeker table would lose this row.
    AddFee(*home, 999, QStringLiteral("已删"), QStringLiteral("收"), 50,
           QStringLiteral("2026-03-05"));
    AddFee(*home, bh, QStringLiteral("甲"), QStringLiteral("退"), 30, QStringLiteral("2026-03-10"));
    AddFee(*home, bh, QStringLiteral("甲"), QStringLiteral("退"), 9, QStringLiteral("2026-03-11"));
    // Three movements of today for the figures shown on opening: 0.1 + 0.2 - 0.3 must read 0.00,
    // with 0.30 on either side.
    AddFee(*home, bh, QStringLiteral("甲"), QStringLiteral("收"), 0.1,
           kToday.toString(QStringLiteral("yyyy-MM-dd")));
    AddFee(*home, bh, QStringLiteral("甲"), QStringLiteral("收"), 0.2,
           kToday.toString(QStringLiteral("yyyy-MM-dd")));
    AddFee(*home, bh, QStringLiteral("甲"), QStringLiteral("退"), 0.3,
           kToday.toString(QStringLiteral("yyyy-MM-dd")));

    Screens screens;
    bool checked = false;
    screens.on[qzryForm] = [&] { qzryForm->BitBtn11->click(); };
    screens.on[sfjllbForm] = [&] {
      const QString today = kToday.toString(QStringLiteral("yyyy-MM-dd"));
      QCOMPARE(sfjllbForm->DateEdit1->text(), today);
      QCOMPARE(sfjllbForm->DateEdit2->text(), today);
      QCOMPARE(Labels(), QStringLiteral("2 0.30 1 0.30 3 0.00"));
      QCOMPARE(tessaryDMForm->ADOQ_sfdjxx->recordCount(), 3);

      sfjllbForm->DateEdit1->setText(first);
      sfjllbForm->DateEdit2->setText(last);
      sfjllbForm->BitBtn3->click();
      QCOMPARE(Labels(), labels);
      db::DataSet* list = tessaryDMForm->ADOQ_sfdjxx;
      QStringList listed;
      // Column 0 is the name, so the joined text checks which rows were found and their date order
      // at once.
      for (int r = 0; r < list->recordCount(); ++r) listed << list->value(r, 0).toString();
      QCOMPARE(listed.join(QLatin1Char(' ')), names);
      DBGrid* grid = sfjllbForm->DBGrid1;
      QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
      // Read after the second query, so the widths must survive the data set being opened again.
      QCOMPARE((QList<int>{grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2),
                           grid->columnWidth(3), grid->columnWidth(4)}),
               (QList<int>{90, 70, 70, 100, 190}));
      checked = true;
      sfjllbForm->BitBtn2->click();
      QVERIFY(!list->active());
    };
    qzryForm->OpenList();
    QVERIFY(checked);
  }

  // "打印" prints the rows of the last "查询" even after the dates were changed: title,
  // print date, the five headings and one line per movement in date order; no statistics.
  void reportOfTheLastQuery() {
    AddFee(*home, 1, QStringLiteral("甲"), QStringLiteral("收"), 100, QStringLiteral("2026-03-01"),
           QStringLiteral("报名费"));
    // Entered before the row of 2026-03-05, so date order in the print cannot come from the order
    // of entry.
    AddFee(*home, 2, QStringLiteral("乙"), QStringLiteral("退"), 30.5,
           QStringLiteral("2026-03-10"));
    AddFee(*home, 1, QStringLiteral("甲"), QStringLiteral("收"), 50, QStringLiteral("2026-03-05"));
    // Outside the period queried but inside the one typed afterwards; it would appear in the print
    // if "打印" ran the query again.
    AddFee(*home, 3, QStringLiteral("丙"), QStringLiteral("收"), 9, QStringLiteral("2026-03-11"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fees.pdf"));
    // Answers the file chooser with a path in the temporary directory, so the export needs no
    // dialog.
    SetChooserResponder([&](const Choice&) { return pdf; });
    int pages = 0;
    // Called for both windows, the second time from within the first: the click on BitBtn1 opens
    // the preview and returns once that is done.
    ModalScript script([&](QDialog* w) {
      if (auto* preview = qobject_cast<TPravelPreview*>(w)) {
        pages = preview->QRPreview1->pageCount();
        preview->ToolButton13->click();
      } else if (w == sfjllbForm) {
        sfjllbForm->DateEdit1->setText(QStringLiteral("2026-03-01"));
        sfjllbForm->DateEdit2->setText(QStringLiteral("2026-03-10"));
        sfjllbForm->BitBtn3->click();
        // Changed without pressing BitBtn3, so the rows held are still those up to 2026-03-10.
        sfjllbForm->DateEdit2->setText(QStringLiteral("2026-03-31"));
        sfjllbForm->BitBtn1->click();
      }
      return 0;
    });
    sfjllbForm->OpenToday();
    // The responder refers to `pdf`, a local of this test, and must be gone before the test
    // returns.
    SetChooserResponder({});
    QCOMPARE(pages, 1);
    // A missing page gives an empty text here, so the comparisons below fail instead of reading
    // past the end.
    const QStringList lines = Lines(PdfPages(pdf).value(0));
    QCOMPARE(lines.value(0), QStringLiteral("收退费记录报表"));
    QCOMPARE(lines.value(1),
             QStringLiteral("打印日期： ") + kToday.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(lines.value(2), QStringLiteral("姓名 收退 金额 发生时间 说 明"));
    QCOMPARE(lines.mid(3),
             QStringList({QStringLiteral("甲 收 100.00 2026-03-01 报名费"),
                          QStringLiteral("甲 收 50.00 2026-03-05"),
                          QStringLiteral("乙 退 30.50 2026-03-10"), QStringLiteral("1")}));
  }

  // A period date that is not a date is refused naming its field; the labels and the list
  // stay those of the last query.
  void badPeriodDate_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");
    // The form is right but the calendar has no such day, so a check of the pattern alone would
    // let it through.
    QTest::newRow("no 30 February") << "2026-02-30"
                                    << "2026-03-10"
                                    << "开始日期不是有效的日期（yyyy-mm-dd）！" << 1;
    QTest::newRow("empty last") << "2026-03-01"
                                << " "
                                << "结束日期不是有效的日期（yyyy-mm-dd）！" << 2;
    // Only hyphens separate the parts, although the day itself exists.
    QTest::newRow("slashes") << "2026-03-01"
                             << "2026/03/10"
                             << "结束日期不是有效的日期（yyyy-mm-dd）！" << 2;
  }
  void badPeriodDate() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, text);
    QFETCH(int, field);
    AddFee(*home, 1, QStringLiteral("甲"), QStringLiteral("收"), 40,
           kToday.toString(QStringLiteral("yyyy-MM-dd")));
    // Lies within the periods typed in these rows; had a query run in spite of the bad date, it
    // could replace the 40 on display.
    AddFee(*home, 1, QStringLiteral("甲"), QStringLiteral("收"), 60, QStringLiteral("2026-03-05"));
    MessageRecorder messages;
    bool checked = false;
    Screens screens;
    screens.on[sfjllbForm] = [&] {
      sfjllbForm->DateEdit1->setText(first);
      sfjllbForm->DateEdit2->setText(last);
      sfjllbForm->BitBtn3->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, text);
      QVERIFY(FocusOn(field == 1 ? sfjllbForm->DateEdit1 : sfjllbForm->DateEdit2));
      // These are the figures of the query made on opening: today's receipt of 40.
      QCOMPARE(Labels(), QStringLiteral("1 40.00 0 0.00 1 40.00"));
      QCOMPARE(tessaryDMForm->ADOQ_sfdjxx->recordCount(), 1);
      QCOMPARE(tessaryDMForm->ADOQ_sfdjxx->value(0, 2).toDouble(), 40.0);
      checked = true;
      sfjllbForm->close();  // the close box does what "退出" does
    };
    sfjllbForm->OpenToday();
    QVERIFY(checked);
    QVERIFY(!tessaryDMForm->ADOQ_sfdjxx->active());
  }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its moc output has to
// be included after it.
QTEST_MAIN(TestFees)
#include "test_fees.moc"
