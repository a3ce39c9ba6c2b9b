// A query window's criteria table: ticking as the operator types, the date check and the
// filter expression.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QtTest>

#include "platform/widgets/criteria.h"
#include "platform/widgets/dateedit.h"
#include "support/fixture.h"

namespace {

// A name contained, an education level equal, a registration range.
struct Query : QDialog {
  // A member with the dialog as its argument, so it exists before the constructor body runs. The
  // pointers below hold nothing until the Add calls fill them.
  CriteriaTable criteria{this};
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  QLineEdit* Edit1;
  QComboBox* ComboBox1;
  DateEdit *DateEdit1, *DateEdit2;
  Query() {
    // The order of these calls fixes the order of the filter's terms and of the focus. Without a
    // last argument the text may stand anywhere in the column.
    criteria.Add(CheckBox1, "CheckBox1", QStringLiteral("姓名"), Edit1, "Edit1",
                 QStringLiteral("姓名"));
    criteria.Add(CheckBox2, "CheckBox2", QStringLiteral("学历"), ComboBox1, "ComboBox1",
                 QStringLiteral("学历"), CriterionMatch::Equals);
    criteria.AddRange(CheckBox3, "CheckBox3", QStringLiteral("登记时间"), DateEdit1, "DateEdit1",
                      DateEdit2, "DateEdit2", QStringLiteral("登记时间"));
    auto* grid = new QGridLayout(this);
    criteria.LayOut(grid);
  }
  // Types the four inputs, then clicks the named boxes.
  void Enter(const QStringList& inputs, const QStringList& clicks) {
    // value() gives an empty string past the end of the list, so a data row names only the inputs
    // it needs.
    Edit1->setText(inputs.value(0));
    ComboBox1->setEditText(inputs.value(1));
    DateEdit1->setText(inputs.value(2));
    DateEdit2->setText(inputs.value(3));
    // Typing comes first and already ticks a box, so a click here unticks a filled criterion and
    // ticks an empty one. The name must belong to an existing box, as the pointer is used without
    // a check.
    for (const QString& name : clicks) findChild<QCheckBox*>(name)->click();
  }
};

}  // namespace

class TestCriteria : public QObject {
  Q_OBJECT

