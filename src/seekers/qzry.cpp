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

#include "platform/db/filter.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/liststatus.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "seekers/qzdj.h"
#include "seekers/qzrycx.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TqzryForm* qzryForm = nullptr;

namespace {

QPushButton* Button(const QString& caption, const char* name, QWidget* parent, QSize size) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedSize(size);
  b->setAutoDefault(false);
  return b;
}

DBGrid* Grid(const char* name, QWidget* parent) {
  auto* g = new DBGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setGridBackground(DBGrid::Background::CaptionText);
  return g;
}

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

TqzryForm::TqzryForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzryForm"));
  setWindowTitle(QStringLiteral("求职人员列表"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  const QSize big(76, 40);
  BitBtn1 = Button(QStringLiteral("登记"), "BitBtn1", this, big);
  BitBtn2 = Button(QStringLiteral("修改"), "BitBtn2", this, big);
  BitBtn4 = Button(QStringLiteral("删除"), "BitBtn4", this, big);
  BitBtn5 = Button(QStringLiteral("失效"), "BitBtn5", this, big);
  BitBtn6 = Button(QStringLiteral("收费"), "BitBtn6", this, big);
  BitBtn7 = Button(QStringLiteral("退费"), "BitBtn7", this, big);
  BitBtn8 = Button(QStringLiteral("介绍"), "BitBtn8", this, big);
  BitBtn9 = Button(QStringLiteral("匹配"), "BitBtn9", this, big);
  BitBtn10 = Button(QStringLiteral("打印"), "BitBtn10", this, big);
  BitBtn3 = Button(QStringLiteral("返回"), "BitBtn3", this, big);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  for (QPushButton* b :
       {BitBtn1, BitBtn2, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9, BitBtn10, BitBtn3})
    tools->addWidget(b);
  tools->addStretch(1);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(150);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(200);
  const QSize small(100, 24);
  BitBtn11 = Button(QStringLiteral("收费记录查询"), "BitBtn11", this, small);
  BitBtn12 = Button(QStringLiteral("求职人员查询"), "BitBtn12", this, small);
  BitBtn13 = Button(QStringLiteral("招工信息选择"), "BitBtn13", this, small);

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
  filterBar->addStretch(1);

  DBGrid1 = Grid("DBGrid1", this);
  ListStatus = MakeListStatus(this, tessaryDMForm ? tessaryDMForm->ADODS_qzdj : nullptr,
                              [this] { return ListStatusParts(); });
  DBGrid2 = Grid("DBGrid2", this);
  DBGrid3 = Grid("DBGrid3", this);

  Splitter2 = new QSplitter(Qt::Horizontal, this);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->addWidget(TitledPanel(QStringLiteral("收 费 记 录"), DBGrid2, Splitter2));
  Splitter2->addWidget(TitledPanel(QStringLiteral("介 绍 记 录"), DBGrid3, Splitter2));
  Splitter2->setChildrenCollapsible(false);

  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  auto* seekers = new QWidget(Splitter1);
  auto* seekersBox = new QVBoxLayout(seekers);
  seekersBox->setContentsMargins(0, 0, 0, 0);
  seekersBox->setSpacing(1);
  seekersBox->addWidget(DBGrid1, 1);
  seekersBox->addWidget(ListStatus);
  Splitter1->addWidget(seekers);
  Splitter1->addWidget(Splitter2);
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setChildrenCollapsible(false);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(4);
  top->addLayout(tools);
  top->addLayout(filterBar);
  top->addWidget(Splitter1, 1);

  connect(BitBtn1, &QPushButton::clicked, this, Guard([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guard([this] { BitBtn2Click(); }));
  connect(BitBtn3, &QPushButton::clicked, this, Guard([this] { BitBtn3Click(); }));
  connect(BitBtn4, &QPushButton::clicked, this, Guard([this] { BitBtn4Click(); }));
  connect(BitBtn5, &QPushButton::clicked, this, Guard([this] { BitBtn5Click(); }));
  connect(BitBtn12, &QPushButton::clicked, this, Guard([this] { BitBtn12Click(); }));
  connect(DBGrid1, &DBGrid::CellClick, this, Guard([this] { DBGrid1CellClick(); }));
  connect(DBGrid1, &DBGrid::DblClick, this, Guard([this] { DBGrid1DblClick(); }));
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guard([this] { ComboBox1Change(); }));
  connect(Edit1, &QLineEdit::textChanged, this, Guard([this] { Edit1Change(); }));
  OnWindowClosed(this, [this] { RunGuarded([this] { FormClose(); }); });
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);

  FormCreate();
  resize(1000, 700);
}

TqzryForm::~TqzryForm() {
  if (qzryForm == this) qzryForm = nullptr;
}

void TqzryForm::FormCreate() {
  const QSignalBlocker block(ComboBox1);
  ComboBox1->clear();
  ComboBox1->addItems({QStringLiteral("所有求职人员"), QStringLiteral("待介绍交费人员"),
                       QStringLiteral("待介绍未交费人员"), QStringLiteral("介绍成功求职人员"),
                       QStringLiteral("失效求职人员"), QStringLiteral("介绍中求职人员")});
  ComboBox1->setCurrentIndex(0);
  BindGrids();
}

void TqzryForm::SetInputMethodName(const QString& name) { SetImeName(Edit1, name); }

void TqzryForm::BindGrids() {
  if (!tessaryDMForm) return;
  if (DBGrid1->dataSet() != tessaryDMForm->ADODS_qzdj)
    DBGrid1->setDataSet(tessaryDMForm->ADODS_qzdj);
  if (DBGrid2->dataSet() != tessaryDMForm->ADOQ_sfjl) DBGrid2->setDataSet(tessaryDMForm->ADOQ_sfjl);
  if (DBGrid3->dataSet() != tessaryDMForm->ADOQ_jsjl) DBGrid3->setDataSet(tessaryDMForm->ADOQ_jsjl);
}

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

void TqzryForm::OpenList() {
  BindGrids();
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  {
    // The data set is still closed here, so these settings filter nothing.
    const QSignalBlocker b1(ComboBox1);
    const QSignalBlocker b2(Edit1);
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
  }
  ds->close();
  ds->setFiltered(false);
  ds->open();
  LayoutSeekerGrid();
  SetSeekerStatusButton(QStringLiteral("失效"));
  ShowSeekerRecords();
  // Maximised; the geometry also fills the screen where no window manager maximises.
  if (!isVisible())
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowModal(this);
}

void TqzryForm::LayoutSeekerGrid() {
  DBGrid1->centerTitles();
  // 编号 hidden ... 工作经历 and 照片 hidden, by column position.
  DBGrid1->setColumnWidths({-1, 80, 60, 60, 60,  120, 80,  80,  100, 80,  80, 80,
                            80, 80, 80, 80, 150, 120, 150, 100, -1,  150, -1});
}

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
  DBGrid2->setColumnWidths({-1, 80, 80, 80, 150});

  db::Query* referrals = tessaryDMForm->ADOQ_jsjl;
  referrals->close();
  referrals->setParam(QStringLiteral("bh"), bh);
  referrals->open();
  DBGrid3->centerTitles();
  DBGrid3->setColumnWidths({-1, 80, 120, 100, 80, 120});
}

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

