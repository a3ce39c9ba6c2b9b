/*
 * Runs the job-seeker window, which shows a filtered list of seekers above the fee and referral
 * records of the current one. The rows live in data sets of tessaryDMForm, and the grids are views
 * on them, so the current row of ADODS_qzdj decides what the buttons act on. Opening the list,
 * clicking a row, changing the filter or importing leads to SetSeekerStatusButton and
 * ShowSeekerRecords, which read that row again. Deleting and changing status go through
 * WriteSeenRow with the status that was read from the row. Entry, fees, referrals, matching and
 * queries are handed to other forms.
 */
#include "seekers/qzry.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "fees/sfdj.h"
#include "fees/sfjllb.h"
#include "maintenance/dataimport.h"
#include "platform/db/filter.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "platform/widgets/follow.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/liststatus.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "employers/ygdwxz.h"
#include "referrals/zjdj.h"
#include "referrals/zyjs.h"
#include "seekers/columns.h"
#include "seekers/qzdj.h"
#include "seekers/qzrycx.h"
#include "seekers/qzryreport.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/status.h"
#include "store/notify.h"
#include "store/tessaryDM.h"

TqzryForm* qzryForm = nullptr;

namespace {

// A panel with a caption strip above its grid.
QFrame* TitledPanel(const QString& title, QWidget* grid, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* caption = new QLabel(title, panel);
  caption->setAlignment(Qt::AlignCenter);
  caption->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(1, 1, 1, 1);
  box->setSpacing(0);
  box->addWidget(caption);
  box->addWidget(grid, 1);
  return panel;
}

}  // namespace

