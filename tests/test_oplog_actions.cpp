// Every action of the operators writes its line in the operation log, through the windows:
// one case per action, pressing the buttons an operator presses.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <map>

#include "app/changemm.h"
#include "app/gzry.h"
#include "app/gzrysingle.h"
#include "app/main.h"
#include "app/relogin.h"
#include "app/startup.h"
#include "employers/ygdj.h"
#include "employers/ygdw.h"
#include "employers/ygdwdj.h"
#include "fees/sfdj.h"
#include "maintenance/databackup.h"
#include "maintenance/dataimport.h"
#include "maintenance/datarestore.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/dbgrid.h"
#include "referrals/jgsd.h"
#include "referrals/zjdj.h"
#include "referrals/zjlb.h"
#include "seekers/qzdj.h"
#include "seekers/qzry.h"
#include "settings/gzsz.h"
#include "settings/gzszsingle.h"
#include "settings/qtsz.h"
#include "platform/db/connection.h"
#include "platform/os/clock.h"
#include "store/maintenance.h"
#include "store/oplog.h"
#include "store/schemaversion.h"
#include "store/session.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"

namespace {

// The program logged in as the super user on a home with one of everything: the seeker
// 张三 (编号 1, 待介绍, 交费 100), the employer 某厂 with an opening 电工, a referral of 张三
// still 介绍中 and the operator 李四 (password "abc").
struct Office : Program {
  // The rows are written straight into the tables, before the program starts, not through its
  // windows. The 100 paid by 张三 has no row in 收费登记 behind it, which is why the cleanup case
  // expects 0 fees removed.
  Office() {
    home.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[交费],[手机],[登记时间],"
                             "[欲从事岗位]) values (?,?,?,?,?,?)"),
              {QStringLiteral("张三"), QStringLiteral("待介绍"), 100.0,
               QStringLiteral("13800000001"), QStringLiteral("2026-03-01"), QStringLiteral("电工")});
    home.exec(QStringLiteral("insert into [单位登记] ([单位名称],[单位地址],[联系人],[联系方式]) "
                             "values (?,?,?,?)"),
              {QStringLiteral("某厂"), QStringLiteral("北路1号"), QStringLiteral("刘"),
               QStringLiteral("8888")});
    home.exec(QStringLiteral("insert into [用工登记] ([登记时间],[状态],[工作地点],[岗位名称]) "
                             "values (?,?,?,?)"),
              {QStringLiteral("2026-03-01"), QStringLiteral("有效"), QStringLiteral("某厂"),
               QStringLiteral("电工")});
    home.exec(QStringLiteral("insert into [职介登记] ([编号],[介绍时间],[求职人员],[招工单位],"
                             "[招工工种],[介绍结果]) values (1,?,?,?,?,?)"),
              {QStringLiteral("2026-03-02"), QStringLiteral("张三"), QStringLiteral("某厂"),
               QStringLiteral("电工"), QStringLiteral("介绍中")});
    home.exec(QStringLiteral("insert into [工作人员] ([职员姓名],[操作密码]) values (?,?)"),
              {QStringLiteral("李四"), QStringLiteral("abc")});
  }
};

// Acts on each modal window with its script.
struct Screens {
  // The key is the window's address, read when a script is set. The windows must therefore exist
  // by then, so scripts are set only after the program has started.
  std::map<QDialog*, std::function<void()>> on;
  ModalScript script{[this](QDialog* w) {
    // A window without a script is let through without any action. The script captures this, so a
    // Screens object must not be copied or moved.
    auto it = on.find(w);
    if (it != on.end()) it->second();
    return 0;
  }};
};

// act does the work through the windows; the remaining members say what the newest line for that
// action must look like.
struct Case {
  const char* name;
  std::function<void(Office&, Screens&, MessageRecorder&)> act;
  QString action, object;
  QStringList contains = {};  // in 内容
  QStringList absent = {};    // never in 内容
  // The super user acts in nearly all cases; only the shift change expects its line under another
  // name, that of the operator taking over.
  QString operatorName = kSuper;
};

