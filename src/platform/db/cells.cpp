#include "platform/db/cells.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace db::detail {

namespace {
const char16_t kNoText[1] = {0};
}

char16_t* TextStore::reserveBlock(std::size_t units) {
  if (units > kBlockUnits / 4) {
    big_.reset(new char16_t[units]);
    return big_.get();
  }
  // Blocks grow with the store, so that a set of a few rows holds a few KB.
  const std::size_t size = std::max(units, std::clamp(held_, kFirstBlockUnits, kBlockUnits));
  blocks_.emplace_back(new char16_t[size]);
  held_ += size;
  free_ = blocks_.back().get();
  left_ = size;
  return free_;
}

const char16_t* TextStore::commitOther(std::size_t used) {
  if (used == 0) {
    big_.reset();
    return kNoText;
  }
  // A long text keeps its own block, before the last one so that its free room stays usable.
  const char16_t* p = big_.get();
  held_ += used;
  blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(big_));
  return p;
}

const char16_t* TextStore::add(const char16_t* s, std::size_t units) {
  char16_t* d = reserve(units);
  if (units) std::memcpy(d, s, units * sizeof(char16_t));
  return commit(units);
}

void TextStore::clear() {
  std::vector<std::unique_ptr<char16_t[]>>().swap(blocks_);
  big_.reset();
  free_ = nullptr;
  left_ = 0;
  held_ = 0;
}

Cell StoreCell(const Value& v, TextStore& store) {
  Cell c;
  c.type = v.type();
  switch (c.type) {
    case ValueType::Null:
      break;
    case ValueType::Integer:
      c.integer = v.toInt();
      break;
    case ValueType::Real:
      c.real = v.toDouble();
      break;
    case ValueType::Date:
      c.integer = v.toDate().toJulianDay();
      break;
    case ValueType::Text: {
      const QString s = v.toString();
      c.text = store.add(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
      c.length = std::uint32_t(s.size());
      break;
    }
  }
  return c;
}

Value CellValue(const Cell& c) {
  switch (c.type) {
    case ValueType::Null:
      break;
    case ValueType::Integer:
      return Value(c.integer);
    case ValueType::Real:
      return Value(c.real);
    case ValueType::Date:
      return Value(QDate::fromJulianDay(c.integer));
    case ValueType::Text: {
      static const QString empty = QStringLiteral("");
      if (c.length == 0) return Value(empty);
      return Value(QString(reinterpret_cast<const QChar*>(c.text), qsizetype(c.length)));
    }
  }
  return Value();
}

void ViewCell(Value& into, const Cell& c) {
  into.release();
  if (c.type == ValueType::Text) {
    const char16_t* p = c.length ? c.text : kNoText;
    new (into.store_) QString(QString::fromRawData(reinterpret_cast<const QChar*>(p), qsizetype(c.length)));
  } else {
    // A cell's payload is laid out as a value's: the integer, the double's bits, the day.
    into.setRaw(c.type, c.type == ValueType::Null ? 0 : c.integer);
  }
}

}  // namespace db::detail