void TqzryForm::DBGrid1CellClick() {
  SetSeekerStatusButton(QStringLiteral("有效"));
  ShowSeekerRecords();
}

void TqzryForm::DBGrid1DblClick() {
  if (qzdjForm) qzdjForm->OpenModify();
}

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

void TqzryForm::ComboBox1Change() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (!ds->active()) return;
  // The whole expression is built first and applied once: with many seekers every
  // filter pass and grid refresh counts.
  const QString expression = ListFilter();
  if (expression.isEmpty()) {
    ds->setFiltered(false);
  } else if (ds->filtered()) {
    ds->setFilter(expression);
  } else {
    ds->setFilter(expression);
    ds->setFiltered(true);
  }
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

void TqzryForm::FormClose() {
  if (!tessaryDMForm) return;
  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  ds->setFiltered(false);
  ds->close();
  tessaryDMForm->ADOQ_sfjl->close();
  tessaryDMForm->ADOQ_jsjl->close();
}

void TqzryForm::BitBtn3Click() {
  FormClose();
  close();
}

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
  ds->deleteRecord();
  ShowSeekerRecords();
}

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
  ds->edit();
  try {
    ds->setField(QStringLiteral("状态"), target);
    ds->post();
  } catch (...) {
    ds->cancel();
    throw;
  }
}

void TqzryForm::BitBtn12Click() {
  if (qzrycxForm) qzrycxForm->OpenQuery();
}

