// DataSet and Query on a temporary encrypted database: reading, navigation, editing
// written through to the file, batch updates, filters with the record callback, parameters.
#include <sqlite3.h>

#include <QtTest>
#include <cstdlib>
#include <cstring>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/textcells.h"

using namespace db;

namespace {

// Runs Qt Test slots against DataSet and Query on a SQLite file that is built anew for each test.
// init() creates the file, keys it with kKey, loads kSchema through the raw SQLite API and then
// opens conn_, which the sets and queries of the test share. A test edits through a set, then
// usually calls reopen() and reads the table back with Column(), so that it checks the file and
// not the set's memory. The last slots check Value and the two text parsers without touching the
// database, though init() and cleanup() still run around them.
const QString kKey = QStringLiteral("test-key");

// The tests count on these rows. Keys are handed out from 1 in insertion order, so 张三 is 1 and 赵六
// is 4, and the next append gets 5. Two rows have 状态 '待介绍', two have 交费 above zero, and the sum of
// 交费 is 150.5. Changing a row here shifts expected counts throughout the tests.
const char* kSchema =
    "create table [人员]([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [姓名] TEXT, [状态] TEXT,"
    " [交费] REAL, [登记时间] DATE, [备注] TEXT);"
    "insert into [人员]([姓名],[状态],[交费],[登记时间],[备注]) values"
    " ('张三','待介绍',100,'2024-01-05','a'),"
    " ('李四','待介绍',0,'2024-02-10',null),"
    " ('王五','介绍中',50.5,null,'c'),"
    " ('赵六','成功',0,'2023-12-31','d');"
    "create table [学历]([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [名称] TEXT);"
    "insert into [学历]([名称]) values ('小学'),('初中'),('高中');";

// Reads the first column of a statement through a DataSet of its own, so the answer comes from the
// database even while the set under test holds unsaved changes. Values come in their display form,
// and a statement without rows gives an empty list.
QStringList Column(Connection& c, const QString& sql) {
  DataSet ds(&c);
  ds.setCommandText(sql);
  ds.open();
  QStringList out;
  for (ds.first(); !ds.eof(); ds.next()) out << ds.field(0).displayText();
  return out;
}

}  // namespace

// Members are destroyed in reverse order, so conn_ goes before dir_ and the file is no longer held
// open when its directory is removed. Keep that order when adding fields.
class TestDataSet : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void readsTypedValuesAndNavigates();
  void shortDecimals_data();
  void shortDecimals();
  void dateDays_data();
  void dateDays();
  void everyDateDay();
  void textsReadBackExactly();
  void manyRepeatedTextsReadBackExactly();
  void editPostWritesOnlyChangedColumns();
  void editThroughAliasesAndSubsets();
  void cancelRestoresTheRow();
  void appendWritesAndReadsBack();
  void untouchedAppendIsDropped();
  void deleteMovesToTheNextRecord();
  void batchKeepsChangesUntilUpdate();
  void batchUpdateIsAllOrNothing();
  void cancelBatchRestores();
  void filterAndCallbackActTogether();
  void malformedFilterKeepsTheOldOne();
  void throwingCallbackLeavesNoStaleRecord();
  void failedPostKeepsTheFilter();
  void refusedBatchDeleteKeepsTheEdit();
  void signalsForGrids();
  void queryParametersAreTyped();
  void replacingTextDiscardsParameters();
  void closingGivesBackEveryRow();
  void valuesKeepKindAndContentThroughCopies();

 private:
  // Drops the connection and opens the same file again, so that what is read next was really
  // stored. Tests call it once they are done with their earlier sets, and afterwards use Column()
  // or a new set.
  void reopen() {
    conn_.close();
    conn_.open(file_, kKey);
  }
  // Replaced by each init(), which deletes the previous directory together with its database file.
  std::unique_ptr<QTemporaryDir> dir_;
  QString file_;
  Connection conn_;
};

// Runs before every test function, and before every data row of the data-driven ones, so no test
// sees the changes of another.
void TestDataSet::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  file_ = dir_->filePath(QStringLiteral("t.zrd"));
  sqlite3* h = nullptr;
  QCOMPARE(sqlite3_open_v2(file_.toUtf8().constData(), &h,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
           SQLITE_OK);
  // The key has to be set before the first statement touches the file. Without it the schema would
  // be written unencrypted, and opening with kKey below would not match the file.
  sqlite3_key(h, kKey.toUtf8().constData(), int(kKey.toUtf8().size()));
  // The result is kept and compared only after the handle is closed, because a failing QCOMPARE
  // returns from the function at once and would leave the handle open.
  const int rc = sqlite3_exec(h, kSchema, nullptr, nullptr, nullptr);
  sqlite3_close(h);
  QCOMPARE(rc, SQLITE_OK);
  conn_.open(file_, kKey);
}

// Qt Test calls this after a failed test as well, so the file is closed before the next init()
// replaces its directory.
void TestDataSet::cleanup() { conn_.close(); }

