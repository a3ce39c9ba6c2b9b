#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/os/settings.h"
#include "store/builder.h"
#include "store/password.h"
#include "store/schema.h"
#include "store/schemaversion.h"
#include "support/home.h"

namespace {

// The delivered tables: column name and kind (A auto-number, I integer, R number, D date,
// T text or long text), in order.
const QList<QPair<QString, QString>> kExpected = {
    {"求职登记",
     "编号 A,姓名 T,状态 T,性别 T,交费 R,身份证号 T,出生日期 D,身高 R,专业 T,学历 T,毕业时间 D,"
     "固话 T,手机 T,QQ T,电子邮箱 T,登记时间 D,欲从事岗位 T,家庭住址 T,待遇要求 T,求职区域意向 T,"
     "工作经历 T,备注 T,照片 T"},
    {"单位登记",
     "编号 A,登记时间 D,单位名称 T,单位地址 T,乘车路线 T,联系人 T,联系方式 T,执照注册号 T,"
     "主营项目简介 T,备注 T"},
    {"用工登记",
     "编号 A,登记时间 D,状态 T,工作地点 T,岗位名称 T,性别 T,年龄要求 T,学历 T,专业 T,外语要求 T,"
     "工作经验 T,其它条件 T,工资 T,提成 T,休息日 T,工作时间 T,保险 T,公积金 T,试用期时间 T,"
     "试用期待遇 T,食宿 T,交通 T,其它待遇 T"},
    {"职介登记", "ID A,编号 I,介绍时间 D,求职人员 T,招工单位 T,招工工种 T,介绍结果 T,说明 T"},
    {"收费登记", "ID A,编号 I,求职人员 T,收退 T,金额 R,发生时间 D,说明 T"},
    {"工作人员", "编号 A,职员姓名 T,职员编号 T,电话号码 T,手机号码 T,所在部门 T,操作密码 T"},
    {"用户信息",
     "用户名称 T,联系电话 T,电子邮箱 T,公司网址 T,联系地址 T,图片路径 T,图片宽度 I,图片高度 I,"
     "显示方式 I"},
    {"工种设置", "编号 A,工种名称 T,工种简介 T"},
    {"工作区域", "编号 A,名称 T"},
    {"学历", "编号 A,名称 T"},
    {"年龄要求", "编号 A,名称 T"},
    {"外语要求", "编号 A,名称 T"},
    {"工作经验", "编号 A,名称 T"},
    {"工资", "编号 A,名称 T"},
    {"提成", "编号 A,名称 T"},
    {"休息日", "编号 A,名称 T"},
    {"保险", "编号 A,名称 T"},
    {"公积金", "编号 A,名称 T"},
    {"试用期时间", "编号 A,名称 T"},
    {"食宿", "编号 A,名称 T"},
    {"交通", "编号 A,名称 T"},
    {"操作日志", "ID A,时间 T,操作员 T,工作站 T,动作 T,对象 T,编号 T,内容 T,校验 T"},
};

// The key flag is looked at first: an INTEGER key gives A, a key of another type a bare "?". An
// unlisted type keeps its name, so ("NUMERIC", false) gives "?NUMERIC" and the failed comparison
// shows what was found.
QString Kind(const QString& type, bool pk) {
  if (pk) return type == QStringLiteral("INTEGER") ? QStringLiteral("A") : QStringLiteral("?");
  if (type == QStringLiteral("INTEGER")) return QStringLiteral("I");
  if (type == QStringLiteral("REAL")) return QStringLiteral("R");
  if (type == QStringLiteral("DATE")) return QStringLiteral("D");
  if (type == QStringLiteral("TEXT")) return QStringLiteral("T");
  return QStringLiteral("?") + type;
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that
// checks for the absence of something has to check the size too.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Initdb() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/quovant-initdb");
}

// The child process inherits the rest of the environment, but a password set in the shell that
// runs the tests must not compete with the ini setting that initdbTool() writes.
QProcessEnvironment CleanEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QUOVANT_DB_PASSWORD"));
  return env;
}

}  // namespace

class TestSchema : public QObject {
  Q_OBJECT
 private slots:
  void tablesColumnsAndTypes();
  void indexes();
  void deliveredRows();
  void lookupAndJobTypeEntries();
  void encrypted();
  void builderRefusesExistingFile();
  void initdbTool();