QString Dir(const QTemporaryDir& d) { return d.path(); }

// The table is built once, on the first call, and kept, so the index passed from the data function
// means the same case in the test. The backup folder is static as well, because both a script and
// an expected text use its path.
const std::vector<Case>& Cases() {
  static QTemporaryDir backups;
  static const std::vector<Case> cases = {
      {"seeker registered",
       [](Office&, Screens& s, MessageRecorder&) {
         // The status is not typed in, yet the line must contain 待介绍: it is the value the program
         // gives a new seeker.
         s.on[qzdjForm] = [] {
           qzdjForm->Edit1->setText(QStringLiteral("王五"));
           qzdjForm->Edit9->setText(QStringLiteral("焊工"));
           qzdjForm->BitBtn1->click();
         };
         // Opening a window blocks until it closes, so its script has to be set before the click
         // that opens it.
         mainForm->ToolButton1->click();
       },
       oplog::kRegister, QStringLiteral("求职登记"),
       {QStringLiteral("姓名：王五"), QStringLiteral("状态：待介绍"), QStringLiteral("欲从事岗位：焊工")}},
      {"seeker modified",
       [](Office&, Screens& s, MessageRecorder&) {
         // The button in the list opens the second window, so that window's script runs nested
         // inside this one. Both are in place before the menu item starts the sequence.
         s.on[qzryForm] = [] {
           QVERIFY(ClickRow(qzryForm->DBGrid1, 0));
           qzryForm->BitBtn2->click();
         };
         s.on[qzdjForm] = [] {
           // Only the phone is changed, so the line must give its old and new value and must not
           // mention 姓名 at all: a modify logs the fields that differ, not the whole record.
           qzdjForm->Edit6->setText(QStringLiteral("13900000009"));
           qzdjForm->BitBtn1->click();
         };
         mainForm->N1->trigger();
       },
       oplog::kModify, QStringLiteral("求职登记"),
       {QStringLiteral("手机 13800000001 → 13900000009")}, {QStringLiteral("姓名")}},
      {"seeker deleted",
       [](Office&, Screens& s, MessageRecorder&) {
         // A delete logs the record's content, the last trace of it once the row is gone. Amounts
         // appear with two decimals, so 100.0 reads 100.00.
         s.on[qzryForm] = [] {
           QVERIFY(ClickRow(qzryForm->DBGrid1, 0));
           qzryForm->BitBtn4->click();
         };
         mainForm->N1->trigger();
       },
       oplog::kDelete, QStringLiteral("求职登记"),
       {QStringLiteral("姓名：张三"), QStringLiteral("交费：100.00")}},
      {"seeker status changed",
       [](Office&, Screens& s, MessageRecorder&) {
         // The button takes no input: it switches the status, and 待介绍 becomes 失效.
         s.on[qzryForm] = [] {
           QVERIFY(ClickRow(qzryForm->DBGrid1, 0));
           qzryForm->BitBtn5->click();
         };
         mainForm->N1->trigger();
       },
       oplog::kStatus, QStringLiteral("求职登记"), {QStringLiteral("状态 待介绍 → 失效")}},
      {"fee",
       [](Office&, Screens& s, MessageRecorder&) {
         s.on[qzryForm] = [] {
           QVERIFY(ClickRow(qzryForm->DBGrid1, 0));
           qzryForm->BitBtn6->click();
         };
         // The line covers both the fee and the seeker's new total: 100.00 + 30 = 130.00.
         s.on[sfdjForm] = [] {
           sfdjForm->CurrencyEdit1->setText(QStringLiteral("30"));
           sfdjForm->BitBtn1->click();
         };
         mainForm->N1->trigger();
       },
       oplog::kFee, QStringLiteral("收费登记"),
       {QStringLiteral("求职人员：张三"), QStringLiteral("金额：30.00"),
        QStringLiteral("交费 100.00 → 130.00")}},
      {"refund",
       [](Office&, Screens& s, MessageRecorder&) {
         s.on[qzryForm] = [] {
           QVERIFY(ClickRow(qzryForm->DBGrid1, 0));
           qzryForm->BitBtn7->click();
         };
         // The amount is typed as a positive number and 收退 carries the direction: 100.00 - 20.5 =
         // 79.50.
         s.on[sfdjForm] = [] {
           sfdjForm->CurrencyEdit1->setText(QStringLiteral("20.5"));
           sfdjForm->BitBtn1->click();
         };
         mainForm->N1->trigger();
       },
       oplog::kRefund, QStringLiteral("收费登记"),
       {QStringLiteral("收退：退"), QStringLiteral("交费 100.00 → 79.50")}},
      {"referral",
       [](Office&, Screens& s, MessageRecorder&) {
         s.on[zjdjForm] = [] {
           zjdjForm->Memo1->setPlainText(QStringLiteral("明早面试"));
           zjdjForm->BitBtn1->click();
         };
         // Opened directly for seeker 1, with the names already matched, instead of through a
         // list. The result 介绍中 is expected in the line although the script never enters it.
         zjdjForm->OpenMatched(1, QStringLiteral("张三"), QStringLiteral("13800000001"),
                               QStringLiteral("某厂"), QStringLiteral("电工"));
       },
       oplog::kReferral, QStringLiteral("职介登记"),
       {QStringLiteral("编号：1"), QStringLiteral("求职人员：张三"), QStringLiteral("招工单位：某厂"),
        QStringLiteral("介绍结果：介绍中"), QStringLiteral("说明：明早面试")}},
      {"referral result",
       [](Office& o, Screens& s, MessageRecorder&) {
         // The seeker of a referral in progress is 介绍中.
         o.home.exec(QStringLiteral("update [求职登记] set [状态]='介绍中'"));
         s.on[zjlbForm] = [] {
           QVERIFY(ClickRow(zjlbForm->DBGrid1, 0));
           zjlbForm->BitBtn1->click();
         };
         // Choosing the first button stands for 成功. The referral starts as 介绍中, so the line shows
         // the change between the two.
         s.on[jgsdForm] = [] {
           jgsdForm->RadioButton1->setChecked(true);
           jgsdForm->BitBtn1->click();
         };
         mainForm->N3->trigger();
       },
       oplog::kResult, QStringLiteral("职介登记"), {QStringLiteral("介绍结果 介绍中 → 成功")}},
      {"employer registered",
       [](Office&, Screens& s, MessageRecorder&) {
         s.on[ygdwdjForm] = [] {
           ygdwdjForm->Edit1->setText(QStringLiteral("新华书店"));
           ygdwdjForm->Edit2->setText(QStringLiteral("南路2号"));
           ygdwdjForm->Edit4->setText(QStringLiteral("周"));
           ygdwdjForm->Edit5->setText(QStringLiteral("6666"));
           ygdwdjForm->BitBtn1->click();
         };
         mainForm->ToolButton2->click();
       },
       oplog::kRegister, QStringLiteral("单位登记"),
       {QStringLiteral("单位名称：新华书店"), QStringLiteral("联系人：周")}},
      {"employer modified",
       [](Office&, Screens& s, MessageRecorder&) {
         // Only the contact is changed, so his old and new names are what the line must show.
         s.on[ygdwForm] = [] {
           QVERIFY(ClickRow(ygdwForm->DBGrid1, 0));
           ygdwForm->BitBtn2->click();
         };
         s.on[ygdwdjForm] = [] {
           ygdwdjForm->Edit4->setText(QStringLiteral("刘经理"));
           ygdwdjForm->BitBtn1->click();
         };
         mainForm->N2->trigger();
       },
       oplog::kModify, QStringLiteral("单位登记"), {QStringLiteral("联系人 刘 → 刘经理")}},
      {"employer deleted",
       [](Office&, Screens& s, MessageRecorder&) {
         // Deleting an employer takes its openings with it. Office gives 某厂 one opening, so the
         // line must count 1.
         s.on[ygdwForm] = [] {
           QVERIFY(ClickRow(ygdwForm->DBGrid1, 0));
           ygdwForm->BitBtn3->click();
         };
         mainForm->N2->trigger();
       },
       oplog::kDelete, QStringLiteral("单位登记"),
       {QStringLiteral("单位名称：某厂"), QStringLiteral("同时删除招工信息 1 条")}},
      {"opening registered",
       [](Office&, Screens& s, MessageRecorder& m) {
         // The row is chosen first because the new opening belongs to the current employer: 工作地点
         // is logged as 某厂 though no script types it.
         s.on[ygdwForm] = [] {
           QVERIFY(ClickRow(ygdwForm->DBGrid1, 0));
           ygdwForm->BitBtn5->click();
         };
         // Takes the recorder by reference, because the answer has to be queued from inside the
         // window, just before the save that asks the question.
         s.on[ygdjForm] = [&m] {
           ygdjForm->ComboBox1->setCurrentText(QStringLiteral("焊工"));
           m.answerNext(MsgResult::Cancel);  // no bulletin board
           ygdjForm->BitBtn1->click();
         };
         mainForm->N2->trigger();
       },
       oplog::kRegister, QStringLiteral("用工登记"),
       {QStringLiteral("工作地点：某厂"), QStringLiteral("岗位名称：焊工"), QStringLiteral("状态：有效")}},
      {"opening modified",
       [](Office&, Screens& s, MessageRecorder& m) {
         // The click in the first grid picks the employer, and the second grid then lists its
         // openings. The double click there opens the opening for a change.
         s.on[ygdwForm] = [] {
           QVERIFY(ClickRow(ygdwForm->DBGrid1, 0));
           QVERIFY(DoubleClickRow(ygdwForm->DBGrid2, 0));
         };
         s.on[ygdjForm] = [&m] {
           // The field was empty before, so the old value in the line is an empty text and two
           // blanks stand before the arrow.
           ygdjForm->Edit4->setText(QStringLiteral("8:00-17:00"));
           m.answerNext(MsgResult::Cancel);
           ygdjForm->BitBtn1->click();
         };
         mainForm->N2->trigger();
       },
       oplog::kModify, QStringLiteral("用工登记"), {QStringLiteral("工作时间  → 8:00-17:00")}},
      {"opening status changed",
       [](Office&, Screens& s, MessageRecorder&) {
         // Both grids need a current row: the employer, then its opening. The line names both, as
         // 某厂 电工, before the change of status.
         s.on[ygdwForm] = [] {
           QVERIFY(ClickRow(ygdwForm->DBGrid1, 0));
           QVERIFY(ClickRow(ygdwForm->DBGrid2, 0));
           ygdwForm->BitBtn4->click();
         };
         mainForm->N2->trigger();
       },
       oplog::kStatus, QStringLiteral("用工登记"), {QStringLiteral("某厂 电工：状态 有效 → 失效")}},
      {"job type added",
       [](Office&, Screens& s, MessageRecorder&) {
         s.on[gzszForm] = [] { gzszForm->BitBtn1->click(); };
         s.on[gzszsingleForm] = [] {
           gzszsingleForm->Edit1->setText(QStringLiteral("茶艺师"));
           gzszsingleForm->Memo1->setPlainText(QStringLiteral("泡茶"));
           gzszsingleForm->BitBtn1->click();
         };
         mainForm->ToolButton9->click();
       },
       oplog::kAdd, QStringLiteral("工种设置"),
       {QStringLiteral("工种名称：茶艺师"), QStringLiteral("工种简介：泡茶")}},
      {"job type changed",
       [](Office&, Screens& s, MessageRecorder&) {
         // Rows count from 0. These job types come with the database, not from Office: row 1 is
         // 电工, and row 0, used by the delete case, is 普工.
         s.on[gzszForm] = [] {
           QVERIFY(ClickRow(gzszForm->DBGrid1, 1));
           gzszForm->BitBtn2->click();
         };
         s.on[gzszsingleForm] = [] {
           gzszsingleForm->Edit1->setText(QStringLiteral("高级电工"));
           gzszsingleForm->BitBtn1->click();
         };
         mainForm->ToolButton9->click();
       },
       oplog::kModify, QStringLiteral("工种设置"), {QStringLiteral("工种名称 电工 → 高级电工")}},
      {"job type deleted",
       [](Office&, Screens& s, MessageRecorder&) {
         s.on[gzszForm] = [] {
           QVERIFY(ClickRow(gzszForm->DBGrid1, 0));
           gzszForm->BitBtn3->click();
         };
         mainForm->ToolButton9->click();
       },
       oplog::kDelete, QStringLiteral("工种设置"), {QStringLiteral("工种名称：普工")}},
      {"lookup list changed",
       [](Office&, Screens& s, MessageRecorder&) {
         // The first row of the first grid is 不限 in 工作区域. The whole list is what gets modified, so
         // the action is kModify even though the edit removes an entry.
         s.on[qtszForm] = [] {
           QVERIFY(ClickRow(qtszForm->grids().first(), 0));
           qtszForm->BitBtn2->click();
           qtszForm->BitBtn4->click();
         };
         mainForm->ToolButton18->click();
       },
       oplog::kModify, QStringLiteral("工作区域"), {QStringLiteral("删除 不限")}},
      {"operator added",
       [](Office&, Screens& s, MessageRecorder&) {
         // The new operator's line must show neither the typed password, nor the column name 操作密码,
         // nor any part of a pbkdf2 hash. Leaving out the typed text alone would not be enough.
         s.on[gzryForm] = [] { gzryForm->BitBtn1->click(); };
         s.on[gzrysingleForm] = [] {
           gzrysingleForm->Edit1->setText(QStringLiteral("小王"));
           gzrysingleForm->Edit5->setText(QStringLiteral("前台"));
           gzrysingleForm->Edit6->setText(QStringLiteral("secret77"));
           gzrysingleForm->BitBtn1->click();
         };
         mainForm->N7->trigger();
       },
       oplog::kAdd, QStringLiteral("工作人员"),
       {QStringLiteral("职员姓名：小王"), QStringLiteral("所在部门：前台")},
       {QStringLiteral("secret77"), QStringLiteral("操作密码"), QStringLiteral("pbkdf2")}},
      {"operator changed with a new password",
       [](Office&, Screens& s, MessageRecorder&) {
         // Row 0 is the super user and row 1 is 李四, whose 职员编号 is still empty.
         s.on[gzryForm] = [] {
           QVERIFY(ClickRow(gzryForm->DBGrid1, 1));
           gzryForm->BitBtn2->click();
         };
         // A new password is logged as the bare fact that it changed. Neither the new value, nor
         // the old "abc", nor a hash may appear in the line.
         s.on[gzrysingleForm] = [] {
           gzrysingleForm->Edit2->setText(QStringLiteral("B02"));
           gzrysingleForm->Edit6->setText(QStringLiteral("newpass9"));
           gzrysingleForm->BitBtn1->click();
         };
         mainForm->N7->trigger();
       },
       oplog::kModify, QStringLiteral("工作人员"),
       {QStringLiteral("职员编号  → B02"), QStringLiteral("操作密码已修改")},
       {QStringLiteral("newpass9"), QStringLiteral("abc"), QStringLiteral("pbkdf2")}},
      {"operator deleted",
       [](Office&, Screens& s, MessageRecorder&) {
         // The deleted operator's record is logged by name, but his stored plain password must be
         // left out of it.
         s.on[gzryForm] = [] {
           QVERIFY(ClickRow(gzryForm->DBGrid1, 1));
           gzryForm->BitBtn3->click();
         };
         mainForm->N7->trigger();
       },
       oplog::kDelete, QStringLiteral("工作人员"), {QStringLiteral("职员姓名：李四")},
       {QStringLiteral("abc")}},
      {"password changed",
       [](Office&, Screens& s, MessageRecorder&) {
         // The first field takes the current password, the other two the new one, typed twice. The
         // line says whose password changed and holds none of the values.
         s.on[changemmForm] = [] {
           changemmForm->Edit1->setText(QStringLiteral("5276"));
           changemmForm->Edit2->setText(QStringLiteral("pw4321"));
           changemmForm->Edit3->setText(QStringLiteral("pw4321"));
           changemmForm->BitBtn1->click();
         };
         mainForm->ToolButton11->click();
       },
       oplog::kPassword, QStringLiteral("工作人员"), {QStringLiteral("超级用户 的操作密码已修改")},
       {QStringLiteral("5276"), QStringLiteral("pw4321"), QStringLiteral("pbkdf2")}},
      {"import",
       [](Office&, Screens& s, MessageRecorder&) {
         static QTemporaryDir d;
         const QString file = d.filePath(QStringLiteral("seekers.csv"));
         QFile f(file);
         QVERIFY(f.open(QIODevice::WriteOnly));
         // One heading line and two seekers. Office already has seeker 1, so the imported ones get
         // 2 and 3, as the expected text says.
         f.write(QStringLiteral("姓名,欲从事岗位\n甲,电工\n乙,焊工\n").toUtf8());
         f.close();
         // Stands in for the operator picking a file and holds the path by value. It is shared by
         // the whole program, so it is reset after the window closes; otherwise it would answer
         // choosers in later cases.
         SetChooserResponder([file](const Choice&) { return file; });
         s.on[qzryForm] = [] { qzryForm->ImportButton->click(); };
         s.on[importForm] = [] {
           importForm->BitBtn1->click();
           importForm->BitBtn2->click();
         };
         mainForm->N1->trigger();
         SetChooserResponder({});
       },
       oplog::kImport, QStringLiteral("求职登记"),
       {QStringLiteral("导入 2 条（编号 2–3），文件 "), QStringLiteral("seekers.csv")}},
      {"backup",
       [](Office&, Screens& s, MessageRecorder&) {
         // The operator gives only the folder; the program adds the file name tessary.zrb, which
         // the logged path must include.
         s.on[backupForm] = [] {
           backupForm->Edit1->setText(Dir(backups));
           backupForm->BitBtn1->click();
         };
         mainForm->N8->trigger();
       },
       oplog::kBackup, QString(), {QStringLiteral("备份到 ") + Dir(backups) + QStringLiteral("/tessary.zrb")}},
      {"restore",
       [](Office& o, Screens& s, MessageRecorder&) {
         QTemporaryDir d;
         // The backup is made after the login, so the login line that the test looks for
         // afterwards is in the restored file too. The restore's own line must be written after
         // the file is replaced, or it would be lost with the old one.
         QVERIFY(maintenance::BackupDatabase(*tessaryDMForm, d.path(), nullptr));
         o.home.exec(QStringLiteral("delete from [求职登记]"));
         // Refers to the local folder d, so this script is good only until act returns. The modal
         // call below finishes before that.
         s.on[restoreForm] = [&d] {
           restoreForm->Edit1->setText(d.path() + QStringLiteral("/tessary.zrb"));
           restoreForm->BitBtn1->click();
         };
         mainForm->N9->trigger();
         // The seeker was deleted after the backup was made, so finding one again proves that the
         // file really was replaced.
         QCOMPARE(o.home.scalar(QStringLiteral("select count(*) from [求职登记]")).toInt(), 1);
       },
       oplog::kRestore, QString(), {QStringLiteral("/tessary.zrb 恢复")}},
      {"compaction",
       [](Office&, Screens& s, MessageRecorder&) {
         s.on[sjysForm] = [] { sjysForm->BitBtn1->click(); };
         mainForm->N10->trigger();
         // The compacted file keeps its version, so the next start does not upgrade it again.
         QCOMPARE(schemaversion::DatabaseVersion(*tessaryDMForm->mainADOC), 2);
       },
       oplog::kCompact, QString(), {}, {}},
      {"cleanup keeps the log and adds its line",
       [](Office& o, Screens& s, MessageRecorder&) {
         // Counted just before the cleanup, so the later comparison shows two things at once: no
         // old line was removed and exactly one was added.
         const int before = o.home.scalar(QStringLiteral("select count(*) from [操作日志]")).toInt();
         s.on[sjqlForm] = [] { sjqlForm->BitBtn1->click(); };
         mainForm->N11->trigger();
         QCOMPARE(o.home.scalar(QStringLiteral("select count(*) from [求职登记]")).toInt(), 0);
         QCOMPARE(o.home.scalar(QStringLiteral("select count(*) from [操作日志]")).toInt(),
                  before + 1);
       },
       oplog::kCleanup, QString(),
       {QStringLiteral("清除求职登记 1 条、单位登记 1 条、用工登记 1 条、职介登记 1 条、收费登记 0 条"),
        QStringLiteral("安全备份 ")}},
      {"shift change",
       [](Office&, Screens& s, MessageRecorder&) {
         // 李四 logs in with the plain password Office stored. The line is written under his name,
         // because he is the current operator by the time the change is logged.
         s.on[reloginForm] = [] {
           SelectOperator(reloginForm->ComboBox1, QStringLiteral("李四"));
           reloginForm->Edit1->setText(QStringLiteral("abc"));
           reloginForm->BitBtn1->click();
         };
         mainForm->ToolButton15->click();
       },
       oplog::kShiftChange, QString(), {QStringLiteral("交班 超级用户，接班 李四")}, {},
       QStringLiteral("李四")},
      {"logout",
       [](Office&, Screens&, MessageRecorder&) { mainForm->N6->trigger(); },
       oplog::kLogout, QString(), {}, {}},
  };
  return cases;
}

