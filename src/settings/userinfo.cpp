/*
 * Loads one row into five line edits and writes them back with a single update. The FieldTable
 * carries the link between edit, column and SQL parameter, so OpenInfo and BitBtn1Click name no
 * column themselves. The data set is open only while the edits are filled; after that the edits
 * are the sole working copy. A successful save also refreshes the shared agencyName and signals
 * it.
 */
#include "settings/userinfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/session.h"
#include "store/tessaryDM.h"

TuserinfoForm* userinfoForm = nullptr;

// There is no where clause: the update covers the whole table and relies on its holding one row.
// The parameter names must match those given to f.Add in the constructor, since Bind fills them
// from there.
const QString TuserinfoForm::UpdateSql = QStringLiteral(
    "update [用户信息] set [用户名称]=:yhmc,[联系电话]=:lxdh,[电子邮箱]=:dzyx,[公司网址]=:gswz,"
    "[联系地址]=:lxdz");

TuserinfoForm::TuserinfoForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("userinfoForm"));
  setWindowTitle(QStringLiteral("公司信息设置"));

  GroupBox1 = MakeNamed<QGroupBox>(this, "GroupBox1", QStringLiteral("公司信息"));
  FieldTable& f = fields;
  auto caption = [this](const char* name, const char* text) {
    return MakeNamed<QLabel>(GroupBox1, name, QString::fromUtf8(text));
  };
  // clang-format off
  f.Add(Edit1, "Edit1", "", "用户名称", "yhmc").CaptionWidget(Label1 = caption("Label1", "公司名称："));
  f.Add(Edit2, "Edit2", "", "联系电话", "lxdh").CaptionWidget(Label2 = caption("Label2", "公司电话："));
  f.Add(Edit3, "Edit3", "", "电子邮箱", "dzyx").CaptionWidget(Label3 = caption("Label3", "电子邮箱："));
  f.Add(Edit4, "Edit4", "", "公司网址", "gswz").CaptionWidget(Label4 = caption("Label4", "公司网址："));
  f.Add(Edit5, "Edit5", "", "联系地址", "lxdz").CaptionWidget(Label5 = caption("Label5", "公司地址："));
  // clang-format on
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) {
    // The labels were created inside the group box; the edits join them there, where the grid
    // layout places both.
    e->setParent(GroupBox1);
    e->setMinimumWidth(300);
  }

  auto* grid = new QGridLayout(GroupBox1);
  grid->setContentsMargins(18, 16, 18, 14);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(11);
  fields.LayOut(grid, 1);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(14, 12, 14, 12);
  box->setSpacing(14);
  box->addWidget(GroupBox1, 1);
  box->addLayout(CenteredButtons(BitBtn1, BitBtn2, 24));

  SetTabOrder(fields.FocusOrder() << BitBtn1 << BitBtn2);
  Connect(BitBtn1, this, &TuserinfoForm::BitBtn1Click);
  Connect(BitBtn2, this, &TuserinfoForm::BitBtn2Click);
  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  resize(446, 284);
  MakeFixedDialog(this);
}

TuserinfoForm::~TuserinfoForm() {
  if (userinfoForm == this) userinfoForm = nullptr;
}

void TuserinfoForm::SetInputMethodName(const QString& name) { fields.SetImeName(name); }

void TuserinfoForm::OpenInfo() {
  db::DataSet* ds = tessaryDMForm->ADODS_yhxx;
  ds->open();
  if (ds->recordCount() > 0)
    fields.Load(*ds);
  else
    fields.Clear();
  ds->close();
  Edit1->setFocus();
  ShowModal(this);
}

void TuserinfoForm::BitBtn1Click() {
  tessaryDMForm->Write({}, [this] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(UpdateSql);
    fields.Bind(*q);
    q->execSQL();
  });
  // Runs only after Write has returned: an exception from it leaves agencyName unchanged, sends no
  // signal and keeps the dialog open.
  agencyName = Edit1->text().trimmed();
  emit AgencyNameSaved(agencyName);
  accept();
}

void TuserinfoForm::BitBtn2Click() { reject(); }