// The descending order makes row 0 赵六 with key 4 and row 3 张三 with key 1, so row number and key
// cannot be mistaken for each other in the checks.
void TestDataSet::readsTypedValuesAndNavigates() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号] DESC"));
  ds.open();
  QCOMPARE(ds.recordCount(), 4);
  QCOMPARE(ds.fieldCount(), 6);
  QCOMPARE(ds.updateTable(), QStringLiteral("人员"));
  QCOMPARE(ds.fieldInfo(0).kind, ColumnKind::AutoNumber);
  QCOMPARE(ds.fieldInfo(3).kind, ColumnKind::Real);
  QCOMPARE(ds.fieldInfo(4).kind, ColumnKind::Date);
  QCOMPARE(ds.fieldIndex(QStringLiteral("备注")), 5);
  // Looking up the index of an unknown name gives -1, while asking for its field throws, as
  // checked further down.
  QCOMPARE(ds.fieldIndex(QStringLiteral("没有")), -1);

  // First row: 赵六 (highest 编号); the stored integer 0 reads back as a number shown "0.00".
  QVERIFY(ds.bof() && !ds.eof());
  QCOMPARE(ds.recNo(), 0);
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("赵六"));
  QCOMPARE(ds.field(QStringLiteral("交费")).type(), ValueType::Real);
  QCOMPARE(ds.field(QStringLiteral("交费")).displayText(), QStringLiteral("0.00"));
  QCOMPARE(ds.field(QStringLiteral("登记时间")).type(), ValueType::Date);
  QCOMPARE(ds.field(QStringLiteral("登记时间")).toDate(), QDate(2023, 12, 31));
  QCOMPARE(ds.field(0).type(), ValueType::Integer);

  ds.next();
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("王五"));
  // 王五 was inserted without a date. A Null in a Date column stays Null and does not become some
  // default day.
  QVERIFY(ds.field(QStringLiteral("登记时间")).isNull());
  QCOMPARE(ds.field(QStringLiteral("交费")).displayText(), QStringLiteral("50.50"));

  QStringList names;
  for (ds.first(); !ds.eof(); ds.next()) names << ds.field(1).toString();
  QCOMPARE(names, QStringList({"赵六", "王五", "李四", "张三"}));
  // The last next() sets eof() but leaves the last record current, so recNo() is 3 here and not 4.
  QCOMPARE(ds.recNo(), 3);
  ds.last();
  QVERIFY(ds.eof());
  // prior() steps back from the last record itself, from 3 to 2. Being at eof() does not cost an
  // extra step.
  ds.prior();
  QCOMPARE(ds.recNo(), 2);
  ds.first();
  ds.prior();
  QVERIFY(ds.bof());
  QCOMPARE(ds.recNo(), 0);
  ds.setRecNo(3);
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
  // value() takes a row and a column and answers Null when either is out of range. It also reads
  // other rows without moving the current record, which field() depends on.
  QVERIFY(ds.value(99, 1).isNull());
  QVERIFY(ds.value(0, 99).isNull());
  QCOMPARE(ds.value(1, 1).toString(), QStringLiteral("王五"));
  QVERIFY_THROWS_EXCEPTION(DbError, ds.field(QStringLiteral("没有")));

  // Aggregates take their kind from the values.
  DataSet agg(&conn_);
  agg.setCommandText(QStringLiteral("select count(*) as n, sum([交费]) as s from [人员]"));
  agg.open();
  // The column was named n in the statement. Finding it as N shows that names are matched without
  // regard to case.
  QCOMPARE(agg.field(QStringLiteral("N")).type(), ValueType::Integer);
  QCOMPARE(agg.field(QStringLiteral("n")).toInt(), 4);
  QCOMPARE(agg.field(QStringLiteral("s")).toDouble(), 150.5);

  // An empty result keeps its columns.
  DataSet none(&conn_);
  none.setCommandText(QStringLiteral("select * from [人员] where [姓名]='XXXYYYZZZ'"));
  none.open();
  QCOMPARE(none.fieldCount(), 6);
  QVERIFY(none.isEmpty() && none.bof() && none.eof());
  // With no rows there is no current record: recNo() is -1 and field() throws, even though the
  // column itself exists.
  QCOMPARE(none.recNo(), -1);
  QVERIFY_THROWS_EXCEPTION(DbError, none.field(0));
}

void TestDataSet::textsReadBackExactly() {
  // The texts cover plain ASCII, Chinese, accented Latin, characters that take two UTF-16 units,
  // both kinds of quotes, two long runs and a null QString.
  const QStringList texts = {
      QStringLiteral("plain ascii"),
      QStringLiteral("焊工、电工、普工"),
      QStringLiteral("Zoë Ñandú — ½"),
      QStringLiteral("𠮷野家 🙂 end"),
      QStringLiteral("O'Neil \"q\""),
      QString(300, QChar(u'长')),
      QString(70000, QChar(u'长')),  // longer than a block of the set's text room
      QString(),
  };
  Query w(&conn_);
  w.setSQL(QStringLiteral("insert into [人员]([姓名],[备注]) values (:xm,:bz)"));
  // Each text twice: equal texts come back equal and apart.
  for (int round = 0; round < 2; ++round) {
    // One Query runs 16 times with only its parameters replaced. Keys grow in insertion order, so
    // ordering by 编号 later makes row r hold text r % 8.
    for (int i = 0; i < texts.size(); ++i) {
      w.setParam(QStringLiteral("xm"), QStringLiteral("t%1").arg(i));
      w.setParam(QStringLiteral("bz"), texts[i]);
      w.execSQL();
    }
  }
  DataSet ds(&conn_);
  ds.setCommandText(
      QStringLiteral("select [姓名],[备注] from [人员] where [姓名] like 't%' order by [编号]"));
  ds.open();
  QCOMPARE(ds.recordCount(), int(texts.size()) * 2);
  std::vector<Value> taken;
  for (int r = 0; r < ds.recordCount(); ++r) {
    const Value v = ds.value(r, 1);
    // This holds for the null QString too: as a parameter it is stored as an empty text, not as
    // Null.
    QCOMPARE(v.type(), ValueType::Text);
    QCOMPARE(v.toString(), texts[r % texts.size()]);
    taken.push_back(v);
  }
  // What a set handed out is the caller's own: it outlives the set's rows.
  ds.setFilter(QStringLiteral("[备注] like '*长*'"));
  ds.setFiltered(true);
  // Two of the texts contain 长, the runs of 300 and of 70000, and each was inserted twice, which
  // makes 4. The asterisk is the filter's wildcard.
  QCOMPARE(ds.recordCount(), 4);
  ds.close();
  // The next statement selects only 姓名, so the filter on 备注 has to be off before it is opened.
  ds.setFiltered(false);
  ds.setCommandText(QStringLiteral("select [姓名] from [人员]"));
  ds.open();
  for (size_t r = 0; r < taken.size(); ++r)
    QCOMPARE(taken[r].toString(), texts[qsizetype(r) % texts.size()]);

  // Bytes that are not UTF-8 still read, with the readable part intact.
  DataSet bad(&conn_);
  // The bytes are A, one that cannot occur in UTF-8, B, and the first two bytes of a three-byte
  // character that breaks off. Only the two letters have a fixed expected result.
  bad.setCommandText(QStringLiteral("select cast(x'41ff42e4b8' as text)"));
  bad.open();
  const QString s = bad.field(0).toString();
  QVERIFY(s.startsWith(u'A'));
  QVERIFY(s.contains(u'B'));
}

