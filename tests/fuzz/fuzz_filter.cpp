// Fuzz target: the filter parser and evaluator take any text without crashing.
// Malformed input must end in DbError; whatever parses is evaluated on a few rows.
#include <QDate>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/filter.h"

using namespace db;

namespace {

// The position of a field here is the position of its value in each row of Rows(), so the two
// lists must change together.
const std::vector<FieldInfo>& Fields() {
  static const std::vector<FieldInfo> fields = {
      {"编号", ColumnKind::AutoNumber, {}}, {"姓名", ColumnKind::Text, {}},
      {"交费", ColumnKind::Real, {}},       {"出生日期", ColumnKind::Date, {}},
      {"身高", ColumnKind::Integer, {}},    {"a", ColumnKind::Text, {}}};
  return fields;
}

// The second row has nothing but its key, to exercise nulls. The others carry a quote, `*`, `%`, a
// negative amount, a zero and a leap day.
const std::vector<std::vector<Value>>& Rows() {
  static const std::vector<std::vector<Value>> rows = {
      {1, "张三", 100.0, QDate(1990, 5, 1), 170, "a*b"},
      {2, Value(), Value(), Value(), Value(), Value()},
      {3, "O'Neil", -0.5, QDate(2000, 2, 29), 0, "100%"},
  };
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Invalid UTF-8 is replaced rather than refused, so any bytes reach the parser.
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const auto expr = FilterExpr::parse(text, Fields());
    for (const auto& row : Rows()) {
      const bool a = expr->matchesRow(row);
      const bool b = expr->matches([&row](int pos) -> const Value& { return row[size_t(pos)]; });
      // Both ways of reading a row must agree. A trap stops the process, which the handler below
      // could not swallow.
      if (a != b) __builtin_trap();
    }
  } catch (const DbError&) {
  }
  return 0;
}
