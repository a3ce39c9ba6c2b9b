/*
 * Records one fee or refund and moves the seeker's paid total by the same amount. Both opening
 * methods reset the inputs through Prepare and set the window title, which later decides the
 * direction of the booking. The payer's name in Edit1 and the number in seekerNo belong together
 * and come from the seeker list or the picker. BitBtn1Click then inserts the movement, updates the
 * total and completes the log note within a single Write call.
 */
#include "fees/sfdj.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "fees/money.h"
#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "seekers/qzryxz.h"
#include "store/oplog.h"
#include "store/schema.h"
#include "store/tessaryDM.h"
#include "platform/os/clock.h"

TsfdjForm* sfdjForm = nullptr;

const QString TsfdjForm::InsertSql = QStringLiteral(
    "insert into [收费登记] ([编号],[求职人员],[收退],[金额],[发生时间],[说明]) "
    "values(:bh,:qzry,:st,:je,:fssj,:sm)");
// The engine adds the amount (negative for a refund) to the total it holds, to the fen.
const QString TsfdjForm::UpdateSql = QStringLiteral(
    "update [求职登记] set [交费]=round(coalesce([交费],0)+:je,2) where [编号]=:bh");
// The two titles are also state: BitBtn1Click compares the window title with ReceiveTitle to tell
// a receipt from a refund, so they must stay different and nothing else may change the title.
const QString TsfdjForm::ReceiveTitle = QStringLiteral("收费登记");
const QString TsfdjForm::RefundTitle = QStringLiteral("退费登记");

TsfdjForm::TsfdjForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sfdjForm"));
  setWindowTitle(ReceiveTitle);

  // clang-format off
  fields.Add(Edit1, "Edit1", "缴费人：", "求职人员", "qzry").Required("请输入缴费人姓名！");
  fields.Add(CurrencyEdit1, "CurrencyEdit1", "金  额：", "金额", "je").Invalid("金额必须是数字！");
  fields.Add(Edit3, "Edit3", "说  明：", "说明", "sm");
  // clang-format on
  SpeedButton1 = MakePickerButton(this, "SpeedButton1", QStringLiteral("选择求职人员"),
                                  &TsfdjForm::SpeedButton1Click);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  // A typed name would have no seeker number behind it, so the text can change only together with
  // a choice from the list or picker.
  Edit1->setReadOnly(true);
  Edit1->setToolTip(QStringLiteral("点击按钮选择求职人员"));
  Edit1->setStyleSheet(
      QStringLiteral("QLineEdit { color: rgb(0, 128, 0); background: rgb(240, 251, 255); }"));
  for (QWidget* w : QList<QWidget*>{Edit1, CurrencyEdit1, Edit3}) w->setMinimumWidth(200);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(10);
  fields.LayOut(grid, 1);
  grid->addWidget(SpeedButton1, 0, 2);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(16, 16, 16, 12);
  top->setSpacing(14);
  top->addLayout(grid);
  top->addLayout(buttons);

  // The picker button is left out of this chain, which runs through the fields and then the two
  // buttons.
  SetTabOrder(fields.FocusOrder() << BitBtn1 << BitBtn2);

  Connect(BitBtn1, this, &TsfdjForm::BitBtn1Click);
  Connect(BitBtn2, this, &TsfdjForm::BitBtn2Click);

  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  InstallEscButton(this, BitBtn2);
  FormCreate();
  resize(sizeHint().expandedTo(QSize(340, 170)));
  MakeFixedDialog(this);
}

TsfdjForm::~TsfdjForm() {
  if (sfdjForm == this) sfdjForm = nullptr;
}

void TsfdjForm::FormCreate() {
  seekerNo = 0;
  standalone = false;
}

// The payer and the remark take the input method; the amount keeps the keyboard.
void TsfdjForm::SetInputMethodName(const QString& name) {
  SetImeName(Edit1, name);
  SetImeName(Edit3, name);
}

// Resets what belongs to a single movement. The payer is left alone, as each opening method sets
// Edit1 itself.
void TsfdjForm::Prepare(FeeKind kind) {
  CurrencyEdit1->setValue(0);
  Edit3->clear();
  setWindowTitle(kind == FeeKind::Receive ? ReceiveTitle : RefundTitle);
}

