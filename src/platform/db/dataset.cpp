/*
 * Runs a query, holds its result in memory and gives it a cursor, a filter, in-place editing and
 * optional batched writes. Cells are stored by column and slot: a visible row leads through
 * visible_ (while a filter applies) to a raw row, through order_ to a slot, and from there to the
 * cell. Edits change the cells at once; post() then writes them to the table or keeps a pending
 * change that updateBatch() later writes in one transaction. Moving the cursor or changing an
 * active filter posts an open edit first, while closing or reopening drops it. A Query binds the
 * same named parameters but runs its text for effect.
 */
#include "platform/db/dataset.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/filter.h"
#include "platform/db/textcells.h"

namespace db {

using detail::Cell;
using detail::CellValue;
using detail::StoreCell;
using detail::TextStore;
using detail::ColumnTexts;
using detail::ParseDateDay;
using detail::StoreText;
using engine::QuoteName;
using engine::Statement;

namespace {

// From a declared type in upper case.
ColumnKind KindOfDeclType(const QByteArray& d) {
  // The first match wins and the test is case-sensitive, hence the upper-case input. "BIGINT"
  // gives Integer, "DATETIME" gives Date, "DECIMAL(10,2)" gives Real, and a type with none of
  // these parts, such as "VARCHAR(20)", gives Text.
  if (d.contains("INT")) return ColumnKind::Integer;
  if (d.contains("DATE") || d.contains("TIME")) return ColumnKind::Date;
  if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") ||
      d.contains("DEC") || d.contains("MONEY") || d.contains("CURRENCY"))
    return ColumnKind::Real;
  return ColumnKind::Text;
}

// As the engine decides a column's affinity: "INT" first, then the text names.
bool HasTextAffinity(const QByteArray& d) {
  // A column accepted here is read by ReadTextCell, which does not ask for the value's type, so a
  // wrong yes would turn numbers into texts. "VARCHAR(20)" passes; "DATE" does not and takes the
  // longer way through ReadCell.
  return !d.contains("INT") && (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"));
}

// Holds the connection's mutex over a run of engine calls: they then neither lock each
// time nor read unprotected values.
class EngineLock {
 public:
  // The mutex is recursive, so engine calls on this thread still get through while other threads
  // wait. Without a mutex the handle gives null, and entering or leaving null does nothing.
  explicit EngineLock(sqlite3* h) : m_(sqlite3_db_mutex(h)) { sqlite3_mutex_enter(m_); }
  ~EngineLock() { sqlite3_mutex_leave(m_); }
  // A copy would leave the mutex a second time for a single enter.
  EngineLock(const EngineLock&) = delete;
  EngineLock& operator=(const EngineLock&) = delete;

 private:
  sqlite3_mutex* m_;
};

// Column c of the current row, its text decoded straight into `store`.
Cell ReadCell(sqlite3_stmt* st, int c, ColumnKind kind, TextStore& store,
             ColumnTexts* texts = nullptr) {
  Cell cell;
  // This is an unprotected value, valid only until the statement steps again; open() holds an
  // EngineLock around its whole reading loop for that reason.
  sqlite3_value* v = sqlite3_column_value(st, c);
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      break;
    case SQLITE_INTEGER:
      // A column declared MONEY has numeric affinity, so the engine stores 5.0 as the integer 5.
      // Reading it back as Real keeps one type through the column.
      if (kind == ColumnKind::Real) {
        cell.type = ValueType::Real;
        cell.real = sqlite3_value_double(v);
      } else {
        cell.type = ValueType::Integer;
        cell.integer = sqlite3_value_int64(v);
      }
      break;
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(v);
      // 3.0 in an integer column becomes the integer 3; 3.5 does not survive the round trip
      // through int64 and stays Real.
      if ((kind == ColumnKind::Integer || kind == ColumnKind::AutoNumber) &&
          d == double(std::int64_t(d))) {
        cell.type = ValueType::Integer;
        cell.integer = std::int64_t(d);
      } else {
        cell.type = ValueType::Real;
        cell.real = d;
      }
      break;
    }
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      // The bytes are counted after the text is fetched, because fetching may convert the value
      // and the count must be that of the converted form.
      const int n = p ? sqlite3_value_bytes(v) : 0;
      // A text that does not parse as a date falls through and is kept as text, so the user still
      // sees what the table holds.
      if (kind == ColumnKind::Date) {
        if (ParseDateDay(p, n, cell.integer)) {
          cell.type = ValueType::Date;
          break;
        }
      }
      if (texts)
        texts->read(cell, p, n, store);
      else
        StoreText(cell, p, n, store);
    }
  }
  return cell;
}

// The same for a column of text affinity: no type to ask for, a Null has no text.
Cell ReadTextCell(sqlite3_stmt* st, int c, TextStore& store, ColumnTexts& texts) {
  Cell cell;
  sqlite3_value* v = sqlite3_column_value(st, c);
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  if (p) texts.read(cell, p, sqlite3_value_bytes(v), store);
  return cell;
}

// Used for result columns without a declared type, such as expressions. A blob counts as Text.
ColumnKind KindOfStorage(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return ColumnKind::Integer;
    case SQLITE_FLOAT:
      return ColumnKind::Real;
    default:
      return ColumnKind::Text;
  }
}

// Brings a value written by the program into the form the column reads back in.
Value Normalise(const Value& v, ColumnKind kind) {
  // 5 set in a Real column becomes 5.0 and 12 set in a Text column becomes "12". Null and the
  // combinations not named here pass through unchanged.
  switch (kind) {
    case ColumnKind::Real:
      if (v.type() == ValueType::Integer) return Value(v.toDouble());
      break;
    case ColumnKind::Date:
      if (v.type() == ValueType::Text) {
        const QDate d = v.toDate();
        // An invalid date goes in as the text that was given, just as ReadCell keeps an unparsable
        // date.
        if (d.isValid()) return Value(d);
      }
      break;
    case ColumnKind::Text:
      if (v.type() == ValueType::Integer || v.type() == ValueType::Real ||
          v.type() == ValueType::Date)
        return Value(v.toString());
      break;
    default:
      break;
  }
  return v;
}

