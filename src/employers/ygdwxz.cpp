#include "employers/ygdwxz.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "employers/columns.h"
#include "employers/ygdj.h"
#include "platform/db/filter.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/tessaryDM.h"

TygdwxzForm* ygdwxzForm = nullptr;

TygdwxzForm::TygdwxzForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ygdwxzForm"));
  setWindowTitle(QStringLiteral("招工信息选择"));

  Label4 = MakeNamed<QLabel>(this, "Label4", QStringLiteral("快速搜索："));
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  Edit2 = MakeNamed<QLineEdit>(this, "Edit2");
  DBGrid1 = MakeGrid(this, "DBGrid1");
  DBGrid1->setFixedSize(556, 330);
  Label3 = MakeNamed<QLabel>(this, "Label3",
                             QStringLiteral("注：请双击鼠标左键以选择所要求的招工信息。"));

  auto* panel = MakeNamed<QFrame>(this, "Panel1");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* search = new QHBoxLayout(panel);
  search->setContentsMargins(6, 4, 6, 4);
  search->addWidget(new QLabel(QStringLiteral("用工单位："), panel));
  search->addWidget(Edit1, 1);
  search->addSpacing(12);
  search->addWidget(new QLabel(QStringLiteral("用工工种："), panel));
  search->addWidget(Edit2, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(Label4);
  top->addWidget(panel, 1);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 8);
  box->addLayout(top);
  box->addWidget(DBGrid1);
  box->addWidget(Label3);

  SetTabOrder({Edit1, Edit2, DBGrid1});
  Connect(Edit1, &QLineEdit::textChanged, this, &TygdwxzForm::Edit1Change);
  Connect(Edit2, &QLineEdit::textChanged, this, &TygdwxzForm::Edit2Change);
  Connect(DBGrid1, &DBGrid::DblClick, this, &TygdwxzForm::DBGrid1DblClick);
  ConnectClose(this, this, &TygdwxzForm::FormClose);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);
  if (tessaryDMForm) DBGrid1->setDataSet(tessaryDMForm->ADODS_ygdjyx1);
  resize(572, 416);
  MakeFixedDialog(this);
}

TygdwxzForm::~TygdwxzForm() {
  if (ygdwxzForm == this) ygdwxzForm = nullptr;
}

void TygdwxzForm::SetInputMethodName(const QString& name) {
  SetImeName(Edit1, name);
  SetImeName(Edit2, name);
}

void TygdwxzForm::OpenPicker(int mode, Receiver receiver) {
  db::DataSet* ds = tessaryDMForm->ADODS_ygdjyx1;
  if (DBGrid1->dataSet() != ds) DBGrid1->setDataSet(ds);
  {
    // Still closed: emptying the boxes filters nothing.
    const QSignalBlocker b1(Edit1);
    const QSignalBlocker b2(Edit2);
    ds->close();
    ds->setFiltered(false);
    Edit1->clear();
    Edit2->clear();
  }
  ds->open();
  LayOutOpeningColumns(DBGrid1);
  pickMode = mode;
  receiver_ = std::move(receiver);
  Edit1->setFocus();
  ShowModal(this);
}

// Employer and job conditions, each a literal "contains" test; built whole, applied once.
void TygdwxzForm::Edit1Change() {
  db::DataSet* ds = tessaryDMForm->ADODS_ygdjyx1;
  if (!ds->active()) return;
  const QString employer = Edit1->text().trimmed();
  const QString job = Edit2->text().trimmed();
  QString expression;
  if (!employer.isEmpty())
    expression = QStringLiteral("[工作地点] like ") + db::ContainsLiteral(employer);
  if (!job.isEmpty()) {
    const QString condition = QStringLiteral("[岗位名称] like ") + db::ContainsLiteral(job);
    expression =
        expression.isEmpty() ? condition : expression + QStringLiteral(" and ") + condition;
  }
  ds->filterBy(expression);
}

void TygdwxzForm::DBGrid1DblClick() {
  db::DataSet* ds = tessaryDMForm->ADODS_ygdjyx1;
  if (!ds->active() || ds->recordCount() == 0) return;
  if (pickMode == 1) {
    const QString employer = ds->field(QStringLiteral("工作地点")).toString();
    const QString job = ds->field(QStringLiteral("岗位名称")).toString();
    Receiver receiver = receiver_;
    receiver_ = nullptr;
    ds->setFiltered(false);
    ds->close();
    if (receiver) receiver(employer, job);
    close();
  } else if (pickMode == 2) {
    if (ygdjForm) ygdjForm->OpenView(*ds);
  }
}

// However the picker closes, its data set ends unfiltered and closed.
void TygdwxzForm::FormClose() {
  receiver_ = nullptr;
  if (!tessaryDMForm) return;
  db::DataSet* ds = tessaryDMForm->ADODS_ygdjyx1;
  ds->setFiltered(false);
  ds->close();
}
