/*
 * Builds the program's shared data sets and queries on one connection and sends writes through one
 * routine that closes the affected lists, runs the statements in a transaction and opens the lists
 * again. Two data sets are filtered in C++ against the current record of another set held here, so
 * what they show depends on where that other set stands. Inside a write, a stale row is signalled
 * by an exception that carries its list, which tells the write routine what else to reread. The
 * constructor only configures the sets and opens none of them.
 */
#include "store/tessaryDM.h"

#include <QDir>
#include <algorithm>
#include <exception>

#include "platform/db/error.h"
#include "store/oplog.h"
#include "store/schema.h"

TtessaryDMForm* tessaryDMForm = nullptr;

namespace {

db::DataSet* MakeDataSet(TtessaryDMForm* owner, const char* name, const QString& sql) {
  auto* ds = new db::DataSet(owner->mainADOC, owner);
  ds->setObjectName(QString::fromLatin1(name));
  ds->setCommandText(sql);
  return ds;
}

db::Query* MakeQuery(TtessaryDMForm* owner, const char* name, const QString& sql) {
  auto* q = new db::Query(owner->mainADOC, owner);
  q->setObjectName(QString::fromLatin1(name));
  q->setSQL(sql);
  return q;
}

// The matching rule: a non-empty job title occurring, character for character, in the
// seeker's desired jobs.
bool JobMatches(const QString& jobTitle, const QString& desiredJobs) {
  // The empty title is ruled out first because contains() is true for an empty string, which would
  // match every seeker. The match is by substring: "司机" is found in "保安,司机" and also in "货车司机".
  return !jobTitle.isEmpty() && desiredJobs.contains(jobTitle, Qt::CaseSensitive);
}

// A connection-string value, quoted when it would not read back as it is.
QString ConnectionValue(const QString& v) {
  // A semicolon would end the value, outer blanks could be dropped and a leading quote would be
  // read as an opening one. Inner quotes are doubled when quoting, so a;b"c becomes "a;b""c".
  const bool plain = !v.contains(QLatin1Char(';')) && v.trimmed() == v &&
                     !v.startsWith(QLatin1Char('"')) && !v.startsWith(QLatin1Char('\''));
  if (plain) return v;
  QString q = v;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// The current record's column, or nothing when the set has no current record.
bool CurrentText(const db::DataSet* ds, const QString& column, QString* out) {
  // The pointer and the open state are tested before the set is asked anything else. On false,
  // *out keeps its earlier value.
  if (!ds || !ds->active() || ds->isEmpty() || ds->recNo() < 0) return false;
  if (ds->fieldIndex(column) < 0) return false;
  *out = ds->field(column).toString();
  return true;
}

// The list that showed the row of a write another desk made stale, if that was the failure.
db::DataSet* StaleList(const std::exception_ptr& failure) {
  // An exception_ptr can't be inspected directly, so it is thrown again and caught by type. Null
  // means either another kind of failure or a stale row reported without a list.
  try {
    std::rethrow_exception(failure);
  } catch (const db::StaleRowError& e) {
    return e.list();
  } catch (...) {
  }
  return nullptr;
}

}  // namespace

TtessaryDMForm::TtessaryDMForm(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("tessaryDMForm"));
  // Made before the sets because MakeQuery and MakeDataSet read owner->mainADOC.
  mainADOC = new db::Connection(this);
  mainADOC->setObjectName(QStringLiteral("mainADOC"));
  mainADOC->loginPrompt = false;

  ADOQ_change = MakeQuery(this, "ADOQ_change", QString());
  ADODS_list = MakeDataSet(this, "ADODS_list", QString());

  ADODS_gzry = MakeDataSet(this, "ADODS_gzry", QStringLiteral("select * from [工作人员]"));
  ADODS_yhxx = MakeDataSet(this, "ADODS_yhxx", QStringLiteral("select * from [用户信息]"));
  ADODS_dwdj = MakeDataSet(this, "ADODS_dwdj", QStringLiteral("select * from [单位登记]"));
  ADODS_dwdjds = MakeDataSet(this, "ADODS_dwdjds",
                             QStringLiteral("select * from [单位登记] order by [编号] DESC"));
  ADODS_gzsz = MakeDataSet(this, "ADODS_gzsz", QStringLiteral("select * from [工种设置]"));
  ADODS_zjlb = MakeDataSet(this, "ADODS_zjlb", QStringLiteral("select * from [职介登记]"));
  ADODS_qzdj = MakeDataSet(this, "ADODS_qzdj",
                           QStringLiteral("select * from [求职登记] order by [编号] DESC"));
  ADODS_qzry = MakeDataSet(this, "ADODS_qzry",
                           QStringLiteral("select * from [求职登记] where [状态]='待介绍'"));
  ADODS_ygdjyx1 = MakeDataSet(this, "ADODS_ygdjyx1",
                              QStringLiteral("select * from [用工登记] where [状态]='有效'"));
  ADODS_qzdjdjs = MakeDataSet(this, "ADODS_qzdjdjs",
                              QStringLiteral("select * from [求职登记] where [状态]='待介绍'"));
  ADODS_ygdjyx = MakeDataSet(this, "ADODS_ygdjyx",
                             QStringLiteral("select * from [用工登记] where [状态]='有效'"));

