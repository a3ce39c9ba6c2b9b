/*
 * Describes the database as data: the tables with their columns, the indexes and the objects of
 * later versions. BuildTables is the base; ServerType translates its declared types for the
 * server, and BuildOwnObjects walks the same tables before adding the indexes and what
 * schemaversion supplies. Tables, LookupTables and OwnObjects build their list on the first call
 * and hand out the same one afterwards. The order of entries is the order of creation, so a table
 * must stand before the indexes and triggers built on it.
 */
#include "store/schema.h"

#include "store/schemaversion.h"
#include "store/seekercheck.h"

namespace schema {

namespace {

// These strings do double duty: they are the declared types of the columns and the values
// ServerType compares against. A type spelled in another way would match no branch there and
// become text on the server, so new columns should use these constants.
const QString kAuto = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
const QString kInt = QStringLiteral("INTEGER");
const QString kReal = QStringLiteral("REAL");
const QString kText = QStringLiteral("TEXT");
const QString kDate = QStringLiteral("DATE");

Table Lookup(const QString& name) {
  return Table{name, {{QStringLiteral("编号"), kAuto}, {QStringLiteral("名称"), kText}}};
}

QList<Table> BuildTables() {
  QList<Table> t;
  t.append(Table{kSeekers,
                 {
                     {QStringLiteral("编号"), kAuto},       {QStringLiteral("姓名"), kText},
                     {QStringLiteral("状态"), kText},       {QStringLiteral("性别"), kText},
                     {QStringLiteral("交费"), kReal},       {QStringLiteral("身份证号"), kText},
                     {QStringLiteral("出生日期"), kDate},   {QStringLiteral("身高"), kReal},
                     {QStringLiteral("专业"), kText},       {QStringLiteral("学历"), kText},
                     {QStringLiteral("毕业时间"), kDate},   {QStringLiteral("固话"), kText},
                     {QStringLiteral("手机"), kText},       {QStringLiteral("QQ"), kText},
                     {QStringLiteral("电子邮箱"), kText},   {QStringLiteral("登记时间"), kDate},
                     {QStringLiteral("欲从事岗位"), kText}, {QStringLiteral("家庭住址"), kText},
                     {QStringLiteral("待遇要求"), kText},   {QStringLiteral("求职区域意向"), kText},
                     {QStringLiteral("工作经历"), kText},   {QStringLiteral("备注"), kText},
                     {QStringLiteral("照片"), kText},
                 }});
  t.append(Table{kEmployers,
                 {
                     {QStringLiteral("编号"), kAuto},
                     {QStringLiteral("登记时间"), kDate},
                     {QStringLiteral("单位名称"), kText},
                     {QStringLiteral("单位地址"), kText},
                     {QStringLiteral("乘车路线"), kText},
                     {QStringLiteral("联系人"), kText},
                     {QStringLiteral("联系方式"), kText},
                     {QStringLiteral("执照注册号"), kText},
                     {QStringLiteral("主营项目简介"), kText},
                     {QStringLiteral("备注"), kText},
                 }});
  t.append(Table{kOpenings,
                 {
                     {QStringLiteral("编号"), kAuto},       {QStringLiteral("登记时间"), kDate},
                     {QStringLiteral("状态"), kText},       {QStringLiteral("工作地点"), kText},
                     {QStringLiteral("岗位名称"), kText},   {QStringLiteral("性别"), kText},
                     {QStringLiteral("年龄要求"), kText},   {QStringLiteral("学历"), kText},
                     {QStringLiteral("专业"), kText},       {QStringLiteral("外语要求"), kText},
                     {QStringLiteral("工作经验"), kText},   {QStringLiteral("其它条件"), kText},
                     {QStringLiteral("工资"), kText},       {QStringLiteral("提成"), kText},
                     {QStringLiteral("休息日"), kText},     {QStringLiteral("工作时间"), kText},
                     {QStringLiteral("保险"), kText},       {QStringLiteral("公积金"), kText},
                     {QStringLiteral("试用期时间"), kText}, {QStringLiteral("试用期待遇"), kText},
                     {QStringLiteral("食宿"), kText},       {QStringLiteral("交通"), kText},
                     {QStringLiteral("其它待遇"), kText},
                 }});
  // Here and in the fee table the generated key is ID, while 编号 is an ordinary integer that may
  // repeat: its index in BuildOwnObjects is not unique. Code that means one row must go by ID.
  t.append(Table{kReferrals,
                 {
                     {QStringLiteral("ID"), kAuto},
                     {QStringLiteral("编号"), kInt},
                     {QStringLiteral("介绍时间"), kDate},
                     {QStringLiteral("求职人员"), kText},
                     {QStringLiteral("招工单位"), kText},
                     {QStringLiteral("招工工种"), kText},
                     {QStringLiteral("介绍结果"), kText},
                     {QStringLiteral("说明"), kText},
                 }});
  t.append(Table{kFees,
                 {
                     {QStringLiteral("ID"), kAuto},
                     {QStringLiteral("编号"), kInt},
                     {QStringLiteral("求职人员"), kText},
                     {QStringLiteral("收退"), kText},
                     {QStringLiteral("金额"), kReal},
                     {QStringLiteral("发生时间"), kDate},
                     {QStringLiteral("说明"), kText},
                 }});
  t.append(Table{kOperators,
                 {
                     {QStringLiteral("编号"), kAuto},
                     {QStringLiteral("职员姓名"), kText},
                     {QStringLiteral("职员编号"), kText},
                     {QStringLiteral("电话号码"), kText},
                     {QStringLiteral("手机号码"), kText},
                     {QStringLiteral("所在部门"), kText},
                     {QStringLiteral("操作密码"), kText},
                 }});
  // The one table here without a generated key, so nothing in the schema numbers its rows or
  // limits how many there are.
  t.append(Table{kUserInfo,
                 {
                     {QStringLiteral("用户名称"), kText},
                     {QStringLiteral("联系电话"), kText},
                     {QStringLiteral("电子邮箱"), kText},
                     {QStringLiteral("公司网址"), kText},
                     {QStringLiteral("联系地址"), kText},
                     {QStringLiteral("图片路径"), kText},
                     {QStringLiteral("图片宽度"), kInt},
                     {QStringLiteral("图片高度"), kInt},
                     {QStringLiteral("显示方式"), kInt},
                 }});
  t.append(Table{kJobTypes,
                 {
                     {QStringLiteral("编号"), kAuto},
                     {QStringLiteral("工种名称"), kText},
                     {QStringLiteral("工种简介"), kText},
                 }});
  // The eight tables above and the thirteen lookup tables make 21. An entry added to LookupTables
  // reaches Tables and OwnObjects through this loop, with no column list of its own.
  for (const LookupTable& l : LookupTables()) t.append(Lookup(l.table));
  return t;
}

}  // namespace

QStringList SeekerEducationLevels() {
  return {QStringLiteral("小学"),   QStringLiteral("初中"),  QStringLiteral("高中"),
          QStringLiteral("中专"),   QStringLiteral("大专"),  QStringLiteral("本科"),
          QStringLiteral("研究生"), QStringLiteral("博士生")};
}

// Table name and caption are separate because they can differ: the table 学历 is shown as 学历要求. The
// position in this list also sets the order in which the tables are created.
const QList<LookupTable>& LookupTables() {
  static const QList<LookupTable> tables = {
      {QStringLiteral("工作区域"), QStringLiteral("ADODS_gzqy"), QStringLiteral("工作区域")},
      {QStringLiteral("学历"), QStringLiteral("ADODS_xl"), QStringLiteral("学历要求")},
      {QStringLiteral("年龄要求"), QStringLiteral("ADODS_nlyq"), QStringLiteral("年龄要求")},
      {QStringLiteral("外语要求"), QStringLiteral("ADODS_wyyq"), QStringLiteral("外语要求")},
      {QStringLiteral("工作经验"), QStringLiteral("ADODS_gzjy"), QStringLiteral("工作经验")},
      {QStringLiteral("工资"), QStringLiteral("ADODS_gz"), QStringLiteral("工资")},
      {QStringLiteral("提成"), QStringLiteral("ADODS_tc"), QStringLiteral("提成")},
      {QStringLiteral("休息日"), QStringLiteral("ADODS_xxr"), QStringLiteral("休息日")},
      {QStringLiteral("保险"), QStringLiteral("ADODS_bx"), QStringLiteral("保险")},
      {QStringLiteral("公积金"), QStringLiteral("ADODS_gjj"), QStringLiteral("公积金")},
      {QStringLiteral("试用期时间"), QStringLiteral("ADODS_syqsj"), QStringLiteral("试用期时间")},
      {QStringLiteral("食宿"), QStringLiteral("ADODS_ss"), QStringLiteral("食宿")},
      {QStringLiteral("交通"), QStringLiteral("ADODS_jt"), QStringLiteral("交通")},
  };
  return tables;
}

QString ServerType(const Column& column) {
  // "by default" rather than "always" lets an insert carry its own key and still numbers the rows
  // that leave it out. In PostgreSQL explicit keys do not advance the sequence behind the column,
  // so it has to be moved on after rows are inserted with their own numbers.
  if (column.type == kAuto) return QStringLiteral("integer generated by default as identity primary key");
  if (column.type == kInt) return QStringLiteral("integer");
  if (column.type == kDate) return QStringLiteral("date");
  // REAL covers both money and measures, so the column name decides. 交费 and 金额 get exact decimals,
  // twelve digits before the point and two after, so sums gather no binary rounding errors; 身高
  // becomes double precision. A new money column has to be named here.
  if (column.type == kReal)
    return column.name == u"交费" || column.name == u"金额"
               ? QStringLiteral("numeric(14,2)")
               : QStringLiteral("double precision");
  return QStringLiteral("text");
}

// BuildOwnObjects picks by position, 0 for employers and 1 for operators, so the order is fixed.
// The second index leaves out null names, and a query without a condition that implies not-null
// cannot use it.
QStringList UniqueNameIndexes() {
  return {QStringLiteral("CREATE UNIQUE INDEX [单位登记_单位名称] ON [单位登记] ([单位名称])"),
          QStringLiteral("CREATE UNIQUE INDEX [工作人员_职员姓名] ON [工作人员] ([职员姓名]) "
                         "WHERE [职员姓名] IS NOT NULL")};
}

const QList<Table>& Tables() {
  static const QList<Table> tables = BuildTables();
  return tables;
}

namespace {

// The names are bracketed here but `columns` goes in as written, so a caller can pass a bracketed
// column list or an expression such as (trim([状态])).
Object Index(const QString& name, const QString& table, const QString& columns) {
  return Object{ObjectType::Index, name,
                QStringLiteral("CREATE INDEX [%1] ON [%2] (%3)").arg(name, table, columns)};
}

QList<Object> BuildOwnObjects() {
  QList<Object> list;
  for (const Table& t : Tables()) list.append(Object{ObjectType::Table, t.name, QString()});
  // No index on 工作人员.职员姓名: the name lists read "select [职员姓名] from [工作人员]"
  // in stored order, and a covering index would return them sorted by code point instead.
  list.append(Index(QStringLiteral("职介登记_编号"), kReferrals, QStringLiteral("[编号]")));
  list.append(Index(QStringLiteral("职介登记_招工单位"), kReferrals, QStringLiteral("[招工单位]")));
  list.append(Index(QStringLiteral("用工登记_工作地点"), kOpenings, QStringLiteral("[工作地点]")));
  list.append(Index(QStringLiteral("收费登记_编号"), kFees, QStringLiteral("[编号]")));
  // Employer and operator names are unique whichever connection writes them. The operators'
  // index is partial so that the name lists' plain scan never reads it (see above).
  list.append(Object{ObjectType::Index, QStringLiteral("单位登记_单位名称"), UniqueNameIndexes()[0]});
  list.append(Object{ObjectType::Index, QStringLiteral("工作人员_职员姓名"), UniqueNameIndexes()[1]});
  // The fee records of a period: the list by date, and each direction's count and sum read
  // from the index alone.
  list.append(Index(QStringLiteral("收费登记_发生时间"), kFees, QStringLiteral("[发生时间]")));
  // Column order matters: an equality on 收退 narrows to one direction, the date range then runs on
  // 发生时间 within it, and 金额 and 求职人员 ride along so the table itself need not be read. With the date
  // first, both directions of the period would be scanned.
  list.append(Index(QStringLiteral("收费登记_收退"), kFees,
                    QStringLiteral("[收退],[发生时间],[金额],[求职人员]")));
  // The statistics of a period read each table's rows of a date range, with the texts the
  // job types are looked for in, from these indexes alone and in their order. The current
  // seekers and openings by status too, through trim([状态]): the lists and pickers that
  // select on [状态] itself rely on the stored order, and an index on the bare column would
  // hand them its own.
  list.append(Index(QStringLiteral("求职登记_登记时间"), kSeekers, QStringLiteral("[登记时间],[欲从事岗位]")));
  list.append(Index(QStringLiteral("单位登记_登记时间"), kEmployers, QStringLiteral("[登记时间]")));
  list.append(Index(QStringLiteral("用工登记_登记时间"), kOpenings, QStringLiteral("[登记时间],[岗位名称]")));
  list.append(Index(QStringLiteral("职介登记_介绍时间"), kReferrals,
                    QStringLiteral("[介绍时间],[招工工种],[介绍结果]")));
  // An expression index serves only a query that holds the same expression, so a statement has to
  // write trim([状态]) to gain from it. A stored "待介绍 " and "待介绍" share one key here.
  list.append(Index(QStringLiteral("求职登记_状态"), kSeekers, QStringLiteral("(trim([状态])),[欲从事岗位]")));
  list.append(Index(QStringLiteral("用工登记_状态"), kOpenings, QStringLiteral("(trim([状态])),[岗位名称]")));
  // The registration dialog's duplicate look-ups compare these expressions.
  list.append(Index(QStringLiteral("求职登记_身份证号"), kSeekers, seekercheck::kIdKey));
  // The expression comes from seekercheck. Changing that constant does not alter the index in an
  // existing file, which keeps the expression it was built with.
  list.append(Index(QStringLiteral("求职登记_手机"), kSeekers, seekercheck::kMobileKey));
  // The objects of the later schema versions.
  for (const schemaversion::Object& o : schemaversion::AddedObjects()) {
    // Only "trigger" and "index" are tested; other type text, "table" included, becomes Table. A
    // view added to that list would need a branch of its own.
    const ObjectType type = o.type == QLatin1String("trigger") ? ObjectType::Trigger
                            : o.type == QLatin1String("index") ? ObjectType::Index
                                                                : ObjectType::Table;
    list.append(Object{type, o.name, o.sql, o.version});
  }
  return list;
}

}  // namespace

// Building the list calls Tables and schemaversion::AddedObjects. Neither may call back into
// OwnObjects, since re-entering a local static during its initialisation is undefined.
const QList<Object>& OwnObjects() {
  static const QList<Object> objects = BuildOwnObjects();
  return objects;
}

// The switch has no default, so a compiler can warn when a new ObjectType is not handled; the
// empty string after it covers a value outside the enum.
QString ObjectTypeText(ObjectType type) {
  switch (type) {
    case ObjectType::Table: return QStringLiteral("表");
    case ObjectType::Index: return QStringLiteral("索引");
    case ObjectType::Trigger: return QStringLiteral("触发器");
    case ObjectType::View: return QStringLiteral("视图");
  }
  return QString();
}

}  // namespace schema
