/*
 * Creates the program's database from nothing, as a keyed file or on a server connection. Both
 * ways run Fill inside one transaction: the first version's objects, then the starting rows, then
 * ApplyVersions when a version after the first is wanted. Both refuse a target already in use, be
 * it an existing file or a server schema that holds one of the program's names. CreateSchema is
 * the exception: it makes the first version's objects and stops there.
 */
#include "store/builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "store/password.h"
#include "store/schema.h"
#include "store/schemaversion.h"

namespace {

using Rows = std::vector<QStringList>;

// Initial entries of the thirteen lookup lists, by table.
const std::vector<std::pair<QString, QStringList>>& LookupEntries() {
  // Built on the first call and kept until the program ends, so a reference can be returned. The
  // plain literals become QString as UTF-8, so this file must stay saved in that encoding.
  static const std::vector<std::pair<QString, QStringList>> entries = {
      {QStringLiteral("工作区域"),
       {"不限", "市中心", "城东区", "城西区", "城南区", "城北区", "高新区", "经济开发区",
        "工业园区", "新区", "周边县市"}},
      {QStringLiteral("学历"),
       {"不限", "小学", "初中", "高中", "中专", "大专", "本科", "硕士", "博士"}},
      {QStringLiteral("年龄要求"),
       {"不限", "18-25岁", "18-35岁", "18-45岁", "20-30岁", "25-40岁", "30-50岁", "45岁以下",
        "55岁以下"}},
      {QStringLiteral("外语要求"),
       {"不限", "能简单英语交流", "英语四级", "英语六级", "英语专业八级", "日语N2以上",
        "韩语熟练"}},
      {QStringLiteral("工作经验"),
       {"不限", "无经验可培训", "1年以上", "2年以上", "3年以上", "5年以上", "10年以上"}},
      {QStringLiteral("工资"),
       {"面议", "3000-4000元/月", "4000-5000元/月", "5000-6000元/月", "6000-8000元/月",
        "8000元/月以上", "计件工资"}},
      {QStringLiteral("提成"), {"无提成", "有提成", "底薪+提成", "按业绩提成", "面议"}},
      {QStringLiteral("休息日"), {"单休", "双休", "做六休一", "轮休", "大小周", "月休4天"}},
      {QStringLiteral("保险"), {"五险一金", "五险", "三险", "工伤保险", "无"}},
      {QStringLiteral("公积金"), {"有", "无", "按国家标准缴纳", "转正后缴纳"}},
      {QStringLiteral("试用期时间"), {"无试用期", "1个月", "2个月", "3个月", "6个月"}},
      {QStringLiteral("食宿"), {"包吃包住", "包吃不包住", "包住不包吃", "不包吃住", "有餐补"}},
      {QStringLiteral("交通"), {"有班车", "交通补贴", "地铁直达", "无"}},
  };
  return entries;
}

// Common trades with a one-line description.
const Rows& JobTypes() {
  // Each row needs exactly a name and a description, in that order; FillRows reads job[0] and
  // job[1] unchecked.
  static const Rows rows = {
      {"普工", "生产线操作、搬运、包装等一般性体力工作，可接受无经验人员"},
      {"电工", "负责厂区及设备的电气安装、维修和日常巡检，需持有效电工证"},
      {"焊工", "从事电焊、气焊、氩弧焊等焊接作业，需持焊工操作证"},
      {"钳工", "负责机械零部件的划线、锉削、装配和设备维修"},
      {"车工", "操作普通车床或数控车床加工轴类、盘类零件"},
      {"叉车工", "驾驶叉车进行仓库货物的装卸、搬运和码放，需持叉车证"},
      {"厨师", "负责中餐或食堂菜品的制作，保证出品质量和厨房卫生"},
      {"面点师", "制作包子、馒头、面条、糕点等各类面食点心"},
      {"服务员", "负责餐厅或酒店的迎宾、点单、传菜和收台等服务工作"},
      {"保安", "负责小区、厂区或商场的门岗值守、巡逻和秩序维护"},
      {"司机", "驾驶单位车辆接送人员或运输货物，需持相应准驾车型驾照"},
      {"快递员", "负责片区快件的收取、派送和客户签收"},
      {"文员", "负责文件录入、资料整理、接听电话和日常办公事务"},
      {"会计", "负责账务处理、凭证审核、纳税申报和财务报表编制"},
      {"出纳", "负责现金收付、银行结算、票据保管和日记账登记"},
      {"销售", "开发和维护客户，完成产品推广和销售业绩"},
      {"客服", "通过电话或网络解答客户咨询、受理投诉和售后回访"},
      {"保洁", "负责写字楼、商场、小区或家庭的清洁卫生工作"},
      {"家政", "为家庭提供做饭、打扫、洗衣等日常家务服务"},
      {"育婴师", "负责0至3岁婴幼儿的生活照料、早期教育和保健"},
      {"月嫂", "负责产妇和新生儿的护理、月子餐制作，需有相关证书"},
      {"护工", "在医院或家庭中照护病人、老人的起居饮食"},
      {"仓管", "负责仓库物料的收发、盘点、台账登记和库存管理"},
      {"质检员", "按标准对原材料、半成品和成品进行检验并做好记录"},
      {"装配工", "按图纸和工艺要求完成产品部件的组装和调试"},
      {"缝纫工", "操作平车、包缝机等设备完成服装缝制工序"},
      {"美容美发师", "为顾客提供理发、造型、护肤和美容服务"},
  };
  return rows;
}

// The delivered database, written through the data layer's connection.
class Builder {
 public:
  // Holds only a reference, so the connection must outlive the builder.
  explicit Builder(db::Connection& c) : c_(c) {}