void TestDataSet::manyRepeatedTextsReadBackExactly() {
  // 状态: 5000 texts, each three times in a row (more than the set shares); 姓名: all
  // different; 备注: a few texts, one of them empty, and Nulls.
  conn_.exec(QStringLiteral(
      "with recursive n(i) as (select 0 union all select i + 1 from n where i < 14999) "
      "insert into [人员]([姓名],[状态],[备注]) select '名' || i, '状' || (i / 3), "
      "case i % 4 when 0 then '焊工' when 1 then '' when 2 then null else '电工、焊工' end from n"));
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral(
      "select [姓名],[状态],[备注] from [人员] where [姓名] like '名%' order by [编号]"));
  ds.open();
  QCOMPARE(ds.recordCount(), 15000);
  // Indexed by i % 4. Entry 1 is the empty text and entry 2 stands for Null, which toString() also
  // turns into an empty string.
  const QStringList notes = {QStringLiteral("焊工"), QString(), QString(), QStringLiteral("电工、焊工")};
  for (int i = 0; i < 15000; ++i) {
    QCOMPARE(ds.value(i, 0).toString(), QStringLiteral("名%1").arg(i));
    QCOMPARE(ds.value(i, 1).toString(), QStringLiteral("状%1").arg(i / 3));
    // This is what tells the two apart: only remainder 2 is Null, and the empty text of remainder
    // 1 must not become one.
    QCOMPARE(ds.value(i, 2).isNull(), i % 4 == 2);
    QCOMPARE(ds.value(i, 2).toString(), notes[i % 4]);
  }
  ds.setFilter(QStringLiteral("[状态]='状4999' or [备注] like '电工*'"));
  ds.setFiltered(true);
  // 15000 / 4 = 3750 rows have a note starting with 电工. 状4999 belongs to rows 14997 to 14999, and
  // as 14999 % 4 is 3, that row is already counted, so two are added.
  QCOMPARE(ds.recordCount(), 3750 + 2);
}

// Writing needs the key column in the statement and a way from each result column back to its
// table column. The first set has both, the second lacks the key.
void TestDataSet::editThroughAliasesAndSubsets() {
  // A renamed column writes to the column behind it.
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral(
      "select [编号],[姓名] as [名字],[交费]*2 as [双倍] from [人员] order by [编号]"));
  ds.open();
  // A computed column has no declared type behind it, yet it still gets a kind.
  QCOMPARE(ds.fieldInfo(2).kind, ColumnKind::Real);
  ds.edit();
  ds.setField(QStringLiteral("名字"), QStringLiteral("张三丰"));
  ds.post();
  QCOMPARE(ds.field(QStringLiteral("名字")).toString(), QStringLiteral("张三丰"));
  ds.next();
  // Deletes 李四, found by the key 编号 that this statement selects.
  ds.deleteRecord();
  reopen();
  QCOMPARE(Column(conn_, QStringLiteral("select [姓名] from [人员] order by [编号]")),
           QStringList({"张三丰", "王五", "赵六"}));

  // Without the key column nothing can be written, and the row stays in edit.
  DataSet names(&conn_);
  names.setCommandText(QStringLiteral("select [姓名] from [人员]"));
  names.open();
  names.edit();
  names.setField(0, QStringLiteral("x"));
  QVERIFY_THROWS_EXCEPTION(DbError, names.post());
  QCOMPARE(names.state(), DataSetState::Edit);
  // After a refused post() the typed value is still in the row, and cancel() is what brings the
  // stored one back.
  names.cancel();
  QCOMPARE(names.field(0).toString(), QStringLiteral("张三丰"));
}

void TestDataSet::editPostWritesOnlyChangedColumns() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号]"));
  ds.open();
  ds.setRecNo(1);  // 李四
  // Someone else changes another column of the same row meanwhile.
  conn_.exec(QStringLiteral("update [人员] set [备注]='外部' where [姓名]='李四'"));
  ds.edit();
  QCOMPARE(ds.state(), DataSetState::Edit);
  ds.setField(QStringLiteral("状态"), QStringLiteral("失效"));
  // A Date column accepts the date as text, and it reads back as a real date below.
  ds.setField(QStringLiteral("登记时间"), QStringLiteral("2024-06-01"));
  ds.post();
  QCOMPARE(ds.state(), DataSetState::Browse);
  QCOMPARE(ds.field(QStringLiteral("状态")).toString(), QStringLiteral("失效"));
  // The posted row is read back from the table.
  QCOMPARE(ds.field(QStringLiteral("备注")).toString(), QStringLiteral("外部"));
  QCOMPARE(ds.field(QStringLiteral("登记时间")).toDate(), QDate(2024, 6, 1));

  reopen();
  // In SQL, joining with Null gives Null, so the expected string also shows that none of the three
  // columns is empty.
  QCOMPARE(Column(conn_, QStringLiteral("select [状态] || '/' || [备注] || '/' || [登记时间] from "
                                        "[人员] where [姓名]='李四'")),
           QStringList{"失效/外部/2024-06-01"});
  QCOMPARE(Column(conn_, QStringLiteral("select count(*) from [人员] where [状态]='失效'")),
           QStringList{"1"});

  // The key is the database's.
  DataSet again(&conn_);
  again.setCommandText(QStringLiteral("select * from [人员]"));
  again.open();
  again.edit();
  // The set is in edit state here, so the exception comes from the key column itself and not from
  // a missing edit().
  QVERIFY_THROWS_EXCEPTION(DbError, again.setField(0, 99));
}