// Parameter names in order of first appearance, skipping quoted texts, names and comments.
QStringList ScanParams(const QString& sql) {
  QStringList names;
  const int n = int(sql.size());
  // The engine accepts characters from 0x80 up in parameter names, so they count here too.
  auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; };
  for (int i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"' || c == u'`') {
      // A doubled quote, as in 'it''s', closes one run and opens the next at once, so the rest of
      // the text is still skipped. An unclosed quote ends the scan.
      const int end = int(sql.indexOf(c, i + 1));
      i = end < 0 ? n : end;
    } else if (c == u'[') {
      const int end = int(sql.indexOf(u']', i + 1));
      i = end < 0 ? n : end;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      const int end = int(sql.indexOf(u'\n', i));
      i = end < 0 ? n : end;
    } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
      // Stops on the slash of the closing mark; the loop's own step then moves past it.
      i = end < 0 ? n : end + 1;
    } else if (c == u':' && i + 1 < n && identChar(sql[i + 1])) {
      int j = i + 1;
      while (j < n && identChar(sql[j])) ++j;
      const QString name = sql.mid(i + 1, j - i - 1);
      bool seen = false;
      // Compared without case because ParamKey() folds case too: ":id" and ":ID" take the same
      // value and are listed once, as first written.
      for (const QString& s : names) seen = seen || s.compare(name, Qt::CaseInsensitive) == 0;
      if (!seen) names << name;
      i = j - 1;
    }
  }
  return names;
}

// setParam("Id"), setParam(":id") and the engine's own ":ID" all meet under the key "id". Only a
// colon is removed, so a parameter written @id has to be set as "@id".
QString ParamKey(QString name) {
  if (name.startsWith(u':')) name.remove(0, 1);
  return name.toLower();
}

// The single table after "from", or "" when there are several or none.
QString TableOfStatement(const QString& sql) {
  // Group 2 holds a bracketed name without its brackets, group 3 a bare one, and group 4 the rest
  // of the text. "from [My Table] where x=1" gives My Table.
  static const QRegularExpression re(
      QStringLiteral(R"(\bfrom\s+(\[([^\]]+)\]|([^\s,;()\[\]]+))\s*(.*))"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(sql);
  if (!m.hasMatch()) return QString();
  const QString rest = m.captured(4);
  // Looks at what directly follows the name: "from a, b" and "from a left join b" both give no
  // table.
  static const QRegularExpression more(
      QStringLiteral(R"(^(,|(natural|left|right|inner|cross|outer|full|join)\b))"),
      QRegularExpression::CaseInsensitiveOption);
  if (more.match(rest).hasMatch()) return QString();
  return m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
}

}  // namespace

// A change kept for updateBatch(). Rows are identified by their slot, which never moves.
struct DataSet::Pending {
  // Update and Insert keep the slot and read its cells only when the batch is written, so later
  // edits of the row are included. Delete keeps the key instead, because its row has left order_
  // by then.
  enum Kind { Update, Insert, Delete } kind;
  int slot = -1;
  Value key;  // Delete
  // One flag per column, merged over repeated posts of the same row. writeInsert() and
  // writeUpdate() send flagged columns only.
  std::vector<bool> changed;
};

Value RecordRef::field(const QString& name) const {
  const int pos = ds_.fieldIndex(name);
  if (pos < 0) throw DbError(QStringLiteral("找不到字段“%1”").arg(name));
  // row_ is a raw row, a position in order_ and not in the filtered view, so a filter callback can
  // read rows while visible_ is still being rebuilt. It is used unchecked and must be in range.
  return CellValue(ds_.cols_[size_t(pos)][size_t(ds_.order_[size_t(row_)])]);
}

Value RecordRef::field(int pos) const { return ds_.rawValue(row_, pos); }

DataSet::DataSet(Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection) {}

DataSet::~DataSet() { discardData(); }

void DataSet::setCommandText(const QString& sql) {
  // Closing drops an open edit and pending batch changes without writing them. The parameter
  // values go as well, so they have to be set after the text.
  if (active_) close();
  sql_ = sql;
  params_.clear();
  paramOrder_ = ScanParams(sql);
}

void DataSet::setParam(const QString& name, const Value& v) { params_.insert(ParamKey(name), v); }

Value DataSet::param(const QString& name) const { return params_.value(ParamKey(name)); }

QStringList DataSet::paramNames() const { return paramOrder_; }

void DataSet::clearParams() { params_.clear(); }

void DataSet::bindParams(engine::Statement& stmt) const {
  const int count = sqlite3_bind_parameter_count(stmt.get());
  for (int i = 1; i <= count; ++i) {
    const char* name = sqlite3_bind_parameter_name(stmt.get(), i);
    // A parameter that was never set, and a nameless ?, are bound as Null rather than refused.
    stmt.bind(i, name ? params_.value(ParamKey(QString::fromUtf8(name))) : Value());
  }
}

namespace {

// Closing a set that held this many slots returns the freed pages at once.
constexpr size_t kTrimAfterSlots = 50000;

// Deferred to the event loop: a set closed only to be read again at once (a requery, a
// list reopened) does not pay for it, and many sets closed together trim once.
void ReleaseFreedMemory() {
#ifdef __GLIBC__
  // One queued trim serves all the sets closed before the event loop comes round. The flag has no
  // lock, so calls must come from one thread.
  static bool pending = false;
  // Without an application object there is no event loop to run the timer, so the trim happens
  // now.
  if (!QCoreApplication::instance()) {
    malloc_trim(0);
    return;
  }
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    pending = false;
    malloc_trim(0);
  });
#endif
}

}  // namespace

void DataSet::requireActive() const {
  if (!active_) throw DbError(QStringLiteral("数据集未打开"));
}