// The newest line of `action`: 操作员, 对象, 内容.
QVariantList LastLine(TestHome& home, const QString& action) {
  // The five columns are read by position: 0 操作员, 1 对象, 2 内容, 3 时间, 4 工作站. The highest ID is the
  // newest line; an action never logged gives an empty list.
  const auto rows = home.rows(QStringLiteral("select [操作员],[对象],[内容],[时间],[工作站] from "
                                             "[操作日志] where [动作]=? order by [ID] desc limit 1"),
                              {action});
  return rows.isEmpty() ? QVariantList() : rows.first();
}

}  // namespace

class TestOplogActions : public QObject {
  Q_OBJECT
 private slots:
  // With the clock fixed, the time in each line can be compared exactly instead of within a
  // margin.
  void init() { os::SetClockForTests(QDateTime(QDate(2026, 3, 9), QTime(10, 5, 0))); }
  void cleanup() { os::SetClockForTests(QDateTime()); }

  void everyActionWritesItsLine_data();
  void everyActionWritesItsLine();
  void aWriteWhoseLineFailsCommitsNothing();
};

void TestOplogActions::everyActionWritesItsLine_data() {
  QTest::addColumn<int>("index");
  // Only the index goes through the data table, because a Case holds a function and would need its
  // own registered type. The case's name labels the row in the test output.
  for (int i = 0; i < int(Cases().size()); ++i) QTest::newRow(Cases()[i].name) << i;
}

