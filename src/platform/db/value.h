#pragma once
// A database value: Null, integer, floating point, text or date.
#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace db {

enum class ValueType { Null, Integer, Real, Text, Date };

class Value {
 public:
  Value() = default;  // Null
  Value(int v) : v_(static_cast<std::int64_t>(v)) {}
  Value(std::int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(const QString& v) : v_(v) {}
  Value(QString&& v) : v_(std::move(v)) {}
  Value(const char* v) : v_(QString::fromUtf8(v)) {}
  Value(const QDate& v) { if (v.isValid()) v_ = v; }
  static Value null() { return Value(); }

  ValueType type() const { return static_cast<ValueType>(v_.index()); }
  bool isNull() const { return v_.index() == 0; }

  // Conversions never throw: a value that does not convert gives 0, "" or an invalid date.
  std::int64_t toInt() const;
  double toDouble() const;
  QString toString() const;      // raw text form: dates "yyyy-mm-dd", numbers as typed by the engine
  QDate toDate() const;          // from a date, or from "yyyy-mm-dd" text
  bool toBool() const { return toInt() != 0; }
  QVariant toVariant() const;

  // Display text in grids and fields: Null -> "", dates "yyyy-mm-dd",
  // floating point "0.00" (two decimals), integers and text as they are.
  QString displayText() const;

  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, std::int64_t, double, QString, QDate> v_;
};

// "0.00" formatting used for money and heights (never "-0.00").
QString FormatMoney(double v);

// The one date parser.
enum class DateForm {
  Typed,   // what an operator types and what filters compare with: "yyyy-mm-dd" (one-digit
           // month and day allowed), nothing before or after it
  Stored,  // what the engine may hold: also "yyyy/mm/dd", and a time of day after the date
};
// An invalid date when the text is not a real date in that form.
QDate ParseDate(QStringView text, DateForm form);

}  // namespace db