// Swapping with an empty vector frees the memory, which clear() would keep as capacity. What
// describes the query rather than its result stays for the next open(): statement, parameters,
// filter text and callback, chosen update table and row hint.
void DataSet::discardData() {
  written_.clear();
  std::vector<std::vector<Cell>>().swap(cols_);
  std::vector<int>().swap(order_);
  std::vector<int>().swap(visible_);
  fields_.clear();
  fieldIndex_.clear();
  fieldIndexLower_.clear();
  lastName_.clear();
  // Has to go with the fields, or fieldIndex() could answer with a position from the previous
  // result.
  lastPos_ = -1;
  origin_.clear();
  buffer_.clear();
  modified_.clear();
  pending_.clear();
  std::vector<std::vector<Cell>>().swap(batchCols_);
  std::vector<int>().swap(batchOrder_);
  hasBatchBase_ = false;
  text_.clear();  // after every cell pointing into it
  filterExpr_.reset();
  writeTable_.clear();
  keyColumn_.clear();
  keyPos_ = -1;
  useVisible_ = false;
  cur_ = -1;
  bof_ = eof_ = true;
  active_ = false;
  state_ = DataSetState::Inactive;
}

void DataSet::open() {
  if (!connection_ || !connection_->isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
  const bool wasActive = active_;
  if (wasActive) discardData();  // re-reading drops any edit in progress, as closing does
  try {
    if (connection_->isServer()) {
      readFromServer();
    } else {
    Statement st(connection_->handle(), sql_);
    if (st.empty()) throw DbError(QStringLiteral("数据集没有查询语句"));
    bindParams(st);

    const int n = sqlite3_column_count(st.get());
    fields_.assign(size_t(n), FieldInfo{});
    origin_.assign(size_t(n), QString());
    std::vector<bool> kindKnown(size_t(n), true);
    // Columns of text affinity hold only texts, blobs and Nulls.
    std::vector<bool> textOnly(size_t(n), false);
    for (int c = 0; c < n; ++c) {
      FieldInfo& f = fields_[size_t(c)];
      f.name = QString::fromUtf8(sqlite3_column_name(st.get(), c));
      if (const char* decl = sqlite3_column_decltype(st.get(), c)) {
        const QByteArray type = QByteArray(decl).toUpper();
        f.kind = KindOfDeclType(type);
        textOnly[size_t(c)] = HasTextAffinity(type);
      } else {
        kindKnown[size_t(c)] = false;
      }
      // An expression such as count(*) comes from no table, so its table and origin stay empty and
      // writable() refuses it.
      if (const char* t = sqlite3_column_table_name(st.get(), c)) f.table = QString::fromUtf8(t);
      if (const char* o = sqlite3_column_origin_name(st.get(), c))
        origin_[size_t(c)] = QString::fromUtf8(o);
      fieldIndex_.insert(f.name, c);
      const QString lower = f.name.toLower();
      // Of columns whose names differ only in case, the first answers a lookup that matches none
      // of them exactly.
      if (!fieldIndexLower_.contains(lower)) fieldIndexLower_.insert(lower, c);
    }
    // Comes after the fields and origins are filled, since the key is looked up among them, and
    // before the kinds are copied below, since it turns the key's kind into AutoNumber.
    findKey();
    // Compiled before any row is read, so a malformed expression fails without the cost of
    // loading.
    filterExpr_ = filtered_ ? compileFilter() : nullptr;

    // The loop reads with these copies; the kind learnt from an undeclared column's first value
    // goes into fields_ only.
    std::vector<ColumnKind> kinds(static_cast<size_t>(n));
    std::vector<ColumnTexts> texts(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) kinds[size_t(c)] = fields_[size_t(c)].kind;
    // With a hint of 1000 rows each column reserves 1000 + 62 + 16 = 1078 cells, so a slightly
    // longer result needs no reallocation.
    cols_.resize(size_t(n));
    // A set opened again is most likely about as long as last time.
    if (rowsHint_ > 0)
      for (auto& col : cols_) col.reserve(rowsHint_ + rowsHint_ / 16 + 16);
    EngineLock lock(connection_->handle());
    const bool allKnown = std::find(kindKnown.begin(), kindKnown.end(), false) == kindKnown.end();
    while (st.step()) {
      for (int c = 0; c < n; ++c) {
        if (!allKnown && !kindKnown[size_t(c)]) {
          // A Null tells nothing about the column, so it waits for its first real value; a column
          // of Nulls alone keeps the default kind.
          const int type = sqlite3_column_type(st.get(), c);
          if (type != SQLITE_NULL) {
            fields_[size_t(c)].kind = KindOfStorage(type);
            kindKnown[size_t(c)] = true;
          }
        }
        cols_[size_t(c)].push_back(textOnly[size_t(c)]
                                       ? ReadTextCell(st.get(), c, text_, texts[size_t(c)])
                                       : ReadCell(st.get(), c, kinds[size_t(c)], text_,
                                                  &texts[size_t(c)]));
      }
    }
    // After a hint of 1000, a result of 467 rows (2 * 467 + 64 = 998) gives the spare capacity
    // back and one of 468 does not.
    const size_t rows = cols_.empty() ? 0 : cols_[0].size();
    // A much shorter result than last time gives back what the hint reserved.
    if (rowsHint_ > 2 * rows + 64)
      for (auto& col : cols_) col.shrink_to_fit();
    rowsHint_ = rows;
    order_.resize(rows);
    for (size_t r = 0; r < rows; ++r) order_[r] = int(r);
    }
  } catch (...) {
    // A failed read leaves the set closed rather than half filled. Views are told only if the set
    // was open before, as the rows they were showing are gone.
    discardData();
    if (wasActive) {
      emit dataChanged();
      emit currentChanged(-1);
    }
    throw;
  }
  // Set before afterReset(), because applyFilter() and recordCount() both treat an inactive set as
  // empty.
  active_ = true;
  state_ = DataSetState::Browse;
  afterReset();
}

// After the rows or the filter changed: filter again, the first row current, tell the views.
void DataSet::afterReset() {
  try {
    applyFilter();
  } catch (...) {
    // A failing callback shows no rows rather than a stale selection.
    useVisible_ = true;
    std::vector<int>().swap(visible_);
    cur_ = -1;
    bof_ = eof_ = true;
    emit dataChanged();
    emit currentChanged(cur_);
    throw;
  }
  cur_ = recordCount() > 0 ? 0 : -1;
  bof_ = true;
  eof_ = recordCount() == 0;
  emit dataChanged();
  emit currentChanged(cur_);
}

void DataSet::findKey() {
  // Set first, since writable() compares each column with writeTable_.
  writeTable_ = updateTable();
  keyPos_ = -1;
  keyColumn_.clear();
  if (writeTable_.isEmpty()) return;
  if (connection_->isServer()) {
    keyColumn_ = serverKeyColumn(writeTable_);
  } else {
    Statement st(connection_->handle(),
                 QStringLiteral("pragma table_info(%1)").arg(QuoteName(writeTable_)));
    while (st.step()) {
      const QString type = engine::ColumnText(st.get(), 2).toUpper();
      // table_info gives the name in column 1, the declared type in 2 and the place in the primary
      // key in 5, where 0 means no part of it. A text key is passed over, as keys are handled as
      // 64-bit integers.
      if (sqlite3_column_int(st.get(), 5) > 0 && type.contains(QStringLiteral("INT"))) {
        keyColumn_ = engine::ColumnText(st.get(), 1);
        break;
      }
    }
  }
  if (keyColumn_.isEmpty()) return;
  for (int c = 0; c < fieldCount(); ++c) {
    // Compared by origin, so a key selected under an alias is still found. If the query does not
    // select the key, keyPos_ stays -1: updates and deletes are then refused, while inserts still
    // work.
    if (writable(c) && origin_[size_t(c)].compare(keyColumn_, Qt::CaseInsensitive) == 0) {
      keyPos_ = c;
      fields_[size_t(c)].kind = ColumnKind::AutoNumber;
      break;
    }
  }
}

bool DataSet::writable(int pos) const {
  // Empty origins are expressions. A column with an origin but no table name is taken to belong to
  // writeTable_.
  if (writeTable_.isEmpty() || origin_[size_t(pos)].isEmpty()) return false;
  const QString& t = fields_[size_t(pos)].table;
  return t.isEmpty() || t.compare(writeTable_, Qt::CaseInsensitive) == 0;
}

QString DataSet::updateTable() const {
  // A table set explicitly wins, which is how a join can be made writable for one of its tables.
  // Otherwise columns from two different tables give no table at all.
  if (!updateTable_.isEmpty()) return updateTable_;
  QString table;
  for (const FieldInfo& f : fields_) {
    if (f.table.isEmpty()) continue;
    if (table.isEmpty()) {
      table = f.table;
    } else if (table.compare(f.table, Qt::CaseInsensitive) != 0) {
      return QString();
    }
  }
  // Reached when no column names a table; the statement's text is then the only source.
  return table.isEmpty() ? TableOfStatement(sql_) : table;
}

void DataSet::close() {
  if (!active_) return;
  // Counted before the data goes, since afterwards every capacity is zero.
  const size_t held = heldSlots();
  discardData();
  // The rows' many small blocks go back to the allocator's free lists; hand the pages
  // they leave empty back to the system, so a closed list costs no memory.
  if (held >= kTrimAfterSlots) ReleaseFreedMemory();
  emit dataChanged();
  emit currentChanged(-1);
}

size_t DataSet::heldSlots() const {
  // Capacity counts rather than size, as it is the memory held. Four columns with room for 10,000
  // rows plus order_ make 50,000 slots and reach kTrimAfterSlots even without texts.
  size_t n = order_.capacity() + visible_.capacity() + batchOrder_.capacity();
  for (const auto& col : cols_) n += col.capacity();
  for (const auto& col : batchCols_) n += col.capacity();
  return n + (text_.units() + 7) / 8;  // texts in cell-sized pieces
}

void DataSet::requery() { open(); }

int DataSet::fieldIndex(const QString& name) const {
  // Same text object as last time: same answer, without hashing.
  if (lastPos_ >= 0 && name.constData() == lastName_.constData() && name.size() == lastName_.size())
    return lastPos_;
  auto it = fieldIndex_.constFind(name);
  // The exact spelling is tried first and the lower-case form only after it. A miss gives -1 and
  // is not remembered.
  const int pos =
      it != fieldIndex_.constEnd() ? it.value() : fieldIndexLower_.value(name.toLower(), -1);
  if (pos >= 0) {
    // The copy shares the characters and keeps them alive, so a name allocated later cannot turn
    // up at the same address and be mistaken for this one.
    lastName_ = name;
    lastPos_ = pos;
  }
  return pos;
}

int DataSet::recordCount() const {
  if (!active_) return 0;
  return useVisible_ ? int(visible_.size()) : int(order_.size());
}

int DataSet::rawRowOf(int visibleRow) const {
  if (visibleRow < 0 || visibleRow >= recordCount()) return -1;
  return useVisible_ ? visible_[size_t(visibleRow)] : visibleRow;
}

Value DataSet::rawValue(int rawRow, int pos) const {
  // Out of range gives Null instead of an error, which also covers the -1 that rawRowOf() returns
  // for a row not shown.
  if (rawRow < 0 || rawRow >= rawCount() || pos < 0 || pos >= fieldCount()) return Value();
  return CellValue(cols_[size_t(pos)][size_t(order_[size_t(rawRow)])]);
}

Value DataSet::value(int visibleRow, int pos) const { return rawValue(rawRowOf(visibleRow), pos); }

Value DataSet::field(const QString& name) const {
  requireActive();
  const int pos = fieldIndex(name);
  if (pos < 0) throw DbError(QStringLiteral("找不到字段“%1”").arg(name));
  return field(pos);
}

Value DataSet::field(int pos) const {
  requireActive();
  if (pos < 0 || pos >= fieldCount())
    throw DbError(QStringLiteral("字段序号超出范围：%1").arg(pos));
  // Unlike value(), which gives Null, reading the current record of an empty set is an error.
  if (cur_ < 0) throw DbError(QStringLiteral("没有当前记录"));
  return rawValue(rawRowOf(cur_), pos);
}

std::vector<Value> DataSet::rowAt(int slot) const {
  std::vector<Value> row;
  row.reserve(cols_.size());
  for (const auto& col : cols_) row.push_back(CellValue(col[size_t(slot)]));
  return row;
}

void DataSet::setRowAt(int slot, const std::vector<Value>& row) {
  // Needs one value per column; both callers pass rows that rowAt() made. Texts are stored anew in
  // text_.
  for (size_t c = 0; c < cols_.size(); ++c) cols_[c][size_t(slot)] = StoreCell(row[c], text_);
}

// Navigation ----------------------------------------------------------------

void DataSet::setCurrent(int row, bool notify) {
  // The row is clamped, so asking for row 12 of 10 lands on 9, and an empty set gives -1. bof_ and
  // eof_ are left to the callers.
  const int count = recordCount();
  if (count == 0)
    row = -1;
  else
    row = std::clamp(row, 0, count - 1);
  const bool moved = row != cur_;
  cur_ = row;
  if (moved && notify) emit currentChanged(cur_);
}

void DataSet::checkBrowse() {
  // If the write fails, post() throws with the state still Edit or Insert. The navigation methods
  // call this before they move, so the cursor then stays on the unsaved row.
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) post();
}

