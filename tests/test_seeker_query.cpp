// The comprehensive seeker query, opened from the seeker list and applied to its data set.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/db/dataset.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "seekers/gzxz.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "seekers/qzrycx.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

// "objectName=value" sets a field of the query window as the operator would; "CheckBoxN"
// alone ticks that box by hand.
void Enter(const QStringList& inputs) {
  // A value runs from the first "=" to the end, so "Edit1=" sets an empty text. An entry without
  // "=" has an empty value, which the check box branch does not use. The QVERIFY2 catches a
  // mistyped object name, but it leaves only this function and the caller goes on.
  for (const QString& input : inputs) {
    const QString name = input.section(QLatin1Char('='), 0, 0);
    const QString value = input.section(QLatin1Char('='), 1);
    QObject* w = qzrycxForm->findChild<QObject*>(name);
    QVERIFY2(w, qPrintable(name));
    if (auto* e = qobject_cast<QLineEdit*>(w))
      e->setText(value);
    else if (auto* c = qobject_cast<QComboBox*>(w))
      c->setEditText(value);
    else if (auto* d = qobject_cast<DateEdit*>(w))
      d->setText(value);
    else if (auto* b = qobject_cast<QCheckBox*>(w))
      b->setChecked(true);
  }
}

}  // namespace