  // The order must follow schema::LookupTables(), since slot i receives the set built for
  // tables[i]; index 5, for example, fills ADODS_gz. A table added there needs a slot here at the
  // same position, or the loop runs past the array.
  db::DataSet** lookups[] = {&ADODS_gzqy,  &ADODS_xl, &ADODS_nlyq, &ADODS_wyyq, &ADODS_gzjy,
                             &ADODS_gz,    &ADODS_tc, &ADODS_xxr,  &ADODS_bx,   &ADODS_gjj,
                             &ADODS_syqsj, &ADODS_ss, &ADODS_jt};
  const auto& tables = schema::LookupTables();
  for (int i = 0; i < tables.size(); ++i) {
    auto* ds = new db::DataSet(mainADOC, this);
    ds->setObjectName(tables[i].dataSetName);
    ds->setCommandText(QStringLiteral("select * from [%1]").arg(tables[i].table));
    *lookups[i] = ds;
    lookupLists_ << ds;
  }

  ADOQ_findkey = MakeQuery(this, "ADOQ_findkey",
                           QStringLiteral("select * from [工作人员] where [职员姓名]=:zyxm"));
  ADOQ_sfjl = MakeQuery(
      this, "ADOQ_sfjl",
      QStringLiteral(
          "select [ID],[收退],[金额],[发生时间],[说明] from [收费登记] where [编号]=:bh"));
  ADOQ_jsjl = MakeQuery(this, "ADOQ_jsjl",
                        QStringLiteral("select [ID],[介绍时间],[招工单位],[招工工种],[介绍结果],"
                                       "[说明] from [职介登记] where [编号]=:bh"));
  ADOQ_qzdjxx =
      MakeQuery(this, "ADOQ_qzdjxx", QStringLiteral("select * from [求职登记] where [编号]=:bh"));
  ADOQ_zgxx = MakeQuery(this, "ADOQ_zgxx",
                        QStringLiteral("select * from [用工登记] where [工作地点]=:ygdw"));
  ADOQ_zjdjdwgz = MakeQuery(
      this, "ADOQ_zjdjdwgz",
      QStringLiteral("select [介绍时间],[求职人员],[招工单位],[招工工种],[介绍结果],[说明] from "
                     "[职介登记] where [招工单位]=:zgdw and [招工工种]=:zggz"));
  ADOQ_dwdjdwmc = MakeQuery(this, "ADOQ_dwdjdwmc",
                            QStringLiteral("select * from [单位登记] where [单位名称]=:dwmc"));
  // Both bounds are inclusive, so a payment stamped exactly :time2 is listed.
  ADOQ_sfdjxx = MakeQuery(
      this, "ADOQ_sfdjxx",
      QStringLiteral("select [求职人员] as [姓名],[收退],[金额],[发生时间],[说明] from [收费登记] "
                     "where [发生时间]>=:time1 and [发生时间]<=:time2 order by [发生时间]"));

  // The filters read other sets through `this` whenever a row is tested. While the set they depend
  // on is closed or empty, they reject each row.
  ADODS_qzdjdjs->setOnFilterRecord(
      [this](const db::RecordRef& r) { return ADODS_qzdjdjsFilterRecord(r); });
  ADODS_qzdjdjs->setFiltered(true);
  ADODS_ygdjyx->setOnFilterRecord(
      [this](const db::RecordRef& r) { return ADODS_ygdjyxFilterRecord(r); });
  ADODS_ygdjyx->setFiltered(true);
}

// QObject would delete the children only after this body, with nothing holding back mainADOC, the
// first one created, until the sets are gone. Hence the explicit order: close, delete the sets,
// close the connection.
TtessaryDMForm::~TtessaryDMForm() {
  CloseAll();
  // Data sets go before the connection they run on.
  for (db::DataSet* ds : findChildren<db::DataSet*>(QString(), Qt::FindDirectChildrenOnly))
    delete ds;
  mainADOC->close();
}

// Title and state come from the current record of ADOQ_zgxx, and only the desired jobs from the
// row under test.
bool TtessaryDMForm::ADODS_qzdjdjsFilterRecord(const db::RecordRef& record) const {
  // Only a valid opening is matched: an invalid one takes no referrals.
  QString jobTitle, status;
  if (!CurrentText(ADOQ_zgxx, QStringLiteral("岗位名称"), &jobTitle)) return false;
  if (!CurrentText(ADOQ_zgxx, QStringLiteral("状态"), &status) || status != QStringLiteral("有效"))
    return false;
  return JobMatches(jobTitle, record.field(QStringLiteral("欲从事岗位")).toString());
}