void DataSet::first() {
  if (!active_) return;
  checkBrowse();
  setCurrent(0);
  bof_ = true;
  eof_ = recordCount() == 0;
}

void DataSet::last() {
  if (!active_) return;
  checkBrowse();
  // The count is read after checkBrowse(), which may have dropped an untouched new row.
  setCurrent(recordCount() - 1);
  eof_ = true;
  bof_ = recordCount() == 0;
}

void DataSet::next() {
  if (!active_) return;
  checkBrowse();
  // Stepping past the end keeps the last row current and only sets eof_. With three rows, the
  // calls from row 0 go to 1, then 2, and the third sets eof_, so a loop that tests it sees each
  // row once.
  if (cur_ + 1 < recordCount()) {
    setCurrent(cur_ + 1);
    bof_ = eof_ = false;
  } else {
    eof_ = true;
  }
}

void DataSet::prior() {
  if (!active_) return;
  checkBrowse();
  if (cur_ > 0) {
    setCurrent(cur_ - 1);
    bof_ = eof_ = false;
  } else {
    bof_ = true;
  }
}

void DataSet::setRecNo(int visibleRow) {
  if (!active_) return;
  // Choosing the current row again does nothing while browsing, but posts an edit in progress.
  if (visibleRow == cur_ && state_ == DataSetState::Browse) return;
  checkBrowse();
  setCurrent(visibleRow);
  bof_ = eof_ = recordCount() == 0;
}

