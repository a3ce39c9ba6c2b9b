/*
 * Checks the data module: the connection string it builds, the statement behind each data set, the
 * rule that matches job seekers with openings, and the guard around writes. Most tests let a
 * TestHome open the global tessaryDMForm on a database, work through its data sets and compare the
 * rows with what they put in or read directly. The two matching lists are filtered by the current
 * record of another data set, so a test moves that record first and then reopens the list.
 * cleanup() deletes the global module after each test, so none inherits open data sets.
 */
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "store/schema.h"
#include "store/tessaryDM.h"
#include "support/home.h"

class TestDataModule : public QObject {
  Q_OBJECT
 private slots:
  void connectionString();
  void objectsAndStatements();
  void everyStatementRunsOnTheDeliveredFile();
  void placeholderOpensEmptyWithColumns();
  void readList();
  void seekersForOpening();
  void openingsForSeeker();
  void writeGuard();
  // Resetting the pointer keeps the next cleanup() from deleting the same object again when a test
  // has opened no module.
  void cleanup() {
    delete tessaryDMForm;
    tessaryDMForm = nullptr;
  }

 private:
  static void fillMatchingFixture(TestHome& home);
  // Shared by the tests that only read. The tests that insert or delete rows make a TestHome of
  // their own, so their changes do not reach the others.
  TestHome home_;
};

void TestDataModule::connectionString() {
#ifndef Q_OS_WIN
  const QString base = QStringLiteral(
      "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=mq35ke92vbnx;"
      "Data Source=/opt/qv/data/tessary.zrd;Persist Security Info=");
  // A slash at the end of the folder must not be doubled in the path. The third argument sets
  // Persist Security Info, which is False when it is left out.
  QCOMPARE(TtessaryDMForm::BuildConnectionString("/opt/qv", "mq35ke92vbnx"), base + "False;");
  QCOMPARE(TtessaryDMForm::BuildConnectionString("/opt/qv/", "mq35ke92vbnx", true), base + "True");
#endif
  // Whatever the password, the connection reads back the file and key it was given.
  for (const QString& pw : {QStringLiteral("a;b=c"), QStringLiteral(" 前后有空格 "),
                            QStringLiteral("\"q\"'"), QStringLiteral("普通")}) {
    // Nothing is opened here; only writing and reading the string are compared. The passwords hold
    // what the format itself uses, namely semicolons, equal signs, both kinds of quotes and blanks
    // at the ends, so they come back unchanged only if building and reading agree on quoting.
    db::Connection c;
    c.setConnectionString(TtessaryDMForm::BuildConnectionString(home_.home(), pw, true));
    QCOMPARE(db::ConnectionStringValue(c.connectionString(), "Jet OLEDB:Database Password"), pw);
    QCOMPARE(c.dataSource(), home_.dbFile());
  }
}

