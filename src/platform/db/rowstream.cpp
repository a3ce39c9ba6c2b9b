/*
 * Streams a query's rows to a callback, one at a time, from whichever engine the connection uses.
 * The file engine is stepped through a prepared statement, while the server is put in single-row
 * mode and sends one result per row. Both are shown to the callback through RowView, whose cells
 * point into engine memory that the next row replaces or frees.
 */
#include "platform/db/rowstream.h"

#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/pgengine.h"

namespace db {

namespace {

class FileRow : public RowView {
 public:
  explicit FileRow(sqlite3_stmt* st) : st_(st) {}
  int count() const override { return sqlite3_column_count(st_); }
  QByteArrayView cell(int column) const override {
    // The text must be asked for before the byte count, because this call may convert the value
    // and the count is that of the converted text. A null pointer means Null; an empty string
    // gives a non-null view of length 0.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(st_, column)) : QByteArrayView();
  }

 private:
  sqlite3_stmt* st_;
};

class ServerRow : public RowView {
 public:
  explicit ServerRow(const PGresult* r) : r_(r) {}
  int count() const override { return PQnfields(r_); }
  QByteArrayView cell(int column) const override {
    // PQgetvalue gives an empty string for Null as well, so Null has to be tested first. The row
    // is always 0, as each result carries one row.
    if (PQgetisnull(r_, 0, column)) return QByteArrayView();
    return QByteArrayView(PQgetvalue(r_, 0, column), PQgetlength(r_, 0, column));
  }

 private:
  const PGresult* r_;
};

// The rest of a single-row result stream, read and dropped so the connection is usable again.
void Drain(PGconn* conn) {
  while (PGresult* r = PQgetResult(conn)) PQclear(r);
}

void StreamFromServer(PGconn* conn, const QString& sql,
                      const std::function<void(const RowView&)>& row) {
  const auto translated = engine::TranslateForServer(sql);
  if (translated->statements.size() != 1)
    throw DbError(QStringLiteral("只能逐行读取一条语句：%1").arg(sql));
  if (!PQsendQueryParams(conn, translated->statements.front().sql.constData(), 0, nullptr,
                         nullptr, nullptr, nullptr, 0))
    throw DbError(engine::ServerMessage(conn));
  // Single-row mode can only be chosen straight after sending, before the first PQgetResult.
  if (!PQsetSingleRowMode(conn)) {
    Drain(conn);
    throw DbError(engine::ServerMessage(conn));
  }
  QString failure;
  while (PGresult* r = PQgetResult(conn)) {
    engine::ServerResult held(r);
    const ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_SINGLE_TUPLE) {
      // After a failure the remaining rows are still fetched but no longer passed on; stopping
      // early would leave the connection busy for the next statement. The first failure is the one
      // reported.
      if (failure.isEmpty()) {
        try {
          row(ServerRow(r));
        } catch (const DbError& e) {
          failure = e.message();  // the stream is read to its end before the error goes on
        }
      }
    } else if (s != PGRES_TUPLES_OK && failure.isEmpty()) {
      failure = engine::ResultMessage(r);
    }
  }
  if (!failure.isEmpty()) throw DbError(failure);
}

}  // namespace

void ForEachRow(Connection& c, const QString& sql, const std::function<void(const RowView&)>& row) {
  if (!c.isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
  if (c.isServer()) return StreamFromServer(c.serverHandle(), sql, row);
  engine::Statement st(c.handle(), sql);
  // One view serves the whole loop, since it reads whatever row the statement currently stands on.
  const FileRow view(st.get());
  while (st.step()) row(view);
}

}  // namespace db