void TestDataSet::cancelRestoresTheRow() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号]"));
  ds.open();
  ds.edit();
  ds.setField(QStringLiteral("姓名"), QStringLiteral("改名"));
  // value() shows what has been typed before it is posted, so a view that reads through it follows
  // the edit.
  QCOMPARE(ds.value(0, 1).toString(), QStringLiteral("改名"));
  ds.cancel();
  QCOMPARE(ds.state(), DataSetState::Browse);
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
  QVERIFY_THROWS_EXCEPTION(DbError, ds.setField(1, QStringLiteral("x")));  // not editing
  reopen();
  QCOMPARE(Column(conn_, QStringLiteral("select [姓名] from [人员] where [编号]=1")),
           QStringList{"张三"});
}

void TestDataSet::appendWritesAndReadsBack() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号] DESC"));
  ds.open();
  ds.append();
  QCOMPARE(ds.state(), DataSetState::Insert);
  QCOMPARE(ds.recordCount(), 5);
  // The new row goes to the end whatever the statement's order is. A descending sort would put key
  // 5 first.
  QCOMPARE(ds.recNo(), 4);
  ds.setField(QStringLiteral("姓名"), QStringLiteral("钱七"));
  ds.setField(QStringLiteral("交费"), 20);
  ds.setField(QStringLiteral("登记时间"), QDate(2024, 3, 1));
  ds.post();
  // The key did not exist until the insert ran. post() brings it back into the row, together with
  // the values converted to their column kinds, so that the integer 20 becomes a Real.
  QCOMPARE(ds.field(0).toInt(), 5);
  QCOMPARE(ds.field(QStringLiteral("交费")).type(), ValueType::Real);
  QCOMPARE(ds.field(QStringLiteral("登记时间")).toDate(), QDate(2024, 3, 1));
  QVERIFY(ds.field(QStringLiteral("状态")).isNull());

  reopen();
  QCOMPARE(Column(conn_, QStringLiteral("select [姓名] || [交费] || [登记时间] from [人员] "
                                        "where [编号]=5")),
           QStringList{"钱七20.02024-03-01"});
  // Stored without a time of day, as text the layer reads back as a date.
  QCOMPARE(Column(conn_, QStringLiteral("select typeof([登记时间]) from [人员] where [编号]=5")),
           QStringList{"text"});
}

// A new row reaches the table only if a field was set and it was then posted, either by post() or
// by moving away. The final list shows this: of the two names typed, the cancelled 大专 is missing
// and 本科 is there.
void TestDataSet::untouchedAppendIsDropped() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [学历]"));
  ds.open();
  ds.append();
  ds.post();  // nothing typed
  QCOMPARE(ds.recordCount(), 3);
  ds.append();
  ds.first();  // leaving the new row
  QCOMPARE(ds.recordCount(), 3);
  ds.append();
  ds.setField(QStringLiteral("名称"), QStringLiteral("大专"));
  ds.cancel();
  QCOMPARE(ds.recordCount(), 3);
  // Leaving a typed new row posts it.
  ds.append();
  ds.setField(QStringLiteral("名称"), QStringLiteral("本科"));
  ds.first();
  QCOMPARE(ds.state(), DataSetState::Browse);
  reopen();
  QCOMPARE(Column(conn_, QStringLiteral("select [名称] from [学历] order by [ID]")),
           QStringList({"小学", "初中", "高中", "本科"}));
}

void TestDataSet::deleteMovesToTheNextRecord() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号]"));
  ds.open();
  ds.setRecNo(1);
  ds.deleteRecord();  // 李四
  QCOMPARE(ds.recordCount(), 3);
  // The rows behind the deleted one move up, so the same row number now means 王五.
  QCOMPARE(ds.recNo(), 1);
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("王五"));
  ds.last();
  ds.deleteRecord();  // 赵六, the last one: the previous becomes current
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("王五"));

  // Deleting under a filter removes the row from the visible ones too.
  ds.setFilter(QStringLiteral("[交费]>0"));
  ds.setFiltered(true);
  // 张三 with 100 and 王五 with 50.5 both pass. Switching the filter on makes the first visible row
  // current, which is why the delete below takes 张三 although 王五 was current before.
  QCOMPARE(ds.recordCount(), 2);
  ds.deleteRecord();  // 张三
  QCOMPARE(ds.recordCount(), 1);
  QCOMPARE(ds.field(QStringLiteral("姓名")).toString(), QStringLiteral("王五"));
  reopen();
  QCOMPARE(Column(conn_, QStringLiteral("select [姓名] from [人员]")), QStringList{"王五"});
}

// In batch mode post() and deleteRecord() only note the change in the set, and updateBatch()
// writes all of it. One edit, one delete and two new rows are queued here, and one of the new rows
// is removed again.
void TestDataSet::batchKeepsChangesUntilUpdate() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [学历]"));
  ds.setBatchMode(true);
  ds.open();
  ds.edit();
  ds.setField(1, QStringLiteral("小学毕业"));
  ds.post();
  ds.next();
  ds.deleteRecord();  // 初中
  ds.append();
  ds.setField(1, QStringLiteral("中专"));
  ds.post();
  ds.append();
  ds.setField(1, QStringLiteral("临时"));
  ds.post();
  ds.deleteRecord();  // a pending new row just goes
  QVERIFY(ds.hasPendingUpdates());
  // Column() goes through the same connection, so this shows that nothing was written at all, not
  // merely that something was left uncommitted.
  QCOMPARE(Column(conn_, QStringLiteral("select [名称] from [学历] order by [ID]")),
           QStringList({"小学", "初中", "高中"}));

  ds.updateBatch();
  QVERIFY(!ds.hasPendingUpdates());
  // The key is 4 because 临时 was dropped before it reached the table and so used up no number.
  QCOMPARE(ds.value(ds.recordCount() - 1, 0).toInt(), 4);  // the new row got its key
  reopen();
  QCOMPARE(Column(conn_, QStringLiteral("select [ID] || [名称] from [学历] order by [ID]")),
           QStringList({"1小学毕业", "3高中", "4中专"}));
}

