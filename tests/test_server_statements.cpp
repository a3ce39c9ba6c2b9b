// Every statement text of the program prepares, on the file and on the server.
#include <QTest>

#include "app/gzrysingle.h"
#include "employers/ygdj.h"
#include "employers/ygdwdj.h"
#include "fees/sfdj.h"
#include "fees/sfjllb.h"
#include "maintenance/sjql.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "referrals/jgsd.h"
#include "referrals/zjdj.h"
#include "seekers/qzdj.h"
#include "settings/backselect.h"
#include "settings/gzszsingle.h"
#include "settings/userinfo.h"
#include "store/seekercheck.h"
#include "store/tessaryDM.h"
#include "support/home.h"

namespace {

// The windows' own statements, and those written out in place.
QStringList WindowStatements() {
  // The forms' texts are taken from their constants, so a change in a form is tested without
  // touching this list. A form that gains a new constant has to be added here by hand.
  QStringList all = {
      TygdjForm::InsertSql,         TygdjForm::UpdateSql,         TygdwdjForm::DuplicateSql,
      TygdwdjForm::InsertSql,       TygdwdjForm::UpdateSql,       TzjdjForm::InsertSql,
      TzjdjForm::StatusSql,         TjgsdForm::ResultSql,         TjgsdForm::SeekerSql,
      TsfdjForm::InsertSql,         TsfdjForm::UpdateSql,         TsfjllbForm::ReceivedSql,
      TsfjllbForm::RefundedSql,     TgzrysingleForm::InsertSql,   TgzrysingleForm::UpdateSql,
      TgzrysingleForm::UpdatePasswordSql, TBackSelectForm::UpdateSql, TuserinfoForm::UpdateSql,
      TgzszsingleForm::InsertSql,   TgzszsingleForm::UpdateSql,   TqzdjForm::InsertSql,
      TqzdjForm::UpdateSql,
  };
  all += TsjqlForm::DeleteSql;
  // These are copies of texts and do not follow when the program's own wording changes. The two
  // duplicate checks differ only in the key put in for %1, which does come from seekercheck.
  all += {
      QStringLiteral("Delete from [用工登记] where [工作地点]=:ygdw"),
      QStringLiteral("update [工作人员] set [操作密码]=:czmm where [职员姓名]=:zyxm"),
      QStringLiteral("select [职员姓名] from [工作人员]"),
      QStringLiteral("select [编号],[姓名],[状态] from [求职登记] where %1=:v and "
                     "[编号]<>:bh order by [编号]")
          .arg(seekercheck::kIdKey),
      QStringLiteral("select [编号],[姓名],[状态] from [求职登记] where %1=:v and "
                     "[编号]<>:bh order by [编号]")
          .arg(seekercheck::kMobileKey),
      QStringLiteral("select [姓名],[出生日期],[身份证号] from [求职登记] where [编号]=:bh"),
  };
  return all;
}

}  // namespace

class TestServerStatements : public QObject {
  Q_OBJECT
 private slots:
  void everyStatementPrepares();
  void aTextItCannotReadIsNamed();
};

// Failures are gathered and shown together at the end, so one run names every statement that does
// not prepare. Nothing is executed here, so the deletes and updates in the list touch no rows.
void TestServerStatements::everyStatementPrepares() {
  TestHome home;
  home.openDataModule();
  QStringList texts = WindowStatements();
  // The data module's data sets bring their own texts. Those with no text yet have nothing to
  // prepare and are passed over.
  for (db::DataSet* ds : tessaryDMForm->findChildren<db::DataSet*>())
    if (!ds->commandText().isEmpty()) texts << ds->commandText();
  // A floor under the number of texts: if the search for data sets came back empty, a much shorter
  // list must not count as success.
  QVERIFY(texts.size() > 40);
  QStringList failed;
  for (const QString& text : texts) {
    // An empty entry means a constant without its text, so it is reported as such and not handed
    // to prepare.
    QVERIFY2(!text.isEmpty(), "an empty statement");
    try {
      tessaryDMForm->mainADOC->prepare(text);
    } catch (const db::DbError& e) {
      failed << e.message();
    }
  }
  QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
  home.closeDataModule();
}

void TestServerStatements::aTextItCannotReadIsNamed() {
  TestHome home;
  home.openDataModule();
  // The bracket before 姓名 is never closed, so the name has no proper end.
  const QString bad = QStringLiteral("select [姓名 from [求职登记]");
  try {
    tessaryDMForm->mainADOC->prepare(bad);
    // Reached only if prepare accepted the text. QFAIL records the failure and leaves the
    // function.
    QFAIL("prepared");
  } catch (const db::DbError& e) {
    // The message must quote the whole statement, so that the faulty text can be found from the
    // error alone.
    QVERIFY2(e.message().contains(bad), qPrintable(e.message()));
  }
  home.closeDataModule();
}

// This main leaves QUOVANT_TEST_ENGINE as it finds it, while the start-up and version tests set it
// to the server themselves.
QTEST_MAIN(TestServerStatements)
#include "test_server_statements.moc"
