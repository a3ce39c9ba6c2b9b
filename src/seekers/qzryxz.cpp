#include "seekers/qzryxz.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/db/filter.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "seekers/columns.h"
#include "store/tessaryDM.h"

TqzryxzForm* qzryxzForm = nullptr;

TqzryxzForm::TqzryxzForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzryxzForm"));
  setWindowTitle(QStringLiteral("求职人员选择"));

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("快速搜索："));
  Label1->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); font-weight: bold;"));
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  Edit2 = MakeNamed<QLineEdit>(this, "Edit2");
  DBGrid1 = MakeGrid(this, "DBGrid1");
  Label4 = MakeNamed<QLabel>(this, "Label4",
                             QStringLiteral("注：请双击鼠标左键以选择所要求的求职人员。"));
  Label4->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));

  auto* panel = MakeNamed<QFrame>(this, "Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* search = new QHBoxLayout(panel);
  search->setContentsMargins(8, 4, 8, 4);
  search->addWidget(new QLabel(QStringLiteral("姓名："), panel));
  search->addWidget(Edit1, 1);
  search->addSpacing(16);
  search->addWidget(new QLabel(QStringLiteral("求职内容："), panel));
  search->addWidget(Edit2, 2);

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(panel, 1);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(6, 6, 6, 6);
  box->addLayout(top);
  box->addWidget(DBGrid1, 1);
  box->addWidget(Label4);

  Connect(Edit1, &QLineEdit::textChanged, this, &TqzryxzForm::Edit1Change);
  Connect(Edit2, &QLineEdit::textChanged, this, &TqzryxzForm::Edit2Change);
  Connect(DBGrid1, &DBGrid::DblClick, this, &TqzryxzForm::DBGrid1DblClick);
  ConnectClose(this, this, &TqzryxzForm::FormClose);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);

  FormCreate();
  resize(780, 460);
  MakeFixedDialog(this);
}

TqzryxzForm::~TqzryxzForm() {
  if (qzryxzForm == this) qzryxzForm = nullptr;
}

void TqzryxzForm::FormCreate() {
  pickMode = 0;
  if (tessaryDMForm) DBGrid1->setDataSet(tessaryDMForm->ADODS_qzry);
}

void TqzryxzForm::SetInputMethodName(const QString& name) {
  SetImeName(Edit1, name);
  SetImeName(Edit2, name);
}

void TqzryxzForm::OpenPicker(int mode, std::function<void(const SeekerPick&)> receiver) {
  db::DataSet* ds = tessaryDMForm->ADODS_qzry;
  if (DBGrid1->dataSet() != ds) DBGrid1->setDataSet(ds);
  {
    // Still closed or about to be reopened: emptying the fields only switches the filter off.
    const QSignalBlocker b1(Edit1);
    const QSignalBlocker b2(Edit2);
    Edit1->clear();
    Edit2->clear();
  }
  ds->close();
  ds->setFiltered(false);
  ds->open();
  LayoutSeekerGrid();
  pickMode = mode;
  receiver_ = std::move(receiver);
  Edit1->setFocus();
  ShowModal(this);
  receiver_ = nullptr;
}

void TqzryxzForm::LayoutSeekerGrid() {
  LayOutSeekerColumns(DBGrid1, true);
}

void TqzryxzForm::Edit1Change() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzry;
  if (!ds->active()) return;
  QStringList conditions;
  const QString name = Edit1->text().trimmed();
  const QString job = Edit2->text().trimmed();
  if (!name.isEmpty()) conditions << QStringLiteral("[姓名] like ") + db::ContainsLiteral(name);
  if (!job.isEmpty())
    conditions << QStringLiteral("[欲从事岗位] like ") + db::ContainsLiteral(job);
  if (conditions.isEmpty()) {
    ds->setFiltered(false);
    return;
  }
  ds->setFilter(conditions.join(QStringLiteral(" and ")));
  ds->setFiltered(true);
}

void TqzryxzForm::DBGrid1DblClick() {
  db::DataSet* ds = tessaryDMForm->ADODS_qzry;
  if (!ds->active() || ds->recordCount() == 0) return;
  SeekerPick pick;
  pick.seekerNo = int(ds->field(QStringLiteral("编号")).toInt());
  pick.name = ds->field(QStringLiteral("姓名")).toString();
  if (pickMode == 2) pick.mobile = ds->field(QStringLiteral("手机")).toString();
  if ((pickMode == 1 || pickMode == 2) && receiver_) receiver_(pick);
  ds->setFiltered(false);
  ds->close();
  close();
}

void TqzryxzForm::FormClose() {
  if (!tessaryDMForm) return;
  db::DataSet* ds = tessaryDMForm->ADODS_qzry;
  ds->setFiltered(false);
  ds->close();
}