// The batch holds an insert that could succeed and an edit whose row has disappeared. The failure
// of the one must undo the other.
void TestDataSet::batchUpdateIsAllOrNothing() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [学历] order by [ID]"));
  ds.setBatchMode(true);
  ds.open();
  ds.append();
  ds.setField(1, QStringLiteral("大专"));
  ds.post();
  ds.first();
  ds.edit();
  ds.setField(1, QStringLiteral("x"));
  ds.post();
  conn_.exec(QStringLiteral("delete from [学历] where [ID]=1"));  // the edited row is gone
  // The update for key 1 finds no row, and that counts as an error instead of passing silently.
  QVERIFY_THROWS_EXCEPTION(DbError, ds.updateBatch());
  // The changes stay queued in the set after the failure, and the transaction is closed, so the
  // connection is free for other work.
  QVERIFY(ds.hasPendingUpdates());
  QVERIFY(!conn_.inTransaction());
  reopen();
  // Neither 大专 nor x is there. 小学 is missing only because the test itself deleted it.
  QCOMPARE(Column(conn_, QStringLiteral("select [名称] from [学历] order by [ID]")),
           QStringList({"初中", "高中"}));
}

void TestDataSet::cancelBatchRestores() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [学历] order by [ID]"));
  ds.setBatchMode(true);
  ds.open();
  ds.edit();
  ds.setField(1, QStringLiteral("x"));
  ds.post();
  ds.last();
  ds.deleteRecord();
  ds.append();
  ds.setField(1, QStringLiteral("y"));
  ds.post();
  // Takes back the edit, the delete and the new row in one go. The deleted 高中 returns to its old
  // place at the end.
  ds.cancelBatch();
  QVERIFY(!ds.hasPendingUpdates());
  QStringList names;
  for (ds.first(); !ds.eof(); ds.next()) names << ds.field(1).toString();
  QCOMPARE(names, QStringList({"小学", "初中", "高中"}));
  ds.updateBatch();  // nothing left to write
  reopen();
  QCOMPARE(Column(conn_, QStringLiteral("select [名称] from [学历] order by [ID]")),
           QStringList({"小学", "初中", "高中"}));
}

void TestDataSet::filterAndCallbackActTogether() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号]"));
  ds.setFilter(QStringLiteral("[状态]='待介绍'"));
  ds.setFiltered(true);  // before opening: applied at open
  ds.open();
  // Reads by row number and so leaves the current record where it is. It holds a reference to ds
  // and thus reports the rows visible at the moment of the call.
  auto names = [&ds] {
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, 1).toString();
    return out;
  };
  QCOMPARE(names(), QStringList({"张三", "李四"}));

  double minimum = 10;
  // The callback refers to the local minimum, so later assignments change what it accepts. The set
  // cannot notice them, and it takes refilter() or a new filter to run the callback again.
  ds.setOnFilterRecord([&minimum](const RecordRef& r) {
    return r.field(QStringLiteral("交费")).toDouble() >= minimum;
  });
  // 张三 has paid 100 and 李四 0. Both match the expression, but only 100 reaches the minimum of 10.
  QCOMPARE(names(), QStringList{"张三"});  // both must hold

  minimum = 0;
  ds.refilter();
  QCOMPARE(names(), QStringList({"张三", "李四"}));

  // A new expression while filtered applies at once, together with the callback.
  minimum = 1;
  ds.setFilter(QStringLiteral("[交费]>0"));
  // Setting the filter also picked up the new minimum of 1, without refilter(). 100 and 50.5 pass
  // both conditions.
  QCOMPARE(names(), QStringList({"张三", "王五"}));

  // The callback alone.
  ds.setFilter(QString());
  minimum = 60;
  ds.refilter();
  // An empty expression puts no condition on the rows, so the minimum of 60 alone decides, and it
  // shuts out 王五 with 50.5.
  QCOMPARE(names(), QStringList{"张三"});

  // Off: every row of the last opening; the callback rests too.
  ds.setFiltered(false);
  QCOMPARE(ds.recordCount(), 4);
  ds.setFiltered(true);
  QCOMPARE(names(), QStringList{"张三"});
  // rawRowOf() turns a visible row number into the position among all rows read, filtered out or
  // not.
  QCOMPARE(ds.rawRowOf(0), 0);

  // Requery keeps filter and callback.
  conn_.exec(QStringLiteral("update [人员] set [交费]=70 where [姓名]='赵六'"));
  ds.requery();
  // 赵六 now has 70, which passes the minimum of 60. The row appears only because requery() read the
  // table again before filtering.
  QCOMPARE(names(), QStringList({"张三", "赵六"}));
}

void TestDataSet::malformedFilterKeepsTheOldOne() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员]"));
  ds.open();
  ds.setFilter(QStringLiteral("[状态]='待介绍'"));
  ds.setFiltered(true);
  QCOMPARE(ds.recordCount(), 2);
  try {
    ds.setFilter(QStringLiteral("[状态]='待介绍' and"));
    QFAIL("no error");
  } catch (const DbError& e) {
    QCOMPARE(e.message(), QStringLiteral("过滤表达式错误：[状态]='待介绍' and"));
  }
  // The new expression is checked before it replaces the old one, so text and visible rows still
  // belong together after the error.
  QCOMPARE(ds.filter(), QStringLiteral("[状态]='待介绍'"));
  QCOMPARE(ds.recordCount(), 2);

  // Set while unfiltered, the error comes when filtering is switched on; it stays off.
  ds.setFiltered(false);
  ds.setFilter(QStringLiteral("[无此列]=1"));
  QVERIFY_THROWS_EXCEPTION(DbError, ds.setFiltered(true));
  QVERIFY(!ds.filtered());
  QCOMPARE(ds.recordCount(), 4);
}