  void exec(const QString& sql) { c_.exec(sql); }
  bool server() const { return c_.isServer(); }
  db::Connection& connection() { return c_; }

  // One statement with ? placeholders: ints bound as integers, everything else as text.
  void insert(const QString& sql, const QList<QVariant>& values) {
    // Only a QVariant holding a plain int is bound as an integer; a qint64 or a double would go
    // through toString() and be bound as text.
    std::vector<db::Value> args;
    for (const QVariant& v : values)
      args.push_back(v.typeId() == QMetaType::Int ? db::Value(v.toInt()) : db::Value(v.toString()));
    c_.run(sql, args);
  }

 private:
  db::Connection& c_;
};

QString Bracket(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// A file takes each column's declared type as it stands, a server the type ServerType maps it to.
// Both arguments go into one arg() call, so a % inside a column definition is not taken for a
// placeholder.
QString CreateTable(const schema::Table& t, bool server) {
  QStringList cols;
  for (const auto& c : t.columns)
    cols.append(Bracket(c.name) + QLatin1Char(' ') + (server ? schema::ServerType(c) : c.type));
  return QStringLiteral("CREATE TABLE %1 (%2)")
      .arg(Bracket(t.name), cols.join(QStringLiteral(", ")));
}

// The first version's objects; the later ones come from ApplyVersions.
void FillSchema(Builder& b) {
  // Objects are created in list order, so one that relies on another must stand after it.
  for (const schema::Object& o : schema::OwnObjects()) {
    // Left to ApplyVersions, which would otherwise meet objects that already exist.
    if (o.since > schemaversion::kFirstVersion) continue;
    // An object with its own SQL runs it as written. An empty `sql` means a table, whose columns
    // are looked up by name in Tables(); a name not found there creates nothing.
    if (!o.sql.isEmpty()) {
      b.exec(o.sql);
      continue;
    }
    for (const schema::Table& t : schema::Tables())
      if (t.name == o.name) b.exec(CreateTable(t, b.server()));
  }
}

void FillRows(Builder& b, int version) {
  const QString empty;
  // 450, 300 and 2 are ints and so are bound as integers, the six values before them as text.
  b.insert(QStringLiteral("INSERT INTO [用户信息] ([用户名称],[联系电话],[电子邮箱],[公司网址],"
                          "[联系地址],[图片路径],[图片宽度],[图片高度],[显示方式]) "
                          "VALUES (?,?,?,?,?,?,?,?,?)"),
           {empty, empty, empty, empty, empty, empty, 450, 300, 2});
  // The starting staff row; its initial password is stored as the result of HashPassword, not as
  // plain text.
  b.insert(QStringLiteral("INSERT INTO [工作人员] ([职员姓名],[职员编号],[电话号码],[手机号码],"
                          "[所在部门],[操作密码]) VALUES (?,?,?,?,?,?)"),
           {schema::kSuperUser, empty, empty, empty, empty,
            HashPassword(schema::kInitialSuperPassword)});

  // A table name cannot be bound to a placeholder, so it is put into the statement in brackets;
  // the entry itself is bound.
  for (const auto& [table, names] : LookupEntries())
    for (const QString& name : names)
      b.insert(QStringLiteral("INSERT INTO %1 ([名称]) VALUES (?)").arg(Bracket(table)), {name});
  for (const QStringList& job : JobTypes())
    b.insert(QStringLiteral("INSERT INTO [工种设置] ([工种名称],[工种简介]) VALUES (?,?)"),
             {job[0], job[1]});

  // The objects of the later versions.
  if (version > schemaversion::kFirstVersion)
    schemaversion::ApplyVersions(b.connection(), schemaversion::kFirstVersion);
}

// The tables must exist before the rows go in. No transaction is opened here: both callers hold
// one around the call.
void Fill(Builder& b, int version) {
  FillSchema(b);
  FillRows(b, version);
}

}  // namespace

// Adds no starting rows or later versions and opens no transaction; a caller that wants all or
// nothing must open one.
void CreateSchema(db::Connection& c) {
  Builder b(c);
  FillSchema(b);
}

void BuildDeliveredDatabase(const QString& file, const QString& key) {
  BuildDatabaseOfVersion(file, key, schemaversion::kLatestVersion);
}

void BuildDatabaseOfVersion(const QString& file, const QString& key, int version) {
  // exists() follows a link, so one whose target is gone counts as missing; isSymLink() catches
  // that case.
  const QFileInfo info(file);
  if (info.exists() || info.isSymLink())
    throw db::DbError(QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(file));
  if (key.isEmpty()) throw db::DbError(QStringLiteral("数据库密码不能为空"));
  if (!QDir().mkpath(info.absolutePath()))
    throw db::DbError(QStringLiteral("不能创建目录：%1").arg(info.absolutePath()));

  // Claimed exclusively, so a file that appears meanwhile is never written into.
  {
    // NewOnly makes the open fail if the file exists, which closes the gap since the check above.
    // The file starts empty, open to its owner alone, and the block's end closes it before the
    // connection opens it.
    QFile claim(file);
    if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      // The open can fail because a file has just appeared or for another reason, such as missing
      // rights; a second look picks the right message.
      if (QFileInfo::exists(file))
        throw db::DbError(QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(file));
      throw db::DbError(
          QStringLiteral("不能创建数据库文件：%1（%2）").arg(file, claim.errorString()));
    }
  }
  // Past the claim the file is this call's own, so the handler may delete it and its journal after
  // a failure of any kind. The connection is declared inside the try, so it is destroyed before
  // the handler runs and no longer holds the file being removed.
  try {
    db::Connection c;
    c.create(file, key);
    Builder b(c);
    b.exec(QStringLiteral("BEGIN"));
    Fill(b, version);
    b.exec(QStringLiteral("COMMIT"));
  } catch (...) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
    throw;
  }
}

