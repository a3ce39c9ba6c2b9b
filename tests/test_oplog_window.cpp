// The log window: super user only, the query by period, operator and action, 校验 and 导出.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main.h"
#include "app/startup.h"
#include "maintenance/czrz.h"
#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgrid.h"
#include "store/oplog.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// Lines of three days by two operators, written as the program writes them.
void WriteLines() {
  const struct {
    int day;
    const char* who;
    const QString& action;
  } lines[] = {{1, "超级用户", oplog::kRegister}, {2, "张丽", oplog::kFee},
               {2, "张丽", oplog::kRegister},     {3, "超级用户", oplog::kDelete}};
  // The operator's name is a global, and each line is logged under whoever it holds at that
  // moment. It is swapped per line and put back at the end, so the rest of the test runs as the
  // user who logged in.
  const QString keep = operatorName;
  for (const auto& l : lines) {
    // The clock is set before each write because the line takes its time from it. Day 2 gives
    // 2026-05-02 09:02:00 for both of its lines, the time the check later reports.
    os::SetClockForTests(QDateTime(QDate(2026, 5, l.day), QTime(9, l.day)));
    operatorName = QString::fromUtf8(l.who);
    tessaryDMForm->Write({}, [&] { oplog::Note({l.action, QStringLiteral("求职登记"), "1", "x"}); });
  }
  operatorName = keep;
  // Ends later than the last line (3 May, 09:03). The window's default period counts back from
  // this date: 30 days before 2026-05-03 is 2026-04-03.
  os::SetClockForTests(QDateTime(QDate(2026, 5, 3), QTime(18, 0)));
}

// Gives the rows as "operator/action" in the data set's own order, so comparing with a list checks
// the sorting too. Works on the window's data set and is therefore called while the window is
// open.
QStringList Shown() {
  QStringList out;
  db::DataSet* ds = czrzForm->ADODS_czrz;
  for (int i = 0; i < ds->recordCount(); ++i)
    out << ds->value(i, ds->fieldIndex(QStringLiteral("操作员"))).toString() + QLatin1Char('/') +
               ds->value(i, ds->fieldIndex(QStringLiteral("动作"))).toString();
  return out;
}

}  // namespace

class TestOplogWindow : public QObject {
  Q_OBJECT
 private slots:
  // Runs after each test, failed ones included, so a set time does not carry over into the next.
  void cleanup() { os::SetClockForTests(QDateTime()); }
  void onlyTheSuperUser();
  void queryCheckAndExport();
};

void TestOplogWindow::onlyTheSuperUser() {
  Program p;
  p.home.exec(QStringLiteral("insert into [工作人员] ([职员姓名],[操作密码]) values (?,?)"),
              {QStringLiteral("张丽"), QStringLiteral("abc")});
  QVERIFY(p.start());
  p.loginAsSuperUser();
  // The name changes without a new login, which shows that the action looks at the current
  // operator each time it is triggered.
  operatorName = QStringLiteral("张丽");
  int shown = 0;
  // The comma makes the script answer 0 for each dialog, while the count rises only for the log
  // window.
  ModalScript script([&](QDialog* w) { return shown += w == czrzForm, 0; });
  MessageRecorder messages;
  mainForm->LogAction->trigger();
  QCOMPARE(shown, 0);
  QCOMPARE(messages.count(), 1);
  QCOMPARE(messages.last().text, QStringLiteral("非超级用户不能进行此项操作！"));
  QCOMPARE(messages.last().icon, MsgIcon::Error);
  operatorName = kSuper;
  mainForm->LogAction->trigger();
  QCOMPARE(shown, 1);
}