void TestDataModule::objectsAndStatements() {
  // A local module, not the global one. Creating it must neither open the connection nor run a
  // statement.
  TtessaryDMForm dm;
  QCOMPARE(dm.mainADOC->objectName(), QStringLiteral("mainADOC"));
  QVERIFY(!dm.mainADOC->loginPrompt);
  QVERIFY(!dm.mainADOC->isOpen());

  // The statements are compared letter by letter, so a change in the module has to be repeated
  // here. The two empty entries have no statement of their own; writeGuard, for one, sets the text
  // of ADOQ_change just before it runs it.
  const QList<QPair<db::DataSet*, QString>> fixed = {
      {dm.ADOQ_change, ""},
      {dm.ADODS_list, ""},
      {dm.ADODS_gzry, "select * from [工作人员]"},
      {dm.ADODS_yhxx, "select * from [用户信息]"},
      {dm.ADODS_dwdj, "select * from [单位登记]"},
      {dm.ADODS_dwdjds, "select * from [单位登记] order by [编号] DESC"},
      {dm.ADODS_gzsz, "select * from [工种设置]"},
      {dm.ADODS_zjlb, "select * from [职介登记]"},
      {dm.ADODS_qzdj, "select * from [求职登记] order by [编号] DESC"},
      {dm.ADODS_qzry, "select * from [求职登记] where [状态]='待介绍'"},
      {dm.ADODS_ygdjyx1, "select * from [用工登记] where [状态]='有效'"},
      {dm.ADODS_qzdjdjs, "select * from [求职登记] where [状态]='待介绍'"},
      {dm.ADODS_ygdjyx, "select * from [用工登记] where [状态]='有效'"},
      {dm.ADOQ_findkey, "select * from [工作人员] where [职员姓名]=:zyxm"},
      {dm.ADOQ_sfjl,
       "select [ID],[收退],[金额],[发生时间],[说明] from [收费登记] where [编号]=:bh"},
      {dm.ADOQ_jsjl,
       "select [ID],[介绍时间],[招工单位],[招工工种],[介绍结果],[说明] from [职介登记] where "
       "[编号]=:bh"},
      {dm.ADOQ_qzdjxx, "select * from [求职登记] where [编号]=:bh"},
      {dm.ADOQ_zgxx, "select * from [用工登记] where [工作地点]=:ygdw"},
      {dm.ADOQ_zjdjdwgz,
       "select [介绍时间],[求职人员],[招工单位],[招工工种],[介绍结果],[说明] from [职介登记] where "
       "[招工单位]=:zgdw and [招工工种]=:zggz"},
      {dm.ADOQ_dwdjdwmc, "select * from [单位登记] where [单位名称]=:dwmc"},
      {dm.ADOQ_sfdjxx,
       "select [求职人员] as [姓名],[收退],[金额],[发生时间],[说明] from [收费登记] where "
       "[发生时间]>=:time1 and [发生时间]<=:time2 order by [发生时间]"},
  };
  for (const auto& [ds, sql] : fixed) {
    QVERIFY(ds);
    QCOMPARE(ds->commandText(), sql);
    QCOMPARE(ds->connection(), dm.mainADOC);
    QVERIFY(!ds->active());
  }
  // The object names equal the member names, so data sets can also be found by name.
  QCOMPARE(dm.findChild<db::DataSet*>("ADODS_qzdj"), dm.ADODS_qzdj);
  QCOMPARE(dm.findChild<db::Query*>("ADOQ_zgxx"), dm.ADOQ_zgxx);

  // Has to stay in the order of LookupTables(), because the loop below compares the two by index.
  db::DataSet* lookups[] = {dm.ADODS_gzqy, dm.ADODS_xl,  dm.ADODS_nlyq,  dm.ADODS_wyyq,
                            dm.ADODS_gzjy, dm.ADODS_gz,  dm.ADODS_tc,    dm.ADODS_xxr,
                            dm.ADODS_bx,   dm.ADODS_gjj, dm.ADODS_syqsj, dm.ADODS_ss,
                            dm.ADODS_jt};
  const auto& tables = schema::LookupTables();
  // Checked before the loop, which counts to 13 and would otherwise read past the end of a shorter
  // list.
  QCOMPARE(tables.size(), 13);
  for (int i = 0; i < 13; ++i) {
    QCOMPARE(lookups[i]->objectName(), tables[i].dataSetName);
    QCOMPARE(lookups[i]->commandText(), QStringLiteral("select * from [%1]").arg(tables[i].table));
  }
  // The table name and the caption of its tab are separate values and may differ, as they do here.
  QCOMPARE(tables[1].table, QStringLiteral("学历"));
  QCOMPARE(tables[1].tabCaption, QStringLiteral("学历要求"));

  // The two matching lists are filtered from the start, while the full list of seekers is not.
  QVERIFY(dm.ADODS_qzdjdjs->filtered());
  QVERIFY(dm.ADODS_ygdjyx->filtered());
  QVERIFY(!dm.ADODS_qzdj->filtered());
}

