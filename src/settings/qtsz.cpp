/*
 * Keeps edits to the lookup lists pending in batch-mode data sets until the window is left, then
 * writes the open ones together. The constructor pairs lookup table, data set, grid, page and tab
 * button by one index, and the button handlers reach the current list through it. OpenLists must
 * run before the handlers have anything to act on. Leaving goes through FormClose, directly from
 * the close button or by way of Release from closeEvent, and an exception there keeps the window
 * open with its changes still pending.
 */
#include "settings/qtsz.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QToolButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/follow.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/modal.h"
#include "store/notify.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TqtszForm* qtszForm = nullptr;

TqtszForm::TqtszForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qtszForm"));
  setWindowTitle(QStringLiteral("其它设置"));

  PageControl1 = MakeNamed<QTabWidget>(this, "PageControl1");
  // Tabs on several rows: the page control's own bar gives way to rows of tab buttons.
  PageControl1->tabBar()->hide();
  auto* tabRows = new QWidget(this);
  auto* tabGrid = new QGridLayout(tabRows);
  tabGrid->setContentsMargins(0, 0, 0, 0);
  tabGrid->setSpacing(1);
  auto* tabs = new QButtonGroup(this);
  tabs->setExclusive(true);

  // Slot i of this array receives grid i, so LookupTables may hold thirteen entries at most, and
  // its order decides which member gets which list.
  DBGrid** members[] = {&DBGrid1, &DBGrid2, &DBGrid3,  &DBGrid4,  &DBGrid5,  &DBGrid6, &DBGrid7,
                        &DBGrid8, &DBGrid9, &DBGrid10, &DBGrid11, &DBGrid12, &DBGrid13};
  const auto& tables = schema::LookupTables();
  for (int i = 0; i < tables.size(); ++i) {
    const QByteArray name = "DBGrid" + QByteArray::number(i + 1);
    DBGrid* g = MakeGrid(PageControl1, name.constData());
    g->setEditable(true);
    db::DataSet* ds = tessaryDMForm->LookupLists().value(i);
    // Posted rows wait for the close, which writes them all.
    if (ds) ds->setBatchMode(true);
    g->setDataSet(ds);
    PageControl1->addTab(g, tables[i].tabCaption);
    auto* tab = new QToolButton(tabRows);
    tab->setText(tables[i].tabCaption);
    tab->setCheckable(true);
    // Page 0 becomes current with the first addTab, before the signals below are connected, so its
    // button is checked by hand.
    tab->setChecked(i == 0);
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tab->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #9aa7b8; border-bottom: none; padding: 3px 4px;"
        " background: #e4e9f0; } QToolButton:checked { background: white; font-weight: bold; }"));
    tabs->addButton(tab, i);
    // Seven buttons to a row: page 9 lands in row 1, column 2.
    tabGrid->addWidget(tab, i / 7, i % 7);
    *members[i] = g;
    grids_ << g;
  }

  // These two connections keep buttons and pages in step both ways. They can't loop, because
  // setChecked doesn't emit idClicked; a page set in code, as in OpenLists, still checks its
  // button.
  connect(tabs, &QButtonGroup::idClicked, PageControl1, &QTabWidget::setCurrentIndex);
  connect(PageControl1, &QTabWidget::currentChanged, tabs, [tabs](int page) {
    if (QAbstractButton* b = tabs->button(page)) b->setChecked(true);
  });

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("增加"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("删除"));
  BitBtn4 = MakeButton(this, "BitBtn4", QStringLiteral("关闭"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4}) {
    buttons->addWidget(b);
    buttons->addSpacing(10);
  }
  buttons->addStretch(1);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(6, 6, 6, 8);
  box->setSpacing(0);
  box->addWidget(tabRows);
  box->addWidget(PageControl1, 1);
  box->addSpacing(8);
  box->addLayout(buttons);

  Connect(BitBtn1, this, &TqtszForm::BitBtn1Click);
  Connect(BitBtn2, this, &TqtszForm::BitBtn2Click);
  Connect(BitBtn4, this, &TqtszForm::BitBtn4Click);
  // Another desk's change of a list shows while nothing of it waits to be written here.
  QStringList lookupTables;
  std::vector<FollowedList> followed;
  for (int i = 0; i < tables.size(); ++i) {
    lookupTables << tables[i].table;
    if (grids_[i]->dataSet()) followed.push_back({grids_[i]->dataSet(), {grids_[i]}, QStringLiteral("编号")});
  }
  FollowOtherDesks(this, nullptr, notify::Channels(lookupTables), followed, &TqtszForm::ListRewritten);
  resize(466, 352);
  MakeFixedDialog(this);
}

