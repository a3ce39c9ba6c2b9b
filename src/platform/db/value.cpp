/*
 * Converts a stored value into the forms its callers ask for, and reads and writes the text forms
 * of dates and numbers. The conversions switch on the type tag, and types that do not convert fall
 * to a default of zero, an empty result or an invalid date. Text dates reach one hand-written
 * parser, which takes looser input when the text comes from storage.
 */
#include "platform/db/value.h"

#include <cmath>

namespace db {

namespace {

// Reads left to right with a shared cursor `i`: four year digits, a separator, then one or two
// digits each for month and day. An impossible date of the right shape, such as 2023-02-30, also
// ends invalid because QDate checks the calendar.
QDate ParseDateText(QStringView s, bool stored) {
  s = s.trimmed();
  int i = 0;
  auto number = [&](int maxDigits, int& out) {
    int start = i;
    out = 0;
    while (i < s.size() && i - start < maxDigits && s[i].isDigit())
      out = out * 10 + s[i++].digitValue();
    return i > start;
  };
  int y, m, d;
  if (!number(4, y) || i != 4) return {};
  if (i >= s.size() || (s[i] != u'-' && !(stored && s[i] == u'/'))) return {};
  const QChar sep = s[i++];
  // The second separator must equal the first, so "2024/3-5" fails even in stored form.
  if (!number(2, m) || i >= s.size() || s[i] != sep) return {};
  ++i;
  if (!number(2, d)) return {};
  // Stored text may go on after a space or "T", and what follows is not looked at: "2024-3-5
  // 10:00" gives 2024-03-05.
  if (i < s.size() && (!stored || (s[i] != u' ' && s[i] != u'T'))) return {};
  return QDate(y, m, d);
}

// The engine's text form of a floating point value ("%!.15g": always shows a decimal point).
QString RealText(double v) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
  QString s = QString::number(v, 'g', 15);
  if (!s.contains(u'.') && !s.contains(u'e')) s += QStringLiteral(".0");
  return s;
}

}  // namespace

Value::Value(double v) noexcept {
  std::int64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  setRaw(ValueType::Real, bits);
}

double Value::real() const noexcept {
  const std::int64_t bits = payload();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool Value::operator==(const Value& o) const {
  const ValueType t = type();
  // Types must agree first: integer 1 and real 1.0 are unequal.
  if (t != o.type()) return false;
  switch (t) {
    case ValueType::Null:
      return true;
    case ValueType::Real:
      return real() == o.real();
    case ValueType::Text:
      return text() == o.text();
    default:
      return payload() == o.payload();
  }
}

std::int64_t Value::toInt() const {
  switch (type()) {
    case ValueType::Integer:
      return payload();
    case ValueType::Real: {
      const double d = real();
      // The limit sits just under 2^63, about 9.223e18, so llround cannot overflow.
      if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return 0;
      return std::llround(d);
    }
    case ValueType::Text: {
      const QString s = text().trimmed();
      bool ok = false;
      // Whole numbers are tried first, since going through a double could lose digits beyond 2^53.
      // "12.5" fails here, parses as a double and rounds to 13.
      const qlonglong n = s.toLongLong(&ok);
      if (ok) return n;
      const double d = s.toDouble(&ok);
      if (ok && std::isfinite(d) && std::fabs(d) <= 9.2e18) return std::llround(d);
      return 0;
    }
    default:
      return 0;
  }
}

double Value::toDouble() const {
  switch (type()) {
    case ValueType::Integer:
      return double(payload());
    case ValueType::Real:
      return real();
    case ValueType::Text: {
      bool ok = false;
      const double d = text().trimmed().toDouble(&ok);
      return ok ? d : 0.0;
    }
    default:
      return 0.0;
  }
}

QString Value::toString() const {
  switch (type()) {
    case ValueType::Integer:
      return QString::number(payload());
    case ValueType::Real:
      return RealText(real());
    case ValueType::Text:
      return text();
    case ValueType::Date:
      return date().toString(QStringLiteral("yyyy-MM-dd"));
    default:
      return QString();
  }
}

QDate Value::toDate() const {
  switch (type()) {
    case ValueType::Date:
      return date();
    case ValueType::Text:
      return ParseDate(text(), DateForm::Stored);
    default:
      return {};
  }
}

QVariant Value::toVariant() const {
  switch (type()) {
    case ValueType::Integer:
      return QVariant::fromValue<qlonglong>(payload());
    case ValueType::Real:
      return real();
    case ValueType::Text:
      return text();
    case ValueType::Date:
      return date();
    default:
      return QVariant();
  }
}

QString Value::displayText() const {
  switch (type()) {
    case ValueType::Real:
      return FormatMoney(real());
    case ValueType::Null:
      return QString();
    default:
      return toString();
  }
}

QDate ParseDate(QStringView text, DateForm form) {
  return ParseDateText(text, form == DateForm::Stored);
}

QString FormatMoney(double v) {
  if (!std::isfinite(v)) return RealText(v);
  if (v == 0) v = 0;
  QString s = QString::number(v, 'f', 2);
  // Small negatives round to zero but keep their sign: -0.004 prints as "-0.00".
  if (s == QLatin1String("-0.00")) s = QStringLiteral("0.00");
  return s;
}

}  // namespace db