// Editing -------------------------------------------------------------------

void DataSet::ensureBatchBase() {
  // Copies the rows once, before the first change of a batch, for cancelBatch() to restore. Cells
  // can point into text_, so its contents must stay as long as this copy does.
  if (batch_ && !hasBatchBase_) {
    batchCols_ = cols_;
    batchOrder_ = order_;
    hasBatchBase_ = true;
  }
}

void DataSet::edit() {
  requireActive();
  // A second call during an edit is ignored; otherwise buffer_ would take the half-edited row and
  // cancel() could not bring the original back.
  if (state_ != DataSetState::Browse) return;
  if (cur_ < 0) throw DbError(QStringLiteral("没有当前记录"));
  ensureBatchBase();
  buffer_ = rowAt(order_[size_t(rawRowOf(cur_))]);
  modified_.assign(size_t(fieldCount()), false);
  state_ = DataSetState::Edit;
}

void DataSet::append() {
  requireActive();
  checkBrowse();
  ensureBatchBase();
  // The new slot follows the existing slots, not the rows. With slots 0 to 4 and one row removed,
  // order_ has four entries and the new row still gets slot 5.
  const int slot = cols_.empty() ? 0 : int(cols_[0].size());
  for (auto& col : cols_) col.emplace_back();
  order_.push_back(slot);
  // visible_ holds raw rows, so it gets the last position in order_ and not the slot. The new row
  // is shown whether or not it passes the filter, until the next filtering.
  if (useVisible_) visible_.push_back(rawCount() - 1);
  buffer_.clear();
  modified_.assign(size_t(fieldCount()), false);
  state_ = DataSetState::Insert;
  cur_ = recordCount() - 1;
  bof_ = eof_ = false;
  emit dataChanged();
  emit currentChanged(cur_);
}

void DataSet::setField(const QString& name, const Value& v) {
  requireActive();
  const int pos = fieldIndex(name);
  if (pos < 0) throw DbError(QStringLiteral("找不到字段“%1”").arg(name));
  setField(pos, v);
}

void DataSet::setField(int pos, const Value& v) {
  requireActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw DbError(QStringLiteral("数据集不在编辑状态"));
  if (pos < 0 || pos >= fieldCount())
    throw DbError(QStringLiteral("字段序号超出范围：%1").arg(pos));
  if (pos == keyPos_)
    throw DbError(QStringLiteral("字段“%1”由数据库编号，不能修改").arg(fieldName(pos)));
  // The value goes straight into the cell, so views show it before it is posted; buffer_ still has
  // the old row when editing.
  at(order_[size_t(rawRowOf(cur_))], pos) = StoreCell(Normalise(v, fields_[size_t(pos)].kind), text_);
  modified_[size_t(pos)] = true;
  emit rowChanged(cur_);
}