void TestDataSet::throwingCallbackLeavesNoStaleRecord() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号]"));
  ds.open();
  // Makes a record other than the first one current, so that a position left over from before the
  // failure would show.
  ds.setRecNo(2);
  ds.setFiltered(true);
  // A callback that fails (here: a field that is not there) shows nothing and leaves no
  // current record behind that editing could reach.
  QVERIFY_THROWS_EXCEPTION(DbError, ds.setOnFilterRecord([](const RecordRef& r) {
    return r.field(QStringLiteral("无此列")).toInt() > 0;
  }));
  QCOMPARE(ds.recordCount(), 0);
  QCOMPARE(ds.recNo(), -1);
  QVERIFY(ds.bof() && ds.eof());
  QVERIFY_THROWS_EXCEPTION(DbError, ds.edit());
  QVERIFY_THROWS_EXCEPTION(DbError, ds.field(0));
  QVERIFY_THROWS_EXCEPTION(DbError, ds.deleteRecord());  // nothing current: no write
  // The rows read from the table are all still held. Only the list of visible ones is empty, and a
  // working callback can fill it without a new query.
  QCOMPARE(ds.rawCount(), 4);

  // A sound callback brings the rows back.
  ds.setOnFilterRecord([](const RecordRef& r) { return r.field(QStringLiteral("交费")).toDouble() > 0; });
  QCOMPARE(ds.recordCount(), 2);
  QCOMPARE(ds.recNo(), 0);
}

void TestDataSet::failedPostKeepsTheFilter() {
  // No key column in the statement: the pending edit cannot be written.
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select [姓名],[状态] from [人员]"));
  ds.open();
  ds.setFilter(QStringLiteral("[状态]='待介绍'"));
  ds.setFiltered(true);
  ds.edit();
  ds.setField(QStringLiteral("状态"), QStringLiteral("成功"));
  // Changing the filter first posts the row being edited. That post fails here, and the exception
  // leaves before the filter is touched.
  QVERIFY_THROWS_EXCEPTION(DbError, ds.setFiltered(false));
  QVERIFY(ds.filtered());
  QCOMPARE(ds.recordCount(), 2);
  // This callback would hide every row, so the count of 2 on the next line shows that it was not
  // put to use.
  QVERIFY_THROWS_EXCEPTION(DbError, ds.setOnFilterRecord([](const RecordRef&) { return false; }));
  QCOMPARE(ds.recordCount(), 2);
  ds.cancel();
  QCOMPARE(ds.field(1).toString(), QStringLiteral("待介绍"));
  ds.setFiltered(false);
  QCOMPARE(ds.recordCount(), 4);
}

// Without a key column a batch edit can still be queued, but a delete is refused at once. The
// refusal must take neither the row nor the earlier edit with it.
void TestDataSet::refusedBatchDeleteKeepsTheEdit() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select [姓名],[状态] from [人员]"));
  ds.setBatchMode(true);
  ds.open();
  ds.edit();
  ds.setField(QStringLiteral("状态"), QStringLiteral("成功"));
  ds.post();
  QVERIFY(ds.hasPendingUpdates());
  QVERIFY_THROWS_EXCEPTION(DbError, ds.deleteRecord());  // no key to delete by
  QVERIFY(ds.hasPendingUpdates());
  QCOMPARE(ds.recordCount(), 4);
}

void TestDataSet::signalsForGrids() {
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员] order by [编号]"));
  // The spies are attached before open() so that its signal is counted too.
  QSignalSpy data(&ds, &DataSet::dataChanged);
  QSignalSpy current(&ds, &DataSet::currentChanged);
  QSignalSpy row(&ds, &DataSet::rowChanged);

  ds.open();
  QCOMPARE(data.count(), 1);
  ds.next();
  QCOMPARE(current.last().at(0).toInt(), 1);
  current.clear();
  ds.next();
  ds.next();
  ds.next();  // already at the end: no move
  // The moves go from row 1 to 2 and from 2 to 3. The third next() only reaches the end and sends
  // nothing.
  QCOMPARE(current.count(), 2);

  data.clear();
  ds.edit();
  ds.setField(1, QStringLiteral("x"));
  ds.post();
  QVERIFY(!row.isEmpty());
  QCOMPARE(row.last().at(0).toInt(), 3);
  QCOMPARE(data.count(), 0);  // one row changed, nothing structural

  ds.setFilter(QStringLiteral("[交费]=0"));
  ds.setFiltered(true);
  // 李四 and 赵六 have 交费 0. Setting the expression while unfiltered sent no signal, so the single one
  // comes from switching the filter on.
  QCOMPARE(data.count(), 1);
  QCOMPARE(current.last().at(0).toInt(), 0);
  ds.deleteRecord();
  QCOMPARE(data.count(), 2);
  ds.close();
  QCOMPARE(data.count(), 3);
  // Closing reports -1 as the current row, the same value recNo() gives when there is no record.
  QCOMPARE(current.last().at(0).toInt(), -1);
  QCOMPARE(ds.recordCount(), 0);
}