 private:
  TestHome home_;
};

void TestSchema::tablesColumnsAndTypes() {
  db::Connection layer;
  layer.open(home_.dbFile(), home_.key());
  QStringList expectedTables;
  for (const auto& [table, columns] : kExpected) {
    expectedTables.append(table);
    QStringList actual;
    // In a table_info row, 1 is the column name, 2 the declared type and 5 the key position, 0 for
    // a column outside the key. 编号 with INTEGER and 1 becomes "编号 A".
    for (const QVariantList& r : home_.rows(QStringLiteral("pragma table_info([%1])").arg(table)))
      actual.append(r[1].toString() + u' ' + Kind(r[2].toString(), r[5].toInt() != 0));
    QCOMPARE(actual.join(u','), columns);
    // table_info does not report AUTOINCREMENT, so it is looked for in the stored CREATE
    // statement.
    const QString sql =
        home_
            .scalar(QStringLiteral("select sql from sqlite_master where type='table' and name=?"),
                    {table})
            .toString();
    // The space before the A ties the match to a kind and not to a letter inside a column name.
    // 用户信息 has no such column, so there the word must be absent.
    QCOMPARE(sql.contains(QStringLiteral("AUTOINCREMENT")), columns.contains(QStringLiteral(" A")));

    // The data layer reads the same names and kinds back from "select *".
    db::DataSet ds(&layer);
    ds.setCommandText(QStringLiteral("select * from [%1]").arg(table));
    ds.open();
    QStringList read;
    for (int i = 0; i < ds.fieldCount(); ++i) {
      const db::ColumnKind k = ds.fieldInfo(i).kind;
      // Kinds other than the four named here count as text.
      const char* kind = k == db::ColumnKind::AutoNumber ? "A"
                         : k == db::ColumnKind::Integer  ? "I"
                         : k == db::ColumnKind::Real     ? "R"
                         : k == db::ColumnKind::Date     ? "D"
                                                         : "T";
      read.append(ds.fieldName(i) + u' ' + QLatin1String(kind));
    }
    QCOMPARE(read.join(u','), columns);
  }
  QStringList actualTables;
  for (const QVariantList& r : home_.rows(QStringLiteral(
           "select name from sqlite_master where type='table' and name<>'sqlite_sequence'")))
    actualTables.append(r[0].toString());
  std::sort(expectedTables.begin(), expectedTables.end());
  std::sort(actualTables.begin(), actualTables.end());
  QCOMPARE(actualTables, expectedTables);

  // The names the code uses are those of the file.
  QStringList fromCode;
  // The code's table names come from two lists, the base tables and the objects added later. A
  // table named in both would appear twice here and fail the comparison.
  for (const schema::Table& t : schema::Tables()) fromCode.append(t.name);
  for (const schemaversion::Object& o : schemaversion::AddedObjects())
    if (o.type == QStringLiteral("table")) fromCode.append(o.name);
  std::sort(fromCode.begin(), fromCode.end());
  QCOMPARE(fromCode, expectedTables);
  // Matches the kExpected entries made up of just 编号 and 名称, from 工作区域 to 交通; 工种设置 has a third
  // column and is not one of them.
  QCOMPARE(schema::LookupTables().size(), 13);
  for (const schema::LookupTable& l : schema::LookupTables())
    QVERIFY2(expectedTables.contains(l.table), qPrintable(l.table));
}