void TestDataModule::everyStatementRunsOnTheDeliveredFile() {
  home_.openDataModule();
  TtessaryDMForm& dm = *tessaryDMForm;
  QVERIFY(dm.mainADOC->isOpen());
  if (!home_.onServer()) QCOMPARE(dm.mainADOC->fileName(), home_.dbFile());

  // The queries with parameters all get their values before the loop opens them.
  dm.ADOQ_findkey->setParam("zyxm", QStringLiteral("超级用户"));
  dm.ADOQ_sfjl->setParam("bh", 0);
  dm.ADOQ_jsjl->setParam("bh", 0);
  dm.ADOQ_qzdjxx->setParam("bh", 1);
  dm.ADOQ_zgxx->setParam("ygdw", schema::kPlaceholder);
  dm.ADOQ_zjdjdwgz->setParam("zgdw", schema::kPlaceholder);
  dm.ADOQ_zjdjdwgz->setParam("zggz", schema::kPlaceholder);
  dm.ADOQ_dwdjdwmc->setParam("dwmc", QStringLiteral("某公司"));
  // One bound is given as a date and the other as text; the query has to accept both.
  dm.ADOQ_sfdjxx->setParam("time1", QDate(2024, 1, 1));
  dm.ADOQ_sfdjxx->setParam("time2", QStringLiteral("2024-12-31"));
  for (db::DataSet* ds : dm.findChildren<db::DataSet*>()) {
    // These two have no statement yet, so there is nothing to open.
    if (ds == dm.ADOQ_change || ds == dm.ADODS_list) continue;
    ds->open();
    QVERIFY2(ds->active(), qPrintable(ds->objectName()));
  }
  QCOMPARE(dm.ADOQ_findkey->recordCount(), 1);
  QCOMPARE(dm.ADODS_yhxx->recordCount(), 1);
  // The name comes from the alias in the statement and not from the table's column.
  QCOMPARE(dm.ADOQ_sfdjxx->fieldName(0), QStringLiteral("姓名"));
  QVERIFY(dm.ADODS_gzqy->recordCount() > 0);

  // Closes the data sets but keeps the connection, which the last check confirms.
  dm.CloseAll();
  for (db::DataSet* ds : dm.findChildren<db::DataSet*>())
    QVERIFY2(!ds->active(), qPrintable(ds->objectName()));
  QVERIFY(dm.mainADOC->isOpen());
}

void TestDataModule::placeholderOpensEmptyWithColumns() {
  home_.openDataModule();
  db::Query* q = tessaryDMForm->ADOQ_zgxx;
  q->close();
  // No opening has this work place, so the query returns no rows but still tells its columns. A
  // grid bound to it can show its headings before a real value is set.
  q->setParam("ygdw", schema::kPlaceholder);
  q->open();
  QVERIFY(q->active());
  QCOMPARE(q->recordCount(), 0);
  QStringList names;
  for (int i = 0; i < q->fieldCount(); ++i) names.append(q->fieldName(i));
  QStringList expected;
  // Column names and their order are taken from the schema, so the select has to return the table
  // just as it is declared there.
  for (const schema::Table& t : schema::Tables())
    if (t.name == schema::kOpenings)
      for (const schema::Column& c : t.columns) expected.append(c.name);
  // A fixed number besides the comparison, so a change to the table's columns cannot pass
  // unnoticed when the schema and the file change together.
  QCOMPARE(names.size(), 23);
  QCOMPARE(names, expected);
}

void TestDataModule::readList() {
  home_.openDataModule();
  // Read past the module, as an independent value to compare with. The order of the rows counts as
  // well.
  QStringList expected;
  for (const QVariantList& r : home_.rows("select [名称] from [工作区域]"))
    expected.append(r[0].toString());
  // Without this, two empty lists would pass as equal.
  QVERIFY(!expected.isEmpty());
  QCOMPARE(tessaryDMForm->ReadList("工作区域", "名称"), expected);
  QCOMPARE(tessaryDMForm->ReadList(schema::kOperators, "职员姓名"), QStringList{"超级用户"});
  // The helper data set must be closed again once the list is read.
  QVERIFY(!tessaryDMForm->ADODS_list->active());
}