void TestDataSet::queryParametersAreTyped() {
  Query q(&conn_);
  q.setSQL(
      QStringLiteral("select [姓名] from [人员] where [登记时间]=:djsj and [交费]>=:jf "
                     "and [编号]<>:bh and [状态]=:zt order by [编号]"));
  // Names come in the order in which they appear in the statement and without their colon.
  QCOMPARE(q.paramNames(), QStringList({"djsj", "jf", "bh", "zt"}));
  q.setParam(QStringLiteral("djsj"), QDate(2024, 1, 5));
  q.setParam(QStringLiteral("jf"), 99.5);
  // A name may be given with its colon, and the next line shows that its case does not matter.
  q.setParam(QStringLiteral(":bh"), 0);
  q.setParam(QStringLiteral("ZT"), QStringLiteral("待介绍"));
  q.open();
  QCOMPARE(q.recordCount(), 1);
  QCOMPARE(q.field(0).toString(), QStringLiteral("张三"));
  q.close();
  q.setParam(QStringLiteral("djsj"), QStringLiteral("2024-01-05"));  // a date as text
  q.open();
  QCOMPARE(q.recordCount(), 1);

  // Unset parameters are Null: the insert writes Null, the comparison finds nothing.
  Query w(&conn_);
  w.setSQL(QStringLiteral("insert into [人员]([姓名],[登记时间],[交费]) values (:xm,:djsj,:jf)"));
  w.setParam(QStringLiteral("xm"), QStringLiteral("O'Neil"));
  // execSQL() returns the number of rows the statement changed.
  QCOMPARE(w.execSQL(), 1);
  QCOMPARE(Column(conn_, QStringLiteral("select typeof([登记时间]) || typeof([交费]) from [人员] "
                                        "where [姓名]='O''Neil'")),
           QStringList{"nullnull"});
  q.close();
  q.clearParams();
  q.open();
  // With every parameter Null each comparison gives Null, and SQL does not count that as true.
  QCOMPARE(q.recordCount(), 0);

  w.setSQL(QStringLiteral("update [人员] set [交费]=[交费]+:je where [状态]=:zt"));
  w.setParam(QStringLiteral("je"), 1.25);
  w.setParam(QStringLiteral("zt"), QStringLiteral("待介绍"));
  // The row added for O'Neil has no 状态, so only 张三 and 李四 match, and 张三 goes from 100 to 101.25.
  QCOMPARE(w.execSQL(), 2);
  QCOMPARE(Column(conn_, QStringLiteral("select [交费] from [人员] where [姓名]='张三'")),
           QStringList{"101.25"});

  w.setSQL(QStringLiteral("select * from [无此表]"));
  try {
    w.execSQL();
    QFAIL("no error");
  } catch (const DbError& e) {
    // The message is SQLite's own text, passed on unchanged.
    QCOMPARE(e.message(), QStringLiteral("no such table: 无此表"));
  }
}

void TestDataSet::replacingTextDiscardsParameters() {
  Query q(&conn_);
  q.setSQL(QStringLiteral("update [人员] set [备注]=:bz where [编号]=:bh"));
  q.setParam(QStringLiteral("bz"), QStringLiteral("旧值"));
  q.setParam(QStringLiteral("bh"), 1);
  QCOMPARE(q.execSQL(), 1);
  q.setSQL(QStringLiteral("update [人员] set [备注]=:bz where [编号]=2"));
  // The new statement uses the same name, bz, and still starts without a value. A leftover would
  // have written 旧值 into the second row.
  QVERIFY(q.param(QStringLiteral("bz")).isNull());
  // SQLite counts a matched row as changed even when, as here, the column was Null already.
  QCOMPARE(q.execSQL(), 1);
  QCOMPARE(Column(conn_, QStringLiteral("select ifnull([备注],'<null>') from [人员] where [编号] "
                                        "in (1,2) order by [编号]")),
           QStringList({"旧值", "<null>"}));

  // Replacing the text closes an open query.
  q.setSQL(QStringLiteral("select * from [人员]"));
  q.open();
  q.setSQL(QStringLiteral("select * from [学历]"));
  QVERIFY(!q.active());
}

// heldSlots() tells how much room the set keeps for its rows. The test follows it through a large
// result, closing, reopening and a much smaller result.
void TestDataSet::closingGivesBackEveryRow() {
  conn_.exec(QStringLiteral(
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
      "insert into [人员]([姓名],[状态],[交费]) select '人' || i, '待介绍', i from n"));
  DataSet ds(&conn_);
  ds.setCommandText(QStringLiteral("select * from [人员]"));
  ds.open();
  ds.setFilter(QStringLiteral("[状态]='待介绍'"));
  ds.setFiltered(true);
  // The 20000 new rows and two of the first four have this 状态.
  QCOMPARE(ds.recordCount(), 20002);
  // All 20004 rows are held, not just the visible ones, with one slot per column and one more for
  // each row: 20004 * 7 = 140028.
  QVERIFY(ds.heldSlots() >= size_t(20004 * (ds.fieldCount() + 1)));

  ds.close();
  QCOMPARE(ds.heldSlots(), size_t(0));
  QCOMPARE(ds.recordCount(), 0);

  // Reopened, it reserves room for about as many rows as last time; closed, none again.
  ds.open();
  QCOMPARE(ds.recordCount(), 20002);
  ds.close();
  QCOMPARE(ds.heldSlots(), size_t(0));

  // A reopening with far fewer rows keeps no room for the many.
  ds.open();
  conn_.exec(QStringLiteral("delete from [人员] where [编号] > 10"));
  ds.requery();
  // The filter is still on after closing and reopening. Keys 1 to 10 remain, and of these 王五 and
  // 赵六 do not match, which leaves 8.
  QCOMPARE(ds.recordCount(), 8);
  // Ten rows need about 70 slots. The limit leaves some slack but is far below the 140028 of the
  // large result.
  QVERIFY2(ds.heldSlots() < 1000, qPrintable(QString::number(ds.heldSlots())));
}