void TestSchema::indexes() {
  const QList<QPair<QString, QString>> wanted = {{"职介登记", "编号"},
                                                 {"职介登记", "招工单位"},
                                                 {"用工登记", "工作地点"},
                                                 {"单位登记", "单位名称"},
                                                 {"收费登记", "编号"},
                                                 {"求职登记", "登记时间"},
                                                 {"单位登记", "登记时间"},
                                                 {"用工登记", "登记时间"},
                                                 {"职介登记", "介绍时间"}};
  for (const auto& [table, column] : wanted) {
    bool found = false;
    // Column 1 of index_list is the index name and column 2 of index_info the indexed column's
    // name. The column may stand at any position of any index on the table, so a combined index
    // satisfies the check as well.
    for (const QVariantList& idx : home_.rows(QStringLiteral("pragma index_list([%1])").arg(table)))
      for (const QVariantList& col :
           home_.rows(QStringLiteral("pragma index_info([%1])").arg(idx[1].toString())))
        found = found || col[2].toString() == column;
    QVERIFY2(found, qPrintable(table + u'.' + column));
  }
  // The delivered file holds exactly the program's own objects (and the engine's counter).
  QStringList own{QStringLiteral("table sqlite_sequence")};
  for (const schema::Object& o : schema::OwnObjects())
    own.append(QStringLiteral("%1 %2").arg(o.type == schema::ObjectType::Table     ? "table"
                                           : o.type == schema::ObjectType::Trigger ? "trigger"
                                                                                   : "index",
                                           o.name));
  QStringList present;
  // sqlite_master also lists indexes SQLite makes by itself for UNIQUE constraints, so adding such
  // a constraint would fail this comparison unless OwnObjects() names the index.
  for (const QVariantList& row : home_.rows(QStringLiteral("select type, name from sqlite_master")))
    present.append(row[0].toString() + u' ' + row[1].toString());
  own.sort();
  present.sort();
  QCOMPARE(present, own);

  // Operator names come back in stored order, the super user first.
  TestHome other;
  // The insert goes to a second home because deliveredRows() expects exactly one operator in
  // home_.
  other.exec(QStringLiteral("insert into [工作人员] ([职员姓名],[操作密码]) values (?,?)"),
             {QStringLiteral("张丽"), QStringLiteral("x")});
  const auto names = other.rows(QStringLiteral("select [职员姓名] from [工作人员]"));
  QCOMPARE(names.size(), 2);
  QCOMPARE(names[0][0].toString(), QStringLiteral("超级用户"));
}

void TestSchema::deliveredRows() {
  const auto info = home_.rows(QStringLiteral("select * from [用户信息]"));
  QCOMPARE(info.size(), 1);
  for (int i = 0; i < 6; ++i) {
    // A null would also turn into an empty string below, so it has to be ruled out first.
    QVERIFY(!info[0][i].isNull());
    QCOMPARE(info[0][i].toString(), QString());
  }
  QCOMPARE(info[0][6].toInt(), 450);
  QCOMPARE(info[0][7].toInt(), 300);
  QCOMPARE(info[0][8].toInt(), 2);

  const auto ops = home_.rows(QStringLiteral("select * from [工作人员]"));
  QCOMPARE(ops.size(), 1);
  QCOMPARE(ops[0][1].toString(), QStringLiteral("超级用户"));
  const QString stored = ops[0][6].toString();
  QVERIFY2(stored.startsWith(QStringLiteral("pbkdf2-sha256$600000$")), qPrintable(stored));
  QVERIFY(stored.size() <= 128);
  QVERIFY(VerifyPassword(QStringLiteral("5276"), stored));
  QVERIFY(!VerifyPassword(QStringLiteral("5276 "), stored));

  for (const char* t : {"求职登记", "单位登记", "用工登记", "职介登记", "收费登记"})
    QCOMPARE(home_.scalar(QStringLiteral("select count(*) from [%1]").arg(t)).toInt(), 0);
}

void TestSchema::lookupAndJobTypeEntries() {
  for (const schema::LookupTable& l : schema::LookupTables()) {
    QStringList names;
    for (const QVariantList& r : home_.rows(QStringLiteral("select [名称] from [%1]").arg(l.table)))
      names.append(r[0].toString());
    QVERIFY2(names.size() >= 3, qPrintable(l.table));
    // A null name becomes an empty string in toString(), so this catches both null and empty
    // entries.
    QVERIFY2(!names.contains(QString()), qPrintable(l.table));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
  }
  // True for exactly one match; a missing entry and a duplicated one both fail.
  const auto has = [&](const QString& table, const QString& name) {
    return home_
               .scalar(QStringLiteral("select count(*) from [%1] where [名称]=?").arg(table),
                       {name})
               .toInt() == 1;
  };
  QVERIFY(has("学历", "不限"));
  QVERIFY(has("工资", "面议"));
  QVERIFY(has("休息日", "双休"));
  QVERIFY(has("保险", "五险一金"));
  QVERIFY(has("食宿", "包吃包住"));
  QVERIFY(has("试用期时间", "无试用期"));

  QStringList jobs;
  for (const QVariantList& r :
       home_.rows(QStringLiteral("select [工种名称],[工种简介] from [工种设置]"))) {
    QVERIFY2(!r[1].toString().isEmpty(), qPrintable(r[0].toString()));
    jobs.append(r[0].toString());
  }
  for (const char* j : {"普工", "电工", "焊工", "厨师", "服务员", "保安", "司机", "文员", "会计",
                        "销售", "保洁", "家政", "育婴师"})
    QVERIFY2(jobs.contains(QString::fromUtf8(j)), j);
}

