/*
 * Runs statements on the server through libpq and turns its failures into DbError. A text is first
 * translated into statements with $n markers, ParamValues lines values up with those markers,
 * ServerParams lays them out as the arrays libpq takes, and RunOnServer sends them and returns a
 * result that frees itself. Type inference is left to the server where possible; when it cannot
 * settle a type, the statement goes again with the undecided parameters as text.
 */
#include "platform/db/pgengine.h"

#include <QLocale>
#include <cstdlib>

namespace db::engine {

QString ServerMessage(PGconn* conn) {
  if (!conn) return QStringLiteral("数据库连接未打开");
  return QString::fromUtf8(PQerrorMessage(conn)).simplified();  // its lines on one line
}

QString ResultMessage(const PGresult* r) {
  if (!r) return QStringLiteral("服务器没有回应");
  return QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
}

int ServerResult::changes() const {
  const char* n = r_ ? PQcmdTuples(r_) : "";
  // The count text is empty for statements that have no row count, such as CREATE TABLE; that
  // reads as 0.
  return *n ? std::atoi(n) : 0;
}

ServerParams::ServerParams(const std::vector<Value>& values) {
  values_.reserve(values.size());
  for (const Value& v : values) {
    // Type 0 asks the server to infer: an integer 5 goes as "5" and takes its type from the
    // expression around it. Null stays at 0 too.
    Oid type = 0;
    QByteArray text;
    switch (v.type()) {
      case ValueType::Null:
        break;
      case ValueType::Integer:
        text = QByteArray::number(qlonglong(v.toInt()));
        break;
      case ValueType::Real:
        type = kNumericOid;
        // The shortest digits that read back as the same double, so 0.1 reaches numeric as 0.1 and
        // not as its long binary expansion.
        text = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
        break;
      case ValueType::Date:
        type = kDateOid;
        text = v.toString().toUtf8();
        break;
      case ValueType::Text:
        text = v.toString().toUtf8();
        break;
    }
    types_.push_back(type);
    values_.push_back(v.isNull() ? QByteArray() : text);
  }
  pointers_.reserve(values.size());
  // A null pointer means SQL NULL to libpq, while an empty text still has a pointer to its
  // terminating zero and arrives as an empty string. The pointers lead into values_, so its texts
  // must stay unchanged while they are in use; untyped() touches only types_.
  for (size_t i = 0; i < values.size(); ++i)
    pointers_.push_back(values[i].isNull() ? nullptr : values_[i].constData());
}

std::vector<Value> ParamValues(const ServerStatement& statement,
                               const std::function<Value(const QString&)>& named,
                               const std::vector<Value>& positional) {
  std::vector<Value> out;
  out.reserve(size_t(statement.params.size()));
  for (const QString& name : statement.params) {
    if (name.startsWith(u'?')) {
      // "?2" takes positional[1]; a marker beyond the given values becomes Null, not an error.
      const size_t i = size_t(name.mid(1).toInt() - 1);
      out.push_back(i < positional.size() ? positional[i] : Value());
    } else {
      out.push_back(named ? named(name) : Value());
    }
  }
  return out;
}

namespace {

bool Failed(const PGresult* r) {
  const ExecStatusType s = PQresultStatus(r);
  return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_SINGLE_TUPLE;
}

// A failed statement's error: a unique index refusal as its own kind, as the file gives it.
[[noreturn]] void FailWith(const PGresult* r) {
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  if (state && qstrcmp(state, "23505") == 0) throw UniqueViolation(ResultMessage(r));
  throw DbError(ResultMessage(r));
}

}  // namespace

// The SQLSTATEs are indeterminate datatype, ambiguous parameter and ambiguous function; the last
// arises when untyped arguments fit several overloads equally well.
bool UntypedParameter(const PGresult* r) {
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  return state && (qstrcmp(state, "42P18") == 0 || qstrcmp(state, "42P08") == 0 ||
                   qstrcmp(state, "42725") == 0);
}

ServerResult RunOnServer(PGconn* conn, const ServerStatement& statement,
                         const std::vector<Value>& values, bool asText) {
  if (!conn) throw DbError(QStringLiteral("数据库连接未打开"));
  ServerParams params(values);
  if (asText) params.untyped();
  for (int attempt = 0;; ++attempt) {
    ServerResult r(PQexecParams(conn, statement.sql.constData(), params.count(), params.types(),
                                params.values(), nullptr, nullptr, 0));
    if (!r.get()) throw DbError(ServerMessage(conn));
    if (!Failed(r.get())) return r;
    // One retry only, and only outside a transaction: inside one, the first error has already
    // aborted it and the server would refuse the second attempt as well. Callers in a transaction
    // can pass asText to avoid that first failure.
    if (attempt == 0 && UntypedParameter(r.get()) && PQtransactionStatus(conn) == PQTRANS_IDLE) {
      params.untyped();
      continue;
    }
    FailWith(r.get());
  }
}

void PrepareOnServer(PGconn* conn, const ServerStatement& statement) {
  if (!conn) throw DbError(QStringLiteral("数据库连接未打开"));
  ServerResult r(PQprepare(conn, "", statement.sql.constData(), 0, nullptr));
  if (r.get() && !Failed(r.get())) return;
  if (r.get() && UntypedParameter(r.get())) {
    // Here every parameter is declared as text, since no values are at hand to tell dates or
    // numbers apart.
    const std::vector<Oid> text(size_t(statement.params.size()), kTextOid);
    r = ServerResult(PQprepare(conn, "", statement.sql.constData(), int(text.size()), text.data()));
    if (r.get() && !Failed(r.get())) return;
  }
  throw DbError(r.get() ? ResultMessage(r.get()) : ServerMessage(conn));
}

// Statements go one at a time in text order, and the first failure throws, so the later ones are
// not sent.
int ExecOnServer(PGconn* conn, const QString& sql) {
  int total = 0;
  for (const ServerStatement& s : TranslateForServer(sql)->statements)
    total += RunOnServer(conn, s, {}).changes();
  return total;
}

}  // namespace db::engine