// pg_class lists views, indexes and sequences besides tables, and PostgreSQL lets no two of them
// share a name in a schema, so anything bearing one of the program's table names counts. The
// result keeps the order of Tables().
QStringList ExistingServerTables(db::Connection& c) {
  db::Query q(&c);
  q.setSQL(QStringLiteral("select relname from pg_class where relnamespace = "
                          "current_schema()::regnamespace"));
  q.open();
  QStringList present;
  for (q.first(); !q.eof(); q.next()) present << q.field(0).toString();
  QStringList found;
  for (const schema::Table& t : schema::Tables())
    if (present.contains(t.name)) found << t.name;
  return found;
}

void BuildServerDatabase(db::Connection& c) {
  BuildServerDatabaseOfVersion(c, schemaversion::kLatestVersion);
}

void BuildServerDatabaseOfVersion(db::Connection& c, int version) {
  // Checked first, because the lookup below queries PostgreSQL's own catalogue.
  if (!c.isServer()) throw db::DbError(QStringLiteral("不是数据库服务器的连接"));
  const QStringList found = ExistingServerTables(c);
  if (!found.isEmpty())
    throw db::DbError(QStringLiteral("数据库中已有本系统的表（%1），不能重建").arg(found.join(u'、')));
  // commit() is reached only when Fill returns normally. PostgreSQL creates tables within
  // transactions too, so tables and rows take effect together.
  db::Transaction t(c);
  Builder b(c);
  Fill(b, version);
  t.commit();
}
