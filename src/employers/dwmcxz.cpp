#include "employers/dwmcxz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "employers/columns.h"
#include "platform/db/filter.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/tessaryDM.h"

TdwmcxzForm* dwmcxzForm = nullptr;

TdwmcxzForm::TdwmcxzForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dwmcxzForm"));
  setWindowTitle(QStringLiteral("用工单位选择"));

  Label1 = MakeNamed<QLabel>(this, "Label1", QStringLiteral("快速搜索："));
  Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
  DBGrid1 = MakeGrid(this, "DBGrid1");
  DBGrid1->setFixedSize(556, 346);
  Label3 = MakeNamed<QLabel>(this, "Label3",
                             QStringLiteral("注：请双击鼠标左键以选择所要求的用工单位。"));

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(Edit1, 1);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 8);
  box->addLayout(top);
  box->addWidget(DBGrid1);
  box->addWidget(Label3);

  SetTabOrder({Edit1, DBGrid1});
  Connect(Edit1, &QLineEdit::textChanged, this, &TdwmcxzForm::Edit1Change);
  Connect(DBGrid1, &DBGrid::DblClick, this, &TdwmcxzForm::DBGrid1DblClick);
  ConnectClose(this, this, &TdwmcxzForm::FormClose);
  InstallEnterNavigation(this, EnterVariant::ButtonsOnly);
  IgnoreEscape(this);
  if (tessaryDMForm) DBGrid1->setDataSet(tessaryDMForm->ADODS_dwdj);
  resize(572, 422);
  MakeFixedDialog(this);
}

TdwmcxzForm::~TdwmcxzForm() {
  if (dwmcxzForm == this) dwmcxzForm = nullptr;
}

void TdwmcxzForm::SetInputMethodName(const QString& name) { SetImeName(Edit1, name); }

void TdwmcxzForm::OpenPicker(Receiver receiver) {
  db::DataSet* ds = tessaryDMForm->ADODS_dwdj;
  if (DBGrid1->dataSet() != ds) DBGrid1->setDataSet(ds);
  {
    const QSignalBlocker block(Edit1);
    ds->close();
    ds->setFiltered(false);
    Edit1->clear();
  }
  ds->open();
  LayOutEmployerColumns(DBGrid1, true);
  receiver_ = std::move(receiver);
  Edit1->setFocus();
  ShowModal(this);
}

void TdwmcxzForm::Edit1Change() {
  db::DataSet* ds = tessaryDMForm->ADODS_dwdj;
  if (!ds->active()) return;
  const QString name = Edit1->text().trimmed();
  ds->filterBy(name.isEmpty() ? QString()
                              : QStringLiteral("[单位名称] like ") + db::ContainsLiteral(name));
}

void TdwmcxzForm::DBGrid1DblClick() {
  db::DataSet* ds = tessaryDMForm->ADODS_dwdj;
  if (!ds->active() || ds->recordCount() == 0) return;
  const QString name = ds->field(QStringLiteral("单位名称")).toString();
  const QString brief = ds->field(QStringLiteral("主营项目简介")).toString();
  Receiver receiver = receiver_;
  receiver_ = nullptr;
  ds->setFiltered(false);
  ds->close();
  if (receiver) receiver(name, brief);
  close();
}

void TdwmcxzForm::FormClose() {
  receiver_ = nullptr;
  if (!tessaryDMForm) return;
  db::DataSet* ds = tessaryDMForm->ADODS_dwdj;
  ds->setFiltered(false);
  ds->close();
}
