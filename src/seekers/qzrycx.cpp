/*
 * Builds a filter for the seeker list from the criteria the operator ticks. The constructor
 * registers each criterion in a CriteriaTable, which ties a check box and its input to a column
 * and later yields the whole expression. OpenQuery empties the window and keeps the caller's
 * callback; confirming checks the dates, reopens ADODS_qzdj with the filter and runs the callback
 * so that the list can refresh itself.
 */
#include "seekers/qzrycx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TqzrycxForm* qzrycxForm = nullptr;

namespace {

// Leaves the box with nothing chosen. Adding items to an empty box selects the first one, so the
// index and edit text are reset afterwards. Signals are blocked because a change of input would
// tick the criterion's box.
void FillCombo(QComboBox* c, const QStringList& items) {
  const QSignalBlocker block(c);
  c->clear();
  c->addItems(items);
  c->setCurrentIndex(-1);
  c->clearEditText();
}

}  // namespace

TqzrycxForm::TqzrycxForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qzrycxForm"));
  setWindowTitle(QStringLiteral("求职人员综合查询"));

  // Status, sex and education are picked from fixed lists, so they must match the whole value; the
  // other criteria use the table's default matching.
  const CriterionMatch equals = CriterionMatch::Equals;
  // clang-format off
  criteria.Add(CheckBox1, "CheckBox1", "姓名", Edit1, "Edit1", "姓名");
  criteria.Add(CheckBox2, "CheckBox2", "状态", ComboBox1, "ComboBox1", "状态", equals);
  criteria.Add(CheckBox3, "CheckBox3", "性别", ComboBox2, "ComboBox2", "性别", equals);
  criteria.Add(CheckBox4, "CheckBox4", "身份证号", Edit2, "Edit2", "身份证号");
  criteria.Add(CheckBox5, "CheckBox5", "专业", Edit3, "Edit3", "专业");
  criteria.Add(CheckBox6, "CheckBox6", "学历", ComboBox3, "ComboBox3", "学历", equals);
  criteria.Add(CheckBox7, "CheckBox7", "固话", Edit4, "Edit4", "固话");
  criteria.Add(CheckBox8, "CheckBox8", "手机", Edit5, "Edit5", "手机");
  criteria.Add(CheckBox9, "CheckBox9", "QQ号码", Edit6, "Edit6", "QQ");
  criteria.Add(CheckBox10, "CheckBox10", "电子邮箱", Edit7, "Edit7", "电子邮箱");
  criteria.Add(CheckBox11, "CheckBox11", "欲从岗位", Edit8, "Edit8", "欲从事岗位");
  criteria.Add(CheckBox12, "CheckBox12", "家庭住址", Edit9, "Edit9", "家庭住址");
  criteria.Add(CheckBox13, "CheckBox13", "待遇要求", Edit10, "Edit10", "待遇要求");
  criteria.Add(CheckBox14, "CheckBox14", "求职区域", ComboBox4, "ComboBox4", "求职区域意向");
  criteria.Add(CheckBox15, "CheckBox15", "工作经历", Edit11, "Edit11", "工作经历");
  criteria.Add(CheckBox16, "CheckBox16", "备注", Edit12, "Edit12", "备注");
  // One box governs both dates of a range, and both bounds apply to the same column.
  criteria.AddRange(CheckBox17, "CheckBox17", "出生日期", DateEdit1, "DateEdit1",
                    DateEdit2, "DateEdit2", "出生日期");
  criteria.AddRange(CheckBox18, "CheckBox18", "毕业时间", DateEdit3, "DateEdit3",
                    DateEdit4, "DateEdit4", "毕业时间");
  criteria.AddRange(CheckBox19, "CheckBox19", "登记时间", DateEdit5, "DateEdit5",
                    DateEdit6, "DateEdit6", "登记时间");
  // clang-format on
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"), ButtonRole::Plain);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"), ButtonRole::Plain);

  // Criteria without a second input get the minimum width; date ranges, which have one, do not.
  for (const CriteriaTable::Criterion& c : criteria.criteria())
    if (!c.to) c.input->setMinimumWidth(170);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  criteria.LayOut(grid);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(12, 12, 12, 12);
  top->setSpacing(12);
  top->addLayout(grid);
  top->addLayout(CenteredButtons(BitBtn1, BitBtn2, 0));

  SetTabOrder(criteria.FocusOrder() << BitBtn1 << BitBtn2);

  Connect(BitBtn1, this, &TqzrycxForm::BitBtn1Click);
  Connect(BitBtn2, this, &TqzrycxForm::BitBtn2Click);

  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  IgnoreEscape(this);
  // Must follow the criteria.Add calls, as it fills combo boxes registered there.
  FormCreate();
  MakeFixedDialog(this);
}

TqzrycxForm::~TqzrycxForm() {
  if (qzrycxForm == this) qzrycxForm = nullptr;
}

void TqzrycxForm::FormCreate() {
  FillCombo(ComboBox1, {schema::kWaiting, schema::kReferred, schema::kPlaced, schema::kInvalid});
  FillCombo(ComboBox2, {QStringLiteral("男"), QStringLiteral("女")});
  FillCombo(ComboBox3, schema::SeekerEducationLevels());
}

void TqzrycxForm::SetInputMethodName(const QString& name) { criteria.SetImeName(name); }

// The work areas are read again at each opening, so recent changes to that list appear, whereas
// the other combo boxes are filled once in FormCreate. A call without a callback also drops the
// one from the previous opening.
void TqzrycxForm::OpenQuery(std::function<void()> applied) {
  applied_ = std::move(applied);
  FillCombo(ComboBox4, tessaryDMForm->ReadList(QStringLiteral("工作区域"), QStringLiteral("名称")));
  criteria.Clear();
  Edit1->setFocus();
  ShowModal(this);
}

QString TqzrycxForm::BuildFilter() const { return criteria.Filter(); }

void TqzrycxForm::BitBtn1Click() {
  // A ticked range's bounds must be real dates before the list is touched.
  if (!criteria.CheckDates()) return;
  const QString expression = criteria.Filter();

  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (ds->active()) ds->close();
  // The previous filter is dropped, so a query searches all seekers and not the rows of the last
  // category or query.
  ds->setFiltered(false);
  ds->open();
  // With no criterion ticked the expression is empty and the list stays unfiltered.
  if (!expression.isEmpty()) {
    ds->setFilter(expression);
    ds->setFiltered(true);
  }
  if (applied_) applied_();
  done(QDialog::Accepted);
}

// Cancelling leaves the list and its filter untouched and does not run the callback.
void TqzrycxForm::BitBtn2Click() { done(QDialog::Rejected); }