void DataSet::writeUpdate(int slot, const std::vector<bool>& changed) {
  if (keyPos_ < 0)
    throw DbError(QStringLiteral("无法写入：数据集没有表“%1”的自动编号字段").arg(updateTable()));
  QStringList sets;
  std::vector<int> cols;
  for (int c = 0; c < fieldCount(); ++c) {
    // Changed columns of another table, or computed ones, are skipped and live only in memory.
    if (changed[size_t(c)] && writable(c) && c != keyPos_) {
      sets << QuoteName(origin_[size_t(c)]) + QStringLiteral("=?");
      cols.push_back(c);
    }
  }
  if (cols.empty()) return;
  const std::int64_t key = CellValue(at(slot, keyPos_)).toInt();
  // With name and qty changed this reads update T set name=?,qty=? where id=?, with the names
  // quoted. The arguments follow the same column order, the key last.
  const QString sql = QStringLiteral("update %1 set %2 where %3=?")
                          .arg(QuoteName(writeTable_), sets.join(u','), QuoteName(keyColumn_));
  std::vector<Value> args;
  for (int c : cols) args.push_back(CellValue(at(slot, c)));
  args.push_back(Value(key));
  // The engine counts matched rows even if their values stay the same, so 0 means the key is no
  // longer in the table.
  if (runWrite(sql, args) == 0)
    throw DbError(QStringLiteral("找不到要更新的记录（%1=%2）").arg(keyColumn_).arg(key));
  reread(slot, key);
}

void DataSet::writeInsert(int slot, const std::vector<bool>& changed) {
  if (writeTable_.isEmpty()) throw DbError(QStringLiteral("无法写入：数据集不对应单个表"));
  QStringList names, marks;
  std::vector<int> cols;
  for (int c = 0; c < fieldCount(); ++c) {
    if (changed[size_t(c)] && writable(c) && c != keyPos_) {
      names << QuoteName(origin_[size_t(c)]);
      marks << QStringLiteral("?");
      cols.push_back(c);
    }
  }
  // An empty column list is not valid SQL, so a row with no writable change is inserted with the
  // table's defaults.
  const QString sql =
      cols.empty() ? QStringLiteral("insert into %1 default values").arg(QuoteName(writeTable_))
                   : QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(QuoteName(writeTable_), names.join(u','), marks.join(u','));
  std::vector<Value> args;
  for (int c : cols) args.push_back(CellValue(at(slot, c)));
  std::int64_t key = 0;
  if (connection_->isServer()) {
    key = serverInsert(sql, args);
  } else {
    Statement st(connection_->handle(), sql);
    int i = 1;
    for (const Value& v : args) st.bind(i++, v);
    st.step();
    // Read right after the insert, before another statement on this connection can change it.
    key = sqlite3_last_insert_rowid(connection_->handle());
  }
  // The number goes into the cell first and the row is then read back by it, which brings in
  // defaults and trigger changes. Without a key column the row keeps the values as set.
  if (keyPos_ >= 0) {
    at(slot, keyPos_) = StoreCell(Value(key), text_);
    reread(slot, key);
  }
}

void DataSet::writeDelete(const Value& key) {
  if (keyPos_ < 0)
    throw DbError(QStringLiteral("无法删除：数据集没有表“%1”的自动编号字段").arg(updateTable()));
  // The count is ignored: deleting a row that is already gone is no error.
  runWrite(QStringLiteral("delete from %1 where %2=?").arg(QuoteName(writeTable_), QuoteName(keyColumn_)),
           {key});
}

int DataSet::runWrite(const QString& sql, const std::vector<Value>& args) {
  if (connection_->isServer()) return serverWrite(sql, args);
  Statement st(connection_->handle(), sql);
  int i = 1;
  for (const Value& v : args) st.bind(i++, v);
  st.step();
  return sqlite3_changes(connection_->handle());
}

// Reads the written row back, so that it shows what the table holds; false when the table
// no longer holds it.
bool DataSet::reread(int slot, std::int64_t key) {
  QStringList names;
  std::vector<int> cols;
  for (int c = 0; c < fieldCount(); ++c) {
    // Only columns of the write table are read back; joined and computed columns keep their
    // earlier values.
    if (writable(c)) {
      names << QuoteName(origin_[size_t(c)]);
      cols.push_back(c);
    }
  }
  if (cols.empty()) return true;
  const QString sql = QStringLiteral("select %1 from %2 where %3=?")
                          .arg(names.join(u','), QuoteName(writeTable_), QuoteName(keyColumn_));
  if (connection_->isServer()) return serverReread(sql, slot, key, cols);
  Statement st(connection_->handle(), sql);
  st.bind(1, Value(key));
  if (!st.step()) return false;
  for (size_t i = 0; i < cols.size(); ++i)
    at(slot, cols[i]) = ReadCell(st.get(), int(i), fields_[size_t(cols[i])].kind, text_);
  return true;
}

void DataSet::post() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  const bool inserting = state_ == DataSetState::Insert;
  // Flags record that a field was set, not that its value differs, so setting the same value again
  // still writes.
  const bool any = std::find(modified_.begin(), modified_.end(), true) != modified_.end();
  if (!any) {
    // Nothing typed: an edit leaves the row as it was, an untouched new row is dropped.
    if (inserting)
      cancel();
    else
      state_ = DataSetState::Browse;
    return;
  }
  const int slot = order_[size_t(rawRowOf(cur_))];
  if (batch_) {
    // A row has at most one pending Update or Insert. Editing a row inserted in the same batch
    // adds its flags to that Insert instead of queueing an update for a row the table does not
    // have yet.
    auto it = std::find_if(pending_.begin(), pending_.end(), [slot](const auto& p) {
      return p->kind != Pending::Delete && p->slot == slot;
    });
    if (it != pending_.end()) {
      for (size_t c = 0; c < modified_.size(); ++c)
        if (modified_[c]) (*it)->changed[c] = true;
    } else {
      auto p = std::make_unique<Pending>();
      p->kind = inserting ? Pending::Insert : Pending::Update;
      p->slot = slot;
      p->changed = modified_;
      pending_.push_back(std::move(p));
    }
  } else if (inserting) {
    writeInsert(slot, modified_);
  } else {
    writeUpdate(slot, modified_);
  }
  // Reached only when the write succeeded, so after a failure the user can correct the row or
  // cancel.
  state_ = DataSetState::Browse;
  buffer_.clear();
  emit rowChanged(cur_);
}