 private slots:
  void filter_data() {
    QTest::addColumn<QStringList>("inputs");  // Edit1, ComboBox1, DateEdit1, DateEdit2
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("filter");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << "";
    QTest::newRow("quote") << QStringList{"O'B"} << QStringList{} << "[姓名] like '*O''B*'";
    // Each pattern sign typed by the operator goes into brackets and so stands for itself; the
    // stars at both ends are the only real wildcards. A typed * becomes [*], and [ becomes [[].
    QTest::newRow("wildcards literal")
        << QStringList{"1%_*?["} << QStringList{} << "[姓名] like '*1[%][_][*][?][[]*'";
    QTest::newRow("equals, trimmed")
        << QStringList{"", " 本科 "} << QStringList{} << "[学历]='本科'";
    // The doubled quotes keep the whole input inside one string, so the typed "or" remains text.
    QTest::newRow("equals with quote")
        << QStringList{"", "a' or 'x'='x"} << QStringList{} << "[学历]='a'' or ''x''=''x'";
    QTest::newRow("blank typed stays unticked") << QStringList{"   "} << QStringList{} << "";
    // A ticked box counts even when its input is empty: the contains match becomes '**' and the
    // equals match ''.
    QTest::newRow("empty ticked by hand") << QStringList{} << QStringList{"CheckBox1", "CheckBox2"}
                                          << "[姓名] like '**' and [学历]=''";
    // The click unticks the box that typing had ticked, so the name is left out although its text
    // is still there.
    QTest::newRow("typed, unticked by hand")
        << QStringList{"张", "本科"} << QStringList{"CheckBox1"} << "[学历]='本科'";
    // The bound is rewritten with two-digit month and day, 2021-3-5 to 2021-03-05. Stored dates
    // compared as text need that form.
    QTest::newRow("from only") << QStringList{"", "", "2021-3-5"} << QStringList{}
                               << "[登记时间]>='2021-03-05'";
    QTest::newRow("to only, blanks around")
        << QStringList{"", "", "", " 2021-03-20 "} << QStringList{} << "[登记时间]<='2021-03-20'";
    // A blank is enough to tick a range, as ticking() shows, yet a blank bound gives no condition.
    QTest::newRow("blank bounds add nothing")
        << QStringList{"", "", " ", " "} << QStringList{} << "";
    QTest::newRow("range unticked by hand")
        << QStringList{"", "", "2021-01-01"} << QStringList{"CheckBox3"} << "";
    QTest::newRow("all, in table order")
        << QStringList{"张", "本科", "2021-01-01", "2021-12-31"} << QStringList{}
        << "[姓名] like '*张*' and [学历]='本科' and [登记时间]>='2021-01-01' and "
           "[登记时间]<='2021-12-31'";
  }
  void filter() {
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, clicks);
    QFETCH(QString, filter);
    Query q;
    q.Enter(inputs, clicks);
    // Every row of this table must pass the date check; refused dates have a table of their own
    // below.
    QVERIFY(q.criteria.CheckDates());
    QCOMPARE(q.criteria.Filter(), filter);
  }

  // Typing ticks and emptying clears; a range is ticked while either bound holds any text;
  // Clear empties every input and box.
  void ticking() {
    Query q;
    // Real key events here, where Enter() sets the text from code. Both ways have to tick the box.
    QTest::keyClicks(q.Edit1, QStringLiteral("ab"));
    QVERIFY(q.CheckBox1->isChecked());
    q.Edit1->clear();
    QVERIFY(!q.CheckBox1->isChecked());
    QTest::keyClicks(q.ComboBox1->lineEdit(), QStringLiteral("x"));
    QVERIFY(q.CheckBox2->isChecked());
    q.DateEdit2->setText(QStringLiteral(" "));
    QVERIFY(q.CheckBox3->isChecked());
    // One bound is emptied while the other still holds text, so the tick must stay until the last
    // one is cleared too.
    q.DateEdit1->setText(QStringLiteral("2021-01-01"));
    q.DateEdit2->clear();
    QVERIFY(q.CheckBox3->isChecked());
    q.DateEdit1->clear();
    QVERIFY(!q.CheckBox3->isChecked());

    q.Enter({"a", "b", "2021-01-01", "2021-01-02"}, {});
    // Unticks a box whose input is still filled, so that Clear() also meets a box and an input
    // that disagree.
    q.CheckBox1->click();
    q.criteria.Clear();
    for (QCheckBox* b : {q.CheckBox1, q.CheckBox2, q.CheckBox3}) QVERIFY(!b->isChecked());
    QCOMPARE(q.Edit1->text(), QString());
    QCOMPARE(q.ComboBox1->currentText(), QString());
    // The joined text is empty only when both bounds are.
    QCOMPARE(q.DateEdit1->text() + q.DateEdit2->text(), QString());
  }

  void focusOrder() {
    Query q;
    // Date fields are listed by their inner line edits, the combo box by itself. The outer
    // parentheses keep the commas in the list from splitting the macro's arguments.
    QCOMPARE(q.criteria.FocusOrder(),
             (QList<QWidget*>{q.CheckBox1, q.Edit1, q.CheckBox2, q.ComboBox1, q.CheckBox3,
                              q.DateEdit1->lineEdit(), q.DateEdit2->lineEdit()}));
  }

  // A bound of a ticked range that is not a date is refused by the range's caption, with the
  // focus in it; an unticked range is not looked at.
  void dates_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("refused");  // the field refused, empty when accepted
    QTest::newRow("both good") << QStringList{"", "", "2021-01-01", "2021-2-3"} << QStringList{}
                               << "";
    // Written in the right form, but February has no such day, so checking the pattern alone would
    // not be enough.
    QTest::newRow("day past the month")
        << QStringList{"", "", "2001-02-30"} << QStringList{} << "DateEdit1";
    // Text left over after a valid date makes the bound invalid.
    QTest::newRow("first good, second not")
        << QStringList{"", "", "2001-02-28", "2001-02-28x"} << QStringList{} << "DateEdit2";
    QTest::newRow("both bad: the first")
        << QStringList{"", "", "x", "y"} << QStringList{} << "DateEdit1";
    QTest::newRow("unticked by hand") << QStringList{"", "", "x"} << QStringList{"CheckBox3"} << "";
  }
  void dates() {
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, clicks);
    QFETCH(QString, refused);
    // Created before the check runs, so that the warning is recorded.
    MessageRecorder messages;
    Query q;
    q.Enter(inputs, clicks);
    QCOMPARE(q.criteria.CheckDates(), refused.isEmpty());
    // One message at most, even when both bounds are bad.
    QCOMPARE(messages.count(), refused.isEmpty() ? 0 : 1);
    // With no message recorded there is no last() to look at.
    if (refused.isEmpty()) return;
    QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
    QCOMPARE(messages.last().text, QStringLiteral("登记时间不是有效的日期（yyyy-mm-dd）！"));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);
    // The window is never shown, so no widget has the real keyboard focus; focusWidget() still
    // tells which child was given it.
    QCOMPARE(q.focusWidget(), q.findChild<DateEdit*>(refused)->lineEdit());
  }
};

// Widgets need a full QApplication, which the GUILESS variant does not create.
QTEST_MAIN(TestCriteria)
#include "test_criteria.moc"
