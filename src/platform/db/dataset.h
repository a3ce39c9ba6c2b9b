#pragma once
// A client-side, scrollable record set over one statement, with in-place editing,
// a filter expression and a per-record filter callback.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/cells.h"
#include "platform/db/value.h"

struct sqlite3_stmt;

namespace db {

class Connection;
class FilterExpr;
namespace engine {
class Statement;
}

// How a column's values are typed, from its declared type.
enum class ColumnKind { Integer, Real, Text, Date, AutoNumber };

struct FieldInfo {
  QString name;
  ColumnKind kind = ColumnKind::Text;
  QString table;  // originating table, when the engine knows it
};

// One record, as the per-record filter callback sees it.
class RecordRef {
 public:
  RecordRef(const class DataSet& ds, int rawRow) : ds_(ds), row_(rawRow) {}
  Value field(const QString& name) const;
  Value field(int pos) const;
  int rawRow() const { return row_; }

 private:
  const class DataSet& ds_;
  int row_;
};

using FilterRecordFn = std::function<bool(const RecordRef&)>;

enum class DataSetState { Inactive, Browse, Edit, Insert };

class DataSet : public QObject {
  Q_OBJECT
 public:
  explicit DataSet(Connection* connection = nullptr, QObject* parent = nullptr);
  ~DataSet() override;

  void setConnection(Connection* c) { connection_ = c; }
  Connection* connection() const { return connection_; }

  // Statement text with optional :name parameters. Replacing the text discards
  // every parameter value; a parameter left unset is bound as Null.
  void setCommandText(const QString& sql);
  const QString& commandText() const { return sql_; }
  void setParam(const QString& name, const Value& v);
  Value param(const QString& name) const;
  QStringList paramNames() const;  // in order of first appearance in the text
  void clearParams();

  // Opening reads every row into memory (an open data set reads again). Throws DbError.
  void open();
  void close();
  void setActive(bool on) { on ? open() : close(); }
  bool active() const { return active_; }
  bool isOpen() const { return active_; }
  void requery();  // reads again (opens a closed one), keeping the filter

  // Fields of the statement, in its column order.
  int fieldCount() const { return int(fields_.size()); }
  const FieldInfo& fieldInfo(int pos) const { return fields_.at(pos); }
  QString fieldName(int pos) const { return fields_.at(pos).name; }
  int fieldIndex(const QString& name) const;  // -1 when absent (case-insensitive)

  // Visible records (after the filter) and the current one.
  int recordCount() const;
  bool isEmpty() const { return recordCount() == 0; }
  int recNo() const { return cur_; }  // 0-based index among visible rows, -1 when empty
  void setRecNo(int visibleRow);
  void first();
  void last();
  void next();
  void prior();
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }

  // Field of the current record; throws DbError for an unknown name or when there is no record.
  Value field(const QString& name) const;
  Value field(int pos) const;
  // Any visible record, for grids. No throw: out of range gives Null.
  Value value(int visibleRow, int pos) const;

  // Editing. edit()/append() start, setField() changes the buffer, post() writes the row
  // through the table's auto-number key at once (batch mode: keeps it pending until updateBatch()).
  DataSetState state() const { return state_; }
  void edit();
  void append();
  void setField(const QString& name, const Value& v);
  void setField(int pos, const Value& v);
  void post();
  void cancel();
  void deleteRecord();  // the next record becomes current (the previous one at the end)
  // Reads the current record again from its table after a statement wrote it; one the table
  // no longer holds leaves the set as a deleted one does.
  void refreshRecord();
  void setBatchMode(bool on) { batch_ = on; }
  bool batchMode() const { return batch_; }
  bool hasPendingUpdates() const;
  void updateBatch();  // writes every pending change in one transaction
  void cancelBatch();

  // Filtering. The expression language is that of FilterExpr; the callback, when set,
  // also decides per record. Both act only while filtered() is true.
  void setFilter(const QString& expression);  // throws DbError for a malformed expression when filtered
  const QString& filter() const { return filterText_; }
  void setFiltered(bool on);
  bool filtered() const { return filtered_; }
  void setOnFilterRecord(FilterRecordFn fn);
  // Re-applies the filter and callback (e.g. after what the callback depends on changed).
  void refilter();