// Widgets are built first, then laid out, then connected, and FormCreate runs last because it
// fills ComboBox1 and binds the three grids, which must exist by then.
TqzryForm::TqzryForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzryForm"));
  setWindowTitle(QStringLiteral("求职人员列表"));
  MakeSizeableWindow(this);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("登记"), ButtonRole::Bar);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("修改"), ButtonRole::Bar);
  BitBtn4 = MakeButton(this, "BitBtn4", QStringLiteral("删除"), ButtonRole::Bar);
  BitBtn5 = MakeButton(this, "BitBtn5", QStringLiteral("失效"), ButtonRole::Bar);
  BitBtn6 = MakeButton(this, "BitBtn6", QStringLiteral("收费"), ButtonRole::Bar);
  BitBtn7 = MakeButton(this, "BitBtn7", QStringLiteral("退费"), ButtonRole::Bar);
  BitBtn8 = MakeButton(this, "BitBtn8", QStringLiteral("介绍"), ButtonRole::Bar);
  BitBtn9 = MakeButton(this, "BitBtn9", QStringLiteral("匹配"), ButtonRole::Bar);
  BitBtn10 = MakeButton(this, "BitBtn10", QStringLiteral("打印"), ButtonRole::Bar);
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("返回"), ButtonRole::Bar);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  for (QPushButton* b :
       {BitBtn1, BitBtn2, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9, BitBtn10, BitBtn3})
    tools->addWidget(b);
  tools->addStretch(1);

  ComboBox1 = MakeNamed<QComboBox>(this, "ComboBox1");
  ComboBox1->setMinimumWidth(150);
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  Edit1->setMinimumWidth(200);
  BitBtn11 = MakeButton(this, "BitBtn11", QStringLiteral("收费记录查询"), ButtonRole::Small);
  BitBtn12 = MakeButton(this, "BitBtn12", QStringLiteral("求职人员查询"), ButtonRole::Small);
  BitBtn13 = MakeButton(this, "BitBtn13", QStringLiteral("招工信息选择"), ButtonRole::Small);

  auto* filterBar = new QHBoxLayout;
  filterBar->addWidget(new QLabel(QStringLiteral("求职类别："), this));
  filterBar->addWidget(ComboBox1);
  filterBar->addSpacing(12);
  filterBar->addWidget(new QLabel(QStringLiteral("求职内容："), this));
  filterBar->addWidget(Edit1);
  filterBar->addSpacing(12);
  filterBar->addWidget(BitBtn11);
  filterBar->addWidget(BitBtn12);
  filterBar->addWidget(BitBtn13);
  // The grid is fetched through a lambda when it is needed, because DBGrid1 is not assigned until
  // further down; passing the pointer itself here would hand over an unset value.
  ExportButton =
      MakeExportButton(this, "ExportButton", [this] { return DBGrid1; }, ButtonRole::Small);
  filterBar->addWidget(ExportButton);
  ImportButton = MakeButton(this, "ImportButton", QStringLiteral("导入"), ButtonRole::Small);
  filterBar->addWidget(ImportButton);
  filterBar->addStretch(1);

  DBGrid1 = MakeListGrid(this, "DBGrid1");
  ListStatus = MakeListStatus(this, tessaryDMForm ? tessaryDMForm->ADODS_qzdj : nullptr,
                              [this] { return ListStatusParts(); });
  DBGrid2 = MakeListGrid(this, "DBGrid2");
  DBGrid3 = MakeListGrid(this, "DBGrid3");

  Splitter2 = MakeNamed<QSplitter>(this, "Splitter2", Qt::Horizontal);
  Splitter2->addWidget(TitledPanel(QStringLiteral("收 费 记 录"), DBGrid2, Splitter2));
  Splitter2->addWidget(TitledPanel(QStringLiteral("介 绍 记 录"), DBGrid3, Splitter2));
  Splitter2->setChildrenCollapsible(false);

  Splitter1 = MakeNamed<QSplitter>(this, "Splitter1", Qt::Vertical);
  auto* seekers = new QWidget(Splitter1);
  auto* seekersBox = new QVBoxLayout(seekers);
  seekersBox->setContentsMargins(0, 0, 0, 0);
  seekersBox->setSpacing(1);
  seekersBox->addWidget(DBGrid1, 1);
  seekersBox->addWidget(ListStatus);
  Splitter1->addWidget(seekers);
  Splitter1->addWidget(Splitter2);
  // Spare height is shared about 3 to 1 between the seekers and the records below them, and
  // neither pane can be dragged shut.
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setChildrenCollapsible(false);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(4);
  top->addLayout(tools);
  top->addLayout(filterBar);
  top->addWidget(Splitter1, 1);

  Connect(BitBtn1, this, &TqzryForm::BitBtn1Click);
  Connect(BitBtn2, this, &TqzryForm::BitBtn2Click);
  Connect(BitBtn3, this, &TqzryForm::BitBtn3Click);
  Connect(BitBtn4, this, &TqzryForm::BitBtn4Click);
  Connect(BitBtn5, this, &TqzryForm::BitBtn5Click);
  Connect(BitBtn8, this, &TqzryForm::BitBtn8Click);
  Connect(BitBtn9, this, &TqzryForm::BitBtn9Click);
  Connect(BitBtn6, this, &TqzryForm::BitBtn6Click);
  Connect(BitBtn7, this, &TqzryForm::BitBtn7Click);
  Connect(BitBtn11, this, &TqzryForm::BitBtn11Click);
  Connect(BitBtn10, this, &TqzryForm::BitBtn10Click);
  Connect(BitBtn12, this, &TqzryForm::BitBtn12Click);
  Connect(BitBtn13, this, &TqzryForm::BitBtn13Click);
  Connect(ImportButton, this, &TqzryForm::ImportButtonClick);
  Connect(DBGrid1, &DBGrid::CellClick, this, &TqzryForm::DBGrid1CellClick);
  Connect(DBGrid1, &DBGrid::DblClick, this, &TqzryForm::DBGrid1DblClick);
  Connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TqzryForm::ComboBox1Change);
  Connect(Edit1, &QLineEdit::textChanged, this, &TqzryForm::Edit1Change);
  ConnectClose(this, this, &TqzryForm::FormClose);
  // Without the data module there are no lists to follow. Both routes set up here, the Reopened
  // signal and the writes of other desks, end in ListRewritten.
  if (tessaryDMForm) {
    Connect(tessaryDMForm, &TtessaryDMForm::Reopened, this, &TqzryForm::ListRewritten);
    // A referral or a fee another desk writes changes the seeker's row as well; the current
    // seeker's records are read again with the list (ListRewritten).
    FollowOtherDesks(this, ListStatus,
                     notify::Channels({schema::kSeekers, schema::kFees, schema::kReferrals}),
                     {{tessaryDMForm->ADODS_qzdj, {DBGrid1}, QStringLiteral("编号")}},
                     &TqzryForm::ListRewritten);
  }
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);

  FormCreate();
  resize(1000, 700);
}

