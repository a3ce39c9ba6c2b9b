#include "seekers/qzrycx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/filter.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/modal.h"
#include "platform/widgets/msgbox.h"
#include "store/schema.h"
#include "store/tessaryDM.h"

TqzrycxForm* qzrycxForm = nullptr;

namespace {

QComboBox* EditableCombo(const QString& name, QWidget* parent) {
  auto* c = MakeNamed<QComboBox>(parent, name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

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

  auto box = [this](int n, const QString& caption) {
    return MakeNamed<QCheckBox>(this, QStringLiteral("CheckBox%1").arg(n), caption);
  };
  auto edit = [this](int n) { return MakeNamed<QLineEdit>(this, QStringLiteral("Edit%1").arg(n)); };
  auto date = [this](int n) {
    return MakeNamed<DateEdit>(this, QStringLiteral("DateEdit%1").arg(n));
  };

  CheckBox1 = box(1, QStringLiteral("姓名"));
  Edit1 = edit(1);
  CheckBox2 = box(2, QStringLiteral("状态"));
  ComboBox1 = EditableCombo(QStringLiteral("ComboBox1"), this);
  CheckBox3 = box(3, QStringLiteral("性别"));
  ComboBox2 = EditableCombo(QStringLiteral("ComboBox2"), this);
  CheckBox4 = box(4, QStringLiteral("身份证号"));
  Edit2 = edit(2);
  CheckBox5 = box(5, QStringLiteral("专业"));
  Edit3 = edit(3);
  CheckBox6 = box(6, QStringLiteral("学历"));
  ComboBox3 = EditableCombo(QStringLiteral("ComboBox3"), this);
  CheckBox7 = box(7, QStringLiteral("固话"));
  Edit4 = edit(4);
  CheckBox8 = box(8, QStringLiteral("手机"));
  Edit5 = edit(5);
  CheckBox9 = box(9, QStringLiteral("QQ号码"));
  Edit6 = edit(6);
  CheckBox10 = box(10, QStringLiteral("电子邮箱"));
  Edit7 = edit(7);
  CheckBox11 = box(11, QStringLiteral("欲从岗位"));
  Edit8 = edit(8);
  CheckBox12 = box(12, QStringLiteral("家庭住址"));
  Edit9 = edit(9);
  CheckBox13 = box(13, QStringLiteral("待遇要求"));
  Edit10 = edit(10);
  CheckBox14 = box(14, QStringLiteral("求职区域"));
  ComboBox4 = EditableCombo(QStringLiteral("ComboBox4"), this);
  CheckBox15 = box(15, QStringLiteral("工作经历"));
  Edit11 = edit(11);
  CheckBox16 = box(16, QStringLiteral("备注"));
  Edit12 = edit(12);
  CheckBox17 = box(17, QStringLiteral("出生日期"));
  DateEdit1 = date(1);
  DateEdit2 = date(2);
  CheckBox18 = box(18, QStringLiteral("毕业时间"));
  DateEdit3 = date(3);
  DateEdit4 = date(4);
  CheckBox19 = box(19, QStringLiteral("登记时间"));
  DateEdit5 = date(5);
  DateEdit6 = date(6);
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"), ButtonRole::Plain);
  BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("取消"), ButtonRole::Plain);

  texts_ = {
      {CheckBox1, Edit1, QStringLiteral("姓名"), Kind::Contains},
      {CheckBox2, ComboBox1, QStringLiteral("状态"), Kind::Equals},
      {CheckBox3, ComboBox2, QStringLiteral("性别"), Kind::Equals},
      {CheckBox4, Edit2, QStringLiteral("身份证号"), Kind::Contains},
      {CheckBox5, Edit3, QStringLiteral("专业"), Kind::Contains},
      {CheckBox6, ComboBox3, QStringLiteral("学历"), Kind::Equals},
      {CheckBox7, Edit4, QStringLiteral("固话"), Kind::Contains},
      {CheckBox8, Edit5, QStringLiteral("手机"), Kind::Contains},
      {CheckBox9, Edit6, QStringLiteral("QQ"), Kind::Contains},
      {CheckBox10, Edit7, QStringLiteral("电子邮箱"), Kind::Contains},
      {CheckBox11, Edit8, QStringLiteral("欲从事岗位"), Kind::Contains},
      {CheckBox12, Edit9, QStringLiteral("家庭住址"), Kind::Contains},
      {CheckBox13, Edit10, QStringLiteral("待遇要求"), Kind::Contains},
      {CheckBox14, ComboBox4, QStringLiteral("求职区域意向"), Kind::Contains},
      {CheckBox15, Edit11, QStringLiteral("工作经历"), Kind::Contains},
      {CheckBox16, Edit12, QStringLiteral("备注"), Kind::Contains},
  };
  dates_ = {
      {CheckBox17, DateEdit1, DateEdit2, QStringLiteral("出生日期")},
      {CheckBox18, DateEdit3, DateEdit4, QStringLiteral("毕业时间")},
      {CheckBox19, DateEdit5, DateEdit6, QStringLiteral("登记时间")},
  };

  // Two criteria to a line, the date ranges last, one to a line.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  QList<QWidget*> order;
  for (int i = 0; i < texts_.size(); ++i) {
    const int row = i / 2, col = (i % 2) * 2;
    grid->addWidget(texts_[i].box, row, col);
    grid->addWidget(texts_[i].input, row, col + 1);
    texts_[i].input->setMinimumWidth(170);
    order << texts_[i].box << texts_[i].input;
  }
  int row = int(texts_.size() + 1) / 2;
  for (const DateCriterion& d : dates_) {
    // The range's bounds sit in the two input columns, "至" centred between them.
    auto* to = new QLabel(QStringLiteral("至"), this);
    to->setAlignment(Qt::AlignCenter);
    grid->addWidget(d.box, row, 0);
    grid->addWidget(d.from, row, 1);
    grid->addWidget(to, row, 2);
    grid->addWidget(d.to, row, 3);
    ++row;
    order << d.box << d.from->lineEdit() << d.to->lineEdit();
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(12, 12, 12, 12);
  top->setSpacing(12);
  top->addLayout(grid);
  top->addLayout(buttons);

  order << BitBtn1 << BitBtn2;
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  Connect(Edit1, &QLineEdit::textChanged, this, &TqzrycxForm::Edit1Change);
  Connect(Edit2, &QLineEdit::textChanged, this, &TqzrycxForm::Edit2Change);
  Connect(Edit3, &QLineEdit::textChanged, this, &TqzrycxForm::Edit3Change);
  Connect(Edit4, &QLineEdit::textChanged, this, &TqzrycxForm::Edit4Change);
  Connect(Edit5, &QLineEdit::textChanged, this, &TqzrycxForm::Edit5Change);
  Connect(Edit6, &QLineEdit::textChanged, this, &TqzrycxForm::Edit6Change);
  Connect(Edit7, &QLineEdit::textChanged, this, &TqzrycxForm::Edit7Change);
  Connect(Edit8, &QLineEdit::textChanged, this, &TqzrycxForm::Edit8Change);
  Connect(Edit9, &QLineEdit::textChanged, this, &TqzrycxForm::Edit9Change);
  Connect(Edit10, &QLineEdit::textChanged, this, &TqzrycxForm::Edit10Change);
  Connect(Edit11, &QLineEdit::textChanged, this, &TqzrycxForm::Edit11Change);
  Connect(Edit12, &QLineEdit::textChanged, this, &TqzrycxForm::Edit12Change);
  Connect(ComboBox1, &QComboBox::currentTextChanged, this, &TqzrycxForm::ComboBox1Change);
  Connect(ComboBox2, &QComboBox::currentTextChanged, this, &TqzrycxForm::ComboBox2Change);
  Connect(ComboBox3, &QComboBox::currentTextChanged, this, &TqzrycxForm::ComboBox3Change);
  Connect(ComboBox4, &QComboBox::currentTextChanged, this, &TqzrycxForm::ComboBox4Change);
  Connect(DateEdit1, &DateEdit::textChanged, this, &TqzrycxForm::DateEdit1Change);
  Connect(DateEdit2, &DateEdit::textChanged, this, &TqzrycxForm::DateEdit2Change);
  Connect(DateEdit3, &DateEdit::textChanged, this, &TqzrycxForm::DateEdit3Change);
  Connect(DateEdit4, &DateEdit::textChanged, this, &TqzrycxForm::DateEdit4Change);
  Connect(DateEdit5, &DateEdit::textChanged, this, &TqzrycxForm::DateEdit5Change);
  Connect(DateEdit6, &DateEdit::textChanged, this, &TqzrycxForm::DateEdit6Change);
  Connect(BitBtn1, this, &TqzrycxForm::BitBtn1Click);
  Connect(BitBtn2, this, &TqzrycxForm::BitBtn2Click);

  InstallEnterNavigation(this, EnterVariant::AlwaysMoves);
  IgnoreEscape(this);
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

void TqzrycxForm::SetInputMethodName(const QString& name) {
  for (QWidget* w :
       {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
    SetImeName(w, name);
}

void TqzrycxForm::OpenQuery(std::function<void()> applied) {
  applied_ = std::move(applied);
  FillCombo(ComboBox4, tessaryDMForm->ReadList(QStringLiteral("工作区域"), QStringLiteral("名称")));
  for (const TextCriterion& t : texts_) {
    if (auto* e = qobject_cast<QLineEdit*>(t.input)) e->clear();
    if (auto* c = qobject_cast<QComboBox*>(t.input)) {
      c->setCurrentIndex(-1);
      c->clearEditText();
    }
  }
  for (const DateCriterion& d : dates_) {
    d.from->clear();
    d.to->clear();
  }
  for (const TextCriterion& t : texts_) t.box->setChecked(false);
  for (const DateCriterion& d : dates_) d.box->setChecked(false);
  Edit1->setFocus();
  ShowModal(this);
}

QString TqzrycxForm::InputText(const QWidget* input) {
  if (auto* e = qobject_cast<const QLineEdit*>(input)) return e->text().trimmed();
  if (auto* c = qobject_cast<const QComboBox*>(input)) return c->currentText().trimmed();
  return QString();
}

void TqzrycxForm::TickText(int criterion) {
  const TextCriterion& t = texts_.at(criterion);
  t.box->setChecked(!InputText(t.input).isEmpty());
}

void TqzrycxForm::TickDates(int criterion) {
  const DateCriterion& d = dates_.at(criterion);
  d.box->setChecked(!d.from->text().isEmpty() || !d.to->text().isEmpty());
}

void TqzrycxForm::Edit1Change() { TickText(0); }
void TqzrycxForm::ComboBox1Change() { TickText(1); }
void TqzrycxForm::ComboBox2Change() { TickText(2); }
void TqzrycxForm::Edit2Change() { TickText(3); }
void TqzrycxForm::Edit3Change() { TickText(4); }
void TqzrycxForm::ComboBox3Change() { TickText(5); }
void TqzrycxForm::Edit4Change() { TickText(6); }
void TqzrycxForm::Edit5Change() { TickText(7); }
void TqzrycxForm::Edit6Change() { TickText(8); }
void TqzrycxForm::Edit7Change() { TickText(9); }
void TqzrycxForm::Edit8Change() { TickText(10); }
void TqzrycxForm::Edit9Change() { TickText(11); }
void TqzrycxForm::Edit10Change() { TickText(12); }
void TqzrycxForm::ComboBox4Change() { TickText(13); }
void TqzrycxForm::Edit11Change() { TickText(14); }
void TqzrycxForm::Edit12Change() { TickText(15); }
void TqzrycxForm::DateEdit1Change() { TickDates(0); }
void TqzrycxForm::DateEdit2Change() { TickDates(0); }
void TqzrycxForm::DateEdit3Change() { TickDates(1); }
void TqzrycxForm::DateEdit4Change() { TickDates(1); }
void TqzrycxForm::DateEdit5Change() { TickDates(2); }
void TqzrycxForm::DateEdit6Change() { TickDates(2); }

QString TqzrycxForm::BuildFilter() const {
  QStringList conditions;
  for (const TextCriterion& t : texts_) {
    if (!t.box->isChecked()) continue;
    const QString text = InputText(t.input);
    const QString column = QLatin1Char('[') + t.column + QLatin1Char(']');
    conditions << (t.kind == Kind::Contains
                       ? column + QStringLiteral(" like ") + db::ContainsLiteral(text)
                       : column + QLatin1Char('=') + db::QuotedLiteral(text));
  }
  for (const DateCriterion& d : dates_) {
    if (!d.box->isChecked()) continue;
    const QString column = QLatin1Char('[') + d.column + QLatin1Char(']');
    auto literal = [](const DateEdit* e) {
      return db::QuotedLiteral(
          db::ParseDate(e->text(), db::DateForm::Typed).toString(QStringLiteral("yyyy-MM-dd")));
    };
    if (!d.from->text().trimmed().isEmpty())
      conditions << column + QStringLiteral(">=") + literal(d.from);
    if (!d.to->text().trimmed().isEmpty())
      conditions << column + QStringLiteral("<=") + literal(d.to);
  }
  return conditions.join(QStringLiteral(" and "));
}

// A ticked range's bounds must be real dates before the list is touched.
bool TqzrycxForm::CheckDates() {
  for (const DateCriterion& d : dates_) {
    if (!d.box->isChecked()) continue;
    for (DateEdit* e : {d.from, d.to}) {
      const QString t = e->text().trimmed();
      if (t.isEmpty() || db::ParseDate(t, db::DateForm::Typed).isValid()) continue;
      ShowMessage(QStringLiteral("提示信息"),
                  QStringLiteral("%1不是有效的日期（yyyy-mm-dd）！").arg(d.box->text()),
                  MsgIcon::Warning);
      e->lineEdit()->setFocus();
      return false;
    }
  }
  return true;
}

void TqzrycxForm::BitBtn1Click() {
  if (!CheckDates()) return;
  const QString expression = BuildFilter();

  db::DataSet* ds = tessaryDMForm->ADODS_qzdj;
  if (ds->active()) ds->close();
  ds->setFiltered(false);
  ds->open();
  if (!expression.isEmpty()) {
    ds->setFilter(expression);
    ds->setFiltered(true);
  }
  if (applied_) applied_();
  done(QDialog::Accepted);
}

void TqzrycxForm::BitBtn2Click() { done(QDialog::Rejected); }

