#pragma once
// Internal to platform/db: the server engine's C API (libpq) and small helpers over it.
#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/translate.h"
#include "platform/db/value.h"

namespace db::engine {

// Type oids the data layer tells apart.
enum : Oid {
  kBoolOid = 16, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kTextOid = 25, kOidOid = 26,
  kFloat4Oid = 700, kFloat8Oid = 701, kBpcharOid = 1042, kVarcharOid = 1043, kDateOid = 1082,
  kTimestampOid = 1114, kTimestampTzOid = 1184, kNumericOid = 1700,
};

// The server's message for the connection, trimmed.
QString ServerMessage(PGconn* conn);

// Owns a result.
class ServerResult {
 public:
  explicit ServerResult(PGresult* r = nullptr) : r_(r) {}
  ~ServerResult() { PQclear(r_); }
  ServerResult(ServerResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  ServerResult& operator=(ServerResult&& o) noexcept {
    std::swap(r_, o.r_);
    return *this;
  }
  PGresult* get() const { return r_; }
  int rows() const { return PQntuples(r_); }
  // Rows a change touched (0 for anything else).
  int changes() const;

 private:
  PGresult* r_;
};

// Parameter values in the server's text form; dates typed date, money numeric, the rest
// left to the server to infer from where they stand.
class ServerParams {
 public:
  explicit ServerParams(const std::vector<Value>& values);
  int count() const { return int(values_.size()); }
  const Oid* types() const { return types_.data(); }
  const char* const* values() const { return pointers_.data(); }
  // Parameters of unknown type are sent as text after the server could not infer them.
  void untyped() {
    for (Oid& t : types_)
      if (t == 0) t = kTextOid;
  }

 private:
  std::vector<QByteArray> values_;
  std::vector<const char*> pointers_;
  std::vector<Oid> types_;
};

// The values of `statement`'s parameters, from named values and positional ones.
std::vector<Value> ParamValues(const ServerStatement& statement,
                               const std::function<Value(const QString&)>& named,
                               const std::vector<Value>& positional = {});

// Runs one translated statement; throws DbError with the server's message.
// With `asText`, parameters of unknown type go as text from the start.
ServerResult RunOnServer(PGconn* conn, const ServerStatement& statement,
                         const std::vector<Value>& values, bool asText = false);
// Prepares one translated statement (unnamed) without running it; parameters the server
// cannot type from where they stand are taken as text, as when running.
void PrepareOnServer(PGconn* conn, const ServerStatement& statement);
// Runs a text of statements without parameters.
int ExecOnServer(PGconn* conn, const QString& sql);

// The server could not type a parameter from where it stands (to be sent again as text).
bool UntypedParameter(const PGresult* r);

// The text of a failed result, trimmed.
QString ResultMessage(const PGresult* r);

}  // namespace db::engine