// The global is cleared only when it points at this object, so destroying another instance leaves
// it intact.
TqzryForm::~TqzryForm() {
  if (qzryForm == this) qzryForm = nullptr;
}

void TqzryForm::FormCreate() {
  // Filling the box would emit currentIndexChanged, which is already connected to ComboBox1Change.
  // That slot uses tessaryDMForm without testing it, and the pointer may still be null while the
  // window is being built.
  const QSignalBlocker block(ComboBox1);
  ComboBox1->clear();
  // The order of these items is the index that CategoryFilter switches on; moving or inserting one
  // means changing the cases there too.
  ComboBox1->addItems({QStringLiteral("所有求职人员"), QStringLiteral("待介绍交费人员"),
                       QStringLiteral("待介绍未交费人员"), QStringLiteral("介绍成功求职人员"),
                       QStringLiteral("失效求职人员"), QStringLiteral("介绍中求职人员")});
  ComboBox1->setCurrentIndex(0);
  BindGrids();
}

void TqzryForm::SetInputMethodName(const QString& name) { SetImeName(Edit1, name); }

// Runs at construction and again on each opening, so a window built before the data module still
// gets its data sets later. A grid that already shows the right data set is left alone.
void TqzryForm::BindGrids() {
  if (!tessaryDMForm) return;
  if (DBGrid1->dataSet() != tessaryDMForm->ADODS_qzdj)
    DBGrid1->setDataSet(tessaryDMForm->ADODS_qzdj);
  if (DBGrid2->dataSet() != tessaryDMForm->ADOQ_sfjl) DBGrid2->setDataSet(tessaryDMForm->ADOQ_sfjl);
  if (DBGrid3->dataSet() != tessaryDMForm->ADOQ_jsjl) DBGrid3->setDataSet(tessaryDMForm->ADOQ_jsjl);
}

// Turns a position in ComboBox1 into a filter: index 2, for example, gives waiting seekers whose
// 交费 is 0. Index 0 and values outside the list, such as -1 for no selection, give an empty string,
// meaning no restriction by category.
QString TqzryForm::CategoryFilter(int index) {
  switch (index) {
    case 1:
      return QStringLiteral("[状态]='待介绍' and [交费]>0");
    case 2:
      return QStringLiteral("[状态]='待介绍' and [交费]=0");
    case 3:
      return QStringLiteral("[状态]='成功'");
    case 4:
      return QStringLiteral("[状态]='失效'");
    case 5:
      return QStringLiteral("[状态]='介绍中'");
    default:
      return QString();
  }
}

// Zero stands for no particular seeker, so the search for a row is skipped.
void TqzryForm::OpenList() { OpenListOn(0); }

// Opens the list with all seekers and puts the cursor on seekerNo if it is found; an unknown
// number leaves the cursor where opening put it. The data module must exist. The window is shown
// last, when the grid, the status button and the records already agree with the current row.
void TqzryForm::OpenListOn(std::int64_t seekerNo) {
  BindGrids();
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  {
    // The data set is still closed here, so these settings filter nothing.
    const QSignalBlocker b1(ComboBox1);
    // Both inputs are silenced because clearing either would otherwise run ComboBox1Change.
    const QSignalBlocker b2(Edit1);
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
  }
  ds->close();
  // A category, search or query may have left its filter on the shared data set. It has to go,
  // since the inputs were just reset to show all seekers.
  ds->setFiltered(false);
  ds->open();
  LayoutSeekerGrid();
  if (seekerNo > 0) {
    const int key = ds->fieldIndex(QStringLiteral("编号"));
    for (int i = 0; i < ds->recordCount(); ++i)
      if (ds->value(i, key).toInt() == seekerNo) {
        // Record positions count from 0. Moving the cursor here, before the two calls below, makes
        // the button and the record grids describe the seeker asked for.
        ds->setRecNo(i);
        break;
      }
  }
  SetSeekerStatusButton(QStringLiteral("失效"));
  ShowSeekerRecords();
  // Maximised; the geometry also fills the screen where no window manager maximises.
  if (!isVisible())
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowModal(this);
}

