#pragma once
// A query window's criteria as one table: each row is a check box with its input (a text
// field, an editable drop-down or a date range) and the column it filters. Creation, naming,
// ticking as the operator types, layout, tab order, clearing, the date check and the filter
// expression all come from it.
//
//   criteria.Add(CheckBox1, "CheckBox1", "姓名", Edit1, "Edit1", "姓名");
//   criteria.Add(CheckBox2, "CheckBox2", "状态", ComboBox1, "ComboBox1", "状态",
//                CriterionMatch::Equals);
//   criteria.AddRange(CheckBox17, "CheckBox17", "出生日期", DateEdit1, "DateEdit1", DateEdit2,
//                     "DateEdit2", "出生日期");
//   ...
//   if (!criteria.CheckDates()) return;   ds->setFilter(criteria.Filter());
#include <QList>
#include <QString>
#include <deque>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;
class DateEdit;

// How a ticked text criterion compares its trimmed input with the column.
enum class CriterionMatch {
  Contains,  // [column] like '*text*', typed wildcards literal
  Equals,    // [column]='text'
};

class CriteriaTable {
 public:
  struct Criterion {
    QCheckBox* box = nullptr;
    QWidget* input = nullptr;  // QLineEdit, QComboBox, or the range's first DateEdit
    DateEdit* to = nullptr;    // a range's second date; null for a text criterion
    QString column;
    CriterionMatch match = CriterionMatch::Contains;
  };

  explicit CriteriaTable(QWidget* owner) : owner_(owner) {}

  // A text field; its box is ticked while the trimmed text is not empty.
  void Add(QCheckBox*& box, const char* boxName, const QString& caption, QLineEdit*& edit,
           const char* editName, const QString& column,
           CriterionMatch match = CriterionMatch::Contains);
  // An editable drop-down that adds nothing typed to its items; ticked like a text field.
  void Add(QCheckBox*& box, const char* boxName, const QString& caption, QComboBox*& combo,
           const char* comboName, const QString& column,
           CriterionMatch match = CriterionMatch::Contains);
  // A date range: on or after `from`, on or before `to`, each bound only when it holds text;
  // its box is ticked while either date edit holds any text.
  void AddRange(QCheckBox*& box, const char* boxName, const QString& caption, DateEdit*& from,
                const char* fromName, DateEdit*& to, const char* toName, const QString& column);

  const std::deque<Criterion>& criteria() const { return criteria_; }

  // Ticks or clears the box of the criterion `input` belongs to, as typing into it does.
  void Tick(const QWidget* input) const;

  // Text criteria two to a line (box, input, box, input), then each range on a line of its
  // own, its bounds in the two input columns with "至" between them. Returns the next row.
  int LayOut(QGridLayout* grid, int firstRow = 0) const;
  // Boxes and inputs in table order (a range's two date fields after its box).
  QList<QWidget*> FocusOrder() const;
  // The text fields take the input-method name (drop-downs and dates do not).
  void SetImeName(const QString& name) const;
  // Empties every input, then clears every box.
  void Clear() const;
  // Every bound of a ticked range is empty or a date; the first that is not is refused
  // ("<caption>不是有效的日期（yyyy-mm-dd）！", focus in it) and false returned.
  bool CheckDates() const;
  // The ticked criteria joined by " and " (empty when none is ticked); every input enters
  // the expression only as a quoted literal.
  QString Filter() const;

 private:
  QCheckBox* MakeBox(QCheckBox*& box, const char* name, const QString& caption);
  QWidget* owner_;
  std::deque<Criterion> criteria_;
};
