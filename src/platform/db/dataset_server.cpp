// The data set's reading and writing on the server engine.
#include <QRegularExpression>
#include <cstdlib>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/filter.h"
#include "platform/db/pgengine.h"
#include "platform/db/textcells.h"

namespace db {

using detail::Cell;
using detail::ColumnTexts;
using detail::TextStore;
using namespace engine;

namespace {

// Chooses the kind from the server type alone, so it does not return AutoNumber. Booleans count as
// Integer, numeric becomes Real, and a type not listed here is kept as Text.
ColumnKind KindOfType(Oid type) {
  switch (type) {
    case kBoolOid:
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
      return ColumnKind::Integer;
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
      return ColumnKind::Real;
    case kDateOid:
    case kTimestampOid:
    case kTimestampTzOid:
      return ColumnKind::Date;
    default:
      return ColumnKind::Text;
  }
}

// Returns true only when all n characters are digits after an optional sign; `out` is written on
// success alone, so a rejected value leaves the caller's cell as it was.
bool ParseInteger(const char* p, int n, std::int64_t& out) {
  if (n <= 0) return false;
  int i = 0;
  bool negative = false;
  if (p[0] == '-' || p[0] == '+') {
    negative = p[0] == '-';
    i = 1;
    if (n == 1) return false;
  }
  std::uint64_t v = 0;
  for (; i < n; ++i) {
    // The unsigned subtraction lets one test cover both sides: characters below '0' wrap round to
    // a huge number and those above '9' exceed 9. The second test keeps v * 10 + d from wrapping
    // past 64 bits.
    const unsigned d = unsigned(p[i] - '0');
    if (d > 9 || v > (UINT64_MAX - d) / 10) return false;
    v = v * 10 + d;
  }
  out = negative ? -std::int64_t(v) : std::int64_t(v);
  return true;
}

// A value in the server's text form, decoded into `cell` (a Null one) as a cell of `kind`.
void TextCell(Cell& cell, const char* p, int n, Oid type, ColumnKind kind, TextStore& store,
              ColumnTexts* texts) {
  // The type is set only once a value has parsed. One that does not parse in its column's kind
  // breaks out of the switch and is stored as text, so its content is kept rather than turned into
  // Null.
  switch (kind) {
    case ColumnKind::Integer:
    case ColumnKind::AutoNumber:
      // The server writes booleans as "t" and "f", which ParseInteger would reject; they become 1
      // and 0.
      if (type == kBoolOid) {
        cell.type = ValueType::Integer;
        cell.integer = (n > 0 && p[0] == 't') ? 1 : 0;
        return;
      }
      if (ParseInteger(p, n, cell.integer)) {
        cell.type = ValueType::Integer;
        return;
      }
      break;
    case ColumnKind::Real: {
      if (detail::ParseShortDecimal(p, n, cell.real)) {
        cell.type = ValueType::Real;
        return;
      }
      char* end = nullptr;
      const double d = std::strtod(p, &end);  // the server's values end in a zero byte
      // The whole value must be consumed: for "1.5x" strtod stops before the x, `end` falls short
      // of p + n, and the value goes to the text path.
      if (end == p + n) {
        cell.type = ValueType::Real;
        cell.real = d;
        return;
      }
      break;
    }
    case ColumnKind::Date:
      if (detail::ParseDateDay(p, n, cell.integer)) {
        cell.type = ValueType::Date;
        return;
      }
      break;
    case ColumnKind::Text:
      break;
  }
  if (texts)
    texts->read(cell, p, n, store);
  else
    detail::StoreText(cell, p, n, store);
}

// Translates the text and insists on exactly one statement, since the callers read a single
// result. Query::serverExec, which accepts several, calls TranslateForServer itself.
ServerStatement OneStatement(const QString& sql) {
  auto t = TranslateForServer(sql);
  if (t->statements.empty()) throw DbError(QStringLiteral("数据集没有查询语句"));
  if (t->statements.size() > 1)
    throw DbError(QStringLiteral("一次只能执行一条语句：%1").arg(sql));
  return t->statements.front();
}

// A name in the statements' own form, for texts that go through the translation.
QString Bracketed(const QString& name) {
  // A closing bracket inside the name is doubled so that it does not end the quoting: a]b becomes
  // [a]]b].
  return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
}

// A name as the server's catalogue functions read it.
QString QuoteLiteralName(const QString& name) {
  // to_regclass parses its argument as an identifier and folds unquoted letters to lower case.
  // Quoting keeps the case, and a dot stays part of the one name: Order.Items becomes
  // "Order.Items".
  QString s = name;
  s.replace(u'"', QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

// One statement read row by row (single-row mode): one round trip, bounded memory, and the
// server sends the next rows while this side decodes. The connection is left with nothing
// pending.
class RowReader {
 public:
  // Sends the statement; throws DbError when it cannot be sent.
  RowReader(PGconn* conn, const ServerStatement& st, const ServerParams& params) : conn_(conn) {
    // Parameters and results both travel as text (the last argument 0), which is the form TextCell
    // decodes. Single-row mode can only be chosen right after sending, before the first
    // PQgetResult.
    if (!PQsendQueryParams(conn, st.sql.constData(), params.count(), params.types(),
                           params.values(), nullptr, nullptr, 0) ||
        !PQsetSingleRowMode(conn)) {
      // The message is taken before draining, because further libpq calls may replace it. The
      // explicit drain is needed since a constructor that throws does not get its destructor run.
      const QString message = ServerMessage(conn);
      drain();
      throw DbError(message);
    }
  }
  ~RowReader() { drain(); }
  RowReader(const RowReader&) = delete;
  RowReader& operator=(const RowReader&) = delete;

  // The next result: a row, the empty one after the last row, or the failure; an empty
  // result at the end.
  ServerResult next() {
    // Once the null result has been seen, PQgetResult is not called again, so calling next() or
    // drain() after the end does no harm.
    ServerResult r(ended_ ? nullptr : PQgetResult(conn_));
    ended_ = !r.get();
    return r;
  }

 private:
  // libpq accepts no new command until PQgetResult has returned null, so abandoned rows are read
  // and dropped here, also when an exception leaves the reading loop.
  void drain() {
    while (!ended_) ended_ = !next().get();
  }

  PGconn* conn_;
  bool ended_ = false;
};

}  // namespace

Value DataSet::paramValue(const QString& name) const { return params_.value(name); }

namespace {

// A plain read of one table comes in key order, as the file gives it; the server would
// give rows in the order it last wrote them.
QString InKeyOrder(const QString& sql, const QString& key) {
  // Any of these words anywhere in the text, even inside a subquery or a string, leaves the
  // statement alone. Sorting by the key could clash with grouping, aggregates, distinct or a
  // union, and after a limit or a semicolon the added clause would be misplaced.
  static const QRegularExpression own(
      QStringLiteral(R"(\b(order|group)\s+by\b|\bunion\b|\blimit\b|\bdistinct\b|\b(count|sum|max|min|avg)\s*\(|;)"),
      QRegularExpression::CaseInsensitiveOption);
  // With key id, "select * from t" becomes "select * from t order by [id]"; the brackets are
  // resolved by the later translation.
  if (key.isEmpty() || own.match(sql).hasMatch()) return sql;
  return sql + QStringLiteral(" order by ") + Bracketed(key);
}

}  // namespace

// Fills fields, cells and row order from one run of the statement. The name indexes are added to
// and not cleared here, so entries of an earlier opening must be gone beforehand. A failure after
// the first rows throws with the cells read so far still in cols_ and text_.
void DataSet::readFromServer() {
  PGconn* conn = connection_->serverHandle();
  const QString table = updateTable();
  const ServerStatement st =
      OneStatement(table.isEmpty() ? sql_ : InKeyOrder(sql_, serverKeyColumn(table)));

  std::vector<Oid> types;
  std::vector<ColumnKind> kinds;
  std::vector<ColumnTexts> texts;
  std::vector<std::pair<Oid, int>> origins;
  int n = 0;
  bool setUp = false;
  // Runs on the first good result, which describes the columns even when it holds no row, so an
  // empty table still gets its fields.
  auto setUpFields = [&](const PGresult* r) {
    n = PQnfields(r);
    fields_.assign(size_t(n), FieldInfo{});
    origin_.assign(size_t(n), QString());
    types.resize(size_t(n));
    kinds.resize(size_t(n));
    texts = std::vector<ColumnTexts>(size_t(n));
    origins.resize(size_t(n));
    cols_.assign(size_t(n), {});
    // Reserves a little more than the last opening read: 1000 rows give room for 1000 + 62 + 16 =
    // 1078, so a slightly grown table loads without reallocating.
    if (rowsHint_ > 0)
      for (auto& col : cols_) col.reserve(rowsHint_ + rowsHint_ / 16 + 16);
    for (int c = 0; c < n; ++c) {
      FieldInfo& f = fields_[size_t(c)];
      f.name = QString::fromUtf8(PQfname(r, c));
      types[size_t(c)] = PQftype(r, c);
      f.kind = kinds[size_t(c)] = KindOfType(types[size_t(c)]);
      origins[size_t(c)] = {PQftable(r, c), PQftablecol(r, c)};
    }
    setUp = true;
  };

  auto decode = [&](const PGresult* raw) {
    const int rows = PQntuples(raw);
    for (int row = 0; row < rows; ++row)
      for (int c = 0; c < n; ++c) {
        // A cell is added for Null as well; every column must stay equally long, because a row's
        // slot is its index in each of them.
        Cell& cell = cols_[size_t(c)].emplace_back();
        if (!PQgetisnull(raw, row, c))
          TextCell(cell, PQgetvalue(raw, row, c), PQgetlength(raw, row, c), types[size_t(c)],
                   kinds[size_t(c)], text_, &texts[size_t(c)]);
      }
  };
  // One statement, row by row: a short read is one round trip, a long one decoded while the
  // server still sends.
  ServerParams params(ParamValues(st, [this](const QString& name) { return paramValue(name); }));
  QString error;
  for (int attempt = 0;; ++attempt) {
    error.clear();
    bool untyped = false;
    {
      // The reader's scope ends before the transaction status is checked below: its destructor
      // finishes the command, and until then the connection would report itself busy instead of
      // idle.
      RowReader reader(conn, st, params);
      for (ServerResult r = reader.next(); r.get(); r = reader.next()) {
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
          // After a failure the remaining results are still fetched but not decoded, and the first
          // message is the one reported.
          if (!error.isEmpty()) continue;
          if (!setUp) setUpFields(r.get());
          decode(r.get());
        } else if (error.isEmpty()) {
          // Only a failure before any row counts, so the second attempt starts with no cells
          // stored and cannot duplicate rows.
          untyped = !setUp && UntypedParameter(r.get());
          error = ResultMessage(r.get());
        }
      }
    }
    // A parameter the server cannot type from where it stands goes again as text, unless
    // the failure spoilt a transaction.
    if (untyped && attempt == 0 && PQtransactionStatus(conn) == PQTRANS_IDLE) {
      params.untyped();
      continue;
    }
    break;
  }
  if (!error.isEmpty()) throw DbError(error);

  // The catalogue names behind the columns, asked once per connection.
  for (int c = 0; c < n; ++c) {
    const auto [table, column] = origins[size_t(c)];
    // Expressions have no table, and system columns have numbers below 1; both keep an empty table
    // and origin.
    if (table == InvalidOid || column <= 0) continue;
    // Table and column share one key: table 16384, column 3 gives 16384 * 65536 + 3 = 1073741827.
    // Column numbers start at 1, so the key with low bits 0 is free for the table's own name.
    const quint64 tableKey = quint64(table) << 16;
    const quint64 columnKey = tableKey | quint64(column);
    auto& names = connection_->serverNames_;
    // One query stores the names of all the table's columns, so its other fields find theirs
    // without asking. Testing the column rather than the table makes a column added later trigger
    // a new query.
    if (!names.contains(columnKey)) {
      static const ServerStatement ask{
          "select a.attnum, a.attname, c.relname from pg_class c join pg_attribute a on "
          "a.attrelid = c.oid where c.oid = $1 and a.attnum > 0 and not a.attisdropped",
          {"?1"}};
      const ServerResult r = RunOnServer(conn, ask, {Value(std::int64_t(table))});
      for (int row = 0; row < r.rows(); ++row) {
        names.insert(tableKey | quint64(std::atoi(PQgetvalue(r.get(), row, 0))),
                     QString::fromUtf8(PQgetvalue(r.get(), row, 1)));
        names.insert(tableKey, QString::fromUtf8(PQgetvalue(r.get(), row, 2)));
      }
    }
    fields_[size_t(c)].table = names.value(tableKey);
    origin_[size_t(c)] = names.value(columnKey);
  }
  for (int c = 0; c < n; ++c) {
    const FieldInfo& f = fields_[size_t(c)];
    fieldIndex_.insert(f.name, c);
    const QString lower = f.name.toLower();
    // The first field keeps the lower-case entry: with ID at 0 and id at 2, "id" stays mapped to 0
    // here, while the exact index tells them apart.
    if (!fieldIndexLower_.contains(lower)) fieldIndexLower_.insert(lower, c);
  }
  findKey();
  filterExpr_ = filtered_ ? compileFilter() : nullptr;

  const size_t rows = cols_.empty() ? 0 : cols_[0].size();
  // Gives memory back when the reservation proved far too large: after a hint of 1000, reading 400
  // rows shrinks (1000 > 864), reading 500 does not (1000 < 1064).
  if (rowsHint_ > 2 * rows + 64)
    for (auto& col : cols_) col.shrink_to_fit();
  rowsHint_ = rows;
  order_.resize(rows);
  // Raw rows start out equal to their slots.
  for (size_t r = 0; r < rows; ++r) order_[r] = int(r);
}

// Finds the table's first identity column, or an empty name when it has none or to_regclass does
// not know the table. The empty answer is cached too, so such tables are asked about once per
// connection.
QString DataSet::serverKeyColumn(const QString& table) {
  auto& keys = connection_->serverKeys_;
  if (auto it = keys.constFind(table); it != keys.constEnd()) return it.value();
  static const ServerStatement ask{
      "select attname from pg_attribute where attrelid = to_regclass($1) and attnum > 0 and "
      "attidentity <> '' and not attisdropped order by attnum limit 1",
      {"?1"}};
  const ServerResult r =
      RunOnServer(connection_->serverHandle(), ask, {Value(QuoteLiteralName(table))});
  const QString key = r.rows() > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
  keys.insert(table, key);
  return key;
}

// Runs one statement with positional arguments and returns the rows changed, also leaving the
// count on the connection.
int DataSet::serverWrite(const QString& sql, const std::vector<Value>& args) {
  const ServerStatement st = OneStatement(sql);
  const ServerResult r = RunOnServer(connection_->serverHandle(), st, ParamValues(st, {}, args));
  return connection_->serverChanges_ = r.changes();
}

std::int64_t DataSet::serverInsert(const QString& sql, const std::vector<Value>& args) {
  // The server hands back the new key through a returning clause on the insert itself, which
  // spares a second query.
  const QString text =
      keyColumn_.isEmpty() ? sql : sql + QStringLiteral(" returning ") + Bracketed(keyColumn_);
  const ServerStatement st = OneStatement(text);
  const ServerResult r = RunOnServer(connection_->serverHandle(), st, ParamValues(st, {}, args));
  connection_->serverChanges_ = r.changes();
  // Without a key column or a returned row, the connection's earlier insert id stays and is what
  // the caller gets.
  if (!keyColumn_.isEmpty() && r.rows() > 0)
    connection_->serverInsertId_ = std::atoll(PQgetvalue(r.get(), 0, 0));
  return connection_->serverInsertId_;
}

// Result column i goes to field cols[i], so `sql` must select its columns in the order of `cols`.
// False means the key matched no row, and the slot is then untouched.
bool DataSet::serverReread(const QString& sql, int slot, std::int64_t key,
                           const std::vector<int>& cols) {
  const ServerStatement st = OneStatement(sql);
  const ServerResult r =
      RunOnServer(connection_->serverHandle(), st, ParamValues(st, {}, {Value(key)}));
  if (r.rows() == 0) return false;
  for (size_t i = 0; i < cols.size(); ++i) {
    const int c = int(i);
    // Starting from a fresh Null cell lets a value that has become Null replace the old one. The
    // kind comes from the field, so the cell is decoded as the field is typed now.
    Cell cell;
    if (!PQgetisnull(r.get(), 0, c))
      TextCell(cell, PQgetvalue(r.get(), 0, c), PQgetlength(r.get(), 0, c), PQftype(r.get(), c),
               fields_[size_t(cols[i])].kind, text_, nullptr);
    at(slot, cols[i]) = cell;
  }
  return true;
}

int Query::serverExec() {
  Connection* c = connection();
  int total = 0;
  // Statements run in order, each taking its parameters from the same named values. No transaction
  // is opened here around them.
  for (const ServerStatement& st : TranslateForServer(commandText())->statements) {
    const ServerResult r = RunOnServer(c->serverHandle(), st,
                                       ParamValues(st, [this](const QString& n) { return paramValue(n); }));
    // The server reports a row count for a select as well; leaving it out makes the total count
    // only rows changed.
    if (qstrncmp(PQcmdStatus(r.get()), "SELECT", 6) != 0) total += r.changes();
  }
  c->serverChanges_ = total;
  return total;
}

}  // namespace db