void TqzryForm::LayoutSeekerGrid() {
  LayOutSeekerColumns(DBGrid1, false);
}

// Receives reopened data sets and ignores those other than the seeker list. The columns are laid
// out again, and the records are read again because the current row or its fees and referrals may
// have changed.
void TqzryForm::ListRewritten(db::DataSet* list) {
  if (list != tessaryDMForm->ADODS_qzdj) return;
  LayoutSeekerGrid();
  ShowSeekerRecords();
}

// Reloads both lower grids for the current seeker. Each query is closed, given the seeker's number
// and opened again, so that the new parameter takes effect. With a closed or empty list the number
// is 0, the value OpenListOn also treats as no seeker, so the records of the previous one do not
// stay on screen.
void TqzryForm::ShowSeekerRecords() {
  db::DataSet* seekers = tessaryDMForm->ADODS_qzdj;
  const int bh = (seekers->active() && seekers->recordCount() > 0)
                     ? int(seekers->field(QStringLiteral("编号")).toInt())
                     : 0;
  db::Query* fees = tessaryDMForm->ADOQ_sfjl;
  fees->close();
  fees->setParam(QStringLiteral("bh"), bh);
  fees->open();
  DBGrid2->centerTitles();
  DBGrid2->setColumnLayout({{"ID", -1}, {"收退", 80}, {"金额", 80}, {"发生时间", 80}, {"说明", 150}});

  db::Query* referrals = tessaryDMForm->ADOQ_jsjl;
  referrals->close();
  referrals->setParam(QStringLiteral("bh"), bh);
  referrals->open();
  DBGrid3->centerTitles();
  DBGrid3->setColumnLayout({{"ID", -1},
                            {"介绍时间", 80},
                            {"招工单位", 120},
                            {"招工工种", 100},
                            {"介绍结果", 80},
                            {"说明", 120}});
}

// The caption names what a click would do, not the present state: a waiting seeker gives kInvalid,
// a placed or invalid one gives kValid. The default remains when there is no row or the status is
// another one, such as 介绍中, for which BitBtn5Click refuses the change.
void TqzryForm::SetSeekerStatusButton(const QString& defaultCaption) {
  BitBtn5->setText(defaultCaption);
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (!ds->active() || ds->recordCount() == 0) return;
  const QString status = ds->field(QStringLiteral("状态")).toString();
  if (status == schema::kWaiting)
    BitBtn5->setText(schema::kInvalid);
  else if (status == schema::kPlaced || status == schema::kInvalid)
    BitBtn5->setText(schema::kValid);
}

// The button is set before the records are loaded, but the two are independent: one reads the
// status of the clicked row, the other its number.
void TqzryForm::DBGrid1CellClick() {
  SetSeekerStatusButton(QStringLiteral("有效"));
  ShowSeekerRecords();
}

void TqzryForm::DBGrid1DblClick() {
  if (qzdjForm) qzdjForm->OpenModify();
}

// Joins category and search text with "and". Category 3 with the text 司机 gives [状态]='成功' and
// [欲从事岗位] like followed by the literal that ContainsLiteral makes of 司机. Text of blanks alone
// counts as no text, and with neither part the result is empty.
QString TqzryForm::ListFilter() const {
  QString expression = CategoryFilter(ComboBox1->currentIndex());
  const QString text = Edit1->text().trimmed();
  if (!text.isEmpty()) {
    const QString condition = QStringLiteral("[欲从事岗位] like ") + db::ContainsLiteral(text);
    expression =
        expression.isEmpty() ? condition : expression + QStringLiteral(" and ") + condition;
  }
  return expression;
}

