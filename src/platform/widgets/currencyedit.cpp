/*
 * Holds an amount of money as text and reads it in two ways: as a double, or digit by digit as
 * whole fen. Leaving the field rewrites readable text in the money format, while text that
 * ParseFen refuses stays as typed.
 */
#include "platform/widgets/currencyedit.h"

#include "platform/db/value.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>


CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The pattern also admits unfinished entries such as a lone minus or point, so the readers still
  // have to check.
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), this));
  setText(db::FormatMoney(0));
}

bool CurrencyEdit::hasValidValue() const {
  const QString t = text().trimmed();
  if (t.isEmpty()) return true;  // an empty field counts as 0
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}

double CurrencyEdit::value() const {
  bool ok = false;
  const double v = text().trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

void CurrencyEdit::setValue(double v) { setText(db::FormatMoney(v)); }

std::optional<std::int64_t> CurrencyEdit::ParseFen(const QString& text) {
  constexpr int kMaxYuanDigits = 11;  // a double keeps such fen exact
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::int64_t(0);
  int i = 0;
  bool negative = false;
  if (t[0] == u'-' || t[0] == u'+') {
    negative = t[0] == u'-';
    ++i;
  }
  std::int64_t yuan = 0;
  int significant = 0, fractionDigits = 0, fen = 0;
  bool point = false, roundUp = false, anyDigit = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == u'.' && !point) {
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    const int d = c.unicode() - u'0';
    anyDigit = true;
    if (!point) {
      // Leading zeros are not counted: 000123 has three significant digits. The limit also keeps
      // the sum below from overflowing.
      if ((yuan != 0 || d != 0) && ++significant > kMaxYuanDigits) return std::nullopt;
      yuan = yuan * 10 + d;
    } else if (++fractionDigits <= 2) {
      fen = fen * 10 + d;
    } else if (fractionDigits == 3) {
      // The third decimal alone decides the rounding: 12.345 gives 1200 + 34 + 1 = 1235. The sign
      // is applied afterwards, so -0.005 becomes -1.
      roundUp = d >= 5;
    }
  }
  if (!anyDigit) return std::nullopt;
  // In 12.5 the single decimal means 50 fen, not 5.
  if (fractionDigits == 1) fen *= 10;
  const std::int64_t total = yuan * 100 + fen + (roundUp ? 1 : 0);
  return negative ? -total : total;
}

std::optional<std::int64_t> CurrencyEdit::fen() const { return ParseFen(text()); }

void CurrencyEdit::focusOutEvent(QFocusEvent* e) {
  // Done before the base handler, which emits editingFinished, so its listeners see the formatted
  // text.
  if (const auto f = fen()) setText(db::FormatMoney(double(*f) / 100.0));
  QLineEdit::focusOutEvent(e);
}