void TsfdjForm::OpenForCurrentSeeker(FeeKind kind) {
  db::DataSet* seekers = tessaryDMForm->ADODS_qzdj;
  const bool hasSeeker = seekers->active() && seekers->recordCount() > 0;
  Edit1->setText(hasSeeker ? seekers->field(QStringLiteral("姓名")).toString() : QString());
  Prepare(kind);
  // With an empty list seekerNo keeps its earlier value, but Edit1 is empty then, and the required
  // payer check stands before any save.
  if (hasSeeker) seekerNo = int(seekers->field(QStringLiteral("编号")).toInt());
  standalone = false;
  CurrencyEdit1->setFocus();
  ShowModal(this);
}

void TsfdjForm::OpenStandalone(FeeKind kind) {
  // Only the name is cleared, not seekerNo; the required check on Edit1 holds back a save until
  // PickSeeker has set both.
  Edit1->clear();
  Prepare(kind);
  standalone = true;
  CurrencyEdit1->setFocus();
  ShowModal(this);
}

// Sets name and number together, so the name shown is the seeker who will be booked.
void TsfdjForm::PickSeeker(int bh, const QString& name) {
  Edit1->setText(name);
  seekerNo = bh;
}

void TsfdjForm::SpeedButton1Click() {
  qzryxzForm->OpenPicker(1, [this](const SeekerPick& p) { PickSeeker(p.seekerNo, p.name); });
}

void TsfdjForm::BitBtn1Click() {
  if (!fields.Check()) return;
  // The amount is taken in whole fen, so the inserted row and the change of the total derive from
  // the same exact integer.
  const std::optional<std::int64_t> amount = CurrencyEdit1->fen();
  if (!amount) {
    Refuse(CurrencyEdit1, QStringLiteral("金额必须是数字！"));
    return;
  }
  // The direction is the window's; a sign would turn a refund into a receipt.
  if (*amount < 0) {
    Refuse(CurrencyEdit1, QStringLiteral("金额不能为负数！"));
    return;
  }
  const bool receive = windowTitle() == ReceiveTitle;

  std::vector<db::DataSet*> lists;
  // A standalone call has no seeker list to hand to Write.
  if (!standalone) lists.push_back(tessaryDMForm->ADODS_qzdj);
  tessaryDMForm->Write(lists, [&] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(InsertSql);
    fields.Bind(*q);
    // Set after Bind so that je comes from the checked fen value. The stored amount is never
    // negative; the direction is kept in st.
    q->setParam(QStringLiteral("je"), fees::FromFen(*amount));
    q->setParam(QStringLiteral("bh"), seekerNo);
    q->setParam(QStringLiteral("st"), receive ? schema::kFeeIn : schema::kFeeOut);
    q->setParam(QStringLiteral("fssj"), os::Today());
    q->execSQL();
    db::Connection& c = *tessaryDMForm->mainADOC;
    oplog::NoteInserted(c, receive ? oplog::kFee : oplog::kRefund, schema::kFees,
                        QStringLiteral("ID"));

    q->close();
    q->setSQL(UpdateSql);
    // Only the total takes a sign. A refund of 12.50 is 1250 fen: the row above stores 12.5 as a
    // refund, while je is -12.5 here and takes a total of 100 to 87.5.
    q->setParam(QStringLiteral("je"), fees::FromFen(receive ? *amount : -*amount));
    q->setParam(QStringLiteral("bh"), seekerNo);
    // The old total has to be read before WriteOne runs, as the update overwrites it; the second
    // read below gives the new one.
    const oplog::Fields before =
        oplog::ReadRecord(c, schema::kSeekers, QStringLiteral("编号"), seekerNo);
    tessaryDMForm->WriteOne(q, standalone ? nullptr : tessaryDMForm->ADODS_qzdj);
    const oplog::Fields after =
        oplog::ReadRecord(c, schema::kSeekers, QStringLiteral("编号"), seekerNo);
    // Yields an empty text when the record read has no such field.
    auto paid = [](const oplog::Fields& f) {
      for (const auto& [name, text] : f)
        if (name == QStringLiteral("交费")) return text;
      return QString();
    };
    // Adds the old and new total to the note made for the insert, so one log entry covers both
    // statements.
    oplog::AddToNoted(QStringLiteral("交费 %1 → %2").arg(paid(before), paid(after)));
  });
  done(QDialog::Accepted);
}

void TsfdjForm::BitBtn2Click() { done(QDialog::Rejected); }
