// The job-seeker picker: only seekers awaiting referral, both search fields together, the
// hand-over of each pick mode and the closing rules.
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/startup.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/modal.h"
#include "seekers/qzryxz.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/referrals.h"

// Checks the seeker picker end to end against a database that is built anew for each test with the
// same five seekers, three of them waiting. Each test goes through Pick, which opens the picker,
// runs the test's steps on the shown window and returns what the pick callback delivered. An empty
// result therefore means that nothing was handed over. The steps run inside lambdas, so a failed
// QCOMPARE there leaves the lambda, while Pick and the code after it still run.
class TestSeekerPicker : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;

  // Opens the picker in `mode`; `act` runs on the shown picker.
  std::optional<SeekerPick> Pick(int mode, const std::function<void()>& act) {
    std::optional<SeekerPick> got;
    // The script must be in place before OpenPicker, whose window it drives. The result is read as
    // soon as OpenPicker returns, so the pick has to arrive before that.
    ModalScript script([&](QDialog* w) {
      if (w == qzryxzForm) act();
      return 0;
    });
    qzryxzForm->OpenPicker(mode, [&](const SeekerPick& p) { got = p; });
    return got;
  }

 private slots:
  void init() {
    // The order matters: the home holds the database that the data module opens, and the windows
    // come last. cleanup goes the opposite way and shuts down before the home is released.
    home = std::make_unique<TestHome>();
    home->openDataModule();
    CreateAllWindows();
    AddSeeker(*home, QStringLiteral("张三"), QStringLiteral("待介绍"), QStringLiteral("电工、焊工"),
              QStringLiteral("13900000001"));
    AddSeeker(*home, QStringLiteral("李四"), QStringLiteral("介绍中"), QStringLiteral("电工"));
    AddSeeker(*home, QStringLiteral("张五"), QStringLiteral("待介绍"), QStringLiteral("厨师"));
    // The apostrophe and the percent sign are there for the literal-match rows: a search for
    // either must find this seeker and no other.
    AddSeeker(*home, QStringLiteral("王'六"), QStringLiteral("待介绍"), QStringLiteral("电工%"));
    AddSeeker(*home, QStringLiteral("赵七"), QStringLiteral("成功"), QStringLiteral("厨师"));
  }
  void cleanup() {
    ShutDown();
    home.reset();
  }

  void listsOnlyWaitingSeekersLaidOut() {
    Pick(2, [] {
      DBGrid* g = qzryxzForm->DBGrid1;
      QCOMPARE(Column(g, QStringLiteral("姓名")), QStringLiteral("张三 张五 王'六"));
      db::DataSet* ds = tessaryDMForm->ADODS_qzry;
      QVERIFY(g->isColumnHidden(ds->fieldIndex(QStringLiteral("编号"))));
      QVERIFY(g->isColumnHidden(ds->fieldIndex(QStringLiteral("照片"))));
      QCOMPARE(g->columnWidth(ds->fieldIndex(QStringLiteral("工作经历"))), 150);
      QCOMPARE(g->columnWidth(ds->fieldIndex(QStringLiteral("姓名"))), 80);
      QCOMPARE(g->columnWidth(ds->fieldIndex(QStringLiteral("身份证号"))), 120);
    });
  }

  // Expected names follow the order of insertion. The "blanks only" row lists all three waiting
  // seekers because blanks add no condition, and "star" finds nobody because no stored name
  // contains that character.
  void searchFieldsCombineAndMatchLiterally_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("names");
    QTest::newRow("name") << "张" << "" << "张三 张五";
    QTest::newRow("job") << "" << "电工" << "张三 王'六";
    QTest::newRow("both") << "张" << "电工" << "张三";
    QTest::newRow("blanks only") << "  " << " " << "张三 张五 王'六";
    QTest::newRow("quote") << "'" << "" << "王'六";
    QTest::newRow("percent") << "" << "%" << "王'六";
    QTest::newRow("star") << "*" << "" << "";
  }
  void searchFieldsCombineAndMatchLiterally() {
    QFETCH(QString, name);
    QFETCH(QString, job);
    QFETCH(QString, names);
    Pick(2, [&] {
      qzryxzForm->Edit1->setText(name);
      // No button is pressed: setting the text is enough to filter the list again, and the second
      // field narrows what the first left.
      qzryxzForm->Edit2->setText(job);
      QCOMPARE(Column(qzryxzForm->DBGrid1, QStringLiteral("姓名")), names);
    });
  }

  void clearingTheNameLeavesTheJobCondition() {
    Pick(2, [] {
      qzryxzForm->Edit1->setText(QStringLiteral("张"));
      qzryxzForm->Edit2->setText(QStringLiteral("厨师"));
      QCOMPARE(Column(qzryxzForm->DBGrid1, QStringLiteral("姓名")), QStringLiteral("张五"));
      // 赵七 is a 厨师 too but already 成功, so a result of 张五 alone also shows that the status
      // condition survives the rebuilt filter.
      qzryxzForm->Edit1->clear();
      QCOMPARE(Column(qzryxzForm->DBGrid1, QStringLiteral("姓名")), QStringLiteral("张五"));
    });
  }

  // Mode 2 hands 姓名, 编号 and 手机; mode 1 only 姓名 and 编号; another mode nothing.
  // The picker closes and releases its list, and the next opening starts afresh.
  void eachModeHandsOverItsFields() {
    const int zhang = home->scalar(QStringLiteral("select [编号] from [求职登记] where [姓名]='张三'")).toInt();
    auto byDoubleClick = [] {
      // Narrowing to one name makes row 0 certain to be 张三, whatever the order of the list.
      qzryxzForm->Edit1->setText(QStringLiteral("张三"));
      QVERIFY(DoubleClickRow(qzryxzForm->DBGrid1, 0));
      QVERIFY(!qzryxzForm->isVisible());
    };
    std::optional<SeekerPick> two = Pick(2, byDoubleClick);
    QVERIFY(two);
    QCOMPARE(two->seekerNo, zhang);
    QCOMPARE(two->name, QStringLiteral("张三"));
    QCOMPARE(two->mobile, QStringLiteral("13900000001"));
    QVERIFY(!tessaryDMForm->ADODS_qzry->active());
    QVERIFY(!tessaryDMForm->ADODS_qzry->filtered());

    std::optional<SeekerPick> one = Pick(1, [] {
      // The previous opening ended with 张三 in the field. An empty field and all three waiting
      // seekers show that neither text nor filter is carried over.
      QCOMPARE(qzryxzForm->Edit1->text(), QString());
      QCOMPARE(tessaryDMForm->ADODS_qzry->recordCount(), 3);
      qzryxzForm->Edit1->setText(QStringLiteral("张三"));
      QVERIFY(DoubleClickRow(qzryxzForm->DBGrid1, 0));
    });
    QVERIFY(one);
    QCOMPARE(one->seekerNo, zhang);
    QCOMPARE(one->name, QStringLiteral("张三"));
    QCOMPARE(one->mobile, QString());

    QVERIFY(!Pick(0, [] { QVERIFY(DoubleClickRow(qzryxzForm->DBGrid1, 0)); }));
  }

  void closingOrAnEmptyListHandsNothing() {
    QVERIFY(!Pick(2, [] {
      qzryxzForm->show();
      qzryxzForm->close();
    }));
    QVERIFY(!tessaryDMForm->ADODS_qzry->active());
    // With every seeker moved to 介绍中 the list has no row to double-click, so the handler is called
    // directly to show that it copes with an empty data set.
    home->exec(QStringLiteral("update [求职登记] set [状态]='介绍中'"));
    QVERIFY(!Pick(2, [] {
      QCOMPARE(tessaryDMForm->ADODS_qzry->recordCount(), 0);
      qzryxzForm->DBGrid1DblClick();
    }));
  }
};

QTEST_MAIN(TestSeekerPicker)
#include "test_seeker_picker.moc"