// Openings (employer 甲厂) and seekers for the matching rule.
void TestDataModule::fillMatchingFixture(TestHome& home) {
  // Four openings are valid, one of them without a job title. The fifth is invalid and is the only
  // one that offers 普工, so that job must not appear among a seeker's openings.
  const QString employer = QStringLiteral("甲厂");
  for (const auto& [status, job] : QList<QPair<QString, QString>>{
           {"有效", "焊工"}, {"有效", "电焊工"}, {"有效", ""}, {"有效", "ab"}, {"失效", "普工"}})
    home.exec("insert into [用工登记] ([状态],[工作地点],[岗位名称]) values (?,?,?)",
              {status, employer, job});
  // Among the seekers, 赵六 has an empty wish and 钱七 a NULL one, and neither may match. 孙八 wants an
  // offered job but has another status, so the list's own statement leaves him out.
  for (const auto& [name, status, wants] :
       QList<std::tuple<QString, QString, QVariant>>{{"张三", "待介绍", "普工、焊工"},
                                                     {"李四", "待介绍", "电焊工"},
                                                     {"王五", "待介绍", "焊"},
                                                     {"赵六", "待介绍", ""},
                                                     {"钱七", "待介绍", QVariant()},
                                                     {"孙八", "介绍中", "焊工"},
                                                     {"周九", "待介绍", "AB"},
                                                     {"吴十", "待介绍", "xaby"}})
    home.exec("insert into [求职登记] ([姓名],[状态],[交费],[欲从事岗位]) values (?,?,0,?)",
              {name, status, wants});
}

void TestDataModule::seekersForOpening() {
  TestHome home;
  fillMatchingFixture(home);
  home.openDataModule();
  TtessaryDMForm& dm = *tessaryDMForm;
  // Reopening makes the filter look at the current record of ADOQ_zgxx again. Rows are read by
  // index, and recordCount() covers only those that pass the filter.
  const auto visibleNames = [&] {
    dm.ADODS_qzdjdjs->close();
    dm.ADODS_qzdjdjs->open();
    QStringList names;
    for (int i = 0; i < dm.ADODS_qzdjdjs->recordCount(); ++i)
      names.append(dm.ADODS_qzdjdjs->value(i, dm.ADODS_qzdjdjs->fieldIndex("姓名")).toString());
    return names;
  };

  // No reference opening: nothing.
  QCOMPARE(visibleNames(), QStringList());

  dm.ADOQ_zgxx->setParam("ygdw", QStringLiteral("甲厂"));
  dm.ADOQ_zgxx->open();
  // All five openings, the invalid one included, since this query selects by work place only.
  QCOMPARE(dm.ADOQ_zgxx->recordCount(), 5);
  // A seeker matches when the wish contains the job title. 焊工 is found in 普工、焊工 and in 电焊工, but
  // not in the shorter 焊; ab is found in xaby, but not in AB.
  const QList<QPair<QString, QStringList>> cases = {
      {"焊工", {"张三", "李四"}},  // in a list, and inside a longer name
      {"电焊工", {"李四"}},        // the shorter wish does not take the longer job
      {"", {}},                    // an opening without a job title matches nobody
      {"ab", {"吴十"}},            // letters compare case-sensitively
  };
  for (const auto& [job, expected] : cases) {
    // Moves the reference record to the wanted job. The check after the loop keeps a title that
    // was not found from being tested against no record.
    dm.ADOQ_zgxx->first();
    while (!dm.ADOQ_zgxx->eof() && dm.ADOQ_zgxx->field("岗位名称").toString() != job)
      dm.ADOQ_zgxx->next();
    QVERIFY(!dm.ADOQ_zgxx->eof());
    QCOMPARE(visibleNames(), expected);
  }

  // With the reference closed the list is empty again, instead of keeping the last match or
  // showing everybody.
  dm.ADOQ_zgxx->close();
  QCOMPARE(visibleNames(), QStringList());
}

