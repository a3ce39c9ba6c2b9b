#pragma once
// A record dialog's fields as one table: each row is a control with its caption, column,
// statement parameter, kind, trimming and check messages. Creation, layout, tab order,
// input-method fields, clearing, loading, the checks and parameter binding all come from it.
//
//   fields.Add(Edit1, "Edit1", "姓    名：", "姓名", "xm").Required("请输入求职人姓名！");
//   fields.Add(DateEdit1, "DateEdit1", "出生日期：", "出生日期", "csrq", FieldKind::Date)
//       .Invalid("出生日期不是有效的日期（yyyy-mm-dd）！");
//   ...
//   if (!fields.Check()) return;   fields.Bind(*query);
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <deque>

#include "platform/db/value.h"
#include "platform/widgets/formkit.h"
#include "platform/widgets/msgbox.h"

class QGridLayout;
class QWidget;
class QLineEdit;
class QComboBox;
class QPlainTextEdit;
class QLabel;
class DateEdit;
class CurrencyEdit;

namespace db {
class DataSet;
}

enum class FieldKind {
  Text,     // QLineEdit, text
  Number,   // QLineEdit, a real number shown "0.00" (empty when 0); empty is written as 0
  Integer,  // QLineEdit, a whole number; empty is written as 0
  Money,    // CurrencyEdit, shown "0.00"
  Date,     // DateEdit, "yyyy-mm-dd"; empty is written as Null
  Choice,   // QComboBox, the chosen text ("" when none)
  Memo,     // QPlainTextEdit, several lines
  Picture,  // QLabel showing the picture of a path kept by the dialog
};

class FieldTable {
 public:
  // The longest text a single-line text field takes unless its row says otherwise.
  static constexpr int kDefaultMaxLength = 255;

  struct Field {
    QWidget* widget = nullptr;
    QString caption, column, param;
    FieldKind kind = FieldKind::Text;
    bool trimmed = true;
    QString required;   // message when empty; empty: not required
    QString invalid;    // message when the text does not convert (numbers, dates)
    bool wide = false;  // spans the whole row of the layout
    bool ime = true;    // text fields take the input-method name unless switched off
    QWidget* captionWidget = nullptr;  // instead of a caption label
    QString suffix;                    // a small label after the control, e.g. "(厘米)"
    // Number: a plain decimal (digits and one point, no sign or exponent) from min to max.
    bool ranged = false;
    double min = 0, max = 0;
    QString afterToday;  // Date: the message for a date after today; empty: any date
    QString* path = nullptr;           // Picture: the dialog's path member
    std::function<void(const QString&)> showPicture;  // Picture: shows the path

    Field& Required(const QString& message) { required = message; return *this; }
    Field& Invalid(const QString& message) { invalid = message; return *this; }
    Field& Untrimmed() { trimmed = false; return *this; }
    Field& Wide() { wide = true; return *this; }
    Field& NoIme() { ime = false; return *this; }
    Field& CaptionWidget(QWidget* w) { captionWidget = w; return *this; }
    Field& Suffix(const QString& text) { suffix = text; return *this; }
    Field& Range(double low, double high) {
      ranged = true;
      min = low;
      max = high;
      return *this;
    }
    Field& NotAfterToday(const QString& message) { afterToday = message; return *this; }
    // A single-line field holds and shows at most `n` characters (kDefaultMaxLength unless set).
    Field& MaxLength(int n);
    Field& PicturePath(QString* p, std::function<void(const QString&)> show) {
      path = p;
      showPicture = std::move(show);
      return *this;
    }
  };

  explicit FieldTable(QWidget* owner) : owner_(owner) {}

  // Creates the row's control on the owner, names it and stores it in `member`.
  Field& Add(QLineEdit*& member, const char* name, const QString& caption, const QString& column,
             const QString& param, FieldKind kind = FieldKind::Text);
  Field& Add(QComboBox*& member, const char* name, const QString& caption, const QString& column,
             const QString& param);
  Field& Add(DateEdit*& member, const char* name, const QString& caption, const QString& column,
             const QString& param);
  Field& Add(CurrencyEdit*& member, const char* name, const QString& caption,
             const QString& column, const QString& param);
  Field& Add(QPlainTextEdit*& member, const char* name, const QString& caption,
             const QString& column, const QString& param);
  Field& Add(QLabel*& member, const char* name, const QString& column, const QString& param);

  const std::deque<Field>& fields() const { return fields_; }
  const Field* find(const QWidget* widget) const;

  // Captions and controls into `grid`, `pairs` fields to a row, a wide field alone on its
  // row; Picture fields are placed by the dialog. Returns the next free row.
  int LayOut(QGridLayout* grid, int pairs = 2, int firstRow = 0) const;
  // The controls' focus widgets in table order (Picture fields left out).
  QList<QWidget*> FocusOrder() const;
  // Text fields (text, numbers, money, memo) take the input-method name.
  void SetImeName(const QString& name) const;
  void Clear() const;
  // Loads every field from the current record of `ds`.
  void Load(const db::DataSet& ds) const;
  // Required fields first, then the conversions, each in table order; the first failure is
  // refused ("提示信息" with `icon`, focus on the field) and false returned.
  bool Check(MsgIcon icon = MsgIcon::Warning) const;
  // The value a field writes.
  db::Value Value(const Field& f) const;
  // Sets every row's parameter on `query`.
  void Bind(db::DataSet& query) const;
  // The parameters the table binds, in table order.
  QStringList Params() const;

 private:
  Field& Push(QWidget* w, const char* name, const QString& caption, const QString& column,
              const QString& param, FieldKind kind);
  QString Text(const Field& f) const;
  QWidget* owner_;
  std::deque<Field> fields_;
};
