// Two connections on one database, on either engine: another desk changes a row between the
// list opening and the operator's button press. The write refuses with the message, rolls back
// and reopens the list; fees add up; names stay unique whichever connection saves them.
#include <sqlite3.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "app/gzry.h"
#include "app/gzrysingle.h"
#include "app/startup.h"
#include "employers/ygdw.h"
#include "employers/ygdwdj.h"
#include "fees/sfdj.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/dbgrid.h"
#include "referrals/jgsd.h"
#include "referrals/zjdj.h"
#include "referrals/zjlb.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "store/schema.h"
#include "store/tessaryDM.h"
#include "support/fixture.h"
#include "support/referrals.h"

namespace {

const QString kStale = QStringLiteral("该记录已被其他工作站修改，请查看后再操作。");

struct Scripts {
  std::map<QDialog*, std::function<void()>> on;
  ModalScript script{[this](QDialog* w) {
    auto it = on.find(w);
    if (it != on.end()) it->second();
    return 0;
  }};
};

// A message as the operator saw it, and whether a transaction was open behind it.
struct Seen {
  Message message;
  bool inTransaction;
};

double Total(TestHome& h, int bh) {
  return h.scalar(QStringLiteral("select [交费] from [求职登记] where [编号]=?"), {bh}).toDouble();
}

// The employer dialog filled with `name` and its other required fields, then saved.
void SaveEmployer(const QString& name) {
  ygdwdjForm->Edit1->setText(name);
  ygdwdjForm->Edit2->setText(QStringLiteral("文一路1号"));
  ygdwdjForm->Edit4->setText(QStringLiteral("刘经理"));
  ygdwdjForm->Edit5->setText(QStringLiteral("0571-8888"));
  ygdwdjForm->BitBtn1->click();
}

int Count(TestHome& h, const QString& sql, const QVariantList& params = {}) {
  return h.scalar(sql, params).toInt();
}

}  // namespace

class TestDesks : public QObject {
  Q_OBJECT
  std::unique_ptr<TestHome> home;
  db::Connection other;  // the second desk
  QList<Seen> seen;

  // Runs a statement on the other desk's connection, committed at once.
  void Elsewhere(const QString& sql) { other.exec(sql); }
  // The other desk's own connection to the database the data module uses.
  void OpenOther() {
    if (home->onServer())
      other.openServer(home->serverConninfo(), QStringLiteral("quovant tests, other desk"));
    else
      other.open(home->dbFile(), home->key());
  }

