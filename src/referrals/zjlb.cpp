/*
 * Shows the referral records in a modal window with one tab per result. The three grids share a
 * single data set, ADODS_zjlb, so a tab holds no rows of its own: switching tabs changes the
 * filter on that set, and the page index picks the filter text. Opening the window reopens the set
 * and returns to the first page; closing it takes the filter off and closes the set. Setting a
 * result and querying are handed on to two other dialogs.
 */
#include "referrals/zjlb.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/export.h"
#include "platform/widgets/follow.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "referrals/jgsd.h"
#include "referrals/zjcx.h"
#include "store/notify.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TzjlbForm* zjlbForm = nullptr;

TzjlbForm::TzjlbForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("zjlbForm"));
  setWindowTitle(QStringLiteral("职介记录"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  QFont f(QStringLiteral("宋体"));
  f.setPixelSize(12);
  setFont(f);

  Panel1 = MakeNamed<QFrame>(this, "Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFixedHeight(60);
  BitBtn1 = MakeButton(Panel1, "BitBtn1", QStringLiteral("求职结果设置"), ButtonRole::Plain);
  BitBtn3 = MakeButton(Panel1, "BitBtn3", QStringLiteral("查询纪录"), ButtonRole::Plain);
  BitBtn2 = MakeButton(Panel1, "BitBtn2", QStringLiteral("返回"), ButtonRole::Bar);
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(12, 8, 12, 8);
  buttons->setSpacing(12);
  for (QPushButton* b : {BitBtn1, BitBtn3}) {
    b->setMinimumSize(110, 40);
    buttons->addWidget(b);
  }
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);
  // Exports the grid of the page shown.
  ExportButton = MakeExportButton(Panel1, "ExportButton", [this]() -> DBGrid* {
    // The lambda reads the members when it is called, so it must not run before the grid pointers
    // are assigned further down. Page 2 gives DBGrid3; an index outside 0 to 2, such as the -1 of
    // a tab widget without pages, falls back to DBGrid1.
    DBGrid* shown[3] = {DBGrid1, DBGrid2, DBGrid3};
    const int page = PageControl1->currentIndex();
    return shown[page >= 0 && page < 3 ? page : 0];
  });
  buttons->addWidget(ExportButton);

  PageControl1 = MakeNamed<QTabWidget>(this, "PageControl1");
  PageControl1->setDocumentMode(true);  // flat tabs
  TabSheet1 = MakeNamed<QWidget>(PageControl1, "TabSheet1");
  TabSheet2 = MakeNamed<QWidget>(PageControl1, "TabSheet2");
  TabSheet3 = MakeNamed<QWidget>(PageControl1, "TabSheet3");
  DBGrid* grids[3];
  QWidget* sheets[3] = {TabSheet1, TabSheet2, TabSheet3};
  const char* names[3] = {"DBGrid1", "DBGrid2", "DBGrid3"};
  const QColor colours[3] = {QColor(0, 128, 0), QColor(0, 0, 0), QColor(0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    grids[i] = MakeGrid(sheets[i], names[i]);
    grids[i]->setGridBackground(DBGrid::Background::CaptionText);
    grids[i]->setTextColor(colours[i]);
    auto* box = new QVBoxLayout(sheets[i]);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(grids[i]);
  }
  DBGrid1 = grids[0];
  DBGrid2 = grids[1];
  DBGrid3 = grids[2];
  PageControl1->addTab(TabSheet1, QStringLiteral("正在介绍中记录"));
  PageControl1->addTab(TabSheet2, QStringLiteral("求职失败待推荐库"));
  PageControl1->addTab(TabSheet3, QStringLiteral("求职成功库"));

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(Panel1);
  top->addWidget(PageControl1, 1);

  // Without a data module the grids stay unattached here; OpenList attaches them later.
  if (tessaryDMForm)
    for (DBGrid* g : grids) g->setDataSet(tessaryDMForm->ADODS_zjlb);

  Connect(BitBtn1, this, &TzjlbForm::BitBtn1Click);
  Connect(BitBtn2, this, &TzjlbForm::BitBtn2Click);
  Connect(BitBtn3, this, &TzjlbForm::BitBtn3Click);
  // Connected after the tabs are added, because adding the first tab already emits currentChanged
  // and would run PageControl1Change during construction.
  Connect(PageControl1, &QTabWidget::currentChanged, this, &TzjlbForm::PageControl1Change);
  ConnectClose(this, this, &TzjlbForm::FormClose);
  if (tessaryDMForm) {
    Connect(tessaryDMForm, &TtessaryDMForm::Reopened, this, &TzjlbForm::ListRewritten);
    FollowOtherDesks(this, nullptr, notify::Channels({schema::kReferrals}),
                     {{tessaryDMForm->ADODS_zjlb, {DBGrid1, DBGrid2, DBGrid3}, QStringLiteral("ID")}},
                     &TzjlbForm::ListRewritten);
  }
  IgnoreEscape(this);
  resize(672, 506);
}

TzjlbForm::~TzjlbForm() {
  // Clears the global only if it points here, so destroying another instance leaves the current
  // one reachable.
  if (zjlbForm == this) zjlbForm = nullptr;
}

QString TzjlbForm::PageFilter(int page) {
  switch (page) {
    case 0:
      return QStringLiteral("[介绍结果]='介绍中'");
    case 1:
      return QStringLiteral("[介绍结果]='失败'");
    case 2:
      return QStringLiteral("[介绍结果]='成功'");
    default:
      return QString();
  }
}

void TzjlbForm::OpenList() {
  db::DataSet* ds = tessaryDMForm->ADODS_zjlb;
  for (DBGrid* g : {DBGrid1, DBGrid2, DBGrid3})
    if (g->dataSet() != ds) g->setDataSet(ds);
  ds->close();
  ds->open();
  // The filter is switched off while its text changes and on again afterwards, the same order as
  // in PageControl1Change.
  ds->setFiltered(false);
  ds->setFilter(PageFilter(0));
  ds->setFiltered(true);
  LayoutReferralGrids();
  {
    // If the window was last left on another tab, the index change would emit currentChanged and
    // filter the set a second time. The block also keeps PageControl1Change from enabling BitBtn1,
    // which is why that is done by hand right after.
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(0);
  }
  BitBtn1->setEnabled(true);
  CentreOnScreen(this);
  ShowModal(this);
}

void TzjlbForm::LayoutReferralGrids() {
  for (DBGrid* g : {DBGrid1, DBGrid2, DBGrid3}) {
    g->centerTitles();
    // A width of -1 hides the column. The hidden ID and 编号 are still needed: BitBtn1Click reads
    // them from the data set. 介绍结果 would show the same value in each row of a page.
    g->setColumnLayout({{"ID", -1},
                        {"编号", -1},
                        {"介绍时间", 80},
                        {"求职人员", 80},
                        {"招工单位", 140},
                        {"招工工种", 100},
                        {"介绍结果", -1},
                        {"说明", 200}});
  }
}

void TzjlbForm::ListRewritten(db::DataSet* list) {
  // Reopened reports other lists too; those do not concern these grids.
  if (list == tessaryDMForm->ADODS_zjlb) LayoutReferralGrids();
}

void TzjlbForm::PageControl1Change() {
  const int page = PageControl1->currentIndex();
  // A result is set only for referrals still 介绍中, so the button works on page 0 alone.
  BitBtn1->setEnabled(page == 0);
  db::DataSet* ds = tessaryDMForm->ADODS_zjlb;
  ds->setFiltered(false);
  ds->setFilter(PageFilter(page));
  ds->setFiltered(true);
}

void TzjlbForm::BitBtn1Click() {
  db::DataSet* ds = tessaryDMForm->ADODS_zjlb;
  // With a closed or empty set there is no current record whose numbers could be passed on.
  if (!ds->active() || ds->recordCount() == 0) return;
  if (jgsdForm)
    jgsdForm->OpenResult(int(ds->field(QStringLiteral("ID")).toInt()),
                         int(ds->field(QStringLiteral("编号")).toInt()));
}

void TzjlbForm::BitBtn3Click() {
  if (zjcxForm) zjcxForm->OpenQuery(PageControl1->currentIndex());
}

void TzjlbForm::FormClose() {
  if (!tessaryDMForm) return;
  db::DataSet* ds = tessaryDMForm->ADODS_zjlb;
  // ADODS_zjlb belongs to the data module and outlives this window, so no page filter is left on
  // it.
  ds->setFiltered(false);
  ds->close();
}

void TzjlbForm::BitBtn2Click() {
  FormClose();
  close();
}