void DataSet::refreshRecord() {
  requireActive();
  checkBrowse();
  if (cur_ < 0 || keyPos_ < 0) return;
  const int raw = rawRowOf(cur_);
  const int slot = order_[size_t(raw)];
  // A row that another user deleted is not an error: it leaves the set, and the next row, or the
  // last one, becomes current.
  if (reread(slot, CellValue(at(slot, keyPos_)).toInt())) {
    emit rowChanged(cur_);
    return;
  }
  removeRaw(raw);
  cur_ = std::min(cur_, recordCount() - 1);
  bof_ = eof_ = recordCount() == 0;
  emit dataChanged();
  emit currentChanged(cur_);
}

// Takes a raw row out of the set; its slot stays unused until the set closes.
void DataSet::removeRaw(int raw) {
  // Every raw row behind the removed one moves up, and visible_ must follow: removing raw row 2
  // turns {0, 2, 5} into {0, 4}.
  order_.erase(order_.begin() + raw);
  if (useVisible_) {
    visible_.erase(std::remove(visible_.begin(), visible_.end(), raw), visible_.end());
    for (int& r : visible_)
      if (r > raw) --r;
  }
}

void DataSet::cancel() {
  if (state_ == DataSetState::Edit) {
    setRowAt(order_[size_t(rawRowOf(cur_))], buffer_);
    buffer_.clear();
    state_ = DataSetState::Browse;
    emit rowChanged(cur_);
  } else if (state_ == DataSetState::Insert) {
    const int raw = rawRowOf(cur_);
    // Taken before removeRaw(), after which the same raw position belongs to another row or to
    // none.
    const int slot = order_[size_t(raw)];
    removeRaw(raw);
    for (auto& col : cols_) col[size_t(slot)] = Cell();
    state_ = DataSetState::Browse;
    cur_ = std::min(cur_, recordCount() - 1);
    bof_ = eof_ = recordCount() == 0;
    emit dataChanged();
    emit currentChanged(cur_);
  }
}

void DataSet::deleteRecord() {
  requireActive();
  if (state_ == DataSetState::Insert) {
    cancel();
    return;
  }
  // The edit is undone rather than posted, as a write to a row about to be deleted would be
  // wasted.
  if (state_ == DataSetState::Edit) cancel();
  if (cur_ < 0) throw DbError(QStringLiteral("没有当前记录"));
  const int raw = rawRowOf(cur_);
  const int slot = order_[size_t(raw)];
  const Value key = keyPos_ < 0 ? Value() : CellValue(at(slot, keyPos_));
  if (batch_) {
    ensureBatchBase();
    // A row inserted in this batch is not in the table yet, so dropping its pending Insert is
    // enough and no Delete is queued.
    const bool wasInserted =
        std::any_of(pending_.begin(), pending_.end(), [slot](const auto& p) {
          return p->kind == Pending::Insert && p->slot == slot;
        });
    // Refused before any pending change of the row is dropped.
    if (!wasInserted && keyPos_ < 0)
      throw DbError(QStringLiteral("无法删除：数据集没有表“%1”的自动编号字段").arg(updateTable()));
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [slot](const auto& p) {
                                    return p->kind != Pending::Delete && p->slot == slot;
                                  }),
                   pending_.end());
    if (!wasInserted) {
      auto p = std::make_unique<Pending>();
      p->kind = Pending::Delete;
      p->key = key;
      pending_.push_back(std::move(p));
    }
  } else {
    // Throws before the row leaves the set, so a refused delete changes nothing on screen.
    writeDelete(key);
  }
  removeRaw(raw);
  cur_ = std::min(cur_, recordCount() - 1);
  bof_ = eof_ = recordCount() == 0;
  emit dataChanged();
  emit currentChanged(cur_);
}

bool DataSet::hasPendingUpdates() const { return !pending_.empty(); }

void DataSet::updateBatch() {
  requireActive();
  // Posts the open edit first, so it joins this batch.
  checkBrowse();
  if (pending_.empty()) return;
  try {
    // The guard is destroyed before the handler below runs, so the table is already rolled back
    // when finishBatch(false) restores the cells.
    Transaction t(*connection_);
    writeBatch();
    t.commit();
  } catch (...) {
    finishBatch(false);
    throw;
  }
  finishBatch(true);
}

// Neither opens a transaction nor clears pending_. Whoever ends the transaction must report the
// result through finishBatch(), which allows several sets to be written in one transaction.
void DataSet::writeBatch() {
  requireActive();
  checkBrowse();
  written_.clear();
  for (const auto& p : pending_) {
    if (p->kind == Pending::Delete) {
      writeDelete(p->key);
      continue;
    }
    // Saved before the write, which puts a new key and reread values into the cells. After a
    // rollback the row would otherwise show a key the table never kept.
    written_.emplace_back(p->slot, rowAt(p->slot));
    if (p->kind == Pending::Insert)
      writeInsert(p->slot, p->changed);
    else
      writeUpdate(p->slot, p->changed);
  }
}

void DataSet::finishBatch(bool committed) {
  if (!committed) {
    // pending_ and the batch base stay, so the same batch can be tried again or cancelled.
    for (auto& [slot, row] : written_) setRowAt(slot, row);
    written_.clear();
    return;
  }
  written_.clear();
  if (pending_.empty()) return;
  pending_.clear();
  std::vector<std::vector<Cell>>().swap(batchCols_);
  std::vector<int>().swap(batchOrder_);
  hasBatchBase_ = false;
  emit dataChanged();
  emit currentChanged(cur_);
}

