/*
 * Collects search criteria and applies them as a filter to the shared referral list ADODS_zjlb.
 * OpenQuery resets the form and stores the page it was opened from. Typing in a field ticks its
 * check box through the change slots, and the ticks decide what BuildFilter includes. BitBtn1Click
 * checks the dates first, then builds the expression, filters the list and closes.
 */
#include "referrals/zjcx.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/db/filter.h"
#include "platform/db/value.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/fieldtable.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/tessaryDM.h"

TzjcxForm* zjcxForm = nullptr;

namespace {
// Ticks `box` while `edit` holds text.
void TickWhenFilled(QCheckBox* box, const QLineEdit* edit) {
  // Text of spaces alone counts as empty, and emptying the field takes the tick away again.
  box->setChecked(!edit->text().trimmed().isEmpty());
}
// Parses the typed date and writes it out again as yyyy-MM-dd. An invalid date would become an
// empty text here, so BitBtn1Click refuses those before BuildFilter runs.
QString DateLiteral(const DateEdit* e) {
  return db::QuotedLiteral(db::ParseDate(e->text().trimmed(), db::DateForm::Typed)
                               .toString(QStringLiteral("yyyy-MM-dd")));
}
}  // namespace

TzjcxForm::TzjcxForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("zjcxForm"));
  setWindowTitle(QStringLiteral("职介查询"));

  Panel1 = MakeNamed<QFrame>(this, "Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  CheckBox1 = MakeNamed<QCheckBox>(Panel1, "CheckBox1", QStringLiteral("介绍时间"));
  DateEdit1 = MakeNamed<DateEdit>(Panel1, "DateEdit1");
  DateEdit2 = MakeNamed<DateEdit>(Panel1, "DateEdit2");
  CheckBox2 = MakeNamed<QCheckBox>(Panel1, "CheckBox2", QStringLiteral("求职人员"));
  Edit1 = MakeNamed<QLineEdit>(Panel1, "Edit1");
  CheckBox3 = MakeNamed<QCheckBox>(Panel1, "CheckBox3", QStringLiteral("招工单位"));
  Edit2 = MakeNamed<QLineEdit>(Panel1, "Edit2");
  CheckBox4 = MakeNamed<QCheckBox>(Panel1, "CheckBox4", QStringLiteral("招工工种"));
  Edit3 = MakeNamed<QLineEdit>(Panel1, "Edit3");
  CheckBox5 = MakeNamed<QCheckBox>(Panel1, "CheckBox5", QStringLiteral("说    明"));
  Edit4 = MakeNamed<QLineEdit>(Panel1, "Edit4");
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"));

  auto* grid = new QGridLayout(Panel1);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setVerticalSpacing(8);
  auto* dates = new QHBoxLayout;
  dates->addWidget(DateEdit1, 1);
  dates->addWidget(new QLabel(QStringLiteral("至"), Panel1));
  dates->addWidget(DateEdit2, 1);
  grid->addWidget(CheckBox1, 0, 0);
  grid->addLayout(dates, 0, 1);
  int row = 1;
  // Each pair takes one grid row, from row 1 to row 4, below the dates in row 0.
  for (auto [box, edit] : {std::pair{CheckBox2, Edit1}, std::pair{CheckBox3, Edit2},
                           std::pair{CheckBox4, Edit3}, std::pair{CheckBox5, Edit4}}) {
    grid->addWidget(box, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(8, 8, 8, 8);
  top->addWidget(Panel1, 1);
  top->addLayout(CenteredButtons(BitBtn1, BitBtn2, 40));

  // The input fields come before the check boxes, since typing sets the ticks without a visit to
  // them.
  SetTabOrder({DateEdit1->lineEdit(), DateEdit2->lineEdit(), Edit1, Edit2, Edit3, Edit4,
               CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, BitBtn1, BitBtn2});

  Connect(BitBtn1, this, &TzjcxForm::BitBtn1Click);
  Connect(BitBtn2, this, &TzjcxForm::BitBtn2Click);
  Connect(DateEdit1, &DateEdit::textChanged, this, &TzjcxForm::DateEdit1Change);
  Connect(DateEdit2, &DateEdit::textChanged, this, &TzjcxForm::DateEdit2Change);
  Connect(Edit1, &QLineEdit::textChanged, this, &TzjcxForm::Edit1Change);
  Connect(Edit2, &QLineEdit::textChanged, this, &TzjcxForm::Edit2Change);
  Connect(Edit3, &QLineEdit::textChanged, this, &TzjcxForm::Edit3Change);
  Connect(Edit4, &QLineEdit::textChanged, this, &TzjcxForm::Edit4Change);
  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  IgnoreEscape(this);
  FormCreate();
  resize(QSize(354, 236).expandedTo(sizeHint()));
  MakeFixedDialog(this);
}

TzjcxForm::~TzjcxForm() {
  if (zjcxForm == this) zjcxForm = nullptr;
}

void TzjcxForm::FormCreate() { pageIndex = -1; }

void TzjcxForm::SetInputMethodName(const QString& name) {
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) SetImeName(e, name);
}

void TzjcxForm::OpenQuery(int page) {
  DateEdit1->clear();
  DateEdit2->clear();
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
  // Clearing a field that is already empty sends no change signal, so a box ticked by hand over an
  // empty field has to be unticked here.
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
    b->setChecked(false);
  pageIndex = page;
  DateEdit1->lineEdit()->setFocus();
  ShowModal(this);
}

// Serves both dates, as DateEdit2Change calls it too: the box stays ticked while either one holds
// text.
void TzjcxForm::DateEdit1Change() {
  CheckBox1->setChecked(!DateEdit1->text().trimmed().isEmpty() ||
                        !DateEdit2->text().trimmed().isEmpty());
}
void TzjcxForm::Edit1Change() { TickWhenFilled(CheckBox2, Edit1); }
void TzjcxForm::Edit2Change() { TickWhenFilled(CheckBox3, Edit2); }
void TzjcxForm::Edit3Change() { TickWhenFilled(CheckBox4, Edit3); }
void TzjcxForm::Edit4Change() { TickWhenFilled(CheckBox5, Edit4); }

// Joins the conditions with "and". With a start date of 2024-05-01, 张 as the seeker and page 0,
// the result has three: 介绍时间 from that day on, 求职人员 containing 张, and 介绍结果 equal to 介绍中.
QString TzjcxForm::BuildFilter() const {
  QStringList conditions;
  // Either end may be left empty, which gives an open range. With both empty the ticked box adds
  // no condition.
  if (CheckBox1->isChecked()) {
    if (!DateEdit1->text().trimmed().isEmpty())
      conditions << QStringLiteral("[介绍时间]>=") + DateLiteral(DateEdit1);
    if (!DateEdit2->text().trimmed().isEmpty())
      conditions << QStringLiteral("[介绍时间]<=") + DateLiteral(DateEdit2);
  }
  const std::pair<QCheckBox*, QLineEdit*> texts[] = {
      {CheckBox2, Edit1}, {CheckBox3, Edit2}, {CheckBox4, Edit3}, {CheckBox5, Edit4}};
  // Runs parallel to the pairs above: index 2 joins CheckBox4 and Edit3 with 招工工种. Reordering one
  // array alone would search the wrong column.
  const char* columns[] = {"求职人员", "招工单位", "招工工种", "说明"};
  // The tick decides, not the text: an unticked box leaves out a filled field, and a ticked box
  // adds its condition even when the field is empty.
  for (int i = 0; i < 4; ++i)
    if (texts[i].first->isChecked())
      conditions << QStringLiteral("[%1] like ").arg(QString::fromUtf8(columns[i])) +
                        db::ContainsLiteral(texts[i].second->text().trimmed());
  // The order must match the page numbers, as pageIndex is the index. A value outside 0 to 2, such
  // as the initial -1, adds no condition on the result.
  static const char* results[] = {"介绍中", "失败", "成功"};
  if (pageIndex >= 0 && pageIndex <= 2)
    conditions << QStringLiteral("[介绍结果]=") +
                      db::QuotedLiteral(QString::fromUtf8(results[pageIndex]));
  return conditions.join(QStringLiteral(" and "));
}

void TzjcxForm::BitBtn1Click() {
  // A date that is not a real day is refused before the list's filter is touched.
  if (CheckBox1->isChecked())
    for (DateEdit* e : {DateEdit1, DateEdit2}) {
      const QString t = e->text().trimmed();
      // An empty date passes, as BuildFilter leaves it out. The cast to void lets the refusal and
      // the return share one statement, and the dialog stays open because done is not reached.
      if (!t.isEmpty() && !db::ParseDate(t, db::DateForm::Typed).isValid())
        return void(Refuse(e->lineEdit(), QStringLiteral("介绍时间不是有效的日期（yyyy-mm-dd）！")));
    }
  const QString expression = BuildFilter();
  db::DataSet* ds = tessaryDMForm->ADODS_zjlb;
  // The filter is set on the data module's dataset, not on a copy, so it stays in force after this
  // dialog closes.
  ds->filterBy(expression);
  done(QDialog::Accepted);
}

// Leaves the list's present filter as it was.
void TzjcxForm::BitBtn2Click() { done(QDialog::Rejected); }
