#pragma once
// Reading a long result row by row, on either engine, without holding it all: each cell as
// the engine's own UTF-8 text bytes (numbers in their text form, Null as an empty cell).
#include <QByteArrayView>
#include <functional>

#include "platform/db/error.h"

namespace db {

class Connection;

// The current row of a stream; its cells are valid only during the callback.
class RowView {
 public:
  virtual ~RowView() = default;
  virtual int count() const = 0;
  virtual QByteArrayView cell(int column) const = 0;
};

// Runs `sql` (no parameters) and calls `row` for each row in order. Throws DbError.
void ForEachRow(Connection& c, const QString& sql, const std::function<void(const RowView&)>& row);

}  // namespace db
