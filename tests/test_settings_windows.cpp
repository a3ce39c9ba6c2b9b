// The settings windows driven as an operator does: job types, lookup lists, company
// information, background picture and input method.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "app/login.h"
#include "app/main.h"
#include "app/startup.h"
#include "platform/db/dataset.h"
#include "platform/os/settings.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/dbgrid.h"
#include "platform/report/report.h"
#include "platform/widgets/modal.h"
#include "referrals/tjxreport.h"
#include "settings/backselect.h"
#include "settings/gzsz.h"
#include "settings/gzszsingle.h"
#include "settings/qtsz.h"
#include "settings/srf.h"
#include "settings/userinfo.h"
#include "store/tessaryDM.h"
#include "support/app.h"
#include "support/fixture.h"
#include "support/seekers.h"

namespace {

// Clicks the cell of `column` in visible row `row`, with the grid's window on screen.
void ClickCell(DBGrid* grid, int row, const QString& column) {
  // Showing the window and running its pending events gives the grid its real layout first;
  // without that, visualRect could return a rectangle from before the rows and columns were
  // placed.
  grid->window()->show();
  QCoreApplication::processEvents();
  // A field's position in the data set serves as the model's column number too, hidden columns
  // included, so callers name a field and need not count columns.
  const int pos = grid->dataSet()->fieldIndex(column);
  const QRect r = grid->visualRect(grid->model()->index(row, pos));
  // The click goes to the viewport because visualRect answers in viewport coordinates and an item
  // view takes its mouse events there.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// Empties a number field as an operator does (select all, Delete), then types `text`.
void Retype(QLineEdit* edit, const QString& text) {
  // Key events are used instead of setText so that the field's own key handling takes part. Each
  // digit is a change of its own: typing 200 passes through 2 and 20, and handlers see those
  // values too.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Makes a plain one-coloured picture of exactly w by h pixels and returns its full path. The
// suffix of `name` picks the file format, since save() is given none.
QString WritePicture(const QString& dir, const QString& name, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 200));
  const QString path = QDir(dir).filePath(name);
  image.save(path);
  return path;
}

// Reduces recorded messages to their texts, so that one comparison covers their number, order and
// wording.
QStringList Texts(const QList<Message>& messages) {
  QStringList out;
  for (const Message& m : messages) out << m.text;
  return out;
}

// Takes the first value of each row as text. Null and empty values look the same in the result, so
// a test that must tell them apart has to count them in SQL.
QStringList Column(TestHome& home, const QString& sql) {
  QStringList out;
  for (const QVariantList& row : home.rows(sql)) out << row.value(0).toString();
  return out;
}

}  // namespace

