/*
 * Holds a record dialog's fields as rows, each tying a control to its column, parameter and check
 * rules, and works through the rows in the order they were added. An Add overload creates the
 * control on the owner, and Push records it and returns the row so that the caller can chain
 * further settings. Load carries a record into the controls, Check refuses bad input, and Value
 * and Bind turn the controls into statement parameters. Check and Value both read through Text.
 * Check must succeed before Bind, because Value turns a number it cannot convert into 0 without
 * reporting it.
 */
#include "platform/widgets/fieldtable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

#include "platform/db/dataset.h"
#include "platform/os/clock.h"
#include "platform/widgets/behaviours.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formkit.h"

namespace {

bool ConvertsToNumber(const QString& text, double& out) {
  bool ok = false;
  out = text.toDouble(&ok);
  return ok && std::isfinite(out);
}

// Digits with at most one point and at least one digit: no sign, exponent or blank.
bool PlainDecimal(const QString& text) {
  // "12.5", ".5" and "5." pass; "1.2.3" fails at its second point, "-1" and "1e3" at their first
  // other character, and "." or an empty text for lack of a digit.
  bool point = false, digit = false;
  for (const QChar c : text) {
    if (c == u'.' && !point) {
      point = true;
    } else if (c >= u'0' && c <= u'9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A DateEdit is answered by its inner line edit, so that the tab order and a refused check reach
// the part that is typed into.
QWidget* FocusWidget(QWidget* w) {
  if (auto* d = qobject_cast<DateEdit*>(w)) return d->lineEdit();
  return w;
}

}  // namespace

// The returned reference outlives later additions, because a deque does not move its elements when
// one is appended. A vector would leave chained or stored references dangling.
FieldTable::Field& FieldTable::Push(QWidget* w, const char* name, const QString& caption,
                                    const QString& column, const QString& param, FieldKind kind) {
  w->setObjectName(QString::fromLatin1(name));
  Field f;
  f.widget = w;
  f.caption = caption;
  f.column = column;
  f.param = param;
  f.kind = kind;
  fields_.push_back(std::move(f));
  return fields_.back();
}

// The kind decides which class Load, Clear and Text cast the widget to without checking, so it
// must be one of those that go with a QLineEdit. The assertion guards this in debug builds only.
FieldTable::Field& FieldTable::Add(QLineEdit*& member, const char* name, const QString& caption,
                                   const QString& column, const QString& param, FieldKind kind) {
  Q_ASSERT(kind == FieldKind::Text || kind == FieldKind::Number || kind == FieldKind::Integer);
  member = new QLineEdit(owner_);
  member->setMaxLength(kDefaultMaxLength);
  return Push(member, name, caption, column, param, kind);
}

// A row whose control is not a QLineEdit, such as a combo box or a memo, is left as it is.
FieldTable::Field& FieldTable::Field::MaxLength(int n) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setMaxLength(n);
  return *this;
}

FieldTable::Field& FieldTable::Add(QComboBox*& member, const char* name, const QString& caption,
                                   const QString& column, const QString& param) {
  member = new QComboBox(owner_);
  return Push(member, name, caption, column, param, FieldKind::Choice);
}

FieldTable::Field& FieldTable::Add(DateEdit*& member, const char* name, const QString& caption,
                                   const QString& column, const QString& param) {
  member = new DateEdit(owner_);
  return Push(member, name, caption, column, param, FieldKind::Date);
}

FieldTable::Field& FieldTable::Add(CurrencyEdit*& member, const char* name,
                                   const QString& caption, const QString& column,
                                   const QString& param) {
  member = new CurrencyEdit(owner_);
  return Push(member, name, caption, column, param, FieldKind::Money);
}

FieldTable::Field& FieldTable::Add(QPlainTextEdit*& member, const char* name,
                                   const QString& caption, const QString& column,
                                   const QString& param) {
  member = new QPlainTextEdit(owner_);
  return Push(member, name, caption, column, param, FieldKind::Memo);
}

// The caption stays empty because LayOut skips Picture rows. The path is reached only through
// PicturePath; until that is called, Text gives an empty string for the row.
FieldTable::Field& FieldTable::Add(QLabel*& member, const char* name, const QString& column,
                                   const QString& param) {
  member = new QLabel(owner_);
  return Push(member, name, QString(), column, param, FieldKind::Picture);
}

// Compares with the row's own control. The line edit inside a DateEdit, which FocusOrder hands
// out, is therefore not found.
const FieldTable::Field* FieldTable::find(const QWidget* widget) const {
  for (const Field& f : fields_)
    if (f.widget == widget) return &f;
  return nullptr;
}

// Each field takes two grid columns, caption then control. With two pairs from row 0, fields A, B,
// wide C and D go to row 0 columns 0-1, row 0 columns 2-3, row 1 across, and row 2 columns 0-1;
// the result is 3.
int FieldTable::LayOut(QGridLayout* grid, int pairs, int row) const {
  int slot = 0;  // fields placed on the current row
  for (const Field& f : fields_) {
    if (f.kind == FieldKind::Picture) continue;
    // A wide field never shares a row, so one already begun is closed and its remaining slots stay
    // empty.
    if (f.wide && slot > 0) {
      ++row;
      slot = 0;
    }
    QWidget* caption = f.captionWidget;
    if (!caption) {
      auto* label = MakeCaption(owner_, f.caption);
      if (f.kind == FieldKind::Memo) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
      caption = label;
    }
    const int col = slot * 2;
    grid->addWidget(caption, row, col);
    // With two pairs a wide control spans 3 columns: the 4 of the row less the one its caption
    // takes.
    const int span = f.wide ? pairs * 2 - 1 : 1;
    if (f.suffix.isEmpty()) {
      grid->addWidget(f.widget, row, col + 1, 1, span);
    } else {
      auto* box = new QHBoxLayout;
      box->setContentsMargins(0, 0, 0, 0);
      box->addWidget(f.widget, 1);
      box->addWidget(new QLabel(f.suffix, owner_));
      grid->addLayout(box, row, col + 1, 1, span);
    }
    // The slot is counted only for a field that is not wide; a wide one ends its row whatever the
    // count.
    if (f.wide || ++slot == pairs) {
      ++row;
      slot = 0;
    }
  }
  // A row only partly filled is still in use, so the next free one comes after it.
  return slot > 0 ? row + 1 : row;
}

QList<QWidget*> FieldTable::FocusOrder() const {
  QList<QWidget*> order;
  for (const Field& f : fields_)
    if (f.kind != FieldKind::Picture) order << FocusWidget(f.widget);
  return order;
}

// The `::` on the inner call is needed: inside the class the plain name would find this
// one-argument member instead of the free function.
void FieldTable::SetImeName(const QString& name) const {
  for (const Field& f : fields_) {
    if (!f.ime) continue;
    switch (f.kind) {
      case FieldKind::Text:
      case FieldKind::Number:
      case FieldKind::Integer:
      case FieldKind::Money:
      case FieldKind::Memo:
        ::SetImeName(f.widget, name);
        break;
      default:
        break;
    }
  }
}

void FieldTable::Clear() const {
  for (const Field& f : fields_) {
    switch (f.kind) {
      case FieldKind::Text:
      case FieldKind::Number:
      case FieldKind::Integer:
        static_cast<QLineEdit*>(f.widget)->clear();
        break;
      case FieldKind::Money:
        static_cast<CurrencyEdit*>(f.widget)->setValue(0);
        break;
      case FieldKind::Date:
        static_cast<DateEdit*>(f.widget)->clear();
        break;
      case FieldKind::Choice:
        // Index -1 means no item is chosen, whereas 0 would silently pick the first one.
        static_cast<QComboBox*>(f.widget)->setCurrentIndex(-1);
        break;
      case FieldKind::Memo:
        static_cast<QPlainTextEdit*>(f.widget)->clear();
        break;
      case FieldKind::Picture:
        // The dialog's path is emptied along with the picture shown; otherwise the next Bind would
        // still write the old path.
        if (f.path) f.path->clear();
        if (f.showPicture) f.showPicture(QString());
        break;
    }
  }
}

void FieldTable::Load(const db::DataSet& ds) const {
  for (const Field& f : fields_) {
    const db::Value v = ds.field(f.column);
    switch (f.kind) {
      case FieldKind::Text:
        static_cast<QLineEdit*>(f.widget)->setText(v.toString());
        break;
      case FieldKind::Number: {
        const double n = v.toDouble();
        auto* e = static_cast<QLineEdit*>(f.widget);
        // A stored 0 is shown as an empty field; Check puts "0" back before saving. An Integer row
        // differs: there only Null is shown empty and 0 appears as "0".
        if (n != 0)
          e->setText(db::FormatMoney(n));
        else
          e->clear();
        break;
      }
      case FieldKind::Integer:
        static_cast<QLineEdit*>(f.widget)->setText(v.isNull() ? QString()
                                                              : QString::number(v.toInt()));
        break;
      case FieldKind::Money:
        static_cast<CurrencyEdit*>(f.widget)->setValue(v.toDouble());
        break;
      case FieldKind::Date:
        static_cast<DateEdit*>(f.widget)->setDate(v.isNull() ? QDate() : v.toDate());
        break;
      case FieldKind::Choice: {
        auto* c = static_cast<QComboBox*>(f.widget);
        // findText gives -1 for a value that is not among the items, which leaves nothing chosen.
        // The items must therefore be filled before Load.
        c->setCurrentIndex(c->findText(v.toString(), Qt::MatchExactly));
        break;
      }
      case FieldKind::Memo:
        static_cast<QPlainTextEdit*>(f.widget)->setPlainText(v.toString());
        break;
      case FieldKind::Picture:
        if (f.path) *f.path = v.toString();
        if (f.showPicture) f.showPicture(v.toString());
        break;
    }
  }
}

QString FieldTable::Text(const Field& f) const {
  QString t;
  switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Number:
    case FieldKind::Integer:
    case FieldKind::Money:
      t = static_cast<QLineEdit*>(f.widget)->text();
      break;
    case FieldKind::Date:
      t = static_cast<DateEdit*>(f.widget)->text();
      break;
    case FieldKind::Choice:
      t = static_cast<QComboBox*>(f.widget)->currentText();
      break;
    case FieldKind::Memo:
      t = static_cast<QPlainTextEdit*>(f.widget)->toPlainText();
      break;
    case FieldKind::Picture:
      t = f.path ? *f.path : QString();
      break;
  }
  return f.trimmed ? t.trimmed() : t;
}

bool FieldTable::Check(MsgIcon icon) const {
  // Blanks count as empty here even for an Untrimmed row. This pass runs over the whole table
  // first, so a missing entry in the last row is reported before a malformed number in the first.
  for (const Field& f : fields_)
    if (!f.required.isEmpty() && Text(f).trimmed().isEmpty())
      return Refuse(FocusWidget(f.widget), f.required, icon);
  for (const Field& f : fields_) {
    const QString t = Text(f).trimmed();
    bool bad = false;
    double n = 0;
    switch (f.kind) {
      case FieldKind::Number:
      case FieldKind::Money:
        // The zero is put into the control itself, so the operator sees the value that will be
        // written.
        if (t.isEmpty() && f.kind == FieldKind::Number)
          static_cast<QLineEdit*>(f.widget)->setText(QStringLiteral("0"));
        bad = !t.isEmpty() && !ConvertsToNumber(t, n);
        // The range asks for plain notation as well as a value within the bounds, which are
        // themselves allowed. With Range(0, 300), "1e2" converts to 100 and is still refused,
        // while "100" passes.
        if (!bad && !t.isEmpty() && f.ranged)
          bad = !PlainDecimal(t) || n < f.min || n > f.max;
        break;
      case FieldKind::Integer: {
        // A fraction such as "3.5" or a number beyond 64 bits fails the conversion. Empty text
        // passes and is written as 0.
        bool ok = true;
        if (!t.isEmpty()) t.toLongLong(&ok);
        bad = !ok;
        break;
      }
      case FieldKind::Date: {
        const QDate d = t.isEmpty() ? QDate() : db::ParseDate(t, db::DateForm::Typed);
        bad = !t.isEmpty() && !d.isValid();
        // A date after today has its own message, so it is refused here and not through the
        // general `bad` path. Today itself is accepted.
        if (!bad && d.isValid() && !f.afterToday.isEmpty() && d > os::Today())
          return Refuse(FocusWidget(f.widget), f.afterToday, icon);
        break;
      }
      default:
        break;
    }
    if (bad)
      return Refuse(FocusWidget(f.widget),
                    f.invalid.isEmpty() ? QStringLiteral("%1不正确！").arg(f.caption) : f.invalid,
                    icon);
  }
  return true;
}

db::Value FieldTable::Value(const Field& f) const {
  const QString t = Text(f);
  switch (f.kind) {
    case FieldKind::Number:
    case FieldKind::Money: {
      double n = 0;
      // Empty text ends here as 0.0, which is how an empty Money field is written.
      return ConvertsToNumber(t.trimmed(), n) ? db::Value(n) : db::Value(0.0);
    }
    case FieldKind::Integer:
      return db::Value(std::int64_t(t.trimmed().toLongLong()));
    case FieldKind::Date: {
      // An empty date must become Null before the parse, which is meant for typed dates only.
      if (t.trimmed().isEmpty()) return db::Value::null();
      return db::Value(db::ParseDate(t, db::DateForm::Typed));
    }
    default:
      // Text, Choice, Memo and Picture rows write their string, empty ones as an empty string and
      // not as Null.
      return db::Value(t);
  }
}

void FieldTable::Bind(db::DataSet& query) const {
  for (const Field& f : fields_) query.setParam(f.param, Value(f));
}

QStringList FieldTable::Params() const {
  QStringList out;
  for (const Field& f : fields_) out << f.param;
  return out;
}
