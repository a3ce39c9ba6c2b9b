// The operators list and dialog, driven through the modal and message seams.
#include <QLabel>
#include <QAction>
#include <QToolButton>
#include <QPushButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>
#include <functional>

#include "app/gzry.h"
#include "app/gzrysingle.h"
#include "app/login.h"
#include "app/main.h"
#include "app/relogin.h"
#include "app/startup.h"
#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "store/password.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// The program with one more operator, 张三, beside the super user.
struct StaffProgram : Program {
  // The password goes in as the plain text "abc", not as a hash.
  // modifyWithoutPasswordKeepsALegacyValue relies on exactly that value still being in the table
  // afterwards, so the insert must keep bypassing the dialog.
  StaffProgram() {
    home.exec(QStringLiteral("insert into [工作人员] ([职员姓名],[职员编号],[所在部门],[操作密码]) "
                             "values (?,?,?,?)"),
              {QStringLiteral("张三"), QStringLiteral("A01"), QStringLiteral("前台"),
               QStringLiteral("abc")});
  }
  // QVERIFY returns only from the function it stands in, so after a failed start a calling test
  // goes on with its next line although the failure is recorded.
  void startAsSuperUser() {
    QVERIFY(start());
    loginAsSuperUser();
    QCOMPARE(operatorName, kSuper);
  }
  // Callers index the result by column position, because the query is select *: 2 is 职员编号, 5 所在部门
  // and 6 操作密码. An unknown name gives an empty list, which the tests use to show that an operator
  // is gone.
  QVariantList row(const QString& name) {
    const auto rows =
        home.rows(QStringLiteral("select * from [工作人员] where [职员姓名]=?"), {name});
    return rows.isEmpty() ? QVariantList() : rows.first();
  }
};

// Moves the list's current row to the operator of that name.
void Select(const QString& name) {
  // This is the program's own data set behind the list, so moving it decides which operator the
  // modify and delete buttons act on. It has to be open, so Select is called only from a list
  // handler.
  db::DataSet* ds = tessaryDMForm->ADODS_gzry;
  for (int i = 0; i < ds->recordCount(); ++i) {
    ds->setRecNo(i);
    // Record numbers count from 0 here. Returning at the match leaves the data set on it; without
    // a match the loop ends on the last record and the test fails with the name.
    if (ds->field(QStringLiteral("职员姓名")).toString() == name) return;
  }
  QFAIL(qPrintable(name));
}

// Acts on each window the program shows modally: the list, then the dialog it opens.
struct Screens {
  // A handler left unset is skipped, and one that is set runs each time its window is shown. The
  // script captures this, so a Screens object must stay where it was constructed.
  std::function<void()> list, dialog;
  ModalScript script{[this](QDialog* w) {
    if (w == gzryForm && list) list();
    if (w == gzrysingleForm && dialog) dialog();
    return 0;
  }};
};

// Runs when the list opens and again after a save from the dialog, to prove that refreshing the
// list does not bring back hidden columns or default widths.
void CheckLayout() {
  DBGrid* g = gzryForm->DBGrid1;
  QVERIFY(tessaryDMForm->ADODS_gzry->active());
  QVERIFY(g->isColumnHidden(0));
  QVERIFY(g->isColumnHidden(6));
  const QList<int> widths = {80, 80, 120, 120, 80};
  for (int c = 1; c <= 5; ++c) {
    QVERIFY(!g->isColumnHidden(c));
    // The widths start at column 1, because column 0 is hidden: column 3 is compared with
    // widths[2], 120.
    QCOMPARE(g->columnWidth(c), widths[c - 1]);
  }
  QCOMPARE(g->fixedColor(), QColor(220, 220, 200));
}

}  // namespace

class TestOperators : public QObject {
  Q_OBJECT

