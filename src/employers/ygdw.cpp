/*
 * Shows three linked lists in one window: employers, the openings of the current employer, and the
 * referrals of the current opening. Control runs downwards: ShowCurrentEmployer fills the memo and
 * calls ShowOpenings, which reopens the openings query, sets the status button and calls
 * ShowReferrals. The datasets belong to the shared data module, so their current rows are the
 * window's state, and other dialogs read and reopen the same ones. Whoever moves a current row in
 * code must then call the matching refresh, as the lower lists do not follow by themselves.
 * Reopened lists come back through ListRewritten, which restores their column layouts.
 */
#include "employers/ygdw.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "employers/columns.h"
#include "employers/ygdj.h"
#include "employers/ygdwdj.h"
#include "employers/ygdwreport.h"
#include "maintenance/dataimport.h"
#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "platform/widgets/follow.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/liststatus.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "referrals/zyjs.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/status.h"
#include "store/notify.h"
#include "store/tessaryDM.h"

TygdwForm* ygdwForm = nullptr;

namespace {

QLabel* PaneHeading(const QString& text, const char* colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; padding: 2px;")
                           .arg(QString::fromLatin1(colour)));
  return label;
}

// A heading above its grid, as one pane of the splitter.
QWidget* HeadedPane(QLabel* heading, QWidget* body, QWidget* parent) {
  auto* pane = new QWidget(parent);
  auto* box = new QVBoxLayout(pane);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(heading);
  box->addWidget(body, 1);
  return pane;
}

// The pointer must not be null. An open list can still be empty, so both conditions are needed
// before a field of the current row is read.
bool HasRow(const db::DataSet* ds) { return ds->active() && ds->recordCount() > 0; }

}  // namespace