// Clears the global pointer only when it refers to this window, so a pointer to another instance
// survives.
TqtszForm::~TqtszForm() {
  if (qtszForm == this) qtszForm = nullptr;
}

QList<db::DataSet*> TqtszForm::dataSets() const {
  QList<db::DataSet*> out;
  for (DBGrid* g : grids_) out << g->dataSet();
  return out;
}

void TqtszForm::OpenLists() {
  for (DBGrid* g : grids_) {
    g->dataSet()->open();
    LayoutGrid(g);
  }
  PageControl1->setCurrentIndex(0);
  ShowModal(this);
}

void TqtszForm::LayoutGrid(DBGrid* grid) {
  grid->centerTitles();
  grid->setColumnLayout({{"编号", -1}, {"名称", 200}});
}

void TqtszForm::ListRewritten(db::DataSet* list) {
  for (DBGrid* g : grids_)
    if (g->dataSet() == list) LayoutGrid(g);
}

// Null when no page is current or no grid stands at its index. A non-null result therefore proves
// the index, and the handlers use it on grids_ without a second check.
db::DataSet* TqtszForm::ActiveDataSet() const {
  const int page = PageControl1->currentIndex();
  return page >= 0 && page < grids_.size() ? grids_[page]->dataSet() : nullptr;
}

void TqtszForm::BitBtn1Click() {
  db::DataSet* ds = ActiveDataSet();
  if (!ds || !ds->active()) return;
  DBGrid* grid = grids_[PageControl1->currentIndex()];
  // Text still in the cell editor goes into its own row before append moves to the new one.
  grid->commitEdit();
  ds->append();
  grid->editCell(QStringLiteral("名称"));
}

void TqtszForm::BitBtn2Click() {
  db::DataSet* ds = ActiveDataSet();
  if (!ds || !ds->active() || ds->recordCount() == 0) return;
  grids_[PageControl1->currentIndex()]->commitEdit();
  ds->deleteRecord();
}

void TqtszForm::FormClose() {
  std::vector<db::DataSet*> lists;
  std::vector<QString> tables;
  for (int i = 0; i < grids_.size(); ++i) {
    DBGrid* g = grids_[i];
    db::DataSet* ds = g->dataSet();
    if (!ds->active()) continue;
    g->commitEdit();
    ds->post();
    lists.push_back(ds);
    // Closed lists are skipped, so positions here can differ from page numbers: with only page 2
    // closed, lists[2] belongs to page 3. The table name is collected alongside to keep the pairs
    // right.
    tables.push_back(schema::LookupTables()[i].table);
  }
  // Every page in one transaction: a refused page keeps all of them pending.
  try {
    tessaryDMForm->Write({}, [&] {
      db::Connection& c = *tessaryDMForm->mainADOC;
      for (size_t i = 0; i < lists.size(); ++i) {
        // The names must be read before writeBatch changes the table, since NoteNamesChanged needs
        // them as they stood.
        const oplog::Names before = oplog::ReadNames(c, tables[i]);
        lists[i]->writeBatch();
        oplog::NoteNamesChanged(c, tables[i], before);
      }
    });
  } catch (...) {
    // Each collected list is told of the failure, even one whose own writeBatch succeeded, because
    // the transaction failed as a whole. Rethrowing skips the closing below and lets the callers
    // keep the window.
    for (db::DataSet* ds : lists) ds->finishBatch(false);
    throw;
  }
  for (db::DataSet* ds : lists) ds->finishBatch(true);
  for (DBGrid* g : grids_) g->dataSet()->close();
}

bool TqtszForm::Release() {
  bool released = false;
  RunGuarded([&] {
    FormClose();
    // Reached only when FormClose didn't throw, so the flag tells closeEvent whether the window
    // may go.
    released = true;
  });
  return released;
}

void TqtszForm::BitBtn4Click() {
  // An exception here skips done, and the window stays open.
  FormClose();
  done(QDialog::Accepted);
}

void TqtszForm::closeEvent(QCloseEvent* e) {
  if (Release()) {
    QDialog::closeEvent(e);
  } else {
    e->ignore();
  }
}

void TqtszForm::keyPressEvent(QKeyEvent* e) {
  // Esc cancels a cell being typed (the grid's editor takes it first) and never closes the
  // window, which would write every pending change.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}
