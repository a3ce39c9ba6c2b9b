#pragma once
// A database value: Null, integer, floating point, text or date.
#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <new>

namespace db {

enum class ValueType { Null, Integer, Real, Text, Date };

class Value;
namespace detail {
struct Cell;
void ViewCell(Value& into, const Cell& c);
}  // namespace detail

class Value {
 public:
  Value() noexcept { setRaw(ValueType::Null, 0); }
  Value(int v) noexcept { setRaw(ValueType::Integer, v); }
  Value(std::int64_t v) noexcept { setRaw(ValueType::Integer, v); }
  Value(double v) noexcept;
  Value(const QString& v) { new (store_) QString(v); }
  Value(QString&& v) noexcept { new (store_) QString(std::move(v)); }
  Value(const char* v) { new (store_) QString(QString::fromUtf8(v)); }
  Value(const QDate& v) noexcept {
    if (v.isValid())
      setRaw(ValueType::Date, v.toJulianDay());
    else
      setRaw(ValueType::Null, 0);
  }
  Value(const Value& o) { copyFrom(o); }
  Value(Value&& o) noexcept { moveFrom(o); }
  Value& operator=(const Value& o) {
    if (this != &o) {
      Value copy(o);
      release();
      moveFrom(copy);
    }
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      release();
      moveFrom(o);
    }
    return *this;
  }
  ~Value() { release(); }
  static Value null() { return Value(); }

  ValueType type() const noexcept {
    const quintptr t = word(1);
    return (t & 1) && t < 16 ? ValueType(t >> 1) : ValueType::Text;
  }
  bool isNull() const noexcept { return word(1) == Tag(ValueType::Null); }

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

  bool operator==(const Value& o) const;

 private:
  friend void detail::ViewCell(Value& into, const detail::Cell& c);
  // 24 bytes, as many as the text itself: a text value is the QString; any other value
  // keeps a small odd tag in the word where a QString keeps its (even) character pointer,
  // and its payload in the last word. Rows of many values stay small.
  static constexpr quintptr Tag(ValueType t) { return (quintptr(t) << 1) | 1; }
  quintptr word(int i) const noexcept {
    quintptr w;
    std::memcpy(&w, store_ + i * sizeof(quintptr), sizeof w);
    return w;
  }
  void setRaw(ValueType t, std::int64_t payload) noexcept {
    const quintptr words[2] = {0, Tag(t)};
    std::memcpy(store_, words, sizeof words);
    std::memcpy(store_ + 2 * sizeof(quintptr), &payload, sizeof payload);
  }
  std::int64_t payload() const noexcept {
    std::int64_t p;
    std::memcpy(&p, store_ + 2 * sizeof(quintptr), sizeof p);
    return p;
  }
  double real() const noexcept;
  QDate date() const { return QDate::fromJulianDay(payload()); }
  const QString& text() const noexcept { return *std::launder(reinterpret_cast<const QString*>(store_)); }
  QString& text() noexcept { return *std::launder(reinterpret_cast<QString*>(store_)); }
  void release() noexcept {
    if (type() == ValueType::Text) text().~QString();
  }
  void copyFrom(const Value& o) {
    if (o.type() == ValueType::Text)
      new (store_) QString(o.text());
    else
      std::memcpy(store_, o.store_, sizeof store_);
  }
  // Leaves `o` Null.
  void moveFrom(Value& o) noexcept {
    if (o.type() == ValueType::Text) {
      new (store_) QString(std::move(o.text()));
      o.text().~QString();
    } else {
      std::memcpy(store_, o.store_, sizeof store_);
    }
    o.setRaw(ValueType::Null, 0);
  }

  static_assert(sizeof(QString) == 3 * sizeof(quintptr) && sizeof(quintptr) == 8,
                "a value is laid out over a QString of three words");
  alignas(QString) unsigned char store_[sizeof(QString)];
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