// Builds the widgets even when the data module does not exist yet; the grids are then left without
// datasets and no change notices are connected. The functions that open or read the lists do need
// the module.
TygdwForm::TygdwForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ygdwForm"));
  setWindowTitle(QStringLiteral("用工单位"));
  MakeSizeableWindow(this);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("登记"), ButtonRole::Bar);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("修改"), ButtonRole::Bar);
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("删除"), ButtonRole::Bar);
  BitBtn4 = MakeButton(this, "BitBtn4", QStringLiteral("失效"), ButtonRole::Bar);
  BitBtn5 = MakeButton(this, "BitBtn5", QStringLiteral("招工"), ButtonRole::Bar);
  BitBtn6 = MakeButton(this, "BitBtn6", QStringLiteral("匹配"), ButtonRole::Bar);
  BitBtn7 = MakeButton(this, "BitBtn7", QStringLiteral("打印"), ButtonRole::Bar);
  BitBtn8 = MakeButton(this, "BitBtn8", QStringLiteral("返回"), ButtonRole::Bar);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8})
    tools->addWidget(b);
  // The stretch stays the last item of the bar, and later buttons are inserted at count() - 1.
  // With eight buttons and the stretch the count is 9, so the export button goes to index 8, right
  // after 返回; the import button then goes to index 9.
  tools->addStretch(1);

  DBGrid1 = MakeListGrid(this, "DBGrid1");
  DBGrid2 = MakeListGrid(this, "DBGrid2");
  DBGrid3 = MakeListGrid(this, "DBGrid3");
  Memo1 = MakeNamed<QPlainTextEdit>(this, "Memo1");
  // Exports the grid that last had the focus.
  ExportButton =
      MakeExportButton(this, "ExportButton", LastFocusedGrid({DBGrid1, DBGrid2, DBGrid3}));
  tools->insertWidget(tools->count() - 1, ExportButton);
  ImportButton = MakeButton(this, "ImportButton", QStringLiteral("导入"), ButtonRole::Bar);
  tools->insertWidget(tools->count() - 1, ImportButton);
  Memo1->setReadOnly(true);

  // The employer band: the grid, a movable splitter, the description column.
  Splitter1 = MakeNamed<QSplitter>(this, "Splitter1", Qt::Horizontal);
  ListStatus = MakeListStatus(this, tessaryDMForm ? tessaryDMForm->ADODS_dwdjds : nullptr, {});
  auto* employers = new QWidget(Splitter1);
  auto* employersBox = new QVBoxLayout(employers);
  employersBox->setContentsMargins(0, 0, 0, 0);
  employersBox->setSpacing(1);
  employersBox->addWidget(DBGrid1, 1);
  employersBox->addWidget(ListStatus);
  Splitter1->addWidget(employers);
  Splitter1->addWidget(HeadedPane(
      PaneHeading(QStringLiteral("主营项目简介"), "rgb(255, 0, 0)", this), Memo1, Splitter1));
  // Extra width goes to the employer grid, while the memo keeps its size until the user drags the
  // splitter. In Splitter2 the extra height goes to the referrals in the same way.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setSizes({800, 200});

  Splitter2 = MakeNamed<QSplitter>(this, "Splitter2", Qt::Vertical);
  Splitter2->addWidget(Splitter1);
  Splitter2->addWidget(HeadedPane(
      PaneHeading(QStringLiteral("招 工 信 息"), "rgb(0, 128, 0)", this), DBGrid2, Splitter2));
  Splitter2->addWidget(HeadedPane(
      PaneHeading(QStringLiteral("介 绍 记 录"), "rgb(0, 128, 0)", this), DBGrid3, Splitter2));
  Splitter2->setStretchFactor(0, 0);
  Splitter2->setStretchFactor(1, 0);
  Splitter2->setStretchFactor(2, 1);
  Splitter2->setChildrenCollapsible(false);
  Splitter2->setSizes({230, 170, 300});

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(4);
  top->addLayout(tools);
  top->addWidget(Splitter2, 1);

  Connect(BitBtn1, this, &TygdwForm::BitBtn1Click);
  Connect(BitBtn2, this, &TygdwForm::BitBtn2Click);
  Connect(BitBtn3, this, &TygdwForm::BitBtn3Click);
  Connect(BitBtn4, this, &TygdwForm::BitBtn4Click);
  Connect(BitBtn5, this, &TygdwForm::BitBtn5Click);
  Connect(BitBtn6, this, &TygdwForm::BitBtn6Click);
  Connect(BitBtn7, this, &TygdwForm::BitBtn7Click);
  Connect(BitBtn8, this, &TygdwForm::BitBtn8Click);
  Connect(ImportButton, this, &TygdwForm::ImportButtonClick);
  Connect(DBGrid1, &DBGrid::CellClick, this, &TygdwForm::DBGrid1CellClick);
  Connect(DBGrid1, &DBGrid::DblClick, this, &TygdwForm::DBGrid1DblClick);
  Connect(DBGrid2, &DBGrid::CellClick, this, &TygdwForm::DBGrid2CellClick);
  Connect(DBGrid2, &DBGrid::DblClick, this, &TygdwForm::DBGrid2DblClick);
  ConnectClose(this, this, &TygdwForm::FormClose);
  if (tessaryDMForm) {
    // A reopened dataset needs its column layout applied again, whichever dialog caused the write,
    // so the window listens to the data module and not to its own buttons alone.
    Connect(tessaryDMForm, &TtessaryDMForm::Reopened, this, &TygdwForm::ListRewritten);
    DBGrid1->setDataSet(tessaryDMForm->ADODS_dwdjds);
    DBGrid2->setDataSet(tessaryDMForm->ADOQ_zgxx);
    DBGrid3->setDataSet(tessaryDMForm->ADOQ_zjdjdwgz);
    FollowOtherDesks(this, ListStatus,
                     notify::Channels({schema::kEmployers, schema::kOpenings, schema::kReferrals}),
                     {{tessaryDMForm->ADODS_dwdjds, {DBGrid1}, QStringLiteral("编号")},
                      {tessaryDMForm->ADOQ_zgxx, {DBGrid2}, QStringLiteral("编号")},
                      {tessaryDMForm->ADOQ_zjdjdwgz, {DBGrid3}, QString()}},
                     &TygdwForm::ListRewritten);
  }
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);
  resize(1000, 700);
}

TygdwForm::~TygdwForm() {
  if (ygdwForm == this) ygdwForm = nullptr;
}

void TygdwForm::OpenList() { OpenListOn(QString(), 0); }