void TestOplogActions::everyActionWritesItsLine() {
  QFETCH(int, index);
  const Case& c = Cases()[index];
  Office office;
  QVERIFY(office.start());
  office.loginAsSuperUser();
  {
    // The scripts and the recorder live only in this block, so nothing scripted acts any more
    // while the log is read.
    Screens screens;
    MessageRecorder messages;
    c.act(office, screens, messages);
    // The recorder takes messages without showing them, so a refused input would go unnoticed
    // here. An error icon or a request to enter something fails the case with that text.
    for (const Message& m : messages.messages)
      QVERIFY2(m.icon != MsgIcon::Error && !m.text.startsWith(QStringLiteral("请输入")),
               qPrintable(m.text));
  }
  // The connection may be closed by the logout: read through the file.
  if (c.action == oplog::kLogout) ShutDown();

  // Each case starts with a login, so its line must be there whatever the action did, even after a
  // cleanup or a restore.
  const QVariantList login = LastLine(office.home, oplog::kLogin);
  QCOMPARE(login.value(0).toString(), kSuper);
  const QVariantList line = LastLine(office.home, c.action);
  // Checked first, because an empty list would only show up below as a confusing mismatch of empty
  // texts.
  QVERIFY2(!line.isEmpty(), "no line");
  QCOMPARE(line.value(0).toString(), c.operatorName);
  QCOMPARE(line.value(1).toString(), c.object);
  QCOMPARE(line.value(3).toString(), QStringLiteral("2026-03-09 10:05:00"));
  // The workstation differs from machine to machine, so the test asks only that it is filled in.
  QVERIFY(!line.value(4).toString().isEmpty());
  const QString content = line.value(2).toString();
  // On a failure the whole content is printed, not just the missing part.
  for (const QString& part : c.contains) QVERIFY2(content.contains(part), qPrintable(content));
  for (const QString& part : c.absent) QVERIFY2(!content.contains(part), qPrintable(content));

  // The chain holds over every line written.
  db::Connection log;
  if (office.home.onServer())
    log.openServer(office.home.serverConninfo(), QStringLiteral("quovant tests"));
  else
    log.open(office.home.dbFile(), office.home.key());
  // Verifying the whole chain shows that the new line was linked to the ones before it, not merely
  // inserted.
  QVERIFY(oplog::Verify(log).intact);
}