  QStringList Texts() const {
    QStringList out;
    for (const Seen& s : seen) out << s.message.text;
    return out;
  }
  // The last message was the refusal, a warning with the prompt caption; no message ever
  // stood over an open transaction, and the other desk can write at once.
  void CheckRefused() {
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last().message.text, kStale);
    QCOMPARE(seen.last().message.caption, QStringLiteral("提示信息"));
    QCOMPARE(seen.last().message.icon, MsgIcon::Warning);
    for (const Seen& s : seen) QVERIFY2(!s.inTransaction, qPrintable(s.message.text));
    QVERIFY(!tessaryDMForm->mainADOC->inTransaction());
    Elsewhere(QStringLiteral("update [用户信息] set [联系电话]=[联系电话]"));
  }

 private slots:
  void init() {
    seen.clear();
    SetMessageResponder([this](const Message& m) {
      seen << Seen{m, tessaryDMForm->mainADOC->inTransaction()};
      return MsgResult::Ok;
    });
    home = std::make_unique<TestHome>();
    home->openDataModule();
    OpenOther();
    CreateAllWindows();
  }
  void cleanup() {
    SetMessageResponder({});
    other.close();
    ShutDown();
    home.reset();
  }

  // A write transaction holds the file's write lock from its start, so another connection
  // cannot slip a write in between what it reads and what it writes.
  void writeLockFromTheStart() {
    FILE_ENGINE_ONLY();
    sqlite3_busy_timeout(other.handle(), 0);
    {
      db::Transaction t(*tessaryDMForm->mainADOC);
      QVERIFY_THROWS_EXCEPTION(db::DbError, Elsewhere(QStringLiteral("begin immediate")));
    }
    Elsewhere(QStringLiteral("begin immediate"));
    Elsewhere(QStringLiteral("rollback"));
  }

  // The seeker list shows 甲 待介绍; before the operator's press another desk refers 甲 or
  // removes the row. The status change and the deletion refuse; the list shows the row as the
  // file now holds it.
  void seekerChangedElsewhere_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("status");  // in the file and the list afterwards; "" = gone
    QTest::newRow("status change, referred") << "BitBtn5" << "update [求职登记] set [状态]='介绍中'"
                                             << "介绍中";
    QTest::newRow("status change, removed") << "BitBtn5" << "delete from [求职登记]" << "";
    QTest::newRow("deletion, referred") << "BitBtn4" << "update [求职登记] set [状态]='介绍中'"
                                        << "介绍中";
    QTest::newRow("deletion, invalidated")
        << "BitBtn4" << "update [求职登记] set [状态]='失效'" << "失效";
  }
  void seekerChangedElsewhere() {
    QFETCH(QString, button);
    QFETCH(QString, elsewhere);
    QFETCH(QString, status);
    const int bh = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"),
                             QStringLiteral("电工"));
    Scripts s;
    s.on[qzryForm] = [&] {
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      QCOMPARE(list->field(QStringLiteral("状态")).toString(), QStringLiteral("待介绍"));
      Elsewhere(elsewhere);
      qzryForm->findChild<QPushButton*>(button)->click();
      CheckRefused();
      QVERIFY(list->active());
      if (status.isEmpty()) {
        QCOMPARE(list->recordCount(), 0);
      } else {
        QCOMPARE(list->recordCount(), 1);
        QCOMPARE(list->field(QStringLiteral("状态")).toString(), status);
      }
    };
    qzryForm->OpenList();
    QCOMPARE(seen.size(), 2);  // the question, then the refusal
    if (status.isEmpty())
      QCOMPARE(Count(*home, QStringLiteral("select count(*) from [求职登记]")), 0);
    else
      QCOMPARE(StatusOf(*home, bh), status);
  }

  // Nothing changed elsewhere: the status change and the deletion go through and the list
  // follows without reopening.
  void seekerUnchangedElsewhere() {
    AddSeeker(*home, QStringLiteral("乙"), QStringLiteral("待介绍"), QStringLiteral("电工"));
    const int bh = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"),
                             QStringLiteral("电工"));
    QSignalSpy reopened(tessaryDMForm, &TtessaryDMForm::Reopened);
    Scripts s;
    s.on[qzryForm] = [&] {
      db::DataSet* list = tessaryDMForm->ADODS_qzdj;
      qzryForm->BitBtn5->click();
      QCOMPARE(list->recNo(), 0);
      QCOMPARE(list->field(QStringLiteral("状态")).toString(), QStringLiteral("失效"));
      qzryForm->BitBtn4->click();
      QCOMPARE(list->recordCount(), 1);
      QCOMPARE(list->field(QStringLiteral("姓名")).toString(), QStringLiteral("乙"));
    };
    qzryForm->OpenList();
    QCOMPARE(Texts(), QStringList({QStringLiteral("设置求职人员“甲”为失效状态吗？"),
                                   QStringLiteral("确认删除求职人“甲”的信息吗？")}));
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [求职登记] where [编号]=?"), {bh}),
             0);
    QCOMPARE(reopened.count(), 0);
  }

  // A modification of a seeker removed elsewhere is refused, not reported as saved.
  void modificationOfRemovedSeeker() {
    AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"), QStringLiteral("电工"));
    Scripts s;
    s.on[qzdjForm] = [&] {
      qzdjForm->Edit1->setText(QStringLiteral("甲乙"));
      qzdjForm->BitBtn1->click();
      CheckRefused();
      QVERIFY(qzdjForm->result() != QDialog::Accepted);
    };
    s.on[qzryForm] = [&] {
      Elsewhere(QStringLiteral("delete from [求职登记]"));
      qzryForm->BitBtn2->click();
      QCOMPARE(tessaryDMForm->ADODS_qzdj->recordCount(), 0);
    };
    qzryForm->OpenList();
    QCOMPARE(seen.size(), 1);
  }

  // The list shows 甲's total of 100.00; another desk takes 50.10 meanwhile. The operator's
  // fee or refund adds to what the file holds, and the total is the sum of the fee rows.
  void feeTakenElsewhere_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("total");
    QTest::newRow("receive") << "BitBtn6" << 180.30;
    QTest::newRow("refund") << "BitBtn7" << 119.90;
  }
  void feeTakenElsewhere() {
    QFETCH(QString, button);
    QFETCH(double, total);
    const int bh = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"),
                             QStringLiteral("电工"));
    home->exec(QStringLiteral("update [求职登记] set [交费]=100"));
    home->exec(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额]) "
                              "values (?,'甲','收',100)"),
               {bh});
    Scripts s;
    s.on[sfdjForm] = [&] {
      sfdjForm->CurrencyEdit1->setValue(30.20);
      sfdjForm->BitBtn1->click();
    };
    s.on[qzryForm] = [&] {
      QCOMPARE(tessaryDMForm->ADODS_qzdj->field(QStringLiteral("交费")).toDouble(), 100.0);
      Elsewhere(QStringLiteral("insert into [收费登记] ([编号],[求职人员],[收退],[金额]) "
                               "values (%1,'甲','收',50.10)")
                    .arg(bh));
      Elsewhere(QStringLiteral("update [求职登记] set [交费]=150.10"));
      qzryForm->findChild<QPushButton*>(button)->click();
      QCOMPARE(tessaryDMForm->ADODS_qzdj->field(QStringLiteral("交费")).toDouble(), total);
    };
    qzryForm->OpenList();
    QVERIFY(seen.isEmpty());
    QCOMPARE(Total(*home, bh), total);
    QCOMPARE(home->scalar(QStringLiteral("select round(sum(case when [收退]='收' then [金额] "
                                         "else -[金额] end),2) from [收费登记]"))
                 .toDouble(),
             total);
  }

  // The engine's addition keeps the total to the fen: binary sums below the true amount,
  // a refund down to nothing, a total that was never set.
  void feeTotalStatement_data() {
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<double>("amount");  // negative for a refund
    QTest::addColumn<QString>("shown");
    QTest::newRow("0.10 + 0.20") << QVariant(0.10) << 0.20 << "0.30";
    QTest::newRow("0.30 - 0.10 - 0.20") << QVariant(0.10) << -0.10 << "0.00";
    QTest::newRow("refund to nothing") << QVariant(0.30) << -0.30 << "0.00";
    QTest::newRow("1.15 + 0.01") << QVariant(1.15) << 0.01 << "1.16";
    QTest::newRow("large") << QVariant(99999999.99) << 0.01 << "100000000.00";
    QTest::newRow("below zero") << QVariant(0.0) << -0.07 << "-0.07";
    QTest::newRow("never set") << QVariant() << 12.34 << "12.34";
  }
  void feeTotalStatement() {
    QFETCH(QVariant, before);
    QFETCH(double, amount);
    QFETCH(QString, shown);
    const int bh = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"),
                             QStringLiteral("电工"));
    home->exec(QStringLiteral("update [求职登记] set [交费]=?"), {before});
    db::Query q(tessaryDMForm->mainADOC);
    q.setSQL(TsfdjForm::UpdateSql);
    q.setParam(QStringLiteral("je"), amount);
    q.setParam(QStringLiteral("bh"), bh);
    QCOMPARE(q.execSQL(), 1);
    tessaryDMForm->ADOQ_qzdjxx->setParam(QStringLiteral("bh"), bh);
    tessaryDMForm->ADOQ_qzdjxx->open();
    const double total = tessaryDMForm->ADOQ_qzdjxx->field(QStringLiteral("交费")).toDouble();
    tessaryDMForm->ADOQ_qzdjxx->close();
    QCOMPARE(QString::number(total, 'f', 2), shown);
    QVERIFY2(total == shown.toDouble(), qPrintable(QString::number(total, 'g', 17)));  // exactly
  }

  // A seeker removed elsewhere takes no fee: the fee row written first is rolled back.
  void feeForSeekerRemovedElsewhere() {
    const int bh = AddSeeker(*home, QStringLiteral("甲"), QStringLiteral("待介绍"),
                             QStringLiteral("电工"));
    Scripts s;
    s.on[sfdjForm] = [&] {
      sfdjForm->CurrencyEdit1->setValue(30);
      sfdjForm->BitBtn1->click();
      CheckRefused();
    };
    s.on[qzryForm] = [&] {
      Elsewhere(QStringLiteral("delete from [求职登记] where [编号]=%1").arg(bh));
      qzryForm->BitBtn6->click();
      QCOMPARE(tessaryDMForm->ADODS_qzdj->recordCount(), 0);
    };
    qzryForm->OpenList();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [收费登记]")), 0);
  }

  // Two desks refer the same waiting seeker: the second is refused, its referral row rolled
  // back, and its list shows the seeker 介绍中.
  void secondReferralRefused() {
    const int bh = AddSeeker(*home, QStringLiteral("张三"), QStringLiteral("待介绍"),
                             QStringLiteral("电工"));
    Scripts s;
    s.on[zjdjForm] = [&] {
      zjdjForm->PickOpening(QStringLiteral("宏达机械"), QStringLiteral("电工"));
      zjdjForm->BitBtn1->click();
      CheckRefused();
      QVERIFY(zjdjForm->result() != QDialog::Accepted);
    };
    s.on[qzryForm] = [&] {
      Elsewhere(QStringLiteral("insert into [职介登记] ([介绍时间],[编号],[求职人员],[招工单位],"
                               "[招工工种],[介绍结果]) values ('2021-06-03',%1,'张三','甲厂',"
                               "'电工','介绍中')")
                    .arg(bh));
      Elsewhere(QStringLiteral("update [求职登记] set [状态]='介绍中'"));
      qzryForm->BitBtn8->click();
      QCOMPARE(tessaryDMForm->ADODS_qzdj->field(QStringLiteral("状态")).toString(),
               QStringLiteral("介绍中"));
    };
    qzryForm->OpenList();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [职介登记]")), 1);
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [职介登记] where [招工单位]='甲厂'")),
             1);
    QCOMPARE(StatusOf(*home, bh), QStringLiteral("介绍中"));
  }

  // Another desk set the result first (and may have referred the seeker again): this desk's
  // result is refused and neither the referral nor the seeker takes it.
  void resultSetElsewhere_data() {
    QTest::addColumn<QString>("result");  // the old referral's, set elsewhere
    QTest::addColumn<QString>("status");  // the seeker's, set elsewhere
    QTest::addColumn<bool>("again");      // a new referral elsewhere
    QTest::newRow("placed elsewhere") << "成功" << "成功" << false;
    QTest::newRow("failed and referred again") << "失败" << "介绍中" << true;
  }
  void resultSetElsewhere() {
    QFETCH(QString, result);
    QFETCH(QString, status);
    QFETCH(bool, again);
    const int bh = AddSeeker(*home, QStringLiteral("张三"), QStringLiteral("介绍中"),
                             QStringLiteral("电工"));
    const int id = AddReferral(*home, bh, QStringLiteral("张三"), QStringLiteral("介绍中"));
    Scripts s;
    s.on[jgsdForm] = [&] {
      (result == QStringLiteral("成功") ? jgsdForm->RadioButton2 : jgsdForm->RadioButton1)
          ->setChecked(true);
      jgsdForm->BitBtn1->click();
      CheckRefused();
    };
    s.on[zjlbForm] = [&] {
      Elsewhere(QStringLiteral("update [职介登记] set [介绍结果]='%1'").arg(result));
      Elsewhere(QStringLiteral("update [求职登记] set [状态]='%1'").arg(status));
      if (again)
        Elsewhere(QStringLiteral("insert into [职介登记] ([介绍时间],[编号],[求职人员],[招工单位],"
                                 "[招工工种],[介绍结果]) values ('2021-06-09',%1,'张三','乙厂',"
                                 "'电工','介绍中')")
                      .arg(bh));
      zjlbForm->BitBtn1->click();
      QVERIFY(tessaryDMForm->ADODS_zjlb->active());
      QCOMPARE(tessaryDMForm->ADODS_zjlb->recordCount(), again ? 1 : 0);  // those 介绍中
    };
    zjlbForm->OpenList();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(home->scalar(QStringLiteral("select [介绍结果] from [职介登记] where [ID]=?"), {id})
                 .toString(),
             result);
    QCOMPARE(StatusOf(*home, bh), status);
  }

  // The employer list: an opening whose status changed elsewhere, an employer renamed
  // elsewhere (its openings go by the name), an operator removed elsewhere.
  void employerListChangedElsewhere() {
    AddEmployer(*home, QStringLiteral("宏达机械"));
    AddOpening(*home, QStringLiteral("宏达机械"), QStringLiteral("电工"));
    Scripts s;
    s.on[ygdwForm] = [&] {
      db::DataSet* openings = tessaryDMForm->ADOQ_zgxx;
      QCOMPARE(openings->field(QStringLiteral("状态")).toString(), QStringLiteral("有效"));
      Elsewhere(QStringLiteral("update [用工登记] set [状态]='失效'"));
      ygdwForm->BitBtn4->click();
      CheckRefused();
      QCOMPARE(openings->field(QStringLiteral("状态")).toString(), QStringLiteral("失效"));

      Elsewhere(QStringLiteral("update [单位登记] set [单位名称]='宏达重工'"));
      Elsewhere(QStringLiteral("update [用工登记] set [工作地点]='宏达重工'"));
      ygdwForm->BitBtn3->click();
      CheckRefused();
      QCOMPARE(tessaryDMForm->ADODS_dwdjds->field(QStringLiteral("单位名称")).toString(),
               QStringLiteral("宏达重工"));
    };
    ygdwForm->OpenList();
    QCOMPARE(seen.size(), 4);
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [单位登记]")), 1);
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [用工登记] where [工作地点]='宏达重工'")),
             1);
  }

  void operatorRemovedElsewhere() {
    home->exec(QStringLiteral("insert into [工作人员] ([职员姓名]) values ('小王')"));
    Scripts s;
    s.on[gzryForm] = [&] {
      db::DataSet* ds = tessaryDMForm->ADODS_gzry;
      ds->last();
      QCOMPARE(ds->field(QStringLiteral("职员姓名")).toString(), QStringLiteral("小王"));
      Elsewhere(QStringLiteral("update [工作人员] set [职员姓名]='小李' where [职员姓名]='小王'"));
      gzryForm->BitBtn3->click();
      CheckRefused();
      QCOMPARE(ds->recordCount(), 2);
    };
    gzryForm->OpenList();
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [工作人员] where [职员姓名]='小李'")),
             1);
  }

  // The unique indexes hold against any connection; the registration dialogs answer a name
  // saved elsewhere after they opened with their duplicate message.
  void namesUnique() {
    Elsewhere(QStringLiteral("insert into [单位登记] ([单位名称]) values ('某厂')"));
    QVERIFY_THROWS_EXCEPTION(db::UniqueViolation,
                             Elsewhere(QStringLiteral("insert into [单位登记] ([单位名称]) values ('某厂')")));
    QVERIFY_THROWS_EXCEPTION(
        db::UniqueViolation,
        Elsewhere(QStringLiteral("insert into [工作人员] ([职员姓名]) values ('超级用户')")));

    Scripts s;
    s.on[ygdwdjForm] = [&] {
      Elsewhere(QStringLiteral("insert into [单位登记] ([单位名称]) values ('新厂')"));
      SaveEmployer(QStringLiteral("新厂"));
      QCOMPARE(seen.size(), 1);
      QCOMPARE(seen.last().message.text, TygdwdjForm::DuplicateText);
      QVERIFY(!seen.last().inTransaction);
    };
    s.on[gzrysingleForm] = [&] {
      Elsewhere(QStringLiteral("insert into [工作人员] ([职员姓名]) values ('小张')"));
      gzrysingleForm->Edit1->setText(QStringLiteral("小张"));
      gzrysingleForm->Edit6->setText(QStringLiteral("1234"));
      gzrysingleForm->BitBtn1->click();
      QCOMPARE(seen.size(), 2);
      QCOMPARE(seen.last().message.text, QStringLiteral("重复的职员姓名！"));
    };
    ygdwdjForm->OpenNew(true, {});
    gzrysingleForm->OpenNew();
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [单位登记] where [单位名称]='新厂'")),
             1);
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [工作人员] where [职员姓名]='小张'")),
             1);
  }

  // The operators' name list keeps the stored order beside the unique index.
  void operatorNamesInStoredOrder() {
    for (const char* name : {"王五", "李四", "张三"})
      home->exec(QStringLiteral("insert into [工作人员] ([职员姓名]) values (?)"),
                 {QString::fromUtf8(name)});
    QCOMPARE(tessaryDMForm->ReadList(schema::kOperators, QStringLiteral("职员姓名")),
             QStringList({QStringLiteral("超级用户"), QStringLiteral("王五"), QStringLiteral("李四"),
                          QStringLiteral("张三")}));
  }

  // A file written before the unique indexes opens and registers as before.
  void fileWithoutUniqueIndexes() {
    FILE_ENGINE_ONLY();
    other.close();
    tessaryDMForm->CloseAll();
    home->closeDataModule();
    home->exec(QStringLiteral("drop index [单位登记_单位名称]"));
    home->exec(QStringLiteral("drop index [工作人员_职员姓名]"));
    home->openDataModule();
    OpenOther();
    Scripts s;
    s.on[ygdwdjForm] = [&] {
      SaveEmployer(QStringLiteral("某厂"));
    };
    ygdwdjForm->OpenNew(true, {});
    ygdwdjForm->OpenNew(true, {});
    QCOMPARE(Texts(), QStringList{TygdwdjForm::DuplicateText});
    QCOMPARE(Count(*home, QStringLiteral("select count(*) from [单位登记]")), 1);
  }
};

QTEST_MAIN(TestDesks)
#include "test_desks.moc"