// Opens the window on a given employer and opening. An empty name or a number of 0 skips that
// search, and a name or number that is not found leaves the list on the row it already had. The
// call ends in ShowModal, so everything must be in place before that.
void TygdwForm::OpenListOn(const QString& employer, std::int64_t openingNo) {
  db::DataSet* employers = tessaryDMForm->ADODS_dwdjds;
  // Closed and opened again, so that the window starts from freshly read rows even if the list was
  // still open.
  employers->close();
  employers->open();
  LayoutEmployerGrid();
  if (!employer.isEmpty()) {
    const int name = employers->fieldIndex(QStringLiteral("单位名称"));
    for (int i = 0; i < employers->recordCount(); ++i)
      if (employers->value(i, name).toString() == employer) {
        // Moves the dataset only; the memo and the lower grids follow with ShowCurrentEmployer
        // below. If two employers share a name, the first one is taken.
        employers->setRecNo(i);
        break;
      }
  }
  // Must run before the search for the opening, because it is what loads this employer's openings
  // into ADOQ_zgxx.
  ShowCurrentEmployer();
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  if (openingNo > 0 && openings->active()) {
    const int key = openings->fieldIndex(QStringLiteral("编号"));
    for (int i = 0; i < openings->recordCount(); ++i)
      if (openings->value(i, key).toInt() == openingNo) {
        openings->setRecNo(i);
        // ShowOpenings has already set the button and the referrals for the row that was current
        // then, so they are renewed for the opening found here.
        DBGrid2CellClick();
        break;
      }
  }
  // Maximised; the geometry also fills the screen where no window manager maximises.
  if (!isVisible())
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowModal(this);
}

void TygdwForm::LayoutEmployerGrid() { LayOutEmployerColumns(DBGrid1, false); }

void TygdwForm::LayoutOpeningGrid() { LayOutOpeningColumns(DBGrid2); }

void TygdwForm::LayoutReferralGrid() {
  DBGrid3->centerTitles();
  DBGrid3->setColumnLayout({{"介绍时间", 100},
                            {"求职人员", 100},
                            {"招工单位", 150},
                            {"招工工种", 120},
                            {"介绍结果", 100},
                            {"说明", 380}});
}

// The button names the status a click would set, not the present one: an opening that is 有效 gives
// 失效, any other status gives 有效. Without an opening it also reads 有效, and BitBtn4Click then does
// nothing.
void TygdwForm::SetStatusButton() {
  BitBtn4->setText(schema::kValid);
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  if (HasRow(openings) && openings->field(QStringLiteral("状态")).toString() == schema::kValid)
    BitBtn4->setText(schema::kInvalid);
}

// Referrals are looked up by employer name and job name, not by the opening's number. Two openings
// of one employer for the same job therefore show the same records.
void TygdwForm::ShowReferrals() {
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  // With no opening the query still runs, on the placeholder, so the records of the previous
  // opening do not stay in the grid.
  QString employer = schema::kPlaceholder, job = schema::kPlaceholder;
  if (HasRow(openings)) {
    employer = openings->field(QStringLiteral("工作地点")).toString();
    job = openings->field(QStringLiteral("岗位名称")).toString();
  }
  db::Query* referrals = tessaryDMForm->ADOQ_zjdjdwgz;
  // The query is closed before its parameters change, and the new values take effect when it is
  // opened again. The layout is applied after that, since reopening calls for it anew.
  referrals->close();
  referrals->setParam(QStringLiteral("zgdw"), employer);
  referrals->setParam(QStringLiteral("zggz"), job);
  referrals->open();
  LayoutReferralGrid();
}

void TygdwForm::ShowOpenings(const QString& employer) {
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  openings->close();
  openings->setParam(QStringLiteral("ygdw"), employer);
  openings->open();
  LayoutOpeningGrid();
  // The button and the referrals both read the current opening, so they come after open().
  SetStatusButton();
  ShowReferrals();
}

QString TygdwForm::CurrentEmployerBrief() const {
  db::DataSet* employers = tessaryDMForm->ADODS_dwdjds;
  return HasRow(employers) ? employers->field(QStringLiteral("主营项目简介")).toString()
                           : QString();
}

// Brings everything below the employer grid into line with its current row. Call it after any move
// in ADODS_dwdjds; it does not move the list itself.
void TygdwForm::ShowCurrentEmployer() {
  db::DataSet* employers = tessaryDMForm->ADODS_dwdjds;
  Memo1->clear();
  if (HasRow(employers)) {
    Memo1->setPlainText(CurrentEmployerBrief());
    ShowOpenings(employers->field(QStringLiteral("单位名称")).toString());
  } else {
    // Running the chain on the placeholder also resets the status button and the referrals, which
    // skipping the call would leave on the former employer.
    ShowOpenings(schema::kPlaceholder);
  }
}

