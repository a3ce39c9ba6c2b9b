// The registration dialog and its job-type picker, driven through the modal, message and
// chooser seams against a delivered database.
#include <QAction>
#include <QToolButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/os/clock.h"
#include "platform/db/dataset.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/stringgrid.h"
#include "seekers/gzxz.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "seekers/qzrycx.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

// Taken once when the program starts, so it holds the day before any test sets its own clock.
const QString kToday = os::Today().toString(QStringLiteral("yyyy-MM-dd"));

// Writes a row directly, without the dialog, so tests can start from states the dialog would not
// produce, such as a placed seeker or a photo whose file is missing. Returns the highest 编号, which
// is the new row's as long as numbers grow with each insert.
int AddSeeker(TestHome& h, const QString& name, const QString& status, double fee,
              const QString& jobs, const QString& registered = QStringLiteral("2020-01-02"),
              const QString& photo = QString()) {
  h.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[性别],[交费],[身高],[欲从事岗位],"
                        "[登记时间],[照片]) values (?,?,?,?,?,?,?,?)"),
         {name, status, QStringLiteral("男"), fee, 0.0, jobs, registered, photo});
  return h.scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
}

// The column list is pasted into the statement, since columns cannot be bound, while the number is
// a parameter. A missing row gives an empty list, and callers read it with value(), which then
// returns an invalid QVariant instead of going out of range.
QVariantList SeekerRow(TestHome& h, const QString& columns, int bh) {
  const auto r =
      h.rows(QStringLiteral("select %1 from [求职登记] where [编号]=?").arg(columns), {bh});
  return r.isEmpty() ? QVariantList() : r.first();
}

// Compared before and after a step to tell whether the dialog wrote a row.
int SeekerCount(TestHome& h) {
  return h.scalar(QStringLiteral("select count(*) from [求职登记]")).toInt();
}

}  // namespace