// The mirror image: the current seeker of ADODS_qzdj is held against each opening. The opening's
// state needs no test here because the set's own SQL selects only '有效'.
bool TtessaryDMForm::ADODS_ygdjyxFilterRecord(const db::RecordRef& record) const {
  QString desiredJobs;
  if (!CurrentText(ADODS_qzdj, QStringLiteral("欲从事岗位"), &desiredJobs)) return false;
  return JobMatches(record.field(QStringLiteral("岗位名称")).toString(), desiredJobs);
}

QString TtessaryDMForm::BuildConnectionString(const QString& home, const QString& password,
                                              bool persistSecurityInfo) {
#ifdef Q_OS_WIN
  const QChar sep = QLatin1Char('\\');
  QString directory = QDir::toNativeSeparators(home);
#else
  const QChar sep = QLatin1Char('/');
  QString directory = home;
#endif
  // Added only when missing, so "/opt/t" and "/opt/t/" both give "/opt/t/data/tessary.zrd".
  if (!directory.endsWith(sep)) directory += sep;
  const QString source = directory + QStringLiteral("data") + sep + QStringLiteral("tessary.zrd");
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") +
         ConnectionValue(password) + QStringLiteral(";Data Source=") + ConnectionValue(source) +
         (persistSecurityInfo ? QStringLiteral(";Persist Security Info=True")
                              : QStringLiteral(";Persist Security Info=False;"));
}

void TtessaryDMForm::CloseAll() {
  for (db::DataSet* ds : findChildren<db::DataSet*>(QString(), Qt::FindDirectChildrenOnly))
    ds->close();
}

void TtessaryDMForm::Write(const std::vector<db::DataSet*>& lists,
                           const std::function<void()>& writes) {
  // A closed data set keeps its filter, so opening it again restores it as it was.
  std::vector<db::DataSet*> reopen;
  // Lists that are null or already closed are skipped and stay closed afterwards. A list named
  // twice is inactive the second time, so it is reopened once.
  for (db::DataSet* ds : lists) {
    if (!ds || !ds->active()) continue;
    reopen.push_back(ds);
    ds->close();
  }
  // Reopened() goes out after each single open, so a directly connected receiver can run while
  // later lists are still closed.
  auto restore = [&] {
    for (db::DataSet* ds : reopen) {
      ds->open();
      emit Reopened(ds);
    }
  };
  try {
    // Lives inside the try block, so an uncommitted transaction has ended before the catch block
    // rereads the lists.
    db::Transaction transaction(*mainADOC);
    writes();
    oplog::Flush(*mainADOC);  // the action's log lines, in its transaction
    transaction.commit();
  } catch (...) {
    // Drops the queued log lines, which would otherwise be written with the next action.
    oplog::Discard();
    try {
      restore();
      // A row another desk changed: the list that showed it is read again too.
      db::DataSet* shown = StaleList(std::current_exception());
      // A list already in `reopen` has just been reread by restore(), so only one outside it needs
      // closing and opening.
      if (shown && shown->active() &&
          std::find(reopen.begin(), reopen.end(), shown) == reopen.end()) {
        shown->close();
        shown->open();
        emit Reopened(shown);
      }
    } catch (...) {
      // The write's own error is the one the operator sees.
    }
    // The inner handler has finished by now, so this passes on the write's exception and not one
    // from reopening.
    throw;
  }
  // Outside the try block: an error while reopening reaches the caller with the write already
  // committed.
  restore();
}

const QString TtessaryDMForm::kChangedElsewhere =
    QStringLiteral("该记录已被其他工作站修改，请查看后再操作。");

void TtessaryDMForm::WriteOne(db::Query* q, db::DataSet* list) {
  // Zero rows and more than one are treated alike. The exception leaves the `writes` callback and
  // so prevents the commit in Write().
  if (q->execSQL() != 1) throw db::StaleRowError(kChangedElsewhere, list);
}

QStringList TtessaryDMForm::ReadList(const QString& table, const QString& column) {
  // The set is shared, so it is closed before its command text changes. Table and column are
  // pasted between brackets and must be plain names.
  ADODS_list->close();
  ADODS_list->setCommandText(QStringLiteral("select [%1] from [%2]").arg(column, table));
  ADODS_list->open();
  QStringList out;
  for (int i = 0; i < ADODS_list->recordCount(); ++i)
    out.append(ADODS_list->value(i, 0).toString());
  ADODS_list->close();
  return out;
}