// Uses the values just saved and not the current row, so the result does not depend on where the
// employer list stands after the save.
void TygdwForm::ShowSavedEmployer(const QString& name, const QString& brief) {
  Memo1->setPlainText(brief);
  ShowOpenings(name);
}

// Restores the columns only. The memo, the status button and the lower lists are not refreshed
// here, and a dataset that is none of these three is ignored.
void TygdwForm::ListRewritten(db::DataSet* list) {
  if (list == tessaryDMForm->ADODS_dwdjds)
    LayoutEmployerGrid();
  else if (list == tessaryDMForm->ADOQ_zgxx)
    LayoutOpeningGrid();
  else if (list == tessaryDMForm->ADOQ_zjdjdwgz)
    LayoutReferralGrid();
}

void TygdwForm::DBGrid1CellClick() { ShowCurrentEmployer(); }

void TygdwForm::DBGrid1DblClick() { BitBtn2Click(); }

// The employer has not changed, so the openings are not reopened; doing that would lose the row
// just clicked.
void TygdwForm::DBGrid2CellClick() {
  SetStatusButton();
  ShowReferrals();
}

void TygdwForm::DBGrid2DblClick() {
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  if (!HasRow(openings) || !ygdjForm) return;
  ygdjForm->OpenModify(*openings, CurrentEmployerBrief());
}

void TygdwForm::BitBtn1Click() {
  if (ygdwdjForm)
    ygdwdjForm->OpenNew(false, [this](const QString& name, const QString& brief) {
      ShowSavedEmployer(name, brief);
    });
}

void TygdwForm::BitBtn2Click() {
  if (ygdwdjForm)
    ygdwdjForm->OpenModify(
        [this](const QString& name, const QString& brief) { ShowSavedEmployer(name, brief); });
}

// The employer goes by its number and the name shown (its openings are found by that name);
// the opening's status change names the status shown.
const QString TygdwForm::DeleteEmployerSql =
    QStringLiteral("delete from [单位登记] where [编号]=:bh and [单位名称]=:dwmc");
// The old status is part of the condition. If an opening shown as 有效 has meanwhile become 失效 at
// another desk, the statement matches no row and changes nothing.
const QString TygdwForm::OpeningStatusSql =
    QStringLiteral("update [用工登记] set [状态]=:zt where [编号]=:bh and [状态]=:seen");

// The employer's openings and its row go in one transaction; the list then shows what the
// file holds, whether or not the deletion was written.
void TygdwForm::BitBtn3Click() {
  db::DataSet* employers = tessaryDMForm->ADODS_dwdjds;
  if (!HasRow(employers)) return;
  const QString name = employers->field(QStringLiteral("单位名称")).toString();
  if (ShowMessage(QStringLiteral("确认删除"),
                  QStringLiteral("确认删除用工单位“%1”的信息吗？").arg(name), MsgIcon::Question,
                  MsgButtons::OkCancel) != MsgResult::Ok)
    return;
  // Row numbers count from 0, and this one is kept because the refresh after the deletion can move
  // the list. Deleting row 4 of five leaves four rows, so min(4, 3) selects row 3; deleting row 1
  // keeps 1, now the following employer. With no rows left the move is skipped, as the limit would
  // be -1.
  const int row = employers->recNo();
  try {
    const int bh = int(employers->field(QStringLiteral("编号")).toInt());
    tessaryDMForm->Write({tessaryDMForm->ADOQ_zgxx}, [employers, &name, bh] {
      db::Query* q = tessaryDMForm->ADOQ_change;
      q->close();
      q->setSQL(DeleteEmployerSql);
      q->setParam(QStringLiteral("bh"), bh);
      q->setParam(QStringLiteral("dwmc"), name);
      // Read before the deletion, because the log entry describes the record's fields and they are
      // gone afterwards.
      const oplog::Fields fields = oplog::ReadRecord(*tessaryDMForm->mainADOC, schema::kEmployers,
                                                     QStringLiteral("编号"), bh);
      // The employer goes first: if this throws, the statement that deletes its openings is not
      // reached.
      tessaryDMForm->WriteOne(q, employers);
      q->close();
      q->setSQL(QStringLiteral("Delete from [用工登记] where [工作地点]=:ygdw"));
      q->setParam(QStringLiteral("ygdw"), name);
      // The number of openings removed goes into the log, so three of them add “；同时删除招工信息 3 条” to
      // the employer's description.
      const int openings = q->execSQL();
      oplog::Note({oplog::kDelete, schema::kEmployers, QString::number(bh),
                   oplog::Describe(fields) +
                       QStringLiteral("；同时删除招工信息 %1 条").arg(openings)});
    });
    employers->refreshRecord();
  } catch (...) {
    // The memo and the lower grids are brought back to the current employer before the error is
    // passed on to the caller.
    ShowCurrentEmployer();
    throw;
  }
  // The next employer becomes current, the previous one when the last was deleted.
  if (employers->recordCount() > 0) employers->setRecNo(std::min(row, employers->recordCount() - 1));
  ShowCurrentEmployer();
}