void DataSet::cancelBatch() {
  if (!active_) return;
  if (state_ != DataSetState::Browse) cancel();
  pending_.clear();
  if (hasBatchBase_) {
    // Restoring columns and order together undoes edits, deletions and added slots alike.
    cols_ = std::move(batchCols_);
    order_ = std::move(batchOrder_);
    std::vector<std::vector<Cell>>().swap(batchCols_);
    std::vector<int>().swap(batchOrder_);
    hasBatchBase_ = false;
  }
  // Rebuilds visible_, whose positions referred to the order that was just replaced.
  afterReset();
}

// Filtering -----------------------------------------------------------------

std::shared_ptr<FilterExpr> DataSet::compileFilter() const {
  // A blank expression means no expression: every row passes it, and the callback, if set, decides
  // alone.
  if (filterText_.trimmed().isEmpty()) return nullptr;
  return FilterExpr::parse(filterText_, fields_);
}

void DataSet::applyFilter() {
  // With filtering on but neither expression nor callback, order_ is shown directly and visible_
  // stays empty.
  useVisible_ = active_ && filtered_ && (filterExpr_ || onFilterRecord_);
  if (!useVisible_) {
    std::vector<int>().swap(visible_);
    return;
  }
  std::vector<int> rows;
  rows.reserve(order_.size() / 4);
  const FilterExpr* expr = filterExpr_.get();
  size_t slot = 0;
  // Each column's value of the row under test, seen in place (the filter keeps none of them).
  std::vector<Value> seen(cols_.size());
  // slot and seen are captured by reference, so one function serves every row. A returned
  // reference holds only until the same column is asked for again.
  const std::function<const Value&(int)> get = [this, &slot, &seen](int pos) -> const Value& {
    Value& v = seen[size_t(pos)];
    detail::ViewCell(v, cols_[size_t(pos)][slot]);
    return v;
  };
  const int count = rawCount();
  for (int r = 0; r < count; ++r) {
    slot = size_t(order_[size_t(r)]);
    // The expression runs first, so the callback sees only the rows that passed it.
    if (expr && !expr->matches(get)) continue;
    if (onFilterRecord_ && !onFilterRecord_(RecordRef(*this, r))) continue;
    rows.push_back(r);
  }
  // Replaced only when all rows are tested; if the callback throws, afterReset() empties the view
  // instead.
  visible_ = std::move(rows);
}

void DataSet::refilter() {
  if (!active_ || !filtered_) return;
  checkBrowse();
  afterReset();
}

void DataSet::setFilter(const QString& expression) {
  if (active_ && filtered_) {
    checkBrowse();
    const QString old = filterText_;
    filterText_ = expression;
    try {
      filterExpr_ = compileFilter();
    } catch (...) {
      // The old compiled filter was not replaced, so putting its text back keeps the two in step.
      filterText_ = old;
      throw;
    }
    refilter();
  } else {
    // Only stored while the filter is off or the set is closed; a malformed expression then shows
    // up when it is compiled later.
    filterText_ = expression;
    filterExpr_.reset();
  }
}

void DataSet::setFiltered(bool on) {
  if (!on) {
    const bool was = filtered_;
    if (active_ && was) checkBrowse();  // a failing post leaves the filter as it was
    filtered_ = false;
    filterExpr_.reset();
    if (active_ && was) afterReset();
    return;
  }
  if (active_) {
    checkBrowse();
    filterExpr_ = compileFilter();  // a malformed expression leaves the filter off
  }
  // Set before refilter(), which does nothing while the flag is off.
  filtered_ = true;
  refilter();
}

void DataSet::filterBy(const QString& expression) {
  if (expression.isEmpty()) {
    setFiltered(false);
    return;
  }
  setFilter(expression);
  // If filtering was already on, setFilter() has applied the new expression and a second pass
  // would only repeat the work.
  if (!filtered_) setFiltered(true);
}

void DataSet::setOnFilterRecord(FilterRecordFn fn) {
  // An open edit is posted while the old callback still stands, so a failing write leaves the
  // filter unchanged.
  if (active_ && filtered_) checkBrowse();
  onFilterRecord_ = std::move(fn);
  refilter();
}

// Query ---------------------------------------------------------------------

int Query::execSQL() {
  Connection* c = connection();
  if (!c || !c->isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
  if (c->isServer()) return serverExec();
  const QByteArray text = commandText().toUtf8();
  const char* p = text.constData();
  const char* end = p + text.size();
  int total = 0;
  while (p < end) {
    const char* tail = nullptr;
    Statement st(c->handle(), p, int(end - p), &tail);
    // tail points behind the statement just prepared, so the loop walks through a text of several
    // statements.
    p = tail ? tail : end;
    // A piece holding only blanks or a comment, as after the last semicolon, prepares to nothing.
    if (st.empty()) continue;
    bindParams(st);
    while (st.step()) {
    }
    // sqlite3_changes() keeps the count of the last write. After an update of 3 rows, a select in
    // the same text would otherwise add 3 again.
    if (!sqlite3_stmt_readonly(st.get())) total += sqlite3_changes(c->handle());
  }
  return total;
}

int Query::execSQLEach(const std::function<bool()>& next) {
  Connection* c = connection();
  if (!c || !c->isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
  int total = 0;
  if (!c->handle()) {  // not the file engine: one statement at a time
    while (next()) total += execSQL();
    return total;
  }
  const QByteArray text = commandText().toUtf8();
  const char* tail = nullptr;
  Statement st(c->handle(), text.constData(), int(text.size()), &tail);
  // The statement can be kept prepared only if nothing but blanks follows it; otherwise each round
  // goes through execSQL().
  const bool single = !st.empty() && (!tail || QByteArray(tail).trimmed().isEmpty());
  if (!single) {
    while (next()) total += execSQL();
    return total;
  }
  while (next()) {
    // next() is expected to set the parameters for its round. Every placeholder is bound again, so
    // no value is left over from the round before.
    bindParams(st);
    while (st.step()) {
    }
    if (!sqlite3_stmt_readonly(st.get())) total += sqlite3_changes(c->handle());
    // Without the reset the engine would refuse new bindings in the next round.
    sqlite3_reset(st.get());
  }
  return total;
}

}  // namespace db