void TestOplogActions::aWriteWhoseLineFailsCommitsNothing() {
  Office office;
  QVERIFY(office.start());
  office.loginAsSuperUser();
  // A log that takes no line: the fee, its total and the line go together or not at all.
  office.home.refuse(oplog::kTable, QStringLiteral("insert"), QStringLiteral("日志写不进去"));
  Screens screens;
  MessageRecorder messages;
  // These scripts stay in place for both attempts: the same clicks and the same amount first fail
  // and then succeed.
  screens.on[qzryForm] = [] {
    QVERIFY(ClickRow(qzryForm->DBGrid1, 0));
    qzryForm->BitBtn6->click();
  };
  screens.on[sfdjForm] = [] {
    sfdjForm->CurrencyEdit1->setText(QStringLiteral("30"));
    sfdjForm->BitBtn1->click();
  };
  mainForm->N1->trigger();
  // One message for the whole failed attempt, and it passes on the database's reason.
  QCOMPARE(messages.count(), 1);
  QVERIFY2(messages.last().text.contains(QStringLiteral("日志写不进去")),
           qPrintable(messages.last().text));
  // Neither half of the fee may survive: no row in 收费登记, and the seeker's total still at the 100
  // from Office rather than 130.
  QCOMPARE(office.home.scalar(QStringLiteral("select count(*) from [收费登记]")).toInt(), 0);
  QCOMPARE(office.home.scalar(QStringLiteral("select [交费] from [求职登记]")).toDouble(), 100.0);

  // The next write, once the log takes lines again, is written with its own line only.
  office.home.allow(oplog::kTable, QStringLiteral("insert"));
  mainForm->N1->trigger();
  QCOMPARE(office.home.scalar(QStringLiteral("select count(*) from [收费登记]")).toInt(), 1);
  // A line remembered from the failed attempt would make this 2. One line for one fee proves that
  // the pending line was dropped together with the rolled-back write.
  QCOMPARE(office.home.scalar(QStringLiteral("select count(*) from [操作日志] where [动作]=?"),
                              {oplog::kFee})
               .toInt(),
           1);
}

QTEST_MAIN(TestOplogActions)
#include "test_oplog_actions.moc"