void TygdwForm::BitBtn4Click() {
  db::Query* openings = tessaryDMForm->ADOQ_zgxx;
  if (!HasRow(openings)) return;
  // The new status comes from the record and not from the button's text. Anything other than 有效
  // takes the second branch, so an empty status also becomes 有效.
  QString target;
  if (openings->field(QStringLiteral("状态")).toString() == schema::kValid) {
    if (ShowMessage(QStringLiteral("失效询问"),
                    QStringLiteral("记录状态改为“失效”后，将无法再招工！\r\r您确认更改状态吗？"),
                    MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
      return;
    target = schema::kInvalid;
  } else {
    if (ShowMessage(QStringLiteral("有效询问"),
                    QStringLiteral("记录状态改为“有效”后，将继续招工.\r\r您确认更改状态吗？"),
                    MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
      return;
    target = schema::kValid;
  }
  // The line is written by the write guard of WriteSeenRow, in its transaction.
  oplog::Note({oplog::kStatus, schema::kOpenings, openings->field(QStringLiteral("编号")).toString(),
               QStringLiteral("%1 %2：状态 %3 → %4")
                   .arg(openings->field(QStringLiteral("工作地点")).toString(),
                        openings->field(QStringLiteral("岗位名称")).toString(),
                        openings->field(QStringLiteral("状态")).toString(), target)});
  // Passes the statement and the new status on together. The log line is noted before this call,
  // since the write is what stores it, and the user has already confirmed by now.
  WriteSeenRow(openings, OpeningStatusSql, target);
}

void TygdwForm::BitBtn5Click() {
  db::DataSet* employers = tessaryDMForm->ADODS_dwdjds;
  if (!HasRow(employers)) {
    Refuse(BitBtn1, QStringLiteral("请首先登记用工单位，然后再录入该单位招工信息！"));
    return;
  }
  // The false tells the dialog that it was opened from this list, so a save there also rereads
  // ADOQ_zgxx for the current employer.
  if (ygdjForm)
    ygdjForm->OpenNew(employers->field(QStringLiteral("单位名称")).toString(),
                      CurrentEmployerBrief(), false);
}

// Automatic matching: the waiting seekers who want the current opening's job.
void TygdwForm::BitBtn6Click() {
  if (zyjsForm) zyjsForm->MatchSeekers();
}

// The printed employer list: the rows of ADODS_dwdjds, newest first.
void TygdwForm::BitBtn7Click() {
  if (ygdwreportForm) ygdwreportForm->Print();
}

// Closes the three shared lists, so the next showing has to go through OpenListOn, which opens
// them again. BitBtn8Click calls this directly before close(), and the window's own closing is
// connected to it as well, so it has to cope with lists that are already closed.
void TygdwForm::FormClose() {
  if (!tessaryDMForm) return;
  tessaryDMForm->ADODS_dwdjds->close();
  tessaryDMForm->ADOQ_zgxx->close();
  tessaryDMForm->ADOQ_zjdjdwgz->close();
}

void TygdwForm::BitBtn8Click() {
  FormClose();
  close();
}

// The import window; after an import the list stands on its first row.
void TygdwForm::ImportButtonClick() {
  // When there is no import window or OpenImport returns false, the list keeps its row and nothing
  // is refreshed.
  if (!importForm || !importForm->OpenImport(importcheck::Kind::Employers)) return;
  db::DataSet* employers = tessaryDMForm->ADODS_dwdjds;
  // Moving to the first row comes before ShowCurrentEmployer, which reads whichever row is
  // current.
  if (HasRow(employers)) employers->first();
  SetStatusButton();
  ShowCurrentEmployer();
}
