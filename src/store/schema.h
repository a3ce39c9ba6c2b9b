#pragma once
// Names of the tables and the fixed vocabularies.
#include <QString>
#include <QStringList>

namespace schema {

inline const QString kSeekers = QStringLiteral("求职登记");
inline const QString kEmployers = QStringLiteral("单位登记");
inline const QString kOpenings = QStringLiteral("用工登记");
inline const QString kReferrals = QStringLiteral("职介登记");
inline const QString kFees = QStringLiteral("收费登记");
inline const QString kOperators = QStringLiteral("工作人员");
inline const QString kUserInfo = QStringLiteral("用户信息");
inline const QString kJobTypes = QStringLiteral("工种设置");

inline const QString kSuperUser = QStringLiteral("超级用户");
inline const QString kInitialSuperPassword = QStringLiteral("5276");
inline const QString kPlaceholder = QStringLiteral("XXXYYYZZZ");

// Seeker statuses.
inline const QString kWaiting = QStringLiteral("待介绍");
inline const QString kReferred = QStringLiteral("介绍中");
inline const QString kPlaced = QStringLiteral("成功");
inline const QString kInvalid = QStringLiteral("失效");
// Opening statuses.
inline const QString kValid = QStringLiteral("有效");
// Referral results.
inline const QString kFailed = QStringLiteral("失败");
// Fee directions.
inline const QString kFeeIn = QStringLiteral("收");
inline const QString kFeeOut = QStringLiteral("退");

// The seeker's fixed education list.
QStringList SeekerEducationLevels();

// One lookup table: its table name and its data-module object name.
struct LookupTable {
  QString table;
  QString dataSetName;  // e.g. "ADODS_gzqy"
  QString tabCaption;
};
// The thirteen lookup tables, in the order of the lookup-list window.
const QList<LookupTable>& LookupTables();

struct Column {
  QString name;
  QString type;  // SQL declared type: INTEGER PRIMARY KEY AUTOINCREMENT, INTEGER, REAL, TEXT, DATE
};
struct Table {
  QString name;
  QList<Column> columns;
};
// The column's type on the server: identity integer keys, numeric(14,2) money, double
// precision heights, text and date.
QString ServerType(const Column& column);
// Every table of the database with its columns in order.
const QList<Table>& Tables();

// One object of the program's schema as the engine lists it in sqlite_master.
enum class ObjectType { Table, Index, Trigger, View };
struct Object {
  ObjectType type;
  QString name;
  // The statement that creates it; empty for a table of Tables(), made from its columns.
  QString sql;
  int since = 1;  // the schema version that introduced it
};
// The program's own objects in creation order: the builder makes exactly these, and a file
// holding anything else is refused when it is opened.
const QList<Object>& OwnObjects();
// "表", "索引", "触发器", "视图"
QString ObjectTypeText(ObjectType type);
// The unique indexes on employer and operator names (a file written before them lacks them).
QStringList UniqueNameIndexes();

}  // namespace schema