void TestDataSet::valuesKeepKindAndContentThroughCopies() {
  // Static because fromRawData() below does not copy the characters, so the array has to outlive
  // every value that refers to it.
  static const char16_t raw[] = u"原样";
  // The cases sit at the edges of the kinds: an invalid QDate counts as Null while a null QString
  // is still Text, 1 << 62 uses a high bit of the integer, and the texts include literals,
  // borrowed characters, a cut-out part and a long one.
  const QList<QPair<Value, ValueType>> cases = {
      {Value(), ValueType::Null},
      {Value(std::int64_t(-7)), ValueType::Integer},
      {Value(std::int64_t(1) << 62), ValueType::Integer},
      {Value(0.5), ValueType::Real},
      {Value(-0.0), ValueType::Real},
      {Value(QDate(1900, 1, 1)), ValueType::Date},
      {Value(QDate()), ValueType::Null},
      {Value(QString()), ValueType::Text},
      {Value(QStringLiteral("")), ValueType::Text},
      {Value(QStringLiteral("静态")), ValueType::Text},
      {Value(QString::fromRawData(reinterpret_cast<const QChar*>(raw), 2)), ValueType::Text},
      {Value(QString::fromUtf8("张三").mid(1)), ValueType::Text},
      {Value(QString(1000, u'长')), ValueType::Text},
  };
  // Small on purpose: a row of them is what a list holds in memory.
  QCOMPARE(sizeof(Value), sizeof(QString));
  for (const auto& [value, kind] : cases) {
    QCOMPARE(value.type(), kind);
    Value copy = value;
    QCOMPARE(copy.type(), kind);
    QVERIFY(copy == value);
    QCOMPARE(copy.toString(), value.toString());
    Value moved = std::move(copy);
    QCOMPARE(moved.type(), kind);
    QCOMPARE(moved.toString(), value.toString());
    // Reading a moved-from value is intended here: moving out of a Value leaves it Null, not in an
    // unspecified state.
    QVERIFY(copy.isNull());
    // First assigns to a value that was moved from, then assigns it to itself. Neither may lose
    // the content.
    copy = moved;
    copy = copy;
    QVERIFY(copy == value);
  }
  QCOMPARE(Value(std::int64_t(1) << 62).toInt(), std::int64_t(1) << 62);
  QCOMPARE(Value(0.5).toDouble(), 0.5);
  QCOMPARE(Value(QDate(1900, 1, 1)).toDate(), QDate(1900, 1, 1));
  QCOMPARE(Value(QString::fromUtf8("张三").mid(1)).toString(), QStringLiteral("三"));
  // Equality includes the kind, so integer 1 and real 1.0 differ although they are the same
  // number.
  QVERIFY(!(Value(1) == Value(1.0)));
  QVERIFY(!(Value(QStringLiteral("1")) == Value(1)));
}

// The short decimals of the server's text form read exactly as strtod reads them; what they
// cannot read is left to strtod.
void TestDataSet::shortDecimals_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("read");
  // Accepted are an optional minus and at most 15 digits with an optional point. Leading zeros are
  // fine, and the point may come first, as in .5.
  for (const char* t : {"0", "-0", "-0.0", "0.1", "0.30", "1.15", "-50", "171.5", "00012.50", ".5",
                        "999999999999.99", "123456789012345", "0.00000000000001", "99999999.99"})
    QTest::newRow(t) << QByteArray(t) << true;
  // Refused are 16 digits or more, a point with no digit after it, exponents, words, a plus sign
  // and spaces. Refusing is not an error: the caller can still turn to strtod.
  for (const char* t : {"", "-", ".", "1.", "1234567890123456", "0.1234567890123456", "1.5e3",
                        "1e-7", "NaN", "Infinity", "-Infinity", "1.2.3", "+5", " 5", "5 "})
    QTest::newRow(t[0] ? t : "(empty)") << QByteArray(t) << false;
}

void TestDataSet::shortDecimals() {
  QFETCH(QByteArray, text);
  QFETCH(bool, read);
  // A starting value that none of the accepted texts stands for, so a parser that reports success
  // without storing a result fails the comparison.
  double v = 12345;
  QCOMPARE(db::detail::ParseShortDecimal(text.constData(), int(text.size()), v), read);
  if (!read) return;
  const double expected = std::strtod(text.constData(), nullptr);
  // Comparing with == would let 0.0 pass for -0.0, and the rows -0 and -0.0 are there to catch
  // that.
  QVERIFY2(std::memcmp(&v, &expected, sizeof v) == 0,  // the same bits, sign of zero included
           qPrintable(QStringLiteral("%1 vs %2").arg(v, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// Dates in the engines' text form read as the Julian day QDate gives, and only real dates.
void TestDataSet::dateDays_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QDate>("date");  // invalid: not read
  // 2000 is a leap year and 1900 is not. 1582-10-10 falls into the days skipped when the Gregorian
  // calendar was introduced, but QDate applies that calendar to all years, so it is valid. A time
  // after a space or T is accepted and ignored, while a stray letter makes the text unreadable.
  const std::pair<const char*, QDate> cases[] = {
      {"2024-02-29", QDate(2024, 2, 29)},
      {"2000-02-29", QDate(2000, 2, 29)},
      {"0001-01-01", QDate(1, 1, 1)},
      {"9999-12-31", QDate(9999, 12, 31)},
      {"1582-10-10", QDate(1582, 10, 10)},
      {"2021-06-01 09:30:00", QDate(2021, 6, 1)},
      {"2021-06-01T09:30", QDate(2021, 6, 1)},
      {"2023-02-29", {}},
      {"1900-02-29", {}},
      {"0000-01-01", {}},
      {"2021-04-31", {}},
      {"2021-00-10", {}},
      {"2021-13-01", {}},
      {"2021-06-00", {}},
      {"2021-06-32", {}},
      {"2021-6-1", {}},
      {"2021-06-01x", {}},
      {"2021/06/01", {}},
      {"", {}},
  };
  for (const auto& [text, date] : cases) QTest::newRow(text[0] ? text : "(empty)") << QByteArray(text) << date;
}

void TestDataSet::dateDays() {
  QFETCH(QByteArray, text);
  QFETCH(QDate, date);
  std::int64_t day = -1;
  // The parser's answer has to agree with the validity of the expected date, so an invalid QDate
  // in the table means that the text must be refused.
  QCOMPARE(db::detail::ParseDateDay(text.constData(), int(text.size()), day), date.isValid());
  if (date.isValid()) QCOMPARE(day, date.toJulianDay());
}

// Every day of three centuries, leap days and month ends included.
void TestDataSet::everyDateDay() {
  // Runs from 1899 to the end of 2199, which takes in 1900 and 2100, without a leap day, and 2000,
  // with one.
  for (QDate d(1899, 1, 1); d.year() < 2200; d = d.addDays(1)) {
    const QByteArray t = d.toString(Qt::ISODate).toLatin1();
    std::int64_t day = -1;
    QVERIFY(db::detail::ParseDateDay(t.constData(), int(t.size()), day));
    QCOMPARE(day, d.toJulianDay());
  }
}

// Starts without a GUI, as signals and the database need none. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataSet)
#include "test_dataset.moc"
