#pragma once
// Money in whole fen: amounts are taken to two decimals and balances are added in fen, so a
// balance that shows 0.00 is stored as 0.
#include <cmath>
#include <cstdint>

namespace fees {

// The fen of a stored or summed value (rounded half away from zero).
inline std::int64_t ToFen(double yuan) {
  if (!std::isfinite(yuan)) return 0;
  return std::int64_t(std::llround(yuan * 100.0));
}
inline double FromFen(std::int64_t fen) { return double(fen) / 100.0; }

}  // namespace fees