// Drives the registration dialog, the seeker list that opens it and the job picker, and then reads
// the database to see what was really stored. Windows are opened once and each test starts on a
// fresh home. A script in Screens belongs to a window and is replaced when the same window is
// opened again for another purpose. Scripts nest: the list's script clicks a button, the dialog's
// script runs during that click, and the list's script continues afterwards.
class TestSeekerRegistration : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

 private slots:
  void initTestCase() { home = OpenSeekerWindows(); }
  void cleanupTestCase() { CloseSeekerWindows(home); }
  void init() { StartOnFreshHome(home); }

  // Every parameter of both statements comes from the field table or the handler.
  void statementsBoundFromTheTable() {
    // The third argument names the parameters that the field table does not supply. Inserting
    // needs three of them and updating only the record number, so a new field belongs in the table
    // and in both statements.
    QVERIFY(BindsExactly(TqzdjForm::InsertSql, qzdjForm->fields, {"zt", "jf", "djsj"}));
    QVERIFY(BindsExactly(TqzdjForm::UpdateSql, qzdjForm->fields, {"bh"}));
  }

  // Each refusal names its field, keeps the dialog open with the focus there, writes
  // nothing and leaves the list's data set open under its filter.
  void refusals_data() {
    // The column "focus" holds an object name that is looked up in the dialog, so it must match
    // the widget's name exactly. Each row breaks one field and leaves those checked before it
    // valid.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("graduation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no name") << "  "
                             << "电工"
                             << ""
                             << ""
                             << ""
                             << "请输入求职人姓名！"
                             << "Edit1";
    QTest::newRow("no job") << "张三"
                            << " "
                            << ""
                            << ""
                            << ""
                            << "请输入求职人欲从事岗位！"
                            << "Edit9";
    QTest::newRow("height") << "张三"
                            << "电工"
                            << "17.2.5"
                            << ""
                            << ""
                            << "身高必须是数字！"
                            << "Edit3";
    // A height is a plain decimal from 0 to 300.
    for (const char* bad : {"1e308", "1e2", "-1", "301", "300.01", "+170", "0x10", "inf", "1,70"})
      QTest::newRow(qPrintable(QStringLiteral("height %1").arg(bad)))
          << "张三" << "电工" << bad << "" << "" << "身高必须是数字！" << "Edit3";
    // The date is a real one, so it passes the format check and is refused for lying in the
    // future, with a message of its own.
    QTest::newRow("birth after today") << "张三" << "电工" << "170" << "9999-12-31" << ""
                                       << "出生日期不能晚于今天！" << "DateEdit1";
    QTest::newRow("birth") << "张三"
                           << "电工"
                           << "170"
                           << "1990-02-30"
                           << ""
                           << "出生日期不是有效的日期（yyyy-mm-dd）！"
                           << "DateEdit1";
    QTest::newRow("graduation") << "张三"
                                << "电工"
                                << ""
                                << ""
                                << "2010-13-01"
                                << "毕业时间不是有效的日期（yyyy-mm-dd）！"
                                << "DateEdit2";
  }
  void refusals() {
    QFETCH(QString, name);
    QFETCH(QString, jobs);
    QFETCH(QString, height);
    QFETCH(QString, birth);
    QFETCH(QString, graduation);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    // Under category 3 only 甲 is listed. If the refusal lost the filter, the list would count two
    // records instead of one.
    AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("成功"), 0, QStringLiteral("普工"));
    AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("待介绍"), 0, QStringLiteral("普工"));
    const int before = SeekerCount(*home);

    MessageRecorder messages;
    Screens screens;
    bool checked = false;
    screens.on[qzryForm] = [&] {
      qzryForm->ComboBox1->setCurrentIndex(3);
      qzryForm->BitBtn1->click();
    };
    screens.on[qzdjForm] = [&] {
      qzdjForm->Edit1->setText(name);
      qzdjForm->Edit9->setText(jobs);
      qzdjForm->Edit3->setText(height);
      qzdjForm->DateEdit1->setText(birth);
      qzdjForm->DateEdit2->setText(graduation);
      qzdjForm->BitBtn1->click();
      // Exactly one message is expected, so checking must stop at the first field that fails.
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, text);
      QCOMPARE(messages.last().icon, MsgIcon::Warning);
      QVERIFY(qzdjForm->isVisible());
      QWidget* expected = qzdjForm->findChild<QWidget*>(focus);
      QWidget* focused = qzdjForm->focusWidget();
      // A date field passes the focus on to its inner line edit, so a focused child of the
      // expected widget counts as well.
      QVERIFY(focused == expected || (expected && expected->isAncestorOf(focused)));
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      QVERIFY(list->active());
      QVERIFY(list->filtered());
      QCOMPARE(list->recordCount(), 1);
      QCOMPARE(list->field(QStringLiteral("姓名")).toString(), QStringLiteral("甲"));
      // A failed check above leaves the lambda early, so this flag also tells whether the script
      // got to its end.
      checked = true;
    };
    qzryForm->OpenList();
    QVERIFY(checked);
    QCOMPARE(SeekerCount(*home), before);
  }

  // A new seeker gets its status, fee and date from the dialog; empty height and dates
  // are stored as 0 and Null and come back empty; typed texts are stored trimmed.
  void newSeekerAndReopen_data() {
    QTest::addColumn<QString>("height");
    QTest::addColumn<double>("storedHeight");
    QTest::addColumn<QString>("shownHeight");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("shownBirth");
    // An empty height is stored as 0, and 0 is shown as an empty field again, so a zero never
    // appears as "0.00".
    QTest::newRow("empty") << "" << 0.0 << ""
                           << ""
                           << "";
    QTest::newRow("172.5") << "172.5" << 172.5 << "172.50"
                           << "1990-05-04"
                           << "1990-05-04";
    // A date typed without leading zeros is accepted and comes back in full form, and the height
    // is shown with two decimals.
    QTest::newRow("170") << "170" << 170.0 << "170.00"
                         << "1990-5-4"
                         << "1990-05-04";
    // Both values sit on their upper limits: 300 is the largest height, and the birth date equals
    // the day to which the test sets the clock.
    QTest::newRow("300, born today") << "300" << 300.0 << "300.00" << "2026-12-21"
                                     << "2026-12-21";
    QTest::newRow(".5") << ".5" << 0.5 << "0.50" << "" << "";
  }
  void newSeekerAndReopen() {
    os::SetClockForTests(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    // The guard puts the clock back even when a failed check leaves the test early, so later tests
    // do not run on the fixed day.
    const auto restoreClock = qScopeGuard([] { os::SetClockForTests(QDateTime()); });
    QFETCH(QString, height);
    QFETCH(double, storedHeight);
    QFETCH(QString, shownHeight);
    QFETCH(QString, birth);
    QFETCH(QString, shownBirth);

    Screens screens;
    screens.on[qzdjForm] = [&] {
      qzdjForm->Edit1->setText(QStringLiteral("  李四 "));
      // Item 1 is 女, as the stored row shows below.
      qzdjForm->ComboBox1->setCurrentIndex(1);
      qzdjForm->Edit3->setText(height);
      qzdjForm->DateEdit1->setText(birth);
      qzdjForm->ComboBox2->setCurrentText(QStringLiteral("大专"));
      qzdjForm->Edit9->setText(QStringLiteral("电工、焊工 "));
      qzdjForm->ComboBox3->setCurrentIndex(qzdjForm->ComboBox3->findText(QStringLiteral("高新区")));
      qzdjForm->Memo1->setPlainText(QStringLiteral("2005-2010 某厂\n"));
      qzdjForm->BitBtn1->click();
    };
    // The dialog has closed by the time this returns, so the row can be read straight afterwards.
    qzdjForm->OpenNew(true);
    QCOMPARE(SeekerCount(*home), 1);
    const int bh = home->scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();
    // The order of these columns is the index used in the checks below, so a column added in the
    // middle would shift them.
    const QVariantList row = SeekerRow(
        *home,
        QStringLiteral("[姓名],[状态],[交费],[登记时间],[身高],[出生日期],[毕业时间],[性别],"
                       "[学历],[欲从事岗位],[求职区域意向],[工作经历],[照片]"),
        bh);
    QCOMPARE(row.value(0).toString(), QStringLiteral("李四"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("待介绍"));
    QCOMPARE(row.value(2).toDouble(), 0.0);
    QCOMPARE(row.value(3).toDate(), os::Today());
    QCOMPARE(row.value(4).toDouble(), storedHeight);
    // Null is expected exactly when no birth date was typed. The graduation date is never filled
    // in and so is Null for every row of data.
    QCOMPARE(row.value(5).isNull(), birth.isEmpty());
    QVERIFY(row.value(6).isNull());
    QCOMPARE(row.value(7).toString(), QStringLiteral("女"));
    QCOMPARE(row.value(8).toString(), QStringLiteral("大专"));
    QCOMPARE(row.value(9).toString(), QStringLiteral("电工、焊工"));
    QCOMPARE(row.value(10).toString(), QStringLiteral("高新区"));
    QCOMPARE(row.value(11).toString(), QStringLiteral("2005-2010 某厂"));
    QCOMPARE(row.value(12).toString(), QString());

    // Reopened for modification from the list.
    bool shown = false;
    // There is one seeker in the database, so the current row is the one just saved.
    screens.on[qzryForm] = [&] { QVERIFY(DoubleClickCurrentRow(qzryForm->DBGrid1)); };
    screens.on[qzdjForm] = [&] {
      shown = true;
      QVERIFY(!qzdjForm->newMode);
      QCOMPARE(qzdjForm->seekerNo, bh);
      QCOMPARE(qzdjForm->Edit1->text(), QStringLiteral("李四"));
      QCOMPARE(qzdjForm->Edit3->text(), shownHeight);
      QCOMPARE(qzdjForm->DateEdit1->text(), shownBirth);
      QCOMPARE(qzdjForm->DateEdit2->text(), QString());
      QCOMPARE(qzdjForm->ComboBox1->currentText(), QStringLiteral("女"));
      QCOMPARE(qzdjForm->ComboBox2->currentText(), QStringLiteral("大专"));
      QCOMPARE(qzdjForm->ComboBox3->currentText(), QStringLiteral("高新区"));
    };
    qzryForm->OpenList();
    QVERIFY(shown);
  }

  // A modification writes the particulars but never 登记时间, 状态 or 交费; a region
  // no longer in the list is saved empty.
  // A single-line field holds no more than it stores: what it shows is what is written.
  void longTextsAreHeldToTheFieldsLength() {
    Screens screens;
    QString shownName, shownNote;
    screens.on[qzdjForm] = [&] {
      // The texts are far longer than either field takes. The shown text is read back right after
      // it is set, so the later comparison tells whether anything more was cut on the way to the
      // database.
      qzdjForm->Edit1->setText(QString(100000, u'张'));
      qzdjForm->Edit12->setText(QString(100000, u'x'));
      qzdjForm->Edit9->setText(QStringLiteral("电工"));
      shownName = qzdjForm->Edit1->text();
      shownNote = qzdjForm->Edit12->text();
      qzdjForm->BitBtn1->click();
    };
    qzdjForm->OpenNew(true);
    // The bounds are loose on purpose: the name must be cut below 100 characters, while the note
    // must keep at least 255.
    QVERIFY(shownName.size() > 0 && shownName.size() < 100);
    QVERIFY(shownNote.size() >= 255 && shownNote.size() < 32767);
    QCOMPARE(home->scalar(QStringLiteral("select [姓名] from [求职登记]")).toString(), shownName);
    QCOMPARE(home->scalar(QStringLiteral("select [备注] from [求职登记]")).toString(), shownNote);
  }

  void modificationKeepsStoredValues() {
    const int bh = AddSeeker(*home, QStringLiteral("王五"), QStringLiteral("成功"), 150,
                             QStringLiteral("厨师"), QStringLiteral("2019-03-04"));
    // 火星 is not among the regions offered, so the combo box finds no match and stands at -1.
    // Saving then replaces the stored region with an empty text.
    home->exec(QStringLiteral("update [求职登记] set [求职区域意向]='火星' where [编号]=?"), {bh});
    Screens screens;
    screens.on[qzryForm] = [&] { qzryForm->BitBtn2->click(); };
    screens.on[qzdjForm] = [&] {
      QCOMPARE(qzdjForm->ComboBox3->currentIndex(), -1);
      qzdjForm->Edit1->setText(QStringLiteral("王五一"));
      qzdjForm->Edit6->setText(QStringLiteral("13900001111"));
      qzdjForm->BitBtn1->click();
      QVERIFY(!qzdjForm->isVisible());
    };
    qzryForm->OpenList();
    const QVariantList row = SeekerRow(
        *home, QStringLiteral("[姓名],[手机],[登记时间],[状态],[交费],[求职区域意向]"), bh);
    // Name and mobile carry the new values, while the registration date, status and fee must still
    // be those written by AddSeeker.
    QCOMPARE(row.value(0).toString(), QStringLiteral("王五一"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("13900001111"));
    QCOMPARE(row.value(2).toDate(), QDate(2019, 3, 4));
    QCOMPARE(row.value(3).toString(), QStringLiteral("成功"));
    QCOMPARE(row.value(4).toDouble(), 150.0);
    QCOMPARE(row.value(5).toString(), QString());
    QCOMPARE(SeekerCount(*home), 1);
  }

  // The chooser starts in the documents folder; a cancelled choice keeps the photo; a
  // stored path whose file is gone shows nothing and is written back; "清理照片" empties it.
  void photo() {
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("face.png"));
    // A real image is saved because the dialog has to load it; the path in gone is never created.
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    const QString gone = pictures.filePath(QStringLiteral("gone.png"));
    const int bh = AddSeeker(*home, QStringLiteral("赵六"), QStringLiteral("待介绍"), 0,
                             QStringLiteral("普工"), QStringLiteral("2020-01-02"), gone);

    QList<Choice> choices;
    QString answer;
    // The responder reads answer through a reference, so a script can change the reply between two
    // clicks. An empty answer stands for a cancelled choice.
    SetChooserResponder([&](const Choice& c) {
      choices << c;
      return answer;
    });
    Screens screens;
    screens.on[qzryForm] = [&] { qzryForm->BitBtn2->click(); };
    screens.on[qzdjForm] = [&] {
      // The path is kept although no picture can be shown, so saving the dialog does not lose the
      // reference to a file that is missing at the moment.
      QCOMPARE(qzdjForm->photoPath, gone);
      QVERIFY(qzdjForm->Image1->pixmap().isNull());
      qzdjForm->BitBtn1->click();
    };
    qzryForm->OpenList();
    QCOMPARE(SeekerRow(*home, QStringLiteral("[照片]"), bh).value(0).toString(), gone);

    screens.on[qzdjForm] = [&] {
      answer = picture;
      qzdjForm->BitBtn3->click();
      QCOMPARE(qzdjForm->photoPath, picture);
      QVERIFY(!qzdjForm->Image1->pixmap().isNull());
      answer.clear();
      qzdjForm->BitBtn3->click();
      QCOMPARE(qzdjForm->photoPath, picture);
      QVERIFY(!qzdjForm->Image1->pixmap().isNull());
      qzdjForm->BitBtn1->click();
    };
    qzryForm->OpenList();
    // Both choices come from the second opening, one accepted and one cancelled. The first opening
    // saved without using the chooser.
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices.first().directory, DocumentsFolder());
    QCOMPARE(SeekerRow(*home, QStringLiteral("[照片]"), bh).value(0).toString(), picture);

    screens.on[qzdjForm] = [&] {
      QVERIFY(!qzdjForm->Image1->pixmap().isNull());
      qzdjForm->BitBtn4->click();
      QVERIFY(qzdjForm->photoPath.isEmpty());
      QVERIFY(qzdjForm->Image1->pixmap().isNull());
      qzdjForm->BitBtn1->click();
    };
    qzryForm->OpenList();
    // The responder refers to local variables of this test, so it is taken out before they go out
    // of scope.
    SetChooserResponder({});
    QCOMPARE(SeekerRow(*home, QStringLiteral("[照片]"), bh).value(0).toString(), QString());
  }

  // From the main window the list's data sets stay closed; from the list they are re-read
  // under the list's filter, with the new seeker first and current unless it is excluded.
  void refreshOfTheList_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("rows");
    // With the new seeker there are three in all. Category 2 holds 新人 and 丁, which makes two, and
    // category 3 holds 丙 alone, so there the new seeker is not listed and 丙 becomes current.
    QTest::newRow("all seekers") << 0 << "新人" << 3;
    QTest::newRow("waiting unpaid") << 2 << "新人" << 2;
    QTest::newRow("placed") << 3 << "丙" << 1;
  }
  void refreshOfTheList() {
    QFETCH(int, category);
    QFETCH(QString, current);
    QFETCH(int, rows);
    const int placed =
        AddSeeker(*home, QStringLiteral("丙"), QStringLiteral("成功"), 0, QStringLiteral("普工"));
    AddSeeker(*home, QStringLiteral("丁"), QStringLiteral("待介绍"), 0, QStringLiteral("普工"));
    // One fee record for 丙 makes the lower grid tell the seekers apart: it has one row when 丙 is
    // current and none for the others.
    home->exec(
        QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间],[说明]) "
                       "values (?,?,?,?,?,?)"),
        {placed, QStringLiteral("丙"), QStringLiteral("收"), 50.0, kToday, QString()});

    Screens screens;
    auto fill = [&] {
      qzdjForm->Edit1->setText(QStringLiteral("新人"));
      qzdjForm->Edit9->setText(QStringLiteral("电工"));
      qzdjForm->BitBtn1->click();
    };
    screens.on[qzdjForm] = fill;
    // Opened without the list, the dialog must save without opening the list's data sets as a side
    // effect.
    qzdjForm->OpenNew(true);
    QVERIFY(qzdjForm->standalone);
    QVERIFY(!tessaryDMForm->ADODS_qzdj->active());
    QVERIFY(!tessaryDMForm->ADOQ_sfjl->active());
    // Removes the seeker saved by the first opening; otherwise the counts below would be one too
    // high in the categories that include 新人.
    home->exec(QStringLiteral("delete from [求职登记] where [姓名]='新人'"));

    screens.on[qzryForm] = [&] {
      qzryForm->ComboBox1->setCurrentIndex(category);
      qzryForm->BitBtn1->click();
      QVERIFY(!qzdjForm->standalone);
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      QVERIFY(list->active());
      QCOMPARE(list->recordCount(), rows);
      // Record numbers start at 0, so this is the first row.
      QCOMPARE(list->recNo(), 0);
      QCOMPARE(list->field(QStringLiteral("姓名")).toString(), current);
      const int bh = int(list->field(QStringLiteral("编号")).toInt());
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->param(QStringLiteral("bh")).toInt(), bh);
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->recordCount(), bh == placed ? 1 : 0);
      // Reading the list again must also lay out its columns again, with the first one hidden and
      // the second at its width.
      QVERIFY(qzryForm->DBGrid1->isColumnHidden(0));
      QCOMPARE(qzryForm->DBGrid1->columnWidth(1), 80);
    };
    qzryForm->OpenList();
    QCOMPARE(
        home->scalar(QStringLiteral("select count(*) from [求职登记] where [姓名]='新人'")).toInt(),
        1);
  }

  // An insert that the engine rejects shows its message; the dialog stays open and the
  // list under it is open again, under its filter, with the lower grids on its first row.
  void engineRefusal() {
    AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"), 0, QStringLiteral("普工"));
    AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("成功"), 0, QStringLiteral("普工"));
    // 丙 is the newest of the two waiting seekers and so the first row in category 2, where the
    // list must stand after the failure.
    const int first =
        AddSeeker(*home, QStringLiteral("丙"), QStringLiteral("待介绍"), 0, QStringLiteral("普工"));
    // Makes the insert itself fail with this text, after all checks of the dialog have passed.
    home->refuse(QStringLiteral("求职登记"), QStringLiteral("insert"), QStringLiteral("磁盘已满"));
    MessageRecorder messages;
    Screens screens;
    bool checked = false;
    screens.on[qzdjForm] = [&] {
      qzdjForm->Edit1->setText(QStringLiteral("新人"));
      qzdjForm->Edit9->setText(QStringLiteral("电工"));
      qzdjForm->BitBtn1->click();
      // The engine's text has to reach the operator, with the error icon and not the warning icon
      // used for a refused field.
      QCOMPARE(messages.count(), 1);
      QVERIFY(messages.last().text.contains(QStringLiteral("磁盘已满")));
      QCOMPARE(messages.last().icon, MsgIcon::Error);
      QVERIFY(qzdjForm->isVisible());
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      QVERIFY(list->active());
      QCOMPARE(list->recordCount(), 2);
      QCOMPARE(list->field(QStringLiteral("编号")).toInt(), first);
      QCOMPARE(tessaryDMForm->ADOQ_sfjl->param(QStringLiteral("bh")).toInt(), first);
      QCOMPARE(tessaryDMForm->ADOQ_jsjl->param(QStringLiteral("bh")).toInt(), first);
      QVERIFY(qzryForm->DBGrid1->isColumnHidden(0));
      checked = true;
    };
    screens.on[qzryForm] = [&] {
      qzryForm->ComboBox1->setCurrentIndex(2);
      // Row 1 is 甲, so the lower grids start on another seeker than the one expected afterwards.
      // Without this step, parameters that were never refreshed would pass the checks.
      tessaryDMForm->ADODS_qzdj->setRecNo(1);
      QVERIFY(ClickCurrentRow(qzryForm->DBGrid1));
      qzryForm->BitBtn1->click();
    };
    qzryForm->OpenList();
    QVERIFY(checked);
    QCOMPARE(SeekerCount(*home), 3);
  }

  // A valid ID number typed fills an empty birth date and an unchosen sex, and nothing
  // else; an invalid one shows why and 确定 asks first (Cancel: back to the field).
  void idNumberFillsAndWarns() {
    MessageRecorder messages;
    Screens screens;
    screens.on[qzdjForm] = [&] {
      // Digits 7 to 14 give the birth date, 19491231, and the 17th digit gives the sex: 2 is even,
      // hence 女. The final x is accepted in lower case.
      QTest::keyClicks(qzdjForm->Edit2, QStringLiteral("11010519491231002x"));
      QCOMPARE(qzdjForm->DateEdit1->text(), QStringLiteral("1949-12-31"));
      QCOMPARE(qzdjForm->ComboBox1->currentText(), QStringLiteral("女"));
      QVERIFY(qzdjForm->IdHint->isHidden());
      qzdjForm->Edit2->clear();
      // The date is filled by hand and the sex put back to its unchosen item. The next number,
      // with 1 as its 17th digit, may set the sex to 男 but must leave the date alone.
      qzdjForm->DateEdit1->setText(QStringLiteral("1950-01-01"));
      qzdjForm->ComboBox1->setCurrentIndex(0);
      QTest::keyClicks(qzdjForm->Edit2, QStringLiteral("440524198001010013"));
      QCOMPARE(qzdjForm->DateEdit1->text(), QStringLiteral("1950-01-01"));
      QCOMPARE(qzdjForm->ComboBox1->currentText(), QStringLiteral("男"));
      // Replaces the check digit. The weighted sum of the first 17 digits is 196, and 196 mod 11 =
      // 9 calls for a 3, so a number ending in 4 is wrong.
      QTest::keyClick(qzdjForm->Edit2, Qt::Key_Backspace);
      QTest::keyClicks(qzdjForm->Edit2, QStringLiteral("4"));
      QVERIFY(!qzdjForm->IdHint->isHidden());
      QCOMPARE(qzdjForm->IdHint->text(), QStringLiteral("身份证号校验位不正确"));
      qzdjForm->Edit1->setText(QStringLiteral("赵六"));
      qzdjForm->Edit9->setText(QStringLiteral("电工"));
      // The prepared answer covers one message. The second click on 确定 asks again, and that time
      // the seeker is saved.
      messages.answerNext(MsgResult::Cancel);
      qzdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, QStringLiteral("身份证号码可能有误，仍要保存吗？"));
      QCOMPARE(messages.last().icon, MsgIcon::Question);
      QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
      QCOMPARE(qzdjForm->focusWidget(), qzdjForm->Edit2);
      QCOMPARE(SeekerCount(*home), 0);
      qzdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 2);
    };
    qzdjForm->OpenNew(true);
    QCOMPARE(SeekerCount(*home), 1);
    // The doubtful number is stored as it was typed, since the question warns and does not
    // correct.
    QCOMPARE(home->scalar(QStringLiteral("select [身份证号] from [求职登记]")).toString(),
             QStringLiteral("440524198001010014"));
    // An empty number asks nothing and shows no line.
    screens.on[qzdjForm] = [&] {
      QVERIFY(qzdjForm->IdHint->isHidden());
      qzdjForm->Edit1->setText(QStringLiteral("钱七"));
      qzdjForm->Edit9->setText(QStringLiteral("电工"));
      qzdjForm->BitBtn1->click();
    };
    qzdjForm->OpenNew(true);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(SeekerCount(*home), 2);

  }

  // A modification asks about a doubtful stored number only when it was changed.
  void modificationAsksOnlyForAChangedIdNumber() {
    const int bh = AddSeeker(*home, QStringLiteral("赵六"), QStringLiteral("待介绍"), 0,
                             QStringLiteral("电工"));
    // The wrong number is written directly, as if it had been there before. Its check digit should
    // be 3.
    home->exec(QStringLiteral("update [求职登记] set [身份证号]='440524198001010014' where [编号]=?"),
               {bh});
    MessageRecorder messages;
    Screens screens;
    screens.on[qzryForm] = [&] { qzryForm->BitBtn2->click(); };
    screens.on[qzdjForm] = [&] {
      // Only the name changes, so the stored number raises no question and the dialog closes at
      // once.
      qzdjForm->Edit1->setText(QStringLiteral("赵六一"));
      qzdjForm->BitBtn1->click();
      QVERIFY(!qzdjForm->isVisible());
    };
    qzryForm->OpenList();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(SeekerRow(*home, QStringLiteral("[姓名]"), bh).value(0).toString(),
             QStringLiteral("赵六一"));
    screens.on[qzdjForm] = [&] {
      // This number is wrong as well but differs from the stored one, and the difference is what
      // brings the question up.
      qzdjForm->Edit2->setText(QStringLiteral("440524198001010015"));
      messages.answerNext(MsgResult::Cancel);
      qzdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().text, QStringLiteral("身份证号码可能有误，仍要保存吗？"));
      qzdjForm->BitBtn2->click();
    };
    qzryForm->OpenList();
  }

  // Other seekers with the same ID number (blanks and the case of X ignored) or mobile show
  // in the red line; only a shared ID number makes 确定 ask; a seeker is not its own duplicate.
  void duplicates() {
    const int jia = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("介绍中"), 0,
                              QStringLiteral("普工"));
    // The number is stored with blanks around it and a small x, so it matches the one typed below
    // only if both sides are brought to the same form.
    home->exec(QStringLiteral("update [求职登记] set [身份证号]=' 11010519491231002x ',"
                              "[手机]='13900000001' where [编号]=?"),
               {jia});
    MessageRecorder messages;
    Screens screens;
    const QString jiaLine = QStringLiteral("已登记：甲（编号 %1，介绍中）").arg(jia);
    screens.on[qzdjForm] = [&] {
      QVERIFY(qzdjForm->DuplicateHint->isHidden());
      // A match on the mobile alone is enough for the line. Clearing the field must take the line
      // away again, as no other field matches yet.
      QTest::keyClicks(qzdjForm->Edit6, QStringLiteral("13900000001"));
      QCOMPARE(qzdjForm->DuplicateHint->text(), jiaLine);
      QVERIFY(!qzdjForm->DuplicateHint->isHidden());
      qzdjForm->Edit6->clear();
      QVERIFY(qzdjForm->DuplicateHint->isHidden());
      // The check character of this number is right, so the one message that follows is about the
      // duplicate and not about a doubtful number.
      QTest::keyClicks(qzdjForm->Edit2, QStringLiteral("11010519491231002X"));
      QCOMPARE(qzdjForm->DuplicateHint->text(), jiaLine);
      qzdjForm->Edit1->setText(QStringLiteral("乙"));
      qzdjForm->Edit9->setText(QStringLiteral("电工"));
      messages.answerNext(MsgResult::Cancel);
      qzdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text,
               QStringLiteral("身份证号与已登记的求职人员“甲”（编号 %1）相同，仍要登记吗？").arg(jia));
      QCOMPARE(messages.last().icon, MsgIcon::Question);
      QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
      QCOMPARE(qzdjForm->focusWidget(), qzdjForm->Edit2);
      QCOMPARE(SeekerCount(*home), 1);
      // A shared mobile alone asks nothing.
      qzdjForm->Edit2->clear();
      // The leading blank must not hide the match with the stored mobile.
      qzdjForm->Edit6->setText(QStringLiteral(" 13900000001"));
      QCOMPARE(qzdjForm->DuplicateHint->text(), jiaLine);
      qzdjForm->BitBtn1->click();
      QCOMPARE(messages.count(), 1);
    };
    // The dialog is answered with Cancel once and then saved with the shared mobile, which leaves
    // two seekers.
    qzdjForm->OpenNew(true);
    QCOMPARE(SeekerCount(*home), 2);
    const int yi = home->scalar(QStringLiteral("select max([编号]) from [求职登记]")).toInt();

    // Modifying 乙 (the newest, first in the list): 甲 shares its mobile, 乙 is not listed.
    screens.on[qzryForm] = [&] {
      QVERIFY(ClickRow(qzryForm->DBGrid1, 0));
      qzryForm->BitBtn2->click();
    };
    screens.on[qzdjForm] = [&] {
      QCOMPARE(qzdjForm->seekerNo, yi);
      QCOMPARE(qzdjForm->DuplicateHint->text(), jiaLine);
      qzdjForm->Edit6->setText(QStringLiteral("13900000002"));
      QVERIFY(qzdjForm->DuplicateHint->isHidden());
      // 乙 now shares the ID number of 甲. For a new seeker this led to a question; here the message
      // count must stay at 1 and the number is stored.
      qzdjForm->Edit2->setText(QStringLiteral("11010519491231002X"));
      QCOMPARE(qzdjForm->DuplicateHint->text(), jiaLine);
      qzdjForm->BitBtn1->click();  // a modification only shows the line
      QCOMPARE(messages.count(), 1);
    };
    qzryForm->OpenList();
    QCOMPARE(SeekerRow(*home, QStringLiteral("[身份证号]"), yi).value(0).toString(),
             QStringLiteral("11010519491231002X"));
    // Modifying 甲 itself: its own number and mobile are no duplicates.
    home->exec(QStringLiteral("update [求职登记] set [身份证号]='',[手机]='' where [编号]=?"), {yi});
    // The values of 乙 were emptied just before, so a line shown here could come only from 甲
    // matching its own record.
    screens.on[qzdjForm] = [&] {
      QCOMPARE(qzdjForm->seekerNo, jia);
      QVERIFY(qzdjForm->DuplicateHint->isHidden());
      qzdjForm->BitBtn2->click();
    };
    screens.on[qzryForm] = [&] {
      // 甲 is the older of the two and stands in the second row.
      QVERIFY(ClickRow(qzryForm->DBGrid1, 1));
      qzryForm->BitBtn2->click();
    };
    qzryForm->OpenList();
  }

  // Enter walks the fields in the table's order and makes a line break in the memo; the
  // height field takes digits, "." and backspace only.
  void keys() {
    Screens screens;
    screens.on[qzdjForm] = [&] {
      // The fields in the order Enter must visit them, starting after Edit1. Date fields are
      // listed by their inner line edit, which is what takes the focus. The memo comes last
      // because Enter no longer moves on from there.
      QWidget* expected[] = {qzdjForm->ComboBox1,
                             qzdjForm->Edit2,
                             qzdjForm->DateEdit1->lineEdit(),
                             qzdjForm->Edit3,
                             qzdjForm->Edit4,
                             qzdjForm->ComboBox2,
                             qzdjForm->DateEdit2->lineEdit(),
                             qzdjForm->Edit5,
                             qzdjForm->Edit6,
                             qzdjForm->Edit7,
                             qzdjForm->Edit8,
                             qzdjForm->Edit9,
                             qzdjForm->Edit10,
                             qzdjForm->Edit11,
                             qzdjForm->ComboBox3,
                             qzdjForm->Edit12,
                             qzdjForm->Memo1};
      qzdjForm->Edit1->setFocus();
      for (QWidget* next : expected) {
        // The key goes to whichever widget has the focus, so a wrong step fails at that field.
        QTest::keyClick(qzdjForm->focusWidget(), Qt::Key_Return);
        QCOMPARE(qzdjForm->focusWidget(), next);
      }
      QTest::keyClicks(qzdjForm->Memo1, QStringLiteral("ab"));
      QTest::keyClick(qzdjForm->Memo1, Qt::Key_Return);
      QTest::keyClicks(qzdjForm->Memo1, QStringLiteral("c"));
      QCOMPARE(qzdjForm->Memo1->toPlainText(), QStringLiteral("ab\nc"));
      QCOMPARE(qzdjForm->focusWidget(), qzdjForm->Memo1);

      qzdjForm->Edit3->setFocus();
      // The letters, the minus sign and the blank are dropped while typing, which leaves 172.5 of
      // the nine characters.
      QTest::keyClicks(qzdjForm->Edit3, QStringLiteral("1a7-2.5 x"));
      QCOMPARE(qzdjForm->Edit3->text(), QStringLiteral("172.5"));
      QTest::keyClick(qzdjForm->Edit3, Qt::Key_Backspace);
      QCOMPARE(qzdjForm->Edit3->text(), QStringLiteral("172."));
    };
    qzdjForm->OpenNew(true);
    // Walking through all fields with Enter must not save anything.
    QCOMPARE(SeekerCount(*home), 0);
  }

  // The picker: five to a row from 工种设置, each job once, no part of a longer name,
  // empty cells do nothing, "确定" hands the text to Edit9.
  void pickerClicks() {
    home->exec(QStringLiteral("delete from [工种设置]"));
    // Six jobs fill the first row of five and put the sixth at column 0 of the second row. 叉车工
    // contains 车工, which is needed for the clicks below.
    for (const char* job : {"电工", "叉车工", "车工", "厨师", "普工", "面点师"})
      home->exec(QStringLiteral("insert into [工种设置] ([工种名称]) values (?)"),
                 {QString::fromUtf8(job)});
    Screens screens;
    screens.on[gzxzForm] = [&] {
      StringGrid* grid = gzxzForm->StringGrid1;
      QCOMPARE(grid->colCount(), 5);
      QCOMPARE(grid->rowCount(), 2);
      QCOMPARE(grid->cell(0, 0), QStringLiteral("电工"));
      QCOMPARE(grid->cell(4, 0), QStringLiteral("普工"));
      QCOMPARE(grid->cell(0, 1), QStringLiteral("面点师"));
      QCOMPARE(grid->cell(1, 1), QString());
      QCOMPARE(gzxzForm->Edit1->text(), QString());
      // Arguments are column and row. 车工 is not added because its characters already occur in the
      // text as part of 叉车工, and the second click on 电工 adds nothing either.
      gzxzForm->StringGrid1MouseDown(1, 0);  // 叉车工
      gzxzForm->StringGrid1MouseDown(2, 0);  // 车工: part of 叉车工
      gzxzForm->StringGrid1MouseDown(0, 0);  // 电工
      gzxzForm->StringGrid1MouseDown(0, 0);  // again
      gzxzForm->StringGrid1MouseDown(3, 1);  // empty cell
      QCOMPARE(gzxzForm->Edit1->text(), QStringLiteral("叉车工、电工"));
      // Blanks around a hand-edited text are removed before the next job is appended, so no blank
      // ends up in front of the separator.
      gzxzForm->Edit1->setText(QStringLiteral(" 叉车工、电工 "));
      gzxzForm->StringGrid1MouseDown(0, 1);
      QCOMPARE(gzxzForm->Edit1->text(), QStringLiteral("叉车工、电工、面点师"));
      gzxzForm->BitBtn1->click();
      QVERIFY(!gzxzForm->isVisible());
    };
    screens.on[qzdjForm] = [&] {
      // The click on the label opens the picker, whose script runs before the click returns. Edit9
      // can therefore be checked on the next line.
      ClickWidget(qzdjForm->Label12);
      QCOMPARE(qzdjForm->Edit9->text(), QStringLiteral("叉车工、电工、面点师"));
    };
    qzdjForm->OpenNew(true);
    QVERIFY(!tessaryDMForm->ADODS_gzsz->active());
  }

  // Without job types the picker shows one empty row; closing it without a click
  // empties Edit9, since it always starts empty and hands its text back.
  void pickerEmptyAndClosed() {
    home->exec(QStringLiteral("delete from [工种设置]"));
    Screens screens;
    screens.on[gzxzForm] = [&] {
      // One row remains even without jobs, and a click on its empty cell must add nothing.
      QCOMPARE(gzxzForm->StringGrid1->rowCount(), 1);
      for (int c = 0; c < 5; ++c) QCOMPARE(gzxzForm->StringGrid1->cell(c, 0), QString());
      gzxzForm->StringGrid1MouseDown(0, 0);
      QCOMPARE(gzxzForm->Edit1->text(), QString());
      gzxzForm->close();
    };
    screens.on[qzdjForm] = [&] {
      // The text typed beforehand shows that closing the picker overwrites Edit9 and does not
      // leave it as it was.
      qzdjForm->Edit9->setText(QStringLiteral("司机"));
      ClickWidget(qzdjForm->Label12);
      QCOMPARE(qzdjForm->Edit9->text(), QString());
    };
    qzdjForm->OpenNew(true);
  }
};

QTEST_MAIN(TestSeekerRegistration)
#include "test_seeker_registration.moc"