// Compares the filter in force with the one the inputs would produce. After a query for one name,
// with category 0 and no search text, ListFilter is empty but the data set's filter is not, so the
// label reads 综合查询结果. ListFilter must therefore build the same string here as it did when
// ComboBox1Change applied it.
QStringList TqzryForm::ListStatusParts() const {
  const db::DataSet* ds = tessaryDMForm ? tessaryDMForm->ADODS_qzdj : nullptr;
  if (!ds) return {};
  // A filter that the category and the search text do not make is a query's.
  const QString inForce = ds->filtered() ? ds->filter() : QString();
  if (inForce != ListFilter()) return {QStringLiteral("综合查询结果")};
  QStringList parts{ComboBox1->currentText()};
  const QString text = Edit1->text().trimmed();
  if (!text.isEmpty()) parts << QStringLiteral("求职内容：") + text;
  return parts;
}

// Serves the category box and, through Edit1Change, each change of the search text. It replaces
// whatever filter is in force, including that of a comprehensive query. A closed data set is left
// alone.
void TqzryForm::ComboBox1Change() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (!ds->active()) return;
  // The whole expression is built first and applied once: with many seekers every
  // filter pass and grid refresh counts.
  const QString expression = ListFilter();
  ds->filterBy(expression);
  // Filtering can change which row is current, so the button and the records are read again after
  // it.
  SetSeekerStatusButton(QStringLiteral("失效"));
  ShowSeekerRecords();
  RefreshListStatus(ListStatus);
}

void TqzryForm::BitBtn1Click() {
  if (qzdjForm) qzdjForm->OpenNew(false);
}

void TqzryForm::BitBtn2Click() {
  if (qzdjForm) qzdjForm->OpenModify();
}

// The data sets belong to tessaryDMForm and outlive this window, so the filter is switched off
// before closing and does not carry over to the next use. Closing the list also makes
// ComboBox1Change and the status actions return early.
void TqzryForm::FormClose() {
  if (!tessaryDMForm) return;
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  ds->setFiltered(false);
  ds->close();
  tessaryDMForm->ADOQ_sfjl->close();
  tessaryDMForm->ADOQ_jsjl->close();
}

// The report is built on the same ADODS_qzdj that DBGrid1 shows, so no rows need to be passed.
void TqzryForm::BitBtn10Click() { qzryreportForm->Print(); }

void TqzryForm::BitBtn3Click() {
  FormClose();
  close();
}

// Both statements match on number and status together. If another desk has moved the seeker from
// 待介绍 to 介绍中 since the row was read, :seen no longer fits, no row matches and that change is not
// overwritten.
const QString TqzryForm::StatusSql =
    QStringLiteral("update [求职登记] set [状态]=:zt where [编号]=:bh and [状态]=:seen");
const QString TqzryForm::DeleteSql =
    QStringLiteral("delete from [求职登记] where [编号]=:bh and [状态]=:seen");

// Deletes the current seeker after a confirmation. Someone who is 介绍中 is refused, because the
// result of the referral has to be recorded first.
void TqzryForm::BitBtn4Click() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (!ds->active() || ds->recordCount() == 0) return;
  const QString name = ds->field(QStringLiteral("姓名")).toString();
  const QString status = ds->field(QStringLiteral("状态")).toString();
  if (status == schema::kReferred) {
    ShowMessage(QStringLiteral("无效删除"),
                QStringLiteral("“%1”处于“介绍中”状态，无法删除该记录！\n\n"
                               "如确实需删除，请首先设置该人员的职介结果。")
                    .arg(name),
                MsgIcon::Warning);
    return;
  }
  if (ShowMessage(QStringLiteral("确认删除"),
                  QStringLiteral("确认删除求职人“%1”的信息吗？").arg(name), MsgIcon::Question,
                  MsgButtons::OkCancel) != MsgResult::Ok)
    return;
  // The line is written by the write guard of WriteSeenRow, in its transaction.
  oplog::NoteDeleting(*tessaryDMForm->mainADOC, oplog::kDelete, schema::kSeekers,
                      QStringLiteral("编号"), ds->field(QStringLiteral("编号")));
  WriteSeenRow(ds, DeleteSql);
  // After a deletion another row, or none, is current, so the fee and referral grids must leave
  // the deleted seeker.
  ShowSeekerRecords();
}

