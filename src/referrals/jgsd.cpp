/*
 * Records how a referral ended. OpenResult stores the referral's ID and the seeker's number and
 * shows the dialog, and BitBtn1Click turns the chosen radio button into two updates, one for each
 * of those keys. Both updates go through the data module's shared ADOQ_change query inside a
 * single Write call. The dialog's result code tells whether a result was submitted.
 */
#include "referrals/jgsd.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TjgsdForm* jgsdForm = nullptr;

// The referral's result and its seeker's status are written together, by the referral's ID;
// both must still be 介绍中, as the operator saw them.
const QString TjgsdForm::ResultSql = QStringLiteral(
    "update [职介登记] set [介绍结果]=:jsjg where [ID]=:id and [介绍结果]='介绍中'");
// Matches on both 编号 and the current 状态, so a seeker whose status has moved on is not overwritten.
const QString TjgsdForm::SeekerSql = QStringLiteral(
    "update [求职登记] set [状态]=:zt where [编号]=:bh and [状态]='介绍中'");

TjgsdForm::TjgsdForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("jgsdForm"));
  setWindowTitle(QStringLiteral("职介结果"));

  GroupBox1 = MakeNamed<QGroupBox>(this, "GroupBox1", QStringLiteral("结果设定"));
  RadioButton1 = MakeNamed<QRadioButton>(GroupBox1, "RadioButton1", QStringLiteral("介绍成功"));
  RadioButton2 = MakeNamed<QRadioButton>(GroupBox1, "RadioButton2", QStringLiteral("介绍失败"));
  auto* choices = new QVBoxLayout(GroupBox1);
  choices->addWidget(RadioButton1);
  choices->addWidget(RadioButton2);

  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"), ButtonRole::Dialog);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"), ButtonRole::Dialog);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(10, 8, 10, 10);
  top->addWidget(GroupBox1);
  top->addLayout(buttons);

  Connect(BitBtn1, this, &TjgsdForm::BitBtn1Click);
  Connect(BitBtn2, this, &TjgsdForm::BitBtn2Click);
  InstallEscButton(this, BitBtn2);
  FormCreate();
  // expandedTo takes the larger value in each direction: a hint of 200 by 120 gives 200 by 138.
  resize(QSize(186, 138).expandedTo(sizeHint()));
  MakeFixedDialog(this);
}

TjgsdForm::~TjgsdForm() {
  // Clears the global pointer only if it names this instance, so destroying another one leaves it
  // intact.
  if (jgsdForm == this) jgsdForm = nullptr;
}

void TjgsdForm::FormCreate() {
  referralId = 0;
  seekerNo = 0;
}

void TjgsdForm::OpenResult(int id, int bh) {
  // Radio buttons of one group cannot be cleared one by one.
  for (QRadioButton* r : {RadioButton1, RadioButton2}) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    // Exclusivity must come back, or the operator could tick both results.
    r->setAutoExclusive(true);
  }
  // Both keys are stored before the dialog is shown, because BitBtn1Click reads them from these
  // fields.
  referralId = id;
  seekerNo = bh;
  ShowModal(this);
}

void TjgsdForm::BitBtn1Click() {
  // With no result chosen, OK acts like Cancel and nothing is written.
  if (!RadioButton1->isChecked() && !RadioButton2->isChecked()) {
    done(QDialog::Rejected);
    return;
  }
  // One choice sets two values: success writes kPlaced to both tables, failure writes kFailed to
  // the referral but kWaiting to the seeker.
  const bool placed = RadioButton1->isChecked();
  tessaryDMForm->Write({tessaryDMForm->ADODS_zjlb}, [&] {
    db::Query* q = tessaryDMForm->ADOQ_change;
    q->close();
    q->setSQL(ResultSql);
    q->setParam(QStringLiteral("jsjg"), placed ? schema::kPlaced : schema::kFailed);
    q->setParam(QStringLiteral("id"), referralId);
    tessaryDMForm->WriteOne(q);
    // The same query object carries the second statement, so it is closed before its SQL is
    // replaced.
    q->close();
    q->setSQL(SeekerSql);
    q->setParam(QStringLiteral("zt"), placed ? schema::kPlaced : schema::kWaiting);
    q->setParam(QStringLiteral("bh"), seekerNo);
    tessaryDMForm->WriteOne(q);
  });
  done(QDialog::Accepted);
}

void TjgsdForm::BitBtn2Click() { done(QDialog::Rejected); }