void TestDataModule::openingsForSeeker() {
  TestHome home;
  fillMatchingFixture(home);
  home.openDataModule();
  TtessaryDMForm& dm = *tessaryDMForm;
  // The same rule seen from the other side: ADODS_qzdj holds the reference record and the valid
  // openings are filtered.
  const auto visibleJobs = [&] {
    dm.ADODS_ygdjyx->close();
    dm.ADODS_ygdjyx->open();
    QStringList jobs;
    for (int i = 0; i < dm.ADODS_ygdjyx->recordCount(); ++i)
      jobs.append(dm.ADODS_ygdjyx->value(i, dm.ADODS_ygdjyx->fieldIndex("岗位名称")).toString());
    // The statement has no "order by", so both lists are sorted before they are compared.
    jobs.sort();
    return jobs;
  };
  QCOMPARE(visibleJobs(), QStringList());

  dm.ADODS_qzdj->open();
  // The wish 电焊工 contains both 焊工 and 电焊工, so 李四 sees two openings. The opening without a title
  // appears for nobody, although an empty text is part of any text.
  const QList<QPair<QString, QStringList>> cases = {
      {"张三", {"焊工"}},  // 普工 is only offered by an invalid opening
      {"李四", {"焊工", "电焊工"}},
      {"王五", {}},
      {"赵六", {}},
      {"钱七", {}},
      {"周九", {}},
      {"吴十", {"ab"}},
  };
  for (const auto& [name, expected] : cases) {
    dm.ADODS_qzdj->first();
    while (!dm.ADODS_qzdj->eof() && dm.ADODS_qzdj->field("姓名").toString() != name)
      dm.ADODS_qzdj->next();
    QVERIFY(!dm.ADODS_qzdj->eof());
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(visibleJobs(), sorted);
  }
  dm.ADODS_qzdj->close();
  QCOMPARE(visibleJobs(), QStringList());
}

// The write guard: all or nothing, and the lists it closed are open again (filter kept, the
// window told) before the error goes on.
void TestDataModule::writeGuard() {
  TestHome home;
  home.openDataModule();
  // Emptied first, so that the counts below start from exactly two rows.
  home.exec(QStringLiteral("delete from [工种设置]"));
  home.exec(QStringLiteral("insert into [工种设置] ([工种名称]) values ('甲'), ('乙')"));
  db::DataSet* list = tessaryDMForm->ADODS_gzsz;
  list->open();
  // Lets one of the two rows through. The visible count then differs from the table's count, which
  // shows later whether the filter survived the reopening.
  list->setFilter(QStringLiteral("[工种名称]='乙'"));
  list->setFiltered(true);
  QList<db::DataSet*> reopened;
  connect(tessaryDMForm, &TtessaryDMForm::Reopened, this,
          [&](db::DataSet* ds) { reopened << ds; });
  // Counts through TestHome and not through the list, so the filter has no part in it.
  auto count = [&] { return home.scalar(QStringLiteral("select count(*) from [工种设置]")).toInt(); };

  auto insert = [](const QString& sql) {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(sql);
    q->execSQL();
  };
  // Starts as true, so it turns false only if the body really ran and found the list closed.
  bool listOpenInside = true;
  bool thrown = false;
  try {
    tessaryDMForm->Write({list}, [&] {
      listOpenInside = list->active();
      // The first insert is valid and the second fails. The count can still be 2 afterwards only
      // if the first was rolled back.
      insert(QStringLiteral("insert into [工种设置] ([工种名称]) values ('丙')"));
      insert(QStringLiteral("insert into [没有这个表] ([x]) values (1)"));
    });
  } catch (const db::DbError&) {
    thrown = true;
    // Reopened before the error reaches the handler's error box.
    QVERIFY(list->active());
    // Tested inside the handler, because the order matters: the window must have been told before
    // the error arrives here.
    QCOMPARE(reopened, QList<db::DataSet*>{list});
  }
  QVERIFY(thrown);
  QVERIFY(!listOpenInside);
  QCOMPARE(count(), 2);
  QVERIFY(list->filtered());
  // One visible row of two, so the list came back with its filter on.
  QCOMPARE(list->recordCount(), 1);

  reopened.clear();
  // A second 乙 passes the filter, so the table grows from 2 to 3 and the reopened list from 1 to
  // 2.
  tessaryDMForm->Write({list}, [&] { insert(QStringLiteral("insert into [工种设置] ([工种名称]) values ('乙')")); });
  QCOMPARE(count(), 3);
  QCOMPARE(list->recordCount(), 2);
  QCOMPARE(reopened, QList<db::DataSet*>{list});

  // A closed list stays closed and is not announced.
  list->close();
  reopened.clear();
  // The empty body is enough, as only the treatment of the list is tested: the guard reopens what
  // it closed itself.
  tessaryDMForm->Write({list}, [] {});
  QVERIFY(!list->active());
  QVERIFY(reopened.isEmpty());
}

QTEST_GUILESS_MAIN(TestDataModule)
#include "test_datamodule.moc"