// Each test presses a command of the main window while handlers in Screens.on stand ready for the
// dialogs. A handler works its dialog and closes it, and only then does the pressing click()
// return, so the checks after it see the finished state. A QCOMPARE or QVERIFY that fails inside a
// handler leaves only that lambda: the failure is recorded, but the test function itself runs on.
class TestSettingsWindows : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each test function, so each one starts from a newly started program
  // with the super user logged in. If the start fails here, the test function is not run.
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->start());
    program_->loginAsSuperUser();
  }
  void cleanup() {
    // The responders installed by the background tests capture local variables by reference. Those
    // are gone once the test function returns, so the responder is replaced here, where it happens
    // after a failed test as well.
    SetChooserResponder({});
    program_.reset();
  }

  // Every parameter of each statement is bound: the field table's plus the handler's own.
  void statementParametersAllBound() {
    struct Case {
      QString sql;
      QStringList bound;
    };
    // The field table yields the parameter names the form binds itself. The insert needs just
    // these, while the job type update also binds `bh`.
    const QStringList jobType = gzszsingleForm->fields.Params();
    const QList<Case> cases = {
        {TgzszsingleForm::InsertSql, jobType},
        {TgzszsingleForm::UpdateSql, QStringList(jobType) << QStringLiteral("bh")},
        {TuserinfoForm::UpdateSql, userinfoForm->fields.Params()},
        {TBackSelectForm::UpdateSql,
         {QStringLiteral("filename"), QStringLiteral("width"), QStringLiteral("height"),
          QStringLiteral("list")}},
    };
    for (const Case& c : cases) {
      db::Query q;
      q.setSQL(c.sql);
      // Both lists are sorted because the order of parameters in the statement does not matter; a
      // name missing from one side, or extra on it, still makes the comparison fail.
      QStringList wanted = q.paramNames(), bound = c.bound;
      wanted.sort();
      bound.sort();
      QCOMPARE(bound, wanted);
    }
  }

  // Runs one job type list through its whole life: 保安 is there at the start, 电工 and 焊工 are added
  // in one series, 电工 becomes 电焊工 and 焊工 is deleted, which leaves two rows.
  void jobTypesAddSeriesChangeAndDelete() {
    TestHome& home = program_->home;
    // The table is filled straight through the database before the window opens, so row numbers
    // and counts further down are known: one row now, three after the series.
    home.exec(QStringLiteral("delete from [工种设置]"));
    home.exec(QStringLiteral("insert into [工种设置] ([工种名称],[工种简介]) values ('保安','值守')"));
    MessageRecorder messages;
    Screens screens;
    // Set only by the adding branch below, so checking it later proves that the add button really
    // brought up the entry dialog.
    QDialog* added = nullptr;
    // The same dialog serves adding and changing, so one handler covers both and branches on
    // `adding`.
    screens.on[gzszsingleForm] = [&] {
      if (gzszsingleForm->adding) {
        added = gzszsingleForm;
        // Blanks around both texts must be trimmed on storing while the tab inside the description
        // survives. The result is seen when the change branch reads the row back as 电工.
        gzszsingleForm->Edit1->setText(QStringLiteral("  电工 "));
        gzszsingleForm->Memo1->setPlainText(QStringLiteral("  强电\t弱电 "));
        gzszsingleForm->BitBtn1->click();
        // The dialog stays for the next entry, empty.
        QCOMPARE(gzszsingleForm->Edit1->text(), QString());
        QCOMPARE(gzszsingleForm->Memo1->toPlainText(), QString());
        // A name made of blanks only counts as empty: it draws the warning, stores nothing and
        // leaves the dialog open for the next try.
        gzszsingleForm->Edit1->setText(QStringLiteral("   "));
        gzszsingleForm->BitBtn1->click();  // refused
        gzszsingleForm->Edit1->setText(QStringLiteral("焊工"));
        gzszsingleForm->BitBtn1->click();
        gzszsingleForm->BitBtn2->click();
      } else {
        // This branch runs when row 1 is opened for changing, so the dialog must show the trimmed
        // values stored by the series above.
        QCOMPARE(gzszsingleForm->Edit1->text(), QStringLiteral("电工"));
        QCOMPARE(gzszsingleForm->Memo1->toPlainText(), QStringLiteral("强电\t弱电"));
        gzszsingleForm->Edit1->setText(QStringLiteral("电焊工"));
        gzszsingleForm->BitBtn1->click();
        QCOMPARE(gzszsingleForm->result(), int(QDialog::Accepted));
      }
    };
    screens.on[gzszForm] = [&] {
      DBGrid* grid = gzszForm->DBGrid1;
      db::DataSet* ds = tessaryDMForm->ADODS_gzsz;
      QVERIFY(grid->isColumnHidden(0));
      QVERIFY(grid->isColumnHidden(2));
      QCOMPARE(grid->columnWidth(1), 180);
      // Memo1 shows the description belonging to the grid's current row, here the only one.
      QCOMPARE(gzszForm->Memo1->toPlainText(), QStringLiteral("值守"));

      // Does not return until the adding branch above has finished its series and closed the
      // dialog, so the messages and rows can be checked directly after it.
      gzszForm->BitBtn1->click();
      QVERIFY(added);
      // One message for each press of the dialog's BitBtn1: stored, refused, stored.
      QCOMPARE(Texts(messages.messages),
               QStringList({QStringLiteral("已成功录入工种！"), QStringLiteral("请输入工种名称！"),
                            QStringLiteral("已成功录入工种！")}));
      QCOMPARE(messages.messages[1].caption, QStringLiteral("提示信息"));
      QCOMPARE(messages.messages[1].icon, MsgIcon::Warning);
      // Reopened on its first row, laid out again.
      QCOMPARE(ds->recordCount(), 3);
      // recNo counts from 0, so this is the first row, not an empty list.
      QCOMPARE(ds->recNo(), 0);
      QVERIFY(grid->isColumnHidden(0));
      QCOMPARE(gzszForm->Memo1->toPlainText(), QStringLiteral("值守"));

      // Rows now stand as 0 保安, 1 电工, 2 焊工. Clicking row 1 must move the data set's current
      // record, which Memo1 follows and which BitBtn2 then opens for changing.
      ClickCell(grid, 1, QStringLiteral("工种名称"));
      QCOMPARE(gzszForm->Memo1->toPlainText(), QStringLiteral("强电\t弱电"));
      gzszForm->BitBtn2->click();
      // After a change the list is back on its first row as well, so a test or caller must select
      // its row again before the next action.
      QCOMPARE(ds->recNo(), 0);

      // Esc asks before deleting; Cancel keeps the row.
      messages.clear();
      ClickCell(grid, 2, QStringLiteral("工种名称"));
      // The prepared answer serves one message only. The second Esc below gets the recorder's
      // ordinary answer, which confirms, and the count drops from 3 to 2.
      messages.answerNext(MsgResult::Cancel);
      QTest::keyClick(grid, Qt::Key_Escape);
      QCOMPARE(messages.count(), 1);
      QCOMPARE(messages.last().caption, QStringLiteral("删除"));
      QCOMPARE(messages.last().text, QStringLiteral("您确认删除本记录吗？"));
      QCOMPARE(messages.last().buttons, MsgButtons::OkCancel);
      QCOMPARE(ds->recordCount(), 3);
      QTest::keyClick(grid, Qt::Key_Escape);
      QCOMPARE(ds->recordCount(), 2);
      gzszForm->BitBtn5->click();
    };
    mainForm->ToolButton9->click();
    // Closing the window also closes its data set, so the next opening reads the table afresh.
    QVERIFY(!tessaryDMForm->ADODS_gzsz->active());
    QCOMPARE(home.rows(QStringLiteral("select [工种名称],[工种简介] from [工种设置] order by [编号]")),
             QList<QVariantList>({{QStringLiteral("保安"), QStringLiteral("值守")},
                                  {QStringLiteral("电焊工"), QStringLiteral("强电\t弱电")}}));
  }

  // With no current record, the change and delete buttons must neither open the entry dialog nor
  // ask or report anything.
  void jobTypesEmptyListDoesNothing() {
    program_->home.exec(QStringLiteral("delete from [工种设置]"));
    MessageRecorder messages;
    Screens screens;
    bool dialogShown = false;
    screens.on[gzszsingleForm] = [&] { dialogShown = true; };
    screens.on[gzszForm] = [&] {
      QCOMPARE(gzszForm->Memo1->toPlainText(), QString());
      gzszForm->BitBtn2->click();
      gzszForm->BitBtn3->click();
      gzszForm->BitBtn5->click();
    };
    mainForm->ToolButton9->click();
    // Checked after the window has closed, because the flag would be set from inside a nested
    // dialog handler.
    QVERIFY(!dialogShown);
    QCOMPARE(messages.count(), 0);
  }

  // Opens the lists twice: the first time to leave a new row untouched, the second time to add,
  // change and delete on different pages. The database is compared with the lists read here at the
  // start.
  void lookupListsWrittenAtClose() {
    TestHome& home = program_->home;
    // 交通 is emptied so that the last page, index 12, offers nothing to delete.
    home.exec(QStringLiteral("delete from [交通]"));
    const QStringList areas = Column(home, QStringLiteral("select [名称] from [工作区域]"));
    const QStringList pay = Column(home, QStringLiteral("select [名称] from [工资] order by [编号]"));
    const QStringList education = Column(home, QStringLiteral("select [名称] from [学历]"));
    // The checks at the end replace the first pay entry and drop the first education entry, so
    // both lists need at least one row.
    QVERIFY(!pay.isEmpty() && !education.isEmpty());
    MessageRecorder messages;
    Screens screens;
    int openings = 0;
    screens.on[qtszForm] = [&] {
      ++openings;
      QCOMPARE(qtszForm->PageControl1->count(), 13);
      QCOMPARE(qtszForm->PageControl1->tabText(12), QStringLiteral("交通"));
      QCOMPARE(qtszForm->PageControl1->currentIndex(), 0);
      QVERIFY(qtszForm->DBGrid1->isColumnHidden(0));
      QCOMPARE(qtszForm->DBGrid1->columnWidth(1), 200);
      if (openings == 1) {
        // A new row left untouched is not stored.
        qtszForm->BitBtn1->click();
        // The new row counts in the data set at once, although the table does not have it and will
        // not get it unless something is entered.
        QCOMPARE(tessaryDMForm->ADODS_gzqy->recordCount(), areas.size() + 1);
        qtszForm->BitBtn4->click();
        return;
      }
      // Page 0: a new entry typed into its cell.
      qtszForm->BitBtn1->click();
      // Adding a row opens its cell editor without a further click. The text is left in that
      // editor with no Enter pressed, so moving to another page must take it over.
      auto* editor = qobject_cast<QLineEdit*>(qtszForm->DBGrid1->cellEditor());
      QVERIFY(editor);
      editor->setText(QStringLiteral("北区"));
      // Page 5: an entry changed in place; page 1: the current entry deleted, unasked.
      qtszForm->PageControl1->setCurrentIndex(5);
      // Pages count from 0 and grids from 1, so page 5 belongs to DBGrid6. Column 1 is the name,
      // column 0 being hidden.
      DBGrid* payGrid = qtszForm->DBGrid6;
      const QModelIndex first = payGrid->model()->index(0, 1);
      payGrid->setCurrentIndex(first);
      payGrid->edit(first);
      auto* payEditor = qobject_cast<QLineEdit*>(payGrid->cellEditor());
      QVERIFY(payEditor);
      payEditor->setText(QStringLiteral("面议"));
      qtszForm->PageControl1->setCurrentIndex(1);
      // The current record of a list just opened is its first, which is why the expected education
      // list further down is the old one from its second entry on.
      qtszForm->BitBtn2->click();
      // Page 12 is empty: 删除 does nothing.
      qtszForm->PageControl1->setCurrentIndex(12);
      qtszForm->BitBtn2->click();
      // Nothing is written before the close.
      QCOMPARE(Column(home, QStringLiteral("select [名称] from [工作区域]")), areas);
      qtszForm->BitBtn4->click();
    };
    mainForm->ToolButton18->click();
    // After the first opening nothing may have changed: the untouched row has been dropped at the
    // close.
    QCOMPARE(Column(home, QStringLiteral("select [名称] from [工作区域]")), areas);
    mainForm->ToolButton18->click();
    // Neither the two closes nor the deletion showed a message.
    QCOMPARE(messages.count(), 0);
    QCOMPARE(Column(home, QStringLiteral("select [名称] from [工作区域]")),
             QStringList(areas) << QStringLiteral("北区"));
    QStringList newPay = pay;
    // The changed entry keeps its place, since only its name was altered and the rows are ordered
    // by 编号.
    newPay[0] = QStringLiteral("面议");
    QCOMPARE(Column(home, QStringLiteral("select [名称] from [工资] order by [编号]")), newPay);
    QCOMPARE(Column(home, QStringLiteral("select [名称] from [学历]")), education.mid(1));
    for (db::DataSet* ds : qtszForm->dataSets()) QVERIFY(!ds->active());
  }

  // A list that cannot be written keeps the window open with its changes; the next close
  // writes them.
  void lookupListRefusedAtCloseStaysOpen() {
    TestHome& home = program_->home;
    // The trigger makes any insert into 保险 fail with this text, which must then turn up in the
    // message shown to the operator.
    home.exec(QStringLiteral("create trigger [refuse] before insert on [保险] "
                             "begin select raise(abort, '写入被拒绝'); end"));
    const int before = home.scalar(QStringLiteral("select count(*) from [保险]")).toInt();
    MessageRecorder messages;
    Screens screens;
    const QString areaCount = QStringLiteral("select count(*) from [工作区域] where [名称]='东区'");
    screens.on[qtszForm] = [&] {
      // A page before the refused one is written in the same transaction.
      qtszForm->BitBtn1->click();
      qobject_cast<QLineEdit*>(qtszForm->DBGrid1->cellEditor())->setText(QStringLiteral("东区"));
      // Page 8 belongs to DBGrid9 and comes after page 0, so 东区 is already written when the insert
      // here is refused.
      qtszForm->PageControl1->setCurrentIndex(8);
      qtszForm->BitBtn1->click();
      qobject_cast<QLineEdit*>(qtszForm->DBGrid9->cellEditor())->setText(QStringLiteral("补充医疗险"));
      // The result is reset first, so a 0 after the click shows that the close was not accepted.
      qtszForm->setResult(0);
      qtszForm->BitBtn4->click();
      QCOMPARE(qtszForm->result(), 0);
      QCOMPARE(messages.count(), 1);
      QVERIFY(messages.last().text.contains(QStringLiteral("写入被拒绝")));
      QVERIFY(tessaryDMForm->ADODS_bx->active());
      // The refused row is still in the data set beside the stored ones, ready for another
      // attempt.
      QCOMPARE(tessaryDMForm->ADODS_bx->recordCount(), before + 1);
      // The insert of 东区 had gone through but was rolled back with the rest, and its data set must
      // still regard the row as pending. Were it marked as written, the second close would leave
      // it out.
      QCOMPARE(home.scalar(areaCount).toInt(), 0);
      QVERIFY(tessaryDMForm->ADODS_gzqy->hasPendingUpdates());
      home.exec(QStringLiteral("drop trigger [refuse]"));
      // With the trigger gone the same button writes both pages, and nothing has to be typed
      // again.
      qtszForm->BitBtn4->click();
      QCOMPARE(qtszForm->result(), int(QDialog::Accepted));
    };
    mainForm->ToolButton18->click();
    QCOMPARE(home.scalar(QStringLiteral("select count(*) from [保险] where [名称]='补充医疗险'")).toInt(), 1);
    QCOMPARE(home.scalar(areaCount).toInt(), 1);
  }

  // A value handed to a cell through the grid's model is stored like one typed into its editor.
  void lookupListValueSetThroughTheModel() {
    TestHome& home = program_->home;
    Screens screens;
    screens.on[qtszForm] = [&] {
      qtszForm->PageControl1->setCurrentIndex(2);
      qtszForm->BitBtn1->click();
      // The new row's editor is open, still empty, when the value arrives.
      DBGrid* grid = qtszForm->DBGrid3;
      QVERIFY(grid->cellEditor());
      // The new record is the current one, so its recNo is also its row in the grid's model.
      const int row = grid->dataSet()->recNo();
      const QModelIndex cell = grid->model()->index(row, grid->dataSet()->fieldIndex(QStringLiteral("名称")));
      // The open editor is still empty at this moment. When the window closes, that emptiness must
      // not overwrite the value set here, which the two queries at the end confirm.
      QVERIFY(grid->model()->setData(cell, QStringLiteral("五十岁以下"), Qt::EditRole));
      QCOMPARE(grid->model()->data(cell, Qt::DisplayRole).toString(), QStringLiteral("五十岁以下"));
      qtszForm->BitBtn4->click();
    };
    mainForm->ToolButton18->click();
    QCOMPARE(Column(home, QStringLiteral("select [名称] from [年龄要求] where [名称]='五十岁以下'")),
             QStringList{QStringLiteral("五十岁以下")});
    // A null name would mean that the new row was stored without its value.
    QCOMPARE(home.scalar(QStringLiteral("select count(*) from [年龄要求] where [名称] is null")).toInt(), 0);
  }

  // Saving the company data must reach the table, the global name, the window title, the status
  // bar and the printed letter, all without a restart.
  void companyInformation() {
    TestHome& home = program_->home;
    Screens screens;
    screens.on[userinfoForm] = [&] {
      QCOMPARE(userinfoForm->Edit1->text(), agencyName);
      // Blanks around name and telephone are trimmed, and the address is emptied on purpose to
      // show that it may be blank.
      userinfoForm->Edit1->setText(QStringLiteral("  新华职业介绍所 "));
      userinfoForm->Edit2->setText(QStringLiteral(" 0571-1234567 "));
      userinfoForm->Edit5->setText(QString());
      userinfoForm->BitBtn1->click();
    };
    mainForm->ToolButton13->click();
    QCOMPARE(home.rows(QStringLiteral("select [用户名称],[联系电话],[联系地址] from [用户信息]")),
             QList<QVariantList>({{QStringLiteral("新华职业介绍所"), QStringLiteral("0571-1234567"),
                                   QString()}}));
    QCOMPARE(agencyName, QStringLiteral("新华职业介绍所"));
    QCOMPARE(mainForm->windowTitle(),
             QStringLiteral("Quovant中介管理系统5.3版     用户名称：新华职业介绍所"));
    QCOMPARE(mainForm->StatusBar1->panelText(2), QStringLiteral(" 本软件使用单位：新华职业介绍所"));
    // The next recommendation letter carries the new name and telephone.
    tjxreportForm->Fill(LetterFacts{QDate(2026, 3, 1), QStringLiteral("张三"), {},
                                    QStringLiteral("甲公司"), QStringLiteral("电工"), {}, {}});
    QCOMPARE(tjxreportForm->QRLabel14->text(), QStringLiteral("新华职业介绍所"));
    QCOMPARE(tjxreportForm->QRLabel37->text(),
             QStringLiteral("新华职业介绍所联系电话：0571-1234567"));

    // Cancel writes nothing; the next opening reloads the row.
    screens.on[userinfoForm] = [&] {
      QCOMPARE(userinfoForm->Edit2->text(), QStringLiteral("0571-1234567"));
      userinfoForm->Edit1->setText(QStringLiteral("别的名字"));
      userinfoForm->BitBtn2->click();
    };
    mainForm->ToolButton13->click();
    // Both the stored row and the name in memory must be unaffected by the text typed before the
    // cancel.
    QCOMPARE(home.scalar(QStringLiteral("select [用户名称] from [用户信息]")).toString(),
             QStringLiteral("新华职业介绍所"));
    QCOMPARE(agencyName, QStringLiteral("新华职业介绍所"));
  }

  // Checks the two size fields with no picture chosen. The limits depend on the main window: its
  // width less 170 and its height less 50.
  void backgroundNumberFields() {
    MessageRecorder messages;
    Screens screens;
    const QSize W = mainForm->frameGeometry().size();
    screens.on[BackSelectForm] = [&] {
      QLineEdit* e1 = BackSelectForm->Edit1;
      QCOMPARE(e1->text(), QStringLiteral("450"));
      QCOMPARE(BackSelectForm->Edit2->text(), QStringLiteral("300"));
      // Only digits are typed; Backspace is dropped too, Delete edits.
      Retype(e1, QStringLiteral("a1-2 b."));
      QCOMPARE(e1->text(), QStringLiteral("12"));
      QTest::keyClick(e1, Qt::Key_Backspace);
      QCOMPARE(e1->text(), QStringLiteral("12"));
      // Emptied: no message while typing.
      e1->selectAll();
      QTest::keyClick(e1, Qt::Key_Delete);
      QCOMPARE(e1->text(), QString());
      QCOMPARE(messages.count(), 0);
      // 0 is below the smallest width, so a message appears and the field jumps to the upper
      // limit, not to a smallest value.
      QTest::keyClicks(e1, QStringLiteral("0"));
      QCOMPARE(e1->text(), QString::number(W.width() - 170));
      // Only the last digit breaks the limit. With a window 768 high, 7 and 76 pass silently, then
      // 768 exceeds 718 and is replaced by it, so a single message results.
      Retype(BackSelectForm->Edit2, QString::number(W.height()));
      QCOMPARE(BackSelectForm->Edit2->text(), QString::number(W.height() - 50));
      BackSelectForm->BitBtn2->click();
    };
    mainForm->ToolButton12->click();
    QCOMPARE(Texts(messages.messages),
             QStringList({QStringLiteral("图片宽度不能太小！"), QStringLiteral("图片高度不能太大！")}));
    for (const Message& m : messages.messages) {
      QCOMPARE(m.caption, QStringLiteral("提示信息"));
      QCOMPARE(m.icon, MsgIcon::Error);
    }
  }

  void backgroundConfirmBeforeChoiceStoresNothing() {
    TestHome& home = program_->home;
    // Whole rows are compared, so a change to any field of the company record would show.
    const QList<QVariantList> before = home.rows(QStringLiteral("select * from [用户信息]"));
    const QRect picture = mainForm->Image1->geometry();
    Screens screens;
    screens.on[BackSelectForm] = [&] { BackSelectForm->BitBtn1->click(); };
    // The dialog is opened through Panel10 here instead of ToolButton12.
    QTest::mouseClick(mainForm->Panel10, Qt::LeftButton);
    QCOMPARE(home.rows(QStringLiteral("select * from [用户信息]")), before);
    QCOMPARE(mainForm->Image1->geometry(), picture);
  }

  void backgroundProportionalChoiceStored() {
    TestHome& home = program_->home;
    QTemporaryDir pictures;
    const QString file = WritePicture(pictures.path(), QStringLiteral("b.png"), 400, 300);
    const QSize W = mainForm->frameGeometry().size();
    // The largest picture size the dialog accepts; the preview maps an area of fw by fh onto its
    // own 515 by 320.
    const int fw = W.width() - 170, fh = W.height() - 50;
    QVERIFY(QDir(home.home()).mkpath(QStringLiteral("背景图片")));
    QList<Choice> asked;
    SetChooserResponder([&](const Choice& c) {
      asked << c;
      return file;
    });
    MessageRecorder messages;
    Screens screens;
    bool emptiedRefused = false;
    screens.on[BackSelectForm] = [&] {
      BackSelectForm->BitBtn3->click();
      QCOMPARE(BackSelectForm->Edit1->text(), QStringLiteral("400"));
      QCOMPARE(BackSelectForm->Edit2->text(), QStringLiteral("300"));
      // The picture is scaled like the area and centred in it. With fw 1000 and fh 800, it would
      // be 400 * 515 / 1000 = 206 wide at x = 600 * 257 / 1000 = 154, and 120 high at y = 100.
      // Multiplying before dividing matters, as these are whole numbers.
      QCOMPARE(BackSelectForm->Image1->geometry(),
               QRect((fw - 400) * 257 / fw, (fh - 300) * 160 / fh, 400 * 515 / fw, 300 * 320 / fh));
      Retype(BackSelectForm->Edit1, QStringLiteral("200"));
      // The height follows the width in the picture's own proportion: 200 * 300 / 400 = 150.
      QCOMPARE(BackSelectForm->Edit2->text(), QStringLiteral("150"));
      QCOMPARE(BackSelectForm->Image1->geometry(),
               QRect((fw - 200) * 257 / fw, (fh - 150) * 160 / fh, 200 * 515 / fw, 150 * 320 / fh));
      // An emptied field at 确定: refused, set to its limit, the dialog stays.
      BackSelectForm->Edit2->selectAll();
      QTest::keyClick(BackSelectForm->Edit2, Qt::Key_Delete);
      BackSelectForm->setResult(0);
      BackSelectForm->BitBtn1->click();
      // The outcome is kept in a flag and checked after the dialog has closed, so a miss does not
      // leave the handler before the height is corrected and confirmed.
      emptiedRefused = BackSelectForm->result() == 0 &&
                       BackSelectForm->Edit2->text() == QString::number(fh);
      Retype(BackSelectForm->Edit2, QStringLiteral("150"));
      BackSelectForm->BitBtn1->click();
    };
    mainForm->ToolButton12->click();
    QVERIFY(emptiedRefused);
    QCOMPARE(Texts(messages.messages), QStringList({QStringLiteral("图片高度不能太小！")}));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].directory, QDir(home.home()).filePath(QStringLiteral("背景图片")));
    QVERIFY(asked[0].filter.contains(QStringLiteral("*.bmp;*.dib;*.ico;*.jpg;*.gif")));
    // The edited size is stored, not the file's 400 by 300, and the proportional display has the
    // value 2.
    QCOMPARE(home.rows(QStringLiteral(
                 "select [图片路径],[图片宽度],[图片高度],[显示方式] from [用户信息]")),
             QList<QVariantList>({{file, 200, 150, 2}}));
    const int aw = W.width() - 120, ah = W.height() - 30;
    // The main window centres the picture in its own free area. With a window of 1000 by 800, aw
    // is 880 and ah 770, giving x = 680 / 2 + 100 = 440 and y = 630 / 2 = 315.
    QCOMPARE(mainForm->Image1->geometry(), QRect((aw - 200) / 2 + 100, (ah + 10 - 150) / 2, 200, 150));
    QVERIFY(mainForm->Image1->hasScaledContents());
    QVERIFY(!mainForm->Image1->pixmap().isNull());

    // The dialog keeps its values; crop mode, chosen by a click, is stored as 1.
    screens.on[BackSelectForm] = [&] {
      QCOMPARE(BackSelectForm->Edit1->text(), QStringLiteral("200"));
      // The three boxes exclude one another: ticking this one clears the others, and a second
      // click must not leave all three empty.
      BackSelectForm->CheckBox1->click();
      BackSelectForm->CheckBox1->click();  // a ticked box stays ticked
      QVERIFY(BackSelectForm->CheckBox1->isChecked());
      QVERIFY(!BackSelectForm->CheckBox2->isChecked());
      QVERIFY(!BackSelectForm->CheckBox3->isChecked());
      QVERIFY(!BackSelectForm->Image1->hasScaledContents());
      BackSelectForm->BitBtn1->click();
    };
    mainForm->ToolButton12->click();
    QCOMPARE(home.scalar(QStringLiteral("select [显示方式] from [用户信息]")).toInt(), 1);
    QVERIFY(!mainForm->Image1->hasScaledContents());
  }

  // The two expected messages need a picture larger than both limits, so the test relies on a main
  // window narrower than 3170 and lower than 1050.
  void backgroundOversizedPictureFitted() {
    QTemporaryDir pictures;
    const QString file = WritePicture(pictures.path(), QStringLiteral("big.png"), 3000, 1000);
    SetChooserResponder([&](const Choice&) { return file; });
    const QSize W = mainForm->frameGeometry().size();
    MessageRecorder messages;
    Screens screens;
    screens.on[BackSelectForm] = [&] {
      BackSelectForm->BitBtn3->click();
      QCOMPARE(BackSelectForm->Edit1->text(), QString::number(W.width() - 170));
      QCOMPARE(BackSelectForm->Edit2->text(), QString::number(W.height() - 50));
      // Wider than the free area's proportions: the whole width, centred vertically.
      const int height = 1000 * 515 / 3000;
      QCOMPARE(BackSelectForm->Image1->geometry(), QRect(0, (320 - height) / 2, 515, height));
      BackSelectForm->BitBtn2->click();
    };
    mainForm->ToolButton12->click();
    QCOMPARE(Texts(messages.messages),
             QStringList({QStringLiteral("图片宽度不能太大！"), QStringLiteral("图片高度不能太大！")}));
    // 取消 stores nothing.
    QVERIFY(program_->home.scalar(QStringLiteral("select [图片路径] from [用户信息]")).toString() != file);
  }

  // Shown without the main window's command, the dialogs still reach the main window.
  void dialogsShownDirectlyReachTheMainWindow() {
    QTemporaryDir pictures;
    const QString file = WritePicture(pictures.path(), QStringLiteral("c.png"), 200, 100);
    SetChooserResponder([&](const Choice&) { return file; });
    MessageRecorder messages;
    Screens screens;
    screens.on[BackSelectForm] = [&] {
      BackSelectForm->BitBtn3->click();
      BackSelectForm->BitBtn1->click();
    };
    ShowModal(BackSelectForm);
    // 200 by 100 lies within the limits, so the size passes through unchanged and the form's own
    // calculation supplies the expected place.
    QCOMPARE(mainForm->Image1->geometry(), BackSelectForm->MainPictureArea(200, 100));
    QVERIFY(!mainForm->Image1->pixmap().isNull());
    screens.on[userinfoForm] = [&] {
      userinfoForm->Edit1->setText(QStringLiteral("直开"));
      userinfoForm->BitBtn1->click();
    };
    ShowModal(userinfoForm);
    // Only the end of the title is compared, as the part before it carries the program name and
    // version.
    QVERIFY(mainForm->windowTitle().endsWith(QStringLiteral("用户名称：直开")));
  }

  void inputMethodStoredForTheNextStart() {
    const QString home = program_->home.home();
    Screens screens;
    screens.on[srfForm] = [&] {
      // The list is replaced by two known names, so the test does not depend on what the form
      // found to offer.
      srfForm->ComboBox1->clear();
      srfForm->ComboBox1->addItems({QStringLiteral("拼音"), QStringLiteral("五笔字型")});
      srfForm->ComboBox1->setCurrentIndex(1);
      srfForm->BitBtn1->click();
    };
    mainForm->N15->trigger();
    QCOMPARE(os::ReadIniValue(home, QStringLiteral("Input")), QStringLiteral("五笔字型"));
    screens.on[srfForm] = [&] {
      srfForm->ComboBox1->setCurrentIndex(0);
      // Another name is selected but BitBtn2 leaves without storing, so the file must keep the
      // earlier choice.
      srfForm->BitBtn2->click();
    };
    mainForm->N15->trigger();
    QCOMPARE(os::ReadIniValue(home, QStringLiteral("Input")), QStringLiteral("五笔字型"));

    // The restart uses the same directory, so the stored name is found again. The form pointers
    // are globals set by StartUp, hence userinfoForm and gzszsingleForm below are the new windows.
    ShutDown();
    QVERIFY(StartUp(home));
    QCOMPARE(ImeName(userinfoForm->Edit1), QStringLiteral("五笔字型"));
    QCOMPARE(ImeName(gzszsingleForm->Memo1), QStringLiteral("五笔字型"));
  }

 private:
  // Held by pointer so that init and cleanup can build and destroy the whole program around each
  // test function.
  std::unique_ptr<Program> program_;
};

QTEST_MAIN(TestSettingsWindows)
#include "test_settings_windows.moc"
