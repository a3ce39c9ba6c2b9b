#pragma once
// Internal to platform/db: how a data set holds its values. A cell is 16 bytes; a text
// cell points into the set's text store, which keeps every text of the set in a few large
// blocks that never move until the set lets go of them all.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/value.h"

namespace db::detail {

struct Cell {
  union {
    std::int64_t integer = 0;  // Integer; Date as its Julian day
    double real;
    const char16_t* text;
  };
  std::uint32_t length = 0;  // UTF-16 units of a text
  ValueType type = ValueType::Null;
};
static_assert(sizeof(Cell) == 16, "a cell is two words");

class TextStore {
 public:
  // Room for up to `units` at the end of the store; `commit` then keeps what was written.
  char16_t* reserve(std::size_t units) { return units <= left_ ? free_ : reserveBlock(units); }
  const char16_t* commit(std::size_t used) {
    if (used == 0 || big_) return commitOther(used);
    const char16_t* p = free_;
    free_ += used;
    left_ -= used;
    return p;
  }
  const char16_t* add(const char16_t* s, std::size_t units);
  // Lets go of every text: cells pointing here must be dropped first.
  void clear();
  std::size_t units() const { return held_; }  // room held, used or not

 private:
  char16_t* reserveBlock(std::size_t units);
  const char16_t* commitOther(std::size_t used);

  static constexpr std::size_t kFirstBlockUnits = 512;
  static constexpr std::size_t kBlockUnits = 128 * 1024;  // 256 KB, given back at once when freed
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  char16_t* free_ = nullptr;  // first unused unit of the last block
  std::size_t left_ = 0;
  std::size_t held_ = 0;
  // A text too long for a block gets one of its own; `big_` holds it until committed.
  std::unique_ptr<char16_t[]> big_;
};

// The cell holding `v` (its text copied into `store`), and the value a cell holds.
Cell StoreCell(const Value& v, TextStore& store);
Value CellValue(const Cell& c);
// The value written over `into` without copying its text, for a filter reading row after
// row: valid only while the store keeps it, and never to be handed out of the data set.
void ViewCell(Value& into, const Cell& c);

}  // namespace db::detail