 private slots:
  // Every parameter of the three statements comes from the field table or the handler.
  void statementsBoundFromTheTable() {
    StaffProgram p;
    p.startAsSuperUser();
    // The last argument names the parameters that the field table does not supply. The insert
    // needs only czmm beyond the table.
    QVERIFY(BindsExactly(TgzrysingleForm::InsertSql, gzrysingleForm->fields, {"czmm"}));
    // With bh as the only extra parameter, this statement has no czmm to bind. That is why a
    // separate one exists for a modify that also sets a password.
    QVERIFY(BindsExactly(TgzrysingleForm::UpdateSql, gzrysingleForm->fields, {"bh"}));
    QVERIFY(BindsExactly(TgzrysingleForm::UpdatePasswordSql, gzrysingleForm->fields,
                         {"czmm", "bh"}));
  }
  void superUserCanBeModifiedButNotDeleted() {
    StaffProgram p;
    p.startAsSuperUser();
    // Read before any window opens, so the last comparison of the test can show that saving with
    // an empty password field left the stored value alone.
    const QString password = p.row(kSuper).value(6).toString();
    MessageRecorder messages;
    Screens s;
    s.list = [&] {
      CheckLayout();
      Select(kSuper);
      // The count of one proves that the refusal comes at once, without a confirmation question
      // before it.
      gzryForm->BitBtn3->click();
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.last().text, QStringLiteral("超级用户是系统保留名称，不能删除！"));
      QCOMPARE(messages.last().icon, MsgIcon::Error);
      QVERIFY(!p.row(kSuper).isEmpty());
      // The dialog is modal, so this call returns only after the dialog handler has saved. The
      // layout check after it therefore sees the refreshed list.
      QVERIFY(DoubleClickCurrentRow(gzryForm->DBGrid1));
      CheckLayout();
    };
    s.dialog = [&] {
      TgzrysingleForm* d = gzrysingleForm;
      QCOMPARE(d->windowTitle(), QStringLiteral("工作人员修改"));
      QCOMPARE(d->Edit1->text(), kSuper);
      QVERIFY(!d->Edit1->isEnabled());
      // The stored password is never shown: the field starts empty even though this operator has
      // one.
      QVERIFY(d->Edit6->text().isEmpty());
      QVERIFY(!d->newMode);
      // The blanks around the number are there to be trimmed; the row is later expected to hold it
      // without them.
      d->Edit3->setText(QStringLiteral(" 0571-88886666 "));
      d->BitBtn1->click();
      QVERIFY(!d->isVisible());
    };
    mainForm->BitBtn1->click();
    const QVariantList row = p.row(kSuper);
    QCOMPARE(row.value(3).toString(), QStringLiteral("0571-88886666"));
    QCOMPARE(row.value(6).toString(), password);
    // However the list closes, its data set is released.
    QVERIFY(!tessaryDMForm->ADODS_gzry->active());
  }

  void addingChecksNameAndPassword() {
    StaffProgram p;
    p.startAsSuperUser();
    MessageRecorder messages;
    Screens s;
    // Tells the two openings of the dialog apart: 0 is the modify, 1 the add. The final check for
    // 2 proves that both really opened, since a handler that never ran would fail nothing.
    int step = 0;
    int operators = 0;
    s.list = [&] {
      operators = tessaryDMForm->ADODS_gzry->recordCount();
      QVERIFY(operators > 0);
      QCOMPARE(gzryForm->ListStatus->text(), QStringLiteral("共 %1 条记录").arg(operators));
      // A modify first leaves the name field disabled; adding enables and empties it.
      Select(QStringLiteral("张三"));
      gzryForm->BitBtn2->click();
      // Runs only after the modify dialog has closed, so the add meets the same form in the state
      // the modify left it in.
      gzryForm->BitBtn1->click();
    };
    s.dialog = [&] {
      TgzrysingleForm* d = gzrysingleForm;
      if (step++ == 0) {
        QCOMPARE(d->Edit1->text(), QStringLiteral("张三"));
        return;  // cancelled
      }
      QCOMPARE(d->windowTitle(), QStringLiteral("工作人员录入"));
      QVERIFY(d->newMode);
      QVERIFY(d->Edit1->isEnabled());
      for (QLineEdit* e : {d->Edit1, d->Edit2, d->Edit3, d->Edit4, d->Edit5, d->Edit6})
        QVERIFY(e->text().isEmpty());
      d->BitBtn1->click();
      QCOMPARE(messages.last().text, QStringLiteral("职员姓名不能为空！"));
      QCOMPARE(d->focusWidget(), d->Edit1);
      // After trimming this is the existing 张三, yet the next message is about the password: the
      // duplicate check comes after both checks for empty fields.
      d->Edit1->setText(QStringLiteral("  张三 "));
      d->BitBtn1->click();
      QCOMPARE(messages.last().text, QStringLiteral("操作密码不能为空！"));
      QCOMPARE(d->focusWidget(), d->Edit6);
      d->Edit6->setText(QStringLiteral("pw"));
      d->BitBtn1->click();
      QCOMPARE(messages.last().text, QStringLiteral("重复的职员姓名！"));
      QCOMPARE(d->focusWidget(), d->Edit1);
      QCOMPARE(messages.count(), 3);
      for (const Message& m : messages.messages) QCOMPARE(m.icon, MsgIcon::Error);
      // All three values carry blanks. The row is then found under 赵六, the department reads 财务部
      // and the hash matches "pw6", so the password too is trimmed before it is hashed.
      d->Edit1->setText(QStringLiteral(" 赵六 "));
      d->Edit5->setText(QStringLiteral(" 财务部 "));
      d->Edit6->setText(QStringLiteral(" pw6 "));
      d->BitBtn1->click();
      QCOMPARE(messages.count(), 3);
      QVERIFY(!d->isVisible());
      CheckLayout();
      // This still runs inside the dialog's handler, so the list and its count are refreshed by
      // the save itself, not after the modal call returns.
      QCOMPARE(gzryForm->ListStatus->text(), QStringLiteral("共 %1 条记录").arg(operators + 1));
    };
    mainForm->N7->trigger();
    QCOMPARE(step, 2);
    const QVariantList row = p.row(QStringLiteral("赵六"));
    QVERIFY(!row.isEmpty());
    QCOMPARE(row.value(5).toString(), QStringLiteral("财务部"));
    QVERIFY(IsHashedPassword(row.value(6).toString()));
    QVERIFY(VerifyPassword(QStringLiteral("pw6"), row.value(6).toString()));
  }

  void modifyWithoutPasswordKeepsALegacyValue() {
    StaffProgram p;
    p.startAsSuperUser();
    Screens s;
    s.list = [&] {
      Select(QStringLiteral("张三"));
      gzryForm->BitBtn2->click();
    };
    s.dialog = [&] {
      // Edit6 is left empty on purpose: an empty password on a modify means keep the stored one,
      // neither cleared nor turned into a hash.
      gzrysingleForm->Edit5->setText(QStringLiteral("业务部"));
      gzrysingleForm->BitBtn1->click();
    };
    mainForm->BitBtn1->click();
    const QVariantList row = p.row(QStringLiteral("张三"));
    QCOMPARE(row.value(5).toString(), QStringLiteral("业务部"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("A01"));
    QCOMPARE(row.value(6).toString(), QStringLiteral("abc"));
  }

  void deletedOperatorLeavesTheShiftList() {
    StaffProgram p;
    p.startAsSuperUser();
    MessageRecorder messages;
    Screens s;
    s.list = [&] {
      Select(QStringLiteral("张三"));
      // The queued answer serves one question only. The second click on delete has none queued,
      // gets the recorder's own answer and goes through.
      messages.answerNext(MsgResult::Cancel);
      gzryForm->BitBtn3->click();
      QCOMPARE(messages.last().caption, QStringLiteral("删除"));
      QCOMPARE(messages.last().text, QStringLiteral("您确认删除本记录吗？"));
      QCOMPARE(messages.last().icon, MsgIcon::Question);
      QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
      QVERIFY(!p.row(QStringLiteral("张三")).isEmpty());
      gzryForm->BitBtn3->click();
      QVERIFY(p.row(QStringLiteral("张三")).isEmpty());
      QCOMPARE(tessaryDMForm->ADODS_gzry->recordCount(), 1);
      gzryForm->BitBtn5->click();
      QVERIFY(!gzryForm->isVisible());
    };
    mainForm->BitBtn1->click();
    QVERIFY(!tessaryDMForm->ADODS_gzry->active());
    // Filled again after the delete, because the check is about what the shift-change list reads
    // from the table now.
    reloginForm->FillOperators();
    QCOMPARE(reloginForm->ComboBox1->findText(QStringLiteral("张三")), -1);
    QVERIFY(reloginForm->ComboBox1->findText(kSuper) >= 0);
  }
};

QTEST_MAIN(TestOperators)
#include "test_operators.moc"