// Runs the query window against five seekers whose values differ just enough for each criterion to
// pick out known names. The windows are opened once for the whole class, while init gives every
// test a fresh home and the same five rows. Tests register a script per window in Screens and then
// open the list or the query, and the scripts run as those windows appear. The flag ran is set
// near the end of a script, so it stays false both when the window never came up and when an
// earlier check inside the script failed.
class TestSeekerQuery : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;
  // Generated 编号 by name, filled by Add, so that tests can compare record numbers without assuming
  // where the numbering starts.
  QMap<QString, int> numbers;

  // Birth and graduation are variants so that a date can be left Null, while the other columns
  // take an empty string when there is nothing to store. Fee and height are fixed at 0, as no test
  // here looks at them.
  void Add(const QString& name, const QString& status, const QString& sex, const QString& mobile,
           const QVariant& birth, const QVariant& graduation, const QString& registered,
           const QString& education, const QString& region, const QString& jobs) {
    home->exec(
        QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[手机],[出生日期],"
                       "[身高],[毕业时间],[登记时间],[学历],[求职区域意向],[欲从事岗位]) "
                       "values (?,?,?,?,?,?,?,?,?,?,?,?)"),
        {name, status, sex, 0.0, mobile, birth, 0.0, graduation, registered, education, region,
         jobs});
    numbers[name] = home->scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
  }

  // Listed newest first: 赵六 王五 O'Brien 李四 张三.
  void AddFive() {
    // An invalid QVariant is bound as Null. Rows with a Null date must drop out of a range on that
    // date, which the birth and graduation rows of criteria rely on.
    const QVariant none;
    Add(QStringLiteral("张三"), QStringLiteral("待介绍"), QStringLiteral("男"),
        QStringLiteral("13912345678"), QStringLiteral("1985-03-01"), QStringLiteral("2005-07-01"),
        QStringLiteral("2021-01-05"), QStringLiteral("本科"), QStringLiteral("城东区"),
        QStringLiteral("电工"));
    // The mobile 13600001390 holds 139 in the middle, so it is found by a search that matches
    // anywhere but not by one on the beginning. The birth date is the exact bound used in "birth
    // up to" and "birth from".
    Add(QStringLiteral("李四"), QStringLiteral("介绍中"), QStringLiteral("女"),
        QStringLiteral("13600001390"), QStringLiteral("1990-06-15"), none,
        QStringLiteral("2021-02-10"), QStringLiteral("大专"), QStringLiteral("高新区"),
        QStringLiteral("普工"));
    Add(QStringLiteral("O'Brien"), QStringLiteral("失效"), QStringLiteral("男"),
        QStringLiteral("15800000000"), none, QStringLiteral("2012-07-01"),
        QStringLiteral("2021-03-20"), QStringLiteral("本科"), QString(), QStringLiteral("焊工"));
    // The only seeker with an empty sex, and the only one whose job text contains "100%"
    // literally.
    Add(QStringLiteral("王五"), QStringLiteral("成功"), QString(), QStringLiteral("13800000000"),
        QStringLiteral("1995-12-31"), none, QStringLiteral("2021-04-01"), QString(), QString(),
        QStringLiteral("销售100%提成"));
    // Born one day after 李四, to show on which side of a bound a row falls. The job text 销售1000提成
    // contains 100 without a percent sign, so it would match "100%" if the sign acted as a
    // wildcard.
    Add(QStringLiteral("赵六"), QStringLiteral("待介绍"), QStringLiteral("女"),
        QStringLiteral("18800001111"), QStringLiteral("1990-06-16"), none,
        QStringLiteral("2021-04-02"), QString(), QString(), QStringLiteral("销售1000提成"));
  }

 private slots:
  void initTestCase() { home = OpenSeekerWindows(); }
  void cleanupTestCase() { CloseSeekerWindows(home); }
  void init() {
    StartOnFreshHome(home);
    AddFive();
  }

  // Names are expected newest first, as the list shows them. Several inputs in one row are
  // combined, so each added criterion can only narrow the result.
  void criteria_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("names");
    QTest::newRow("nothing ticked") << QStringList() << "赵六 王五 O'Brien 李四 张三";
    QTest::newRow("name typed and deleted")
        << QStringList{"Edit1=张", "Edit1="} << "赵六 王五 O'Brien 李四 张三";
    QTest::newRow("quote in a name") << QStringList{"Edit1=O'Brien"} << "O'Brien";
    QTest::newRow("quote and status") << QStringList{"Edit1=O'B", "ComboBox1=失效"} << "O'Brien";
    QTest::newRow("quote and other status") << QStringList{"Edit1=O'B", "ComboBox1=待介绍"} << "";
    QTest::newRow("mobile anywhere") << QStringList{"Edit5=139"} << "李四 张三";
    QTest::newRow("sex") << QStringList{"ComboBox2=女"} << "赵六 李四";
    // A ticked box with an empty sex is a real condition and finds the seeker whose sex is empty.
    // The blank name in the last row behaves differently and restricts nothing.
    QTest::newRow("ticked empty sex") << QStringList{"CheckBox3"} << "王五";
    QTest::newRow("education and status")
        << QStringList{"ComboBox3=本科", "ComboBox1=待介绍"} << "张三";
    QTest::newRow("region contains") << QStringList{"ComboBox4=东"} << "张三";
    QTest::newRow("wildcard literal") << QStringList{"Edit8=100%"} << "王五";
    // The bound itself counts: 李四, born on 1990-06-15, is listed and 赵六, born on the 16th, is not.
    // O'Brien has no birth date and is missing from all three birth rows.
    QTest::newRow("birth up to") << QStringList{"DateEdit2=1990-06-15"} << "李四 张三";
    QTest::newRow("birth from") << QStringList{"DateEdit1=1990-06-15"} << "赵六 王五 李四";
    QTest::newRow("birth between")
        << QStringList{"DateEdit1=1990-01-01", "DateEdit2=1990-12-31"} << "赵六 李四";
    QTest::newRow("graduation from") << QStringList{"DateEdit3=2006-01-01"} << "O'Brien";
    // Both bounds are inclusive, since 李四 and O'Brien were registered exactly on them. The second
    // bound is written without a leading zero and must still be read as 2021-03-20.
    QTest::newRow("registered between")
        << QStringList{"DateEdit5=2021-02-10", "DateEdit6=2021-3-20"} << "O'Brien 李四";
    QTest::newRow("blank name ticked by hand")
        << QStringList{"Edit1= ", "CheckBox1"} << "赵六 王五 O'Brien 李四 张三";
  }
  void criteria() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, names);
    Screens screens;
    bool ran = false;
    screens.on[qzrycxForm] = [&] {
      Enter(inputs);
      qzrycxForm->BitBtn1->click();
      QVERIFY(!qzrycxForm->isVisible());
    };
    screens.on[qzryForm] = [&] {
      // Category 3 leaves just 王五 in the list. Rows that expect other names therefore show that
      // the query replaces the category's filter instead of adding to it, while the combo box
      // keeps its position.
      qzryForm->ComboBox1->setCurrentIndex(3);
      qzryForm->BitBtn12->click();
      QCOMPARE(Names(), names);
      QCOMPARE(qzryForm->ComboBox1->currentIndex(), 3);
      ran = true;
    };
    qzryForm->OpenList();
    QVERIFY(ran);
  }

  // Each input's named change handler ticks its own criterion's box and no other.
  void namedHandlersTickTheirOwnBox() {
    Screens screens;
    bool ran = false;
    screens.on[qzrycxForm] = [&] {
      const QList<QPair<QWidget*, void (TqzrycxForm::*)()>> inputs = {
          {qzrycxForm->Edit7, &TqzrycxForm::Edit7Change},
          {qzrycxForm->ComboBox4, &TqzrycxForm::ComboBox4Change},
          {qzrycxForm->DateEdit6, &TqzrycxForm::DateEdit6Change}};
      // Boxes and inputs are paired by index, so both lists must keep the same order.
      const QList<QCheckBox*> boxes = {qzrycxForm->CheckBox10, qzrycxForm->CheckBox14,
                                       qzrycxForm->CheckBox19};
      for (int i = 0; i < inputs.size(); ++i) {
        QWidget* w = inputs[i].first;
        {
          // With signals blocked, setting the text does not tick the box, which the check after
          // this block confirms. The blocker ends with the block, and the handler is then called
          // by hand. Text has to be present because these boxes follow whether their input holds
          // anything.
          QSignalBlocker quiet(w);
          if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QStringLiteral("x"));
          if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QStringLiteral("x"));
          if (auto* d = qobject_cast<DateEdit*>(w)) d->setText(QStringLiteral("2021-01-01"));
        }
        QVERIFY(!boxes[i]->isChecked());
        (qzrycxForm->*inputs[i].second)();
        // Earlier boxes stay ticked, so after step i the first i + 1 boxes are on. With i = 1,
        // CheckBox10 and CheckBox14 are ticked and CheckBox19 is not.
        for (int j = 0; j < boxes.size(); ++j) QCOMPARE(boxes[j]->isChecked(), j <= i);
      }
      ran = true;
      qzrycxForm->BitBtn2->click();
    };
    qzrycxForm->OpenQuery();
    QVERIFY(ran);
  }

  // Typing ticks a box and emptying clears it; a range is ticked while either date holds text.
  // The rows line up in their columns: a range's bounds under the left and right inputs,
  // "至" between them with room on both sides; the boxes of a column share their left edge.
  void rowsLineUp() {
    Screens screens;
    bool ran = false;
    screens.on[qzrycxForm] = [&] {
      // Positions are mapped to the window, so inputs can be compared even when they sit in
      // different parents.
      auto left = [](QWidget* w) { return w->mapTo(qzrycxForm, QPoint(0, 0)).x(); };
      auto right = [&](QWidget* w) { return left(w) + w->width(); };
      const QList<QPair<DateEdit*, DateEdit*>> ranges = {
          {qzrycxForm->DateEdit1, qzrycxForm->DateEdit2},
          {qzrycxForm->DateEdit3, qzrycxForm->DateEdit4},
          {qzrycxForm->DateEdit5, qzrycxForm->DateEdit6}};
      for (const auto& [from, to] : ranges) {
        QCOMPARE(left(from), left(qzrycxForm->Edit1));
        QCOMPARE(right(from), right(qzrycxForm->Edit1));
        QCOMPARE(left(to), left(qzrycxForm->ComboBox1));
        QCOMPARE(right(to), right(qzrycxForm->ComboBox1));
        QLabel* word = nullptr;
        // The word may occur once per range, so the label is found by height: its vertical centre
        // must lie less than 4 pixels from that of the left date.
        for (QLabel* l : qzrycxForm->findChildren<QLabel*>())
          if (l->text() == QStringLiteral("至") &&
              qAbs(l->geometry().center().y() - from->geometry().center().y()) < 4)
            word = l;
        QVERIFY(word);
        // The word has to sit within 2 pixels of the middle of the gap, and the gap must be at
        // least 12 pixels wider than the text, which leaves about 6 on each side.
        const int ink = word->fontMetrics().horizontalAdvance(word->text());
        const int centre = (right(from) + left(to)) / 2;
        QVERIFY(qAbs(left(word) + word->width() / 2 - centre) <= 2);
        QVERIFY(left(to) - right(from) >= ink + 12);
      }
      QCOMPARE(left(qzrycxForm->CheckBox17), left(qzrycxForm->CheckBox1));
      QCOMPARE(left(qzrycxForm->Edit2), left(qzrycxForm->ComboBox1));
      ran = true;
      qzrycxForm->BitBtn2->click();
    };
    qzrycxForm->OpenQuery();
    QVERIFY(ran);
  }

  // Covers both directions of the automatic tick in one opening, leaves some texts behind, and
  // then opens the query again to see that nothing of them remains.
  void ticking() {
    Screens screens;
    bool ran = false;
    screens.on[qzrycxForm] = [&] {
      qzrycxForm->Edit1->setText(QStringLiteral("张"));
      QVERIFY(qzrycxForm->CheckBox1->isChecked());
      qzrycxForm->Edit1->setText(QStringLiteral("  "));
      QVERIFY(!qzrycxForm->CheckBox1->isChecked());
      qzrycxForm->ComboBox4->setEditText(QStringLiteral("东"));
      QVERIFY(qzrycxForm->CheckBox14->isChecked());
      qzrycxForm->ComboBox4->setEditText(QString());
      QVERIFY(!qzrycxForm->CheckBox14->isChecked());
      qzrycxForm->DateEdit4->setText(QStringLiteral("2000-01-01"));
      QVERIFY(qzrycxForm->CheckBox18->isChecked());
      // DateEdit3 and DateEdit4 share CheckBox18. Clearing one of them must not untick the box
      // while the other still holds a date; it goes off when the second is cleared as well.
      qzrycxForm->DateEdit3->setText(QStringLiteral("1999-01-01"));
      qzrycxForm->DateEdit4->clear();
      QVERIFY(qzrycxForm->CheckBox18->isChecked());
      qzrycxForm->DateEdit3->clear();
      QVERIFY(!qzrycxForm->CheckBox18->isChecked());
      // These two texts are left in place so that the second opening has something to reset.
      qzrycxForm->Edit12->setText(QStringLiteral("x"));
      qzrycxForm->DateEdit6->setText(QStringLiteral("2021-01-01"));
      ran = true;
      qzrycxForm->BitBtn2->click();
    };
    qzrycxForm->OpenQuery();
    QVERIFY(ran);

    // The next opening starts empty, with the regions and the four statuses offered.
    ran = false;
    screens.on[qzrycxForm] = [&] {
      for (int i = 1; i <= 19; ++i)
        QVERIFY(
            !qzrycxForm->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(i))->isChecked());
      QCOMPARE(qzrycxForm->Edit12->text(), QString());
      QCOMPARE(qzrycxForm->DateEdit6->text(), QString());
      QCOMPARE(qzrycxForm->ComboBox4->currentText(), QString());
      QCOMPARE(qzrycxForm->ComboBox4->count(), 11);
      QCOMPARE(qzrycxForm->ComboBox4->itemText(1), QStringLiteral("市中心"));
      QStringList statuses;
      for (int i = 0; i < qzrycxForm->ComboBox1->count(); ++i)
        statuses << qzrycxForm->ComboBox1->itemText(i);
      QCOMPARE(statuses, (QStringList{"待介绍", "介绍中", "成功", "失效"}));
      QCOMPARE(qzrycxForm->ComboBox1->currentText(), QString());
      ran = true;
    };
    qzrycxForm->OpenQuery();
    QVERIFY(ran);
  }

  // The result shows in the list with its status button and lower grids; the list's next
  // category change replaces the query's filter.
  void resultInList() {
    Screens screens;
    screens.on[qzrycxForm] = [&] {
      Enter({QStringLiteral("Edit5=139")});
      qzrycxForm->BitBtn1->click();
    };
    bool ran = false;
    screens.on[qzryForm] = [&] {
      // The list's own search is set first. The query then has to override its filter without
      // touching the typed text, which is checked again further down.
      qzryForm->Edit1->setText(QStringLiteral("焊"));
      QCOMPARE(Names(), QStringLiteral("O'Brien"));
      qzryForm->BitBtn12->click();
      QCOMPARE(Names(), QStringLiteral("李四 张三"));
      QCOMPARE(qzryForm->BitBtn5->text(), QStringLiteral("有效"));  // 李四 is 介绍中
      // Both lower data sets must follow the first row of the result, so their bh parameter is
      // compared with the number stored for 李四.
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->param(QStringLiteral("bh")).toInt(),
               numbers.value(QStringLiteral("李四")));
      QCOMPARE(tessaryDMForm->ADOQ_jsjl->param(QStringLiteral("bh")).toInt(),
               numbers.value(QStringLiteral("李四")));
      QVERIFY(qzryForm->DBGrid1->isColumnHidden(0));
      QCOMPARE(qzryForm->Edit1->text(), QStringLiteral("焊"));
      // O'Brien is the only 失效 seeker and his mobile has no 139 in it, so he could not appear if
      // the query's filter were still in force.
      qzryForm->ComboBox1->setCurrentIndex(4);
      QCOMPARE(Names(), QStringLiteral("O'Brien"));
      ran = true;
    };
    qzryForm->OpenList();
    QVERIFY(ran);
  }

  // A date that is not a date is named, gets the focus, and the list stays as it was.
  void badDate() {
    MessageRecorder messages;
    Screens screens;
    bool ran = false;
    screens.on[qzrycxForm] = [&] {
      // The name is a valid criterion on its own. Had the query been applied in part, 张三 would
      // show in the list instead of 王五.
      Enter({QStringLiteral("Edit1=张"), QStringLiteral("DateEdit4=2001-02-30")});
      qzrycxForm->BitBtn1->click();
      QVERIFY(qzrycxForm->isVisible());
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, QStringLiteral("毕业时间不是有效的日期（yyyy-mm-dd）！"));
      QCOMPARE(messages.last().icon, MsgIcon::Warning);
      // The focus lies on the line edit inside the date field, not on the DateEdit itself.
      QCOMPARE(qzrycxForm->focusWidget(), qzrycxForm->DateEdit4->lineEdit());
      ran = true;
    };
    screens.on[qzryForm] = [&] {
      qzryForm->ComboBox1->setCurrentIndex(3);
      qzryForm->BitBtn12->click();
      QVERIFY(tessaryDMForm->ADODS_qzdj->active());
      QVERIFY(tessaryDMForm->ADODS_qzdj->filtered());
      QCOMPARE(Names(), QStringLiteral("王五"));
    };
    qzryForm->OpenList();
    QVERIFY(ran);
  }
};

QTEST_MAIN(TestSeekerQuery)
#include "test_seeker_query.moc"