  // Raw (unfiltered) access for callbacks and tests.
  int rawCount() const { return int(order_.size()); }
  // Cell and row-index slots the set holds room for, used or reserved, its texts counted in
  // cell-sized pieces (0 once closed).
  std::size_t heldSlots() const;
  Value rawValue(int rawRow, int pos) const;
  int rawRowOf(int visibleRow) const;

  // The table written by post()/deleteRecord(): the single table of the statement's
  // "from" clause unless set explicitly.
  void setUpdateTable(const QString& table) { updateTable_ = table; }
  QString updateTable() const;

 signals:
  // Rows, fields or filter changed (open, close, requery, filter, post, delete, append).
  void dataChanged();
  // The current record moved.
  void currentChanged(int visibleRow);
  // A single visible row's values changed (post of the current row).
  void rowChanged(int visibleRow);

 private:
  friend class RecordRef;
  friend class Query;
  struct Pending;
  void applyFilter();
  void setCurrent(int row, bool notify = true);
  void requireActive() const;
  void checkBrowse();
  void bindParams(engine::Statement& stmt) const;
  std::shared_ptr<FilterExpr> compileFilter() const;
  void findKey();
  bool writable(int pos) const;
  void writeUpdate(int slot, const std::vector<bool>& changed);
  void writeInsert(int slot, const std::vector<bool>& changed);
  void writeDelete(const Value& key);
  bool reread(int slot, std::int64_t key);
  detail::Cell& at(int slot, int pos) { return cols_[size_t(pos)][size_t(slot)]; }
  std::vector<Value> rowAt(int slot) const;
  void setRowAt(int slot, const std::vector<Value>& row);
  void removeRaw(int raw);
  void ensureBatchBase();
  void discardData();
  void afterReset();

  Connection* connection_ = nullptr;
  QString sql_;
  QHash<QString, Value> params_;
  QStringList paramOrder_;
  bool active_ = false;
  std::vector<FieldInfo> fields_;
  QHash<QString, int> fieldIndex_;
  // Cells by column, one slot per row read or appended; order_ maps raw rows to slots.
  // Their texts live in text_.
  std::vector<std::vector<detail::Cell>> cols_;
  detail::TextStore text_;
  std::vector<int> order_;
  std::vector<int> visible_;  // raw row indexes, used when filtered
  int cur_ = -1;
  bool bof_ = true, eof_ = true;
  DataSetState state_ = DataSetState::Inactive;
  std::vector<Value> buffer_;  // the row as it was before edit()
  bool batch_ = false;
  std::vector<std::unique_ptr<Pending>> pending_;
  QString filterText_;
  bool filtered_ = false;
  std::shared_ptr<FilterExpr> filterExpr_;
  FilterRecordFn onFilterRecord_;
  QString updateTable_;
  // Lower-case names, for lookups that miss the exact name.
  QHash<QString, int> fieldIndexLower_;
  // The last name looked up (callbacks ask for the same field row after row).
  mutable QString lastName_;
  mutable int lastPos_ = -1;
  // Column of the underlying table behind each field (empty for expressions).
  std::vector<QString> origin_;
  QString writeTable_;  // the update table resolved at open
  int keyPos_ = -1;     // field holding the table's auto-number key
  QString keyColumn_;
  bool useVisible_ = false;  // visible_ holds the visible rows
  std::vector<bool> modified_;
  // Rows before the first pending change.
  std::vector<std::vector<detail::Cell>> batchCols_;
  std::vector<int> batchOrder_;
  bool hasBatchBase_ = false;
  size_t rowsHint_ = 0;  // rows read by the last opening
};

// A statement with named parameters: opened (as a DataSet) or executed for its effect.
class Query : public DataSet {
  Q_OBJECT
 public:
  explicit Query(Connection* connection = nullptr, QObject* parent = nullptr)
      : DataSet(connection, parent) {}
  // The statement text; replacing it discards every parameter value.
  void setSQL(const QString& sql) { setCommandText(sql); }
  const QString& sql() const { return commandText(); }
  // Runs the statement for effect; returns the number of rows changed. Throws DbError.
  int execSQL();
  // Runs the statement once for each call of `next` that returns true (it sets the
  // parameters for that run), prepared once; returns the rows changed. Throws DbError.
  int execSQLEach(const std::function<bool()>& next);
};

}  // namespace db
