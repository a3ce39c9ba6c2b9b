#pragma once
// Money in whole fen: amounts are taken to two decimals and balances are added in fen, so a
// balance that shows 0.00 is stored as 0.
#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>

namespace fees {

// Largest amount kept exact in fen by a double (about 9e13 yuan); larger ones are refused.
inline constexpr double kMaxAmount = 1e13;

// The fen of a stored or summed value (rounded half away from zero).
inline std::int64_t ToFen(double yuan) {
  if (!std::isfinite(yuan)) return 0;
  return std::int64_t(std::llround(yuan * 100.0));
}
inline double FromFen(std::int64_t fen) { return double(fen) / 100.0; }

// The fen of an amount typed by an operator; nothing when it is not a number or too large.
inline std::optional<std::int64_t> ParseAmount(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::int64_t(0);
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::fabs(v) >= kMaxAmount) return std::nullopt;
  return ToFen(v);
}

}  // namespace fees
