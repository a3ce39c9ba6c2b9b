#pragma once
// Filter expressions over a record set:
//   [column] or bare names; = <> < > <= >=; like with * (or %) as any run and ? / _ as one char;
//   and, or, not, parentheses; 'text' with '' for a quote; numbers; dates compare as dates
//   against date columns. A comparison with Null is false (so not ([x]='a') holds where x is Null).
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/value.h"

namespace db {

struct FieldInfo;

// Deepest nesting of parentheses and `not` an expression may have.
constexpr int kMaxFilterDepth = 200;

class FilterExpr {
 public:
  // Parses the expression against the given fields; throws DbError naming the expression
  // when it is malformed, names an unknown column or nests deeper than kMaxFilterDepth.
  static std::shared_ptr<FilterExpr> parse(const QString& text, const std::vector<FieldInfo>& fields);
  virtual ~FilterExpr() = default;
  // Evaluates against one record: getter(pos) gives the value of column pos.
  virtual bool matches(const std::function<const Value&(int)>& getter) const = 0;
  // Faster form over a row of values in column order.
  virtual bool matchesRow(const std::vector<Value>& row) const = 0;
};

// 'text' with every quote doubled: the only way typed text enters an expression.
QString QuotedLiteral(const QString& text);
// A like-pattern literal that matches `text` anywhere: '*text*', with typed wildcard
// characters (* % ? _ [) made literal.
QString ContainsLiteral(const QString& text);
// Escapes wildcard characters of typed text so that like matches them literally
// (used inside a like pattern; does not add quotes).
QString EscapeLikeText(const QString& text);

}  // namespace db
