/*
 * Turns the text bytes of engine results into UTF-16, doubles and day numbers by short direct
 * routes. Each fast reader accepts a narrow, exactly defined form and reports anything else by -1
 * or false, leaving the caller to take the slower general route; StoreMalformedText is that route
 * for text.
 */
#include "platform/db/textcells.h"

#include <QString>
#include <cstdint>

namespace db::detail {

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// A strict decoder: ASCII widened, well-formed UTF-8 decoded; anything else is left to Qt's.
std::ptrdiff_t DecodeUtf8Into(const char* p, int n, char16_t* out) {
  // Unsigned bytes keep the range tests and shifts free of sign extension.
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  char16_t* d = out;
  int i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time.
    while (i + 8 <= n) {
      quint64 w;
      std::memcpy(&w, s + i, 8);
      // The mask picks the top bit of each byte, so one non-ASCII byte among the eight sends the
      // block to the byte-wise branches below.
      if (w & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) d[k] = s[i + k];
      d += 8;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = s[i];
    if (b < 0x80) {
      *d++ = b;
      ++i;
    } else if ((b & 0xE0) == 0xC0) {
      // Lead bytes C0 and C1 could only encode values below 0x80, which is an overlong form.
      if (i + 1 >= n || (s[i + 1] & 0xC0) != 0x80 || b < 0xC2) return -1;
      *d++ = char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
      i += 2;
    } else if ((b & 0xF0) == 0xE0) {
      if (i + 2 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80) return -1;
      const char32_t c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      // Refuses overlong forms and lone surrogates, neither of which is valid UTF-8.
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return -1;
      *d++ = char16_t(c);
      i += 3;
    } else if ((b & 0xF8) == 0xF0) {
      if (i + 3 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80 ||
          (s[i + 3] & 0xC0) != 0x80)
        return -1;
      const char32_t c = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                         (s[i + 3] & 0x3F);
      // Four bytes become two units, and no other form yields more units than bytes, so room for n
      // units is enough.
      if (c < 0x10000 || c > 0x10FFFF) return -1;
      *d++ = QChar::highSurrogate(c);
      *d++ = QChar::lowSurrogate(c);
      i += 4;
    } else {
      return -1;
    }
  }
  return d - out;
}

// For "-12.50", digits ends as 1250 and fraction as 2, giving 1250 / 100 = 12.5 and then -12.5. On
// false, out is left untouched.
bool ParseShortDecimal(const char* p, int n, double& out) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  int i = 0;
  const bool negative = n > 0 && p[0] == '-';
  if (negative) ++i;
  std::int64_t digits = 0;
  int count = 0, fraction = -1;
  for (; i < n; ++i) {
    if (p[i] == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    // Fifteen digits stay below 2^53, so the conversion to double is exact. Leading zeros count
    // too, and a second point fails here as a non-digit.
    if (!Digit(p[i]) || ++count > 15) return false;
    digits = digits * 10 + (p[i] - '0');
    if (fraction >= 0) ++fraction;
  }
  // Refuses an empty text, a lone "-" and a trailing point as in "5."; ".5" passes.
  if (count == 0 || fraction == 0) return false;
  const double v = double(digits) / kPowers[fraction < 0 ? 0 : fraction];
  // Negating the double rather than the integer keeps the sign of "-0".
  out = negative ? -v : v;
  return true;
}

bool ParseDateDay(const char* p, int n, std::int64_t& day) {
  if (n < 10 || !Digit(p[0]) || !Digit(p[1]) || !Digit(p[2]) || !Digit(p[3]) || p[4] != '-' ||
      !Digit(p[5]) || !Digit(p[6]) || p[7] != '-' || !Digit(p[8]) || !Digit(p[9]))
    return false;
  if (n > 10 && p[10] != ' ' && p[10] != 'T') return false;
  const int y = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
  const int m = (p[5] - '0') * 10 + (p[6] - '0');
  const int d = (p[8] - '0') * 10 + (p[9] - '0');
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // 2000-02-29 passes and 1900-02-29 does not, by the century rule.
  if (d > kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  // The Gregorian calendar's day count, from March so that the leap day falls last.
  const int a = (14 - m) / 12;
  const std::int64_t yy = std::int64_t(y) + 4800 - a;
  const int mm = m + 12 * a - 3;
  // For 2000-01-01, a = 1, yy = 6799 and mm = 10: 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 =
  // 2451545. The term (153 * mm + 2) / 5 is the number of days in the months since March.
  day = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
  return true;
}

void StoreMalformedText(Cell& cell, const char* p, int n, TextStore& store) {
  // Qt puts replacement characters where the bytes are invalid, so bad input still yields a text
  // cell. The length is in UTF-16 units, not bytes.
  const QString s = QString::fromUtf8(p, n);
  cell.type = ValueType::Text;
  cell.text = store.add(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
  cell.length = std::uint32_t(s.size());
}

}  // namespace db::detail
