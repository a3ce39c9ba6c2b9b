#pragma once
// The data module: the one connection and every shared data set and query.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/filter.h"

class TtessaryDMForm : public QObject {
  Q_OBJECT
 public:
  explicit TtessaryDMForm(QObject* parent = nullptr);
  ~TtessaryDMForm() override;

  db::Connection* mainADOC;

  // General-purpose objects.
  db::Query* ADOQ_change;   // the statement runner
  db::DataSet* ADODS_list;  // the list reader

  // Shared data sets on whole tables.
  db::DataSet* ADODS_gzry;
  db::DataSet* ADODS_yhxx;
  db::DataSet* ADODS_dwdj;
  db::DataSet* ADODS_dwdjds;
  db::DataSet* ADODS_gzsz;
  db::DataSet* ADODS_zjlb;
  db::DataSet* ADODS_qzdj;
  db::DataSet* ADODS_qzry;
  db::DataSet* ADODS_ygdjyx1;
  db::DataSet* ADODS_qzdjdjs;
  db::DataSet* ADODS_ygdjyx;

  // The thirteen lookup data sets.
  db::DataSet* ADODS_gzqy;
  db::DataSet* ADODS_xl;
  db::DataSet* ADODS_nlyq;
  db::DataSet* ADODS_wyyq;
  db::DataSet* ADODS_gzjy;
  db::DataSet* ADODS_gz;
  db::DataSet* ADODS_tc;
  db::DataSet* ADODS_xxr;
  db::DataSet* ADODS_bx;
  db::DataSet* ADODS_gjj;
  db::DataSet* ADODS_syqsj;
  db::DataSet* ADODS_ss;
  db::DataSet* ADODS_jt;
  // The same, in the order of schema::LookupTables().
  const QList<db::DataSet*>& LookupLists() const { return lookupLists_; }

  // Shared parameterised queries.
  db::Query* ADOQ_findkey;
  db::Query* ADOQ_sfjl;
  db::Query* ADOQ_jsjl;
  db::Query* ADOQ_qzdjxx;
  db::Query* ADOQ_zgxx;
  db::Query* ADOQ_zjdjdwgz;
  db::Query* ADOQ_dwdjdwmc;
  db::Query* ADOQ_sfdjxx;

  // Record filters of ADODS_qzdjdjs and ADODS_ygdjyx (matching).
  bool ADODS_qzdjdjsFilterRecord(const db::RecordRef& record) const;
  bool ADODS_ygdjyxFilterRecord(const db::RecordRef& record) const;

  // The connection string for a program directory and password;
  // persistSecurityInfo true is the form used after restore and compaction.
  static QString BuildConnectionString(const QString& home, const QString& password,
                                       bool persistSecurityInfo = false);
  // Closes every data set and query of the module (before the connection closes).
  void CloseAll();

  // The write guard of every handler that writes: closes `lists`, runs `writes` in one
  // transaction on the connection and commits; then, committed or not, reopens each list that
  // was open (filter included) and announces it with Reopened() before the error, if any, goes
  // on to the handler's error box. A list's data set may stay open by not naming it.
  // The log lines queued by `writes` (oplog::Note) are written just before the commit.
  // A write that another desk made stale (WriteOne) rolls back like any failure, reopens the
  // list that showed the row as well, and reaches the handler's guard as a StaleRowError
  // carrying kChangedElsewhere.
  void Write(const std::vector<db::DataSet*>& lists, const std::function<void()>& writes);
  // Inside Write: runs `q`, a write that names the row by its key and the state the operator
  // saw, and must change exactly one row. Changing none means another desk changed or removed
  // the row since `list` (the list showing it, if any) was read.
  void WriteOne(db::Query* q, db::DataSet* list = nullptr);
  static const QString kChangedElsewhere;
  // Column `column` of every row of `table`, in the order returned, read through
  // ADODS_list ("select [{column}] from [{table}]"), which is left closed.
  QStringList ReadList(const QString& table, const QString& column);

 signals:
  // A list reopened by the write guard: the window showing it lays it out again.
  void Reopened(db::DataSet* list);

 private:
  QList<db::DataSet*> lookupLists_;
};

extern TtessaryDMForm* tessaryDMForm;