void TestSchema::encrypted() {
  const QByteArray bytes = ReadFile(home_.dbFile());
  // Rules out the empty array of an unreadable file, for which the three absence checks below
  // would pass.
  QVERIFY(bytes.size() > 4096);
  QVERIFY(!bytes.startsWith("SQLite format 3"));
  // An unencrypted SQLite file keeps its CREATE statements, table names included, as readable
  // text.
  QVERIFY(!bytes.contains("CREATE TABLE"));
  QVERIFY(!bytes.contains(QStringLiteral("求职登记").toUtf8()));
  QVERIFY(!QFile::exists(home_.dbFile() + QStringLiteral("-journal")));
  QVERIFY(!QFile::exists(home_.dbFile() + QStringLiteral("-wal")));
  QCOMPARE(home_.scalar(QStringLiteral("pragma journal_mode")).toString(),
           QStringLiteral("delete"));

  // No key, an unrelated key and the right key with one character more must all be refused, and
  // the file must come through the failed attempts byte for byte the same.
  for (const QString& key : {QString(), QStringLiteral("wrong"), home_.key() + u'x'}) {
    db::Connection c;
    QVERIFY_THROWS_EXCEPTION(db::DbError, c.open(home_.dbFile(), key));
    QVERIFY(!c.isOpen());
  }
  QCOMPARE(ReadFile(home_.dbFile()), bytes);
}

void TestSchema::builderRefusesExistingFile() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("x/data/tessary.zrd"));
  QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
  {
    // The inner block closes the file, which flushes the text to disk before the builder meets it.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("precious");
  }
  try {
    BuildDeliveredDatabase(file, QStringLiteral("k"));
    // QFAIL returns from the slot and does not throw, so the handler below does not swallow it.
    QFAIL("an existing file was accepted");
  } catch (const db::DbError& e) {
    QVERIFY2(e.message().contains(file), qPrintable(e.message()));
  }
  QCOMPARE(ReadFile(file), QByteArray("precious"));
}

void TestSchema::initdbTool() {
  QVERIFY2(QFile::exists(Initdb()), "quovant-initdb is not built");
  QTemporaryDir dir;
  const QString home = dir.filePath(QStringLiteral("新目录"));  // created by the tool
  QProcess p;
  p.setProcessEnvironment(CleanEnvironment());

  p.start(Initdb(), {});
  QVERIFY(p.waitForFinished(-1));
  QVERIFY(p.exitCode() != 0);
  QVERIFY(p.readAllStandardError().contains("usage"));

  // The password setting of the directory is the key.
  QVERIFY(QDir().mkpath(home));
  {
    QFile ini(os::IniPath(home));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[tessary]\nDatabasePassword=另一个密码\n");
  }
  p.start(Initdb(), {home});
  QVERIFY(p.waitForFinished(-1));
  QCOMPARE(p.exitCode(), 0);
  const QString file = os::DatabaseFile(home);
  // The whole output must be the path and a line end. It is decoded from the local encoding
  // because the directory name is not ASCII.
  QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(), file);
  {
    db::Connection c;
    c.open(file, QStringLiteral("另一个密码"));
    QVERIFY(c.isOpen());
    db::Connection shipped;
    // Without this, a file that opens under any key would pass as well.
    QVERIFY_THROWS_EXCEPTION(db::DbError, shipped.open(file, QStringLiteral("mq35ke92vbnx")));
  }

  // A second run on the same directory must exit with 1, name the file on the error stream, print
  // nothing on standard output and leave the content as it was.
  const QByteArray first = ReadFile(file);
  p.start(Initdb(), {home});
  QVERIFY(p.waitForFinished(-1));
  QCOMPARE(p.exitCode(), 1);
  QVERIFY(QString::fromLocal8Bit(p.readAllStandardError()).contains(file));
  QVERIFY(p.readAllStandardOutput().isEmpty());
  QCOMPARE(ReadFile(file), first);
}

// No window is needed, but Initdb() relies on the QCoreApplication this macro creates.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
