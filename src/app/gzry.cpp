/*
 * Lists the operators in a modal window and starts adding, modifying and deleting them. OpenList
 * opens the shared dataset ADODS_gzry, and the grid, the status line and the edit dialog all work
 * on that dataset and its current record. Adding and modifying go to gzrysingleForm, while
 * deleting is done here. FormClose closes the dataset again when the window ends.
 */
#include "app/gzry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gzrysingle.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/follow.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/liststatus.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/notify.h"
#include "store/tessaryDM.h"

TgzryForm* gzryForm = nullptr;

// Both number and name must match, so a record whose name has changed since it was listed is not
// deleted.
const QString TgzryForm::DeleteSql =
    QStringLiteral("delete from [工作人员] where [编号]=:bh and [职员姓名]=:zyxm");

// The data module must exist before this form, because the grid, the status line and the
// connections below take its dataset.
TgzryForm::TgzryForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gzryForm"));
  setWindowTitle(QStringLiteral("工作人员设置"));

  Panel1 = MakeNamed<QFrame>(this, "Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  // Without this the panel would not paint the olive palette colour set below.
  Panel1->setAutoFillBackground(true);
  QPalette olive = Panel1->palette();
  olive.setColor(QPalette::Window, QColor(128, 128, 0));
  Panel1->setPalette(olive);

  DBGrid1 = MakeGrid(Panel1, "DBGrid1");
  DBGrid1->setDataSet(tessaryDMForm->ADODS_gzry);
  DBGrid1->setFixedColor(QColor(220, 220, 200));
  DBGrid1->setMinimumSize(540, 300);
  auto* inner = new QVBoxLayout(Panel1);
  inner->setContentsMargins(8, 8, 8, 8);
  inner->addWidget(DBGrid1);

  auto button = [this](const char* name, const QString& caption, const QString& icon) {
    QPushButton* b = MakeButton(this, name, caption);
    if (b->icon().isNull()) b->setIcon(SvgIcon(icon));  // 退出 keeps the kit's door
    return b;
  };
  BitBtn1 = button("BitBtn1", QStringLiteral("增加"), QStringLiteral("add"));
  BitBtn2 = button("BitBtn2", QStringLiteral("修改"), QStringLiteral("edit"));
  BitBtn3 = button("BitBtn3", QStringLiteral("删除"), QStringLiteral("delete"));
  BitBtn5 = button("BitBtn5", QStringLiteral("退出"), QStringLiteral("exit"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5}) {
    buttons->addWidget(b);
    buttons->addSpacing(8);
  }
  buttons->addStretch();
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 10);
  box->setSpacing(10);
  box->addWidget(Panel1);
  ListStatus = MakeListStatus(this, tessaryDMForm->ADODS_gzry, {});
  box->addWidget(ListStatus);
  box->addLayout(buttons);

  Connect(BitBtn1, this, &TgzryForm::BitBtn1Click);
  Connect(BitBtn2, this, &TgzryForm::BitBtn2Click);
  Connect(BitBtn3, this, &TgzryForm::BitBtn3Click);
  Connect(BitBtn5, this, &TgzryForm::BitBtn5Click);
  Connect(DBGrid1, &DBGrid::DblClick, this, &TgzryForm::DBGrid1DblClick);
  ConnectClose(this, this, &TgzryForm::FormClose);
  // Reopened is sent for a dataset of the data module, not just this one, so ListRewritten
  // compares the pointer first.
  Connect(tessaryDMForm, &TtessaryDMForm::Reopened, this, &TgzryForm::ListRewritten);
  // Changes that other desks make to the operators table reach this list too; records are told
  // apart by 编号, and the columns are laid out again through ListRewritten.
  FollowOtherDesks(this, ListStatus, notify::Channels({schema::kOperators}),
                   {{tessaryDMForm->ADODS_gzry, {DBGrid1}, QStringLiteral("编号")}},
                   &TgzryForm::ListRewritten);
  MakeFixedDialog(this);
}

void TgzryForm::ListRewritten(db::DataSet* list) {
  if (list == tessaryDMForm->ADODS_gzry) LayoutGrid();
}

// The order matters: the dataset is opened first, then the columns are laid out over its fields,
// and ShowModal comes last because it returns only when the window is closed.
void TgzryForm::OpenList() {
  tessaryDMForm->ADODS_gzry->open();
  LayoutGrid();
  ShowModal(this);
}

void TgzryForm::LayoutGrid() {
  DBGrid1->centerTitles();
  // A width of -1 hides the column. Number and password are not shown, but the fields stay in the
  // dataset, and deleting still reads 编号 from there.
  DBGrid1->setColumnLayout({{"编号", -1},
                            {"职员姓名", 80},
                            {"职员编号", 80},
                            {"电话号码", 120},
                            {"手机号码", 120},
                            {"所在部门", 80},
                            {"操作密码", -1}});
}

void TgzryForm::BitBtn1Click() { gzrysingleForm->OpenNew(); }

// No record is passed along: the edit dialog takes the current record of ADODS_gzry itself and
// does nothing when there is none.
void TgzryForm::BitBtn2Click() { gzrysingleForm->OpenModify(); }

void TgzryForm::DBGrid1DblClick() { BitBtn2Click(); }

// Refuses the reserved super user by name, asks for confirmation, then deletes by the number and
// name of the current record. An empty or closed list is ignored without a message.
void TgzryForm::BitBtn3Click() {
  db::DataSet* ds = tessaryDMForm->ADODS_gzry;
  if (!ds->active() || ds->recordCount() == 0) return;
  if (ds->field(QStringLiteral("职员姓名")).toString() == schema::kSuperUser) {
    ShowMessage(kPromptCaption, QStringLiteral("超级用户是系统保留名称，不能删除！"), MsgIcon::Error);
    return;
  }
  if (ShowMessage(QStringLiteral("删除"), QStringLiteral("您确认删除本记录吗？"), MsgIcon::Question,
                  MsgButtons::OkCancel) != MsgResult::Ok)
    return;
  // Both keys are copied before the write starts, so the statement and the log entry use the
  // record the operator confirmed, wherever the dataset stands by then.
  const int bh = int(ds->field(QStringLiteral("编号")).toInt());
  const QString name = ds->field(QStringLiteral("职员姓名")).toString();
  tessaryDMForm->Write({}, [&] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(DeleteSql);
    q->setParam(QStringLiteral("bh"), bh);
    q->setParam(QStringLiteral("zyxm"), name);
    // Noted before the delete runs, while the record still exists, and inside the same Write as
    // the delete.
    oplog::NoteDeleting(*tessaryDMForm->mainADOC, oplog::kDelete, schema::kOperators,
                        QStringLiteral("编号"), bh);
    tessaryDMForm->WriteOne(q, ds);
  });
  // Reached only when Write has not thrown; a failed delete leaves the list as it was.
  ds->refreshRecord();
}

void TgzryForm::BitBtn5Click() {
  FormClose();
  accept();
}

// Called by the exit button and through ConnectClose. The data module is tested because the window
// may be closed while the program is ending.
void TgzryForm::FormClose() {
  if (tessaryDMForm) tessaryDMForm->ADODS_gzry->close();
}
