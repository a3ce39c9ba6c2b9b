/*
 * Holds the session's values and checks operators through two shared queries of the data module,
 * which must exist before a look-up runs. CheckOperator reads the password from the row
 * FindOperator leaves open, and may replace it through StoreOperatorPassword.
 */
#include "store/session.h"

#include "store/password.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

QString operatorName;
QString agencyName;
int pictureWidth = 450;
int pictureHeight = 300;

bool IsSuperUser() { return operatorName == schema::kSuperUser; }

bool FindOperator(const QString& name) {
  db::Query* q = tessaryDMForm->ADOQ_findkey;
  // An earlier look-up may still be open; closing it makes open() run again with the new name.
  if (q->active()) q->close();
  q->setParam(QStringLiteral("zyxm"), name);
  q->open();
  return q->recordCount() > 0;
}

void StoreOperatorPassword(const QString& name, const QString& password) {
  tessaryDMForm->Write({}, [&] {
    db::Query* c = tessaryDMForm->ADOQ_change;
    c->close();
    c->setSQL(QStringLiteral("update [工作人员] set [操作密码]=:czmm where [职员姓名]=:zyxm"));
    c->setParam(QStringLiteral("czmm"), HashPassword(password));
    c->setParam(QStringLiteral("zyxm"), name);
    c->execSQL();
  });
}

OperatorCheck CheckOperator(const QString& name, const QString& typed, bool upgradeLegacy) {
  if (!FindOperator(name)) return OperatorCheck::NotFound;
  const QString stored = tessaryDMForm->ADOQ_findkey->field(QStringLiteral("操作密码")).toString();
  if (!VerifyPassword(typed, stored)) return OperatorCheck::WrongPassword;
  // This waits for the match, since only then is `typed` known to be the stored password.
  if (upgradeLegacy && !IsHashedPassword(stored)) StoreOperatorPassword(name, typed);
  return OperatorCheck::Passed;
}
