#pragma once
// Money in whole fen: amounts are taken to two decimals and balances are added in fen, so a
// balance that shows 0.00 is stored as 0.
#include <cmath>
#include <cstdint>

namespace fees {

// The fen of a stored or summed value, rounded half away from zero as the decimal that the
// double stands for: 1.005 and 2.675 are held a little below their value, so the product is
// first taken to millionths of a fen's hundredth, which drops that error.
inline std::int64_t ToFen(double yuan) {
  constexpr double kLimit = 1e12;  // yuan; far beyond any amount, and exact in millionths
  if (!std::isfinite(yuan) || std::fabs(yuan) > kLimit) return 0;
  return std::int64_t(std::llround(std::round(yuan * 1e6) / 1e4));
}
inline double FromFen(std::int64_t fen) { return double(fen) / 100.0; }

}  // namespace fees
