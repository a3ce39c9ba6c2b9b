#pragma once
// Internal to platform/db: reading engine texts into cells, for every engine.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/db/cells.h"

namespace db::detail {

// Decodes n bytes of UTF-8 into `out` (room for n units): the units written, or -1 for
// anything malformed, which only Qt's decoder then takes.
std::ptrdiff_t DecodeUtf8Into(const char* p, int n, char16_t* out);

// A plain decimal ("-12", "171.5", "0.10") of at most 15 digits, exactly as strtod reads it
// (the digits over a power of ten: both exact, so the one division rounds correctly). False
// for anything else (exponents, more digits, NaN ...), which strtod then reads.
bool ParseShortDecimal(const char* p, int n, double& out);

// "yyyy-mm-dd" (a time of day after it is ignored) as its Julian day, the number QDate
// gives; false for a date that does not exist.
bool ParseDateDay(const char* p, int n, std::int64_t& day);

// Text Qt's decoder takes: what DecodeUtf8Into refused.
void StoreMalformedText(Cell& cell, const char* p, int n, TextStore& store);

// Decodes n bytes of UTF-8 straight into `store`.
inline void StoreText(Cell& cell, const char* p, int n, TextStore& store) {
  cell.type = ValueType::Text;
  const std::ptrdiff_t units = n > 0 ? DecodeUtf8Into(p, n, store.reserve(size_t(n))) : 0;
  if (units < 0) return StoreMalformedText(cell, p, n, store);
  cell.text = store.commit(size_t(units));
  cell.length = std::uint32_t(units);
}

// The texts of one column as a set reads them: equal short texts (statuses, sexes,
// trades ...) are decoded once and share their place in the store, which also keeps a
// filter over the column in few cache lines. Gives up on a column whose texts hardly repeat.
class ColumnTexts {
 public:
  void read(Cell& cell, const char* p, int n, TextStore& store) {
    if (!on_ || n <= 0 || n > kMaxBytes) return StoreText(cell, p, n, store);
    if (slots_.empty()) slots_.resize(64);
    const quint32 h = Hash(p, n);
    const size_t mask = slots_.size() - 1;
    ++lookups_;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.bytes < 0) {
        StoreText(cell, p, n, store);
        if (count_ < kMaxEntries) {
          s.hash = h;
          s.bytes = n;
          s.key = keys_.size();
          keys_.insert(keys_.end(), p, p + n);
          s.text = cell.text;
          s.length = cell.length;
          if (++count_ * 2 > slots_.size()) grow();
        }
        review();
        return;
      }
      if (s.hash == h && s.bytes == n && std::memcmp(keys_.data() + s.key, p, size_t(n)) == 0) {
        ++hits_;
        cell.type = ValueType::Text;
        cell.text = s.text;
        cell.length = s.length;
        return;
      }
    }
  }

 private:
  struct Slot {
    quint32 hash = 0;
    int bytes = -1;
    size_t key = 0;  // offset of the UTF-8 bytes in keys_
    const char16_t* text = nullptr;
    std::uint32_t length = 0;
  };
  static constexpr int kMaxBytes = 64;
  static constexpr size_t kMaxEntries = 4096;
  static constexpr int kReviewEvery = 1024;

  static quint32 Hash(const char* p, int n) {
    // Eight bytes at a time; the tail is read as one partial word.
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      quint64 w;
      std::memcpy(&w, p + i, 8);
      h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    if (i < n) {
      quint64 w = 0;
      std::memcpy(&w, p + i, size_t(n - i));
      h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    }
    h ^= h >> 29;
    return quint32(h);
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.bytes < 0) continue;
      size_t i = s.hash & mask;
      while (slots_[i].bytes >= 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  void review() {
    if (lookups_ % kReviewEvery == 0 && hits_ * 2 < lookups_) {
      on_ = false;
      std::vector<Slot>().swap(slots_);
      std::vector<char>().swap(keys_);
    }
  }

  std::vector<Slot> slots_;
  std::vector<char> keys_;
  size_t count_ = 0;
  int lookups_ = 0, hits_ = 0;
  bool on_ = true;
};

}  // namespace db::detail
