/*
 * Builds rows of check box and input and turns the ticked ones into a filter expression. The
 * adding methods create the widgets and store their pointers in one deque, which the other methods
 * walk. A text change re-ticks its box, but the operator can also set the box by hand, and the
 * date check and filter go by the box alone. CheckDates has to pass before Filter is called,
 * because Filter formats dates without testing them. The signal handlers hold the table's address,
 * so it must stay in place while its widgets live.
 */
#include "platform/widgets/criteria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "platform/db/filter.h"
#include "platform/db/value.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/guard.h"

namespace {

// A combo box gives its edit text, whether typed or picked. An input of another type yields an
// empty string.
QString InputText(const QWidget* input) {
  if (auto* e = qobject_cast<const QLineEdit*>(input)) return e->text().trimmed();
  if (auto* c = qobject_cast<const QComboBox*>(input)) return c->currentText().trimmed();
  return QString();
}

// A text criterion is ticked while its trimmed input is not empty, a range while either
// bound holds any text.
void Retick(const CriteriaTable::Criterion& c) {
  // A non-null `to` marks a range, and only AddRange stores one, so the cast to DateEdit holds.
  c.box->setChecked(c.to ? !static_cast<const DateEdit*>(c.input)->text().isEmpty() ||
                               !c.to->text().isEmpty()
                         : !InputText(c.input).isEmpty());
}

// The name goes in unescaped, so it must not contain a closing bracket.
QString Bracketed(const QString& column) { return QLatin1Char('[') + column + QLatin1Char(']'); }

// Parsing and formatting again gives the literal one fixed form however the date was typed. An
// invalid date would format as empty text.
QString DateLiteral(const DateEdit* e) {
  return db::QuotedLiteral(db::ParseDate(e->text().trimmed(), db::DateForm::Typed)
                               .toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace

QCheckBox* CriteriaTable::MakeBox(QCheckBox*& box, const char* name, const QString& caption) {
  box = MakeNamed<QCheckBox>(owner_, name, caption);
  return box;
}

void CriteriaTable::Add(QCheckBox*& box, const char* boxName, const QString& caption,
                        QLineEdit*& edit, const char* editName, const QString& column,
                        CriterionMatch match) {
  QCheckBox* b = MakeBox(box, boxName, caption);
  edit = MakeNamed<QLineEdit>(owner_, editName);
  criteria_.push_back({b, edit, nullptr, column, match});
  // The pointer is captured by value because `edit` is a reference to the caller's variable. The
  // box as context ends the connection when it is destroyed.
  QObject::connect(edit, &QLineEdit::textChanged, b, Guard([this, e = edit] { Tick(e); }));
}

void CriteriaTable::Add(QCheckBox*& box, const char* boxName, const QString& caption,
                        QComboBox*& combo, const char* comboName, const QString& column,
                        CriterionMatch match) {
  QCheckBox* b = MakeBox(box, boxName, caption);
  combo = MakeNamed<QComboBox>(owner_, comboName);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  criteria_.push_back({b, combo, nullptr, column, match});
  QObject::connect(combo, &QComboBox::currentTextChanged, b, Guard([this, c = combo] { Tick(c); }));
}

void CriteriaTable::AddRange(QCheckBox*& box, const char* boxName, const QString& caption,
                             DateEdit*& from, const char* fromName, DateEdit*& to,
                             const char* toName, const QString& column) {
  QCheckBox* b = MakeBox(box, boxName, caption);
  from = MakeNamed<DateEdit>(owner_, fromName);
  to = MakeNamed<DateEdit>(owner_, toName);
  // The match kind has no effect on a range, as Filter handles ranges before it looks at it.
  criteria_.push_back({b, from, to, column, CriterionMatch::Contains});
  // One handler serves both bounds: Tick finds the row by its first date field and Retick reads
  // both.
  auto tick = Guard([this, f = from] { Tick(f); });
  QObject::connect(from, &DateEdit::textChanged, b, tick);
  QObject::connect(to, &DateEdit::textChanged, b, tick);
}

void CriteriaTable::Tick(const QWidget* input) const {
  for (const Criterion& c : criteria_)
    if (c.input == input || c.to == input) return Retick(c);
}

// Five text criteria and one range starting at row 0 fill rows 0 and 1 with pairs, put the fifth
// on row 2 and the range on row 3, and return 4. Ranges go last wherever they stand in the table.
int CriteriaTable::LayOut(QGridLayout* grid, int row) const {
  int slot = 0;  // text criteria placed on the current row
  for (const Criterion& c : criteria_) {
    if (c.to) continue;
    grid->addWidget(c.box, row, slot * 2);
    grid->addWidget(c.input, row, slot * 2 + 1);
    if (++slot == 2) {
      ++row;
      slot = 0;
    }
  }
  // A half-filled row is closed here, or the first range would land on top of it.
  if (slot > 0) ++row;
  for (const Criterion& c : criteria_) {
    if (!c.to) continue;
    // Each call creates new labels, so the table is meant to be laid out once.
    auto* word = new QLabel(QStringLiteral("至"), owner_);
    word->setAlignment(Qt::AlignCenter);
    grid->addWidget(c.box, row, 0);
    grid->addWidget(c.input, row, 1);
    grid->addWidget(word, row, 2);
    grid->addWidget(c.to, row, 3);
    ++row;
  }
  return row;
}

QList<QWidget*> CriteriaTable::FocusOrder() const {
  QList<QWidget*> order;
  for (const Criterion& c : criteria_) {
    order << c.box;
    if (c.to)
      order << static_cast<DateEdit*>(c.input)->lineEdit() << c.to->lineEdit();
    else
      order << c.input;
  }
  return order;
}

void CriteriaTable::SetImeName(const QString& name) const {
  for (const Criterion& c : criteria_)
    if (qobject_cast<QLineEdit*>(c.input)) ::SetImeName(c.input, name);
}

void CriteriaTable::Clear() const {
  for (const Criterion& c : criteria_) {
    if (auto* e = qobject_cast<QLineEdit*>(c.input)) {
      e->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(c.input)) {
      // Dropping the selection does not remove text typed without one, so the edit text is cleared
      // as well.
      combo->setCurrentIndex(-1);
      combo->clearEditText();
    } else if (c.to) {
      static_cast<DateEdit*>(c.input)->clear();
      c.to->clear();
    }
  }
  // Emptying an input unticks its box only if the text changes. A box ticked by hand over an empty
  // input sends no such signal and would stay ticked without this pass.
  for (const Criterion& c : criteria_) c.box->setChecked(false);
}

bool CriteriaTable::CheckDates() const {
  for (const Criterion& c : criteria_) {
    // Bad text in an unticked range is let through, since Filter ignores that row too.
    if (!c.to || !c.box->isChecked()) continue;
    for (DateEdit* e : {static_cast<DateEdit*>(c.input), c.to}) {
      const QString t = e->text().trimmed();
      if (t.isEmpty() || db::ParseDate(t, db::DateForm::Typed).isValid()) continue;
      return Refuse(e->lineEdit(),
                    QStringLiteral("%1不是有效的日期（yyyy-mm-dd）！").arg(c.box->text()));
    }
  }
  return true;
}

// With a name row containing 王 and a range starting 1990-01-05, the result is [姓名] like '*王*' and
// [出生日期]>='1990-01-05'.
QString CriteriaTable::Filter() const {
  QStringList conditions;
  for (const Criterion& c : criteria_) {
    if (!c.box->isChecked()) continue;
    const QString column = Bracketed(c.column);
    if (c.to) {
      auto* from = static_cast<const DateEdit*>(c.input);
      // An empty bound adds nothing, so a ticked range with both bounds empty leaves no trace in
      // the expression.
      if (!from->text().trimmed().isEmpty())
        conditions << column + QStringLiteral(">=") + DateLiteral(from);
      if (!c.to->text().trimmed().isEmpty())
        conditions << column + QStringLiteral("<=") + DateLiteral(c.to);
      continue;
    }
    // Unlike an empty bound, a text row ticked by hand over an empty input still adds its
    // condition.
    const QString text = InputText(c.input);
    conditions << (c.match == CriterionMatch::Contains
                       ? column + QStringLiteral(" like ") + db::ContainsLiteral(text)
                       : column + QLatin1Char('=') + db::QuotedLiteral(text));
  }
  return conditions.join(QStringLiteral(" and "));
}
