/*
 * Shows the job types in a grid beside the description of the current one, and starts adding,
 * changing and deleting them. Grid, memo and the entry dialog all work on the one dataset
 * ADODS_gzsz, whose current record decides what is described, changed or deleted. OpenList opens
 * that dataset before the window appears and FormClose closes it. Whenever the list is rewritten,
 * ListRewritten lays the grid out again and returns to the first record.
 */
#include "settings/gzsz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/follow.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "settings/gzszsingle.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/notify.h"
#include "store/tessaryDM.h"

TgzszForm* gzszForm = nullptr;

TgzszForm::TgzszForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gzszForm"));
  setWindowTitle(QStringLiteral("工种设置"));

  DBGrid1 = MakeGrid(this, "DBGrid1");
  DBGrid1->setGridBackground(DBGrid::Background::CaptionText);
  // The dataset belongs to the data module, so tessaryDMForm must exist before this form is built.
  DBGrid1->setDataSet(tessaryDMForm->ADODS_gzsz);
  DBGrid1->setMinimumWidth(210);

  Panel4 = MakeNamed<QLabel>(this, "Panel4", QStringLiteral("工种简介"));
  Panel4->setAlignment(Qt::AlignCenter);
  Panel4->setFrameShape(QFrame::Panel);
  Panel4->setFrameShadow(QFrame::Raised);
  Panel4->setFixedHeight(24);
  Panel4->setStyleSheet(QStringLiteral("QLabel#Panel4 { color: green; font-weight: bold; }"));
  Memo1 = MakeNamed<QPlainTextEdit>(this, "Memo1");
  Memo1->setReadOnly(true);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("增加"), ButtonRole::Plain);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("修改"), ButtonRole::Plain);
  BitBtn3 = MakeButton(this, "BitBtn3", QStringLiteral("删除"), ButtonRole::Plain);
  BitBtn5 = MakeButton(this, "BitBtn5", QStringLiteral("关闭"), ButtonRole::Plain);

  auto* right = new QVBoxLayout;
  right->setSpacing(0);
  right->addWidget(Panel4);
  right->addWidget(Memo1, 1);
  auto* lists = new QHBoxLayout;
  lists->setSpacing(6);
  lists->addWidget(DBGrid1, 1);
  lists->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5}) buttons->addWidget(b);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(6, 6, 6, 8);
  box->setSpacing(8);
  box->addLayout(lists, 1);
  box->addLayout(buttons);

  Connect(BitBtn1, this, &TgzszForm::BitBtn1Click);
  Connect(BitBtn2, this, &TgzszForm::BitBtn2Click);
  Connect(BitBtn3, this, &TgzszForm::BitBtn3Click);
  Connect(BitBtn5, this, &TgzszForm::BitBtn5Click);
  Connect(DBGrid1, &DBGrid::CellClick, this, &TgzszForm::DBGrid1CellClick);
  // A double-click does the same as the change button.
  Connect(DBGrid1, &DBGrid::DblClick, this, &TgzszForm::BitBtn2Click);
  ConnectClose(this, this, &TgzszForm::FormClose);
  Connect(tessaryDMForm, &TtessaryDMForm::Reopened, this, &TgzszForm::ListRewritten);
  FollowOtherDesks(this, nullptr, notify::Channels({schema::kJobTypes}),
                   {{tessaryDMForm->ADODS_gzsz, {DBGrid1}, QStringLiteral("编号")}},
                   &TgzszForm::ListRewritten);
  InstallEscButton(this, BitBtn3);
  resize(392, 256);
  MakeFixedDialog(this);
}

void TgzszForm::ListRewritten(db::DataSet* list) {
  // Reopened passes the dataset concerned; other lists are ignored, so they neither move this
  // one's current record nor replace the description.
  if (list != tessaryDMForm->ADODS_gzsz) return;
  LayoutGrid();
  ShowFirstDescription();
}

TgzszForm::~TgzszForm() {
  if (gzszForm == this) gzszForm = nullptr;
}

void TgzszForm::OpenList() {
  tessaryDMForm->ADODS_gzsz->open();
  LayoutGrid();
  ShowFirstDescription();
  ShowModal(this);
}

void TgzszForm::LayoutGrid() {
  DBGrid1->centerTitles();
  DBGrid1->setColumnLayout({{"编号", -1}, {"工种名称", 180}, {"工种简介", -1}});
}

void TgzszForm::ShowFirstDescription() {
  db::DataSet* ds = tessaryDMForm->ADODS_gzsz;
  // An empty or closed list has no record to describe, and a description left from before would be
  // misleading.
  if (!ds->active() || ds->recordCount() == 0) {
    Memo1->clear();
    return;
  }
  // Moving to the first record keeps the grid's current row and the memo on the same job type.
  ds->first();
  ShowDescription();
}

void TgzszForm::ShowDescription() {
  Memo1->setPlainText(tessaryDMForm->ADODS_gzsz->field(QStringLiteral("工种简介")).toString());
}

void TgzszForm::DBGrid1CellClick() {
  db::DataSet* ds = tessaryDMForm->ADODS_gzsz;
  // A click can also come while the list is closed or empty; the memo is then left alone.
  if (ds->active() && ds->recordCount() > 0) ShowDescription();
}

void TgzszForm::BitBtn1Click() { gzszsingleForm->OpenAdd(); }

void TgzszForm::BitBtn2Click() { gzszsingleForm->OpenChange(); }

void TgzszForm::BitBtn3Click() {
  db::DataSet* ds = tessaryDMForm->ADODS_gzsz;
  // Tested before the question, so the operator is not asked to confirm when there is nothing to
  // delete.
  if (!ds->active() || ds->recordCount() == 0) return;
  if (ShowMessage(QStringLiteral("删除"), QStringLiteral("您确认删除本记录吗？"), MsgIcon::Question,
                  MsgButtons::OkCancel) != MsgResult::Ok)
    return;
  // The log entry comes first because it needs the 编号 of the current record, which is no longer
  // current once deleteRecord has run. Both steps share one Write call.
  tessaryDMForm->Write({}, [ds] {
    oplog::NoteDeleting(*tessaryDMForm->mainADOC, oplog::kDelete, schema::kJobTypes,
                        QStringLiteral("编号"), ds->field(QStringLiteral("编号")));
    ds->deleteRecord();
  });
  // The memo does not follow the dataset by itself: it is refilled from the record that is current
  // after the deletion, or cleared when the last one has gone.
  if (ds->recordCount() > 0)
    ShowDescription();
  else
    Memo1->clear();
}

void TgzszForm::BitBtn5Click() {
  FormClose();
  close();
}

void TgzszForm::FormClose() {
  // Skipped when the data module pointer is null, as there is then no dataset to close.
  if (tessaryDMForm) tessaryDMForm->ADODS_gzsz->close();
}