void TestOplogWindow::queryCheckAndExport() {
  Program p;
  QVERIFY(p.start());
  p.loginAsSuperUser();
  WriteLines();
  QTemporaryDir out;
  const QString csv = out.filePath(QStringLiteral("log.csv"));
  MessageRecorder messages;
  QStringList operators, actions;
  // A failed QCOMPARE in here leaves only this lambda; the test function goes on after the window
  // closes. What is checked later is kept in variables outside it.
  auto act = [&] {
    QCOMPARE(czrzForm->windowTitle(), QStringLiteral("操作日志"));
    // The last 30 days: the login of today and the four lines.
    QCOMPARE(czrzForm->DateEdit1->text(), QStringLiteral("2026-04-03"));
    QCOMPARE(czrzForm->DateEdit2->text(), QStringLiteral("2026-05-03"));
    for (int i = 0; i < czrzForm->ComboBox1->count(); ++i) operators << czrzForm->ComboBox1->itemText(i);
    for (int i = 0; i < czrzForm->ComboBox2->count(); ++i) actions << czrzForm->ComboBox2->itemText(i);
    QCOMPARE(Shown().size(), 4);
    QVERIFY(czrzForm->DBGrid1->isColumnHidden(czrzForm->ADODS_czrz->fieldIndex(QStringLiteral("校验"))));

    // The same day at both ends must still find the lines of 09:02, so the end date counts as a
    // whole day.
    czrzForm->DateEdit1->setText(QStringLiteral("2026-05-02"));
    czrzForm->DateEdit2->setText(QStringLiteral("2026-05-02"));
    czrzForm->BitBtn1->click();
    QCOMPARE(Shown(), QStringList({"张丽/收费", "张丽/登记"}));
    czrzForm->DateEdit1->setText(QStringLiteral("2026-05-01"));
    czrzForm->DateEdit2->setText(QStringLiteral("2026-05-03"));
    czrzForm->ComboBox2->setCurrentText(oplog::kRegister);
    czrzForm->BitBtn1->click();
    QCOMPARE(Shown(), QStringList({"超级用户/登记", "张丽/登记"}));
    // The action chosen above stays set, so both conditions must hold together: of the two 登记
    // lines only 张丽's is left.
    czrzForm->ComboBox1->setCurrentText(QStringLiteral("张丽"));
    czrzForm->BitBtn1->click();
    QCOMPARE(Shown(), QStringList({"张丽/登记"}));
    czrzForm->DateEdit2->setText(QStringLiteral("2026-13-01"));
    czrzForm->BitBtn1->click();
    QCOMPARE(messages.last().text, QStringLiteral("结束日期不是有效的日期（yyyy-mm-dd）！"));
    messages.clear();

    // The list is down to one row here, yet five lines are counted: the check covers the whole log
    // and not the query's result.
    czrzForm->BitBtn2->click();
    QCOMPARE(messages.last().text, QStringLiteral("操作日志完整，共 5 条。"));
    QCOMPARE(messages.last().icon, MsgIcon::Information);
    // A changed line (the triggers dropped and put back, as someone with the key could).
    tessaryDMForm->mainADOC->exec(
        p.home.onServer()
            ? QStringLiteral("alter table [操作日志] disable trigger user; "
                             "update [操作日志] set [操作员]='某人' where [ID]=3")
            : QStringLiteral("drop trigger [操作日志_不能修改]; "
                             "update [操作日志] set [操作员]='某人' where [ID]=3"));
    // Only the operator's name was altered and the stored 校验 stayed as it was, so the two no
    // longer agree from that line on.
    czrzForm->BitBtn2->click();
    QCOMPARE(messages.last().text,
             QStringLiteral("第 3 条（2026-05-02 09:02:00）起的日志与校验不符，可能被改动过。"));
    QCOMPARE(messages.last().icon, MsgIcon::Warning);

    // Answers the file chooser with the path, and is taken away again straight after the export.
    SetChooserResponder([&](const Choice&) { return csv; });
    czrzForm->BitBtn3->click();
    SetChooserResponder({});
    czrzForm->BitBtn4->click();
  };
  ModalScript script([&](QDialog* w) {
    if (w == czrzForm) act();
    return 0;
  });
  mainForm->LogAction->trigger();
  QCOMPARE(operators.first(), QStringLiteral("全部"));
  QVERIFY(operators.contains(QStringLiteral("张丽")));  // in the log, though no operator now
  QCOMPARE(actions.first(), QStringLiteral("全部"));
  // The first entry, 全部, is skipped; the others must match in order as well.
  QCOMPARE(actions.mid(1), oplog::Actions());
  QFile f(csv);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  QVERIFY2(text.contains(QStringLiteral("内容")) && text.contains(QStringLiteral("张丽")),
           qPrintable(text));
  // The window object outlives its closing, but its query must not stay open.
  QVERIFY(!czrzForm->ADODS_czrz->active());
}

QTEST_MAIN(TestOplogWindow)
#include "test_oplog_window.moc"