// Switches the current seeker between waiting and invalid. Placed and invalid seekers both go back
// to kWaiting: the caption 有效 is only a label, and the status passed on to be written is 待介绍. A
// referred seeker is refused with a message, and an unknown status is ignored silently.
void TqzryForm::BitBtn5Click() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (!ds->active() || ds->recordCount() == 0) return;
  const QString name = ds->field(QStringLiteral("姓名")).toString();
  const QString status = ds->field(QStringLiteral("状态")).toString();
  const QString ask = QStringLiteral("询问");
  QString target;
  if (status == schema::kReferred) {
    ShowMessage(QStringLiteral("无效更改"),
                QStringLiteral("“%1”处于“介绍中”状态，无法更改状态！\n\n"
                               "如确实需更改，请首先设置该人员的职介结果。")
                    .arg(name),
                MsgIcon::Warning);
    return;
  }
  if (status == schema::kPlaced || status == schema::kInvalid) {
    if (ShowMessage(ask, QStringLiteral("设置求职人员“%1”为有效（待介绍）状态吗？").arg(name),
                    MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
      return;
    target = schema::kWaiting;
  } else if (status == schema::kWaiting) {
    if (ShowMessage(ask, QStringLiteral("设置求职人员“%1”为失效状态吗？").arg(name),
                    MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
      return;
    target = schema::kInvalid;
  } else {
    return;
  }
  // The note is made before the write and holds both states, for example 状态 待介绍 → 失效, since the
  // old one can no longer be read from the row once it is rewritten.
  oplog::Note({oplog::kStatus, schema::kSeekers, ds->field(QStringLiteral("编号")).toString(),
               QStringLiteral("状态 %1 → %2").arg(status, target)});
  WriteSeenRow(ds, StatusSql, target);
}

// Receiving and refunding share one form; BitBtn7Click differs only in the FeeKind it passes.
void TqzryForm::BitBtn6Click() {
  if (sfdjForm) sfdjForm->OpenForCurrentSeeker(FeeKind::Receive);
}

void TqzryForm::BitBtn7Click() {
  if (sfdjForm) sfdjForm->OpenForCurrentSeeker(FeeKind::Refund);
}

void TqzryForm::BitBtn11Click() {
  if (sfjllbForm) sfjllbForm->OpenToday();
}

// The callback runs once the query's filter is on the list and the query window is about to close.
// It redoes the layout, button and records because the data set was reopened and its current row
// may be different. It leaves ComboBox1 and Edit1 as they are, which is how ListStatusParts can
// tell a query result apart.
void TqzryForm::BitBtn12Click() {
  if (qzrycxForm)
    qzrycxForm->OpenQuery([this] {
      LayoutSeekerGrid();
      SetSeekerStatusButton(QStringLiteral("有效"));
      ShowSeekerRecords();
    });
}


// A referral starts only from 待介绍; with any other status the operator is told so and nothing
// opens. Without a current seeker the check is skipped and the referral form opens directly.
void TqzryForm::BitBtn8Click() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (ds->active() && ds->recordCount() > 0) {
    const QString status = ds->field(QStringLiteral("状态")).toString();
    if (status != schema::kWaiting) {
      ShowMessage(kPromptCaption,
                  QStringLiteral("“%1”处于“%2”状态，无需再介绍其它职位！")
                      .arg(ds->field(QStringLiteral("姓名")).toString(), status),
                  MsgIcon::Warning);
      return;
    }
  }
  if (zjdjForm) zjdjForm->OpenForSeeker();
}

void TqzryForm::BitBtn9Click() {
  if (zyjsForm) zyjsForm->MatchOpenings();
}

// The opening browser: a double-click shows the opening read-only.
void TqzryForm::BitBtn13Click() {
  if (ygdwxzForm) ygdwxzForm->OpenPicker(2);
}

// The import window; after an import the list stands on its first row.
void TqzryForm::ImportButtonClick() {
  if (!importForm || !importForm->OpenImport(importcheck::Kind::Seekers)) return;
  db::DataSet* seekers = tessaryDMForm->ADODS_qzdj;
  // The move comes first because the two calls below read the current row.
  if (seekers->active() && seekers->recordCount() > 0) seekers->first();
  SetSeekerStatusButton(QStringLiteral("失效"));
  ShowSeekerRecords();
}
