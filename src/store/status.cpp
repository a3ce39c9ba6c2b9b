/*
 * Runs the caller's update for the current row of a list, passing the row's number and the status
 * the list showed, then refreshes that row.
 */
#include "store/status.h"

#include "platform/db/dataset.h"
#include "store/tessaryDM.h"

void WriteSeenRow(db::DataSet* list, const QString& sql, const QString& status) {
  const db::Value bh = list->field(QStringLiteral("编号"));
  const QString seen = list->field(QStringLiteral("状态")).toString();
  tessaryDMForm->Write({}, [&] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(sql);
    // An empty `status` means the statement has no :zt parameter to fill.
    if (!status.isEmpty()) q->setParam(QStringLiteral("zt"), status);
    q->setParam(QStringLiteral("bh"), bh);
    q->setParam(QStringLiteral("seen"), seen);
    tessaryDMForm->WriteOne(q, list);
  });
  list->refreshRecord();
}
