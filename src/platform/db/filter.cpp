// Filter expressions: tokenizer, recursive-descent parser and a tree evaluated per row.
//
// Grammar (keywords case-insensitive):
//   expr    := and { "or" and }
//   and     := not { "and" not }
//   not     := "not" not | "(" expr ")" | compare
//   compare := operand ( "=" | "<>" | "!=" | "<" | ">" | "<=" | ">=" ) operand
//            | operand [ "not" ] "like" 'pattern'
//   operand := [column] | bare-name | 'text' | number | #yyyy-mm-dd#
//
// A comparison involving Null is false, whatever the operator, and so is a like on Null;
// "not" simply inverts, so not ([x] = 'a') holds for a row whose x is Null.
// Numbers compare as numbers, dates (a 'yyyy-mm-dd' text or #yyyy-mm-dd# literal against a
// date value) as dates, texts by code point with = exact. Like patterns: * and % any run,
// ? and _ one character, [abc] / [a-z] / [!abc] one character of (not of) a class; Latin
// letters match regardless of case.
#include "platform/db/filter.h"

#include <cmath>

#include "platform/db/dataset.h"
#include "platform/db/error.h"

namespace db {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// Gives the operator for swapped operands, so that 5 < [x] can be stored as [x] > 5; Eq and Ne
// read the same both ways.
Op Flip(Op op) {
  switch (op) {
    case Op::Lt:
      return Op::Gt;
    case Op::Gt:
      return Op::Lt;
    case Op::Le:
      return Op::Ge;
    case Op::Ge:
      return Op::Le;
    default:
      return op;
  }
}

template <typename T>
bool Holds(Op op, const T& a, const T& b) {
  switch (op) {
    case Op::Eq:
      return a == b;
    case Op::Ne:
      return !(a == b);
    case Op::Lt:
      return a < b;
    case Op::Gt:
      return b < a;
    case Op::Le:
      return !(b < a);
    case Op::Ge:
      return !(a < b);
  }
  return false;
}

bool HoldsCmp(Op op, int c) {  // c: <0, 0, >0
  switch (op) {
    case Op::Eq:
      return c == 0;
    case Op::Ne:
      return c != 0;
    case Op::Lt:
      return c < 0;
    case Op::Gt:
      return c > 0;
    case Op::Le:
      return c <= 0;
    case Op::Ge:
      return c >= 0;
  }
  return false;
}

bool ParseNumber(const QString& s, double& out) {
  bool ok = false;
  out = s.trimmed().toDouble(&ok);
  return ok && std::isfinite(out);
}

// Case folding for Latin letters only (ASCII and Latin-1); other characters are exact.
inline char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  // C0 to DE holds the Latin-1 capitals, 32 below their small forms: C9 (É) becomes E9 (é). D7 is
  // the multiplication sign and has no small form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  return c;
}

// A compiled like pattern.
class LikeMatcher {
 public:
  // One pattern position. `c` and `ranges` are stored folded by compile(), and the tested
  // character must be folded too; at() does that.
  struct Elem {
    enum Kind { Char, One, Class } kind;
    char16_t c = 0;
    bool negate = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;
    bool matches(char16_t t) const {
      switch (kind) {
        case Char:
          return c == t;
        case One:
          return true;
        case Class: {
          bool in = false;
          for (const auto& [lo, hi] : ranges) in = in || (t >= lo && t <= hi);
          return in != negate;
        }
      }
      return false;
    }
  };
  using Segment = std::vector<Elem>;

  // Returns false for a malformed pattern (an unclosed or empty class).
  bool compile(const QString& pattern) {
    // Segments are the runs between stars: "ab*c" gives "ab" and "c". The first is tied to the
    // start of the text and the last to its end; either may be empty.
    segments_.assign(1, Segment{});
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
      const char16_t ch = pattern[i].unicode();
      if (ch == u'*' || ch == u'%') {
        // Adjacent stars collapse into one break: after "a*" the last segment is empty, so a
        // second star adds nothing. The size test lets a leading star open a second segment,
        // leaving an empty first one.
        if (!segments_.back().empty() || segments_.size() == 1) segments_.emplace_back();
        continue;
      }
      Elem e{Elem::Char, 0, false, {}};
      if (ch == u'?' || ch == u'_') {
        e.kind = Elem::One;
      } else if (ch == u'[') {
        const int close = int(pattern.indexOf(u']', i + 1));
        if (close < 0) return false;
        int j = i + 1;
        e.kind = Elem::Class;
        if (j < close && (pattern[j] == u'!' || pattern[j] == u'^') && close - j > 1) {
          e.negate = true;
          ++j;
        }
        if (j >= close) return false;
        for (; j < close; ++j) {
          const char16_t lo = Fold(pattern[j].unicode());
          // A range needs a character on both sides of the dash within the class, so the dash in
          // [a-] stands for itself. The ends are folded before they are ordered: [Z-a] becomes a
          // to z.
          if (j + 2 < close && pattern[j + 1] == u'-') {
            const char16_t hi = Fold(pattern[j + 2].unicode());
            e.ranges.emplace_back(std::min(lo, hi), std::max(lo, hi));
            j += 2;
          } else {
            e.ranges.emplace_back(lo, lo);
          }
        }
        // A class of one plain character is that character (the escape form [*]).
        if (!e.negate && e.ranges.size() == 1 && e.ranges[0].first == e.ranges[0].second) {
          e.kind = Elem::Char;
          e.c = e.ranges[0].first;
          e.ranges.clear();
        }
        i = close;
      } else {
        e.c = Fold(ch);
      }
      segments_.back().push_back(std::move(e));
    }
    // Plain "*text*": a substring search.
    plainContains_ = segments_.size() == 3 && segments_[0].empty() && segments_[2].empty();
    // "*abc*" gives an empty, a filled and an empty segment. An element that is not a plain
    // character rules the shortcut out, and needle_ is then not used.
    if (plainContains_) {
      for (const Elem& e : segments_[1]) {
        if (e.kind != Elem::Char) plainContains_ = false;
        needle_ += QChar(e.c);
      }
      // Only an exact search when no character of the needle has a case.
      for (QChar c : needle_)
        if (c.unicode() != Fold(c.unicode()) || QChar(c).toUpper() != c) needleFolds_ = true;
    }
    return true;
  }

  bool matches(QStringView t) const {
    // The folding loop below can be skipped when the needle has no letters with case, such as
    // digits or Chinese text, since an exact search then gives the same answer.
    if (plainContains_ && !needleFolds_) return t.contains(needle_);
    const int n = int(t.size());
    if (segments_.size() == 1) return n == int(segments_[0].size()) && at(segments_[0], t, 0);
    const Segment& head = segments_.front();
    const Segment& tail = segments_.back();
    int pos = int(head.size());
    const int end = n - int(tail.size());
    // Start and end must not share characters: "ab*ba" on "aba" gives pos 2 and end 1, so it
    // fails.
    if (end < pos || !at(head, t, 0) || !at(tail, t, end)) return false;
    for (size_t s = 1; s + 1 < segments_.size(); ++s) {
      const Segment& seg = segments_[s];
      const int len = int(seg.size());
      int found = -1;
      // Taking the leftmost place for a middle segment leaves the most room for the rest, so no
      // backtracking is needed. For "a*b*c" on "abxbc", a at 0 and c at 4 are already matched, and
      // b settles at 1.
      for (int i = pos; i + len <= end; ++i) {
        if (at(seg, t, i)) {
          found = i;
          break;
        }
      }
      if (found < 0) return false;
      pos = found + len;
    }
    return true;
  }

 private:
  // Does not check bounds: the caller makes sure that pos + seg.size() stays within the text.
  static bool at(const Segment& seg, QStringView t, int pos) {
    for (size_t k = 0; k < seg.size(); ++k)
      if (!seg[k].matches(Fold(t[pos + int(k)].unicode()))) return false;
    return true;
  }

  std::vector<Segment> segments_;
  bool plainContains_ = false;
  bool needleFolds_ = false;
  QString needle_;
};

// A constant from the expression in the form it was written, plus the other readings it allows,
// worked out once at parse time so that rows are compared without parsing it again.
struct Literal {
  enum Kind { Text, Number, Date } kind = Text;
  QString text;
  bool hasNum = false;
  double num = 0;
  QDate date;  // valid when the literal reads as a date

  // A quoted text gets number and date readings as well, so [n] = '12' works on a number column
  // with num 12. hasNum and date.isValid() tell later code which readings exist.
  static Literal fromText(const QString& s) {
    Literal l;
    l.kind = Text;
    l.text = s;
    l.hasNum = ParseNumber(s, l.num);
    l.date = ParseDate(s, DateForm::Typed);
    return l;
  }
  static Literal fromNumber(double v, const QString& spelling) {
    Literal l;
    l.kind = Number;
    l.text = spelling;
    l.hasNum = true;
    l.num = v;
    return l;
  }
  static Literal fromDate(const QDate& d) {
    Literal l;
    l.kind = Date;
    l.date = d;
    l.text = d.toString(QStringLiteral("yyyy-MM-dd"));
    return l;
  }
  Value value() const {
    switch (kind) {
      case Number:
        return Value(num);
      case Date:
        return Value(date);
      default:
        return Value(text);
    }
  }
};

bool IsNumeric(ValueType t) { return t == ValueType::Integer || t == ValueType::Real; }

// Compares a row value with a literal; false for Null or values of no common kind.
bool CompareWithLiteral(const Value& v, Op op, const Literal& lit) {
  switch (v.type()) {
    case ValueType::Null:
      return false;
    case ValueType::Integer:
    case ValueType::Real:
      return lit.hasNum && Holds(op, v.toDouble(), lit.num);
    case ValueType::Date:
      return lit.date.isValid() && Holds(op, v.toDate(), lit.date);
    case ValueType::Text: {
      // Two texts are ordered by UTF-16 units even when both look like numbers: '10' sorts before
      // '9'. Against a bare number the text is parsed instead, so "10" > 9 holds; a text that is
      // no number fails under each operator, <> included.
      if (lit.kind == Literal::Text) return HoldsCmp(op, v.toString().compare(lit.text));
      if (lit.kind == Literal::Number) {
        double d;
        return ParseNumber(v.toString(), d) && Holds(op, d, lit.num);
      }
      const QDate d = v.toDate();
      return d.isValid() && Holds(op, d, lit.date);
    }
  }
  return false;
}

// Two numbers compare as numbers and two dates as dates; any other pair compares by its texts. The
// Null test comes first, so <> is false on Null as well.
bool CompareValues(const Value& a, Op op, const Value& b) {
  if (a.isNull() || b.isNull()) return false;
  if (IsNumeric(a.type()) && IsNumeric(b.type())) return Holds(op, a.toDouble(), b.toDouble());
  if (a.type() == ValueType::Date && b.type() == ValueType::Date)
    return Holds(op, a.toDate(), b.toDate());
  return HoldsCmp(op, a.toString().compare(b.toString()));
}

// How a node reads column values of the record under test.
struct Access {
  // A plain function pointer and an untyped context let one tree read from a getter or a vector
  // without copying values. The context has to outlive the eval() call.
  const Value& (*get)(const void* context, int pos);
  const void* context;
  const Value& operator()(int pos) const { return get(context, pos); }
};

struct Node {
  virtual ~Node() = default;
  virtual bool eval(const Access& row) const = 0;
};
using NodePtr = std::unique_ptr<Node>;

struct ConstNode : Node {
  bool v;
  explicit ConstNode(bool b) : v(b) {}
  bool eval(const Access&) const override { return v; }
};

struct AndNode : Node {
  std::vector<NodePtr> parts;
  bool eval(const Access& row) const override {
    for (const auto& p : parts)
      if (!p->eval(row)) return false;
    return true;
  }
};

struct OrNode : Node {
  std::vector<NodePtr> parts;
  bool eval(const Access& row) const override {
    for (const auto& p : parts)
      if (p->eval(row)) return true;
    return false;
  }
};

// Cannot be replaced by reversing the operator inside: on a Null, not ([x] < 5) is true while [x]
// >= 5 is false.
struct NotNode : Node {
  NodePtr inner;
  bool eval(const Access& row) const override { return !inner->eval(row); }
};

// The column counts as the left side: the parser has already flipped the operator when the column
// was written on the right.
struct ColLitNode : Node {
  int col;
  Op op;
  Literal lit;
  ColLitNode(int c, Op o, Literal l) : col(c), op(o), lit(std::move(l)) {}
  bool eval(const Access& row) const override { return CompareWithLiteral(row(col), op, lit); }
};

// The common case "[column]='text'" on a text value, without converting the literal.
struct ColTextEqNode : Node {
  int col;
  bool negate;
  Literal lit;
  ColTextEqNode(int c, bool n, Literal l) : col(c), negate(n), lit(std::move(l)) {}
  bool eval(const Access& row) const override {
    const Value& v = row(col);
    // `negate` inverts the result directly for a text value only. Other types go through
    // CompareWithLiteral, which keeps <> false on Null.
    if (v.type() == ValueType::Text) return (v.toString() == lit.text) != negate;
    return CompareWithLiteral(v, negate ? Op::Ne : Op::Eq, lit);
  }
};

struct ColColNode : Node {
  int a, b;
  Op op;
  ColColNode(int x, Op o, int y) : a(x), b(y), op(o) {}
  bool eval(const Access& row) const override { return CompareValues(row(a), op, row(b)); }
};

struct LikeNode : Node {
  int col;  // -1: the literal operand
  Value constant;
  LikeMatcher matcher;
  bool negate = false;
  bool eval(const Access& row) const override {
    const Value& v = col >= 0 ? row(col) : constant;
    // Tested before `negate`, so [x] not like 'a*' is false on Null, while not ([x] like 'a*') is
    // true.
    if (v.isNull()) return false;
    return matcher.matches(v.toString()) != negate;
  }
};

// Tokens ---------------------------------------------------------------------

struct Token {
  enum Kind { End, Name, Word, String, Number, Date, OpTok, LParen, RParen } kind = End;
  QString text;  // name, word, string content, number spelling
  double num = 0;
  QDate date;
  Op op = Op::Eq;
};

class Lexer {
 public:
  explicit Lexer(const QString& s) : s_(s) {}

  // Returns false on a malformed token.
  bool next(Token& t) {
    const int n = int(s_.size());
    while (i_ < n && s_[i_].isSpace()) ++i_;
    // Clears what the previous token left, as the string branch appends to `text`. At the end of
    // the input each further call gives End again.
    t = Token{};
    if (i_ >= n) return true;
    const QChar c = s_[i_];
    if (c == u'(') {
      t.kind = Token::LParen;
      ++i_;
    } else if (c == u')') {
      t.kind = Token::RParen;
      ++i_;
    } else if (c == u'[') {
      const int close = int(s_.indexOf(u']', i_ + 1));
      if (close < 0) return false;
      t.kind = Token::Name;
      t.text = s_.mid(i_ + 1, close - i_ - 1).trimmed();
      if (t.text.isEmpty()) return false;
      i_ = close + 1;
    } else if (c == u'\'') {
      t.kind = Token::String;
      ++i_;
      for (;;) {
        if (i_ >= n) return false;
        if (s_[i_] == u'\'') {
          // A doubled quote is one quote in the content: 'it''s' reads as it's.
          if (i_ + 1 < n && s_[i_ + 1] == u'\'') {
            t.text += u'\'';
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        t.text += s_[i_++];
      }
    } else if (c == u'#') {
      const int close = int(s_.indexOf(u'#', i_ + 1));
      if (close < 0) return false;
      t.kind = Token::Date;
      t.date = ParseDate(QStringView(s_).mid(i_ + 1, close - i_ - 1), DateForm::Typed);
      if (!t.date.isValid()) return false;
      i_ = close + 1;
    } else if (c.isDigit() || c == u'.' ||
               (c == u'-' && i_ + 1 < n && (s_[i_ + 1].isDigit() || s_[i_ + 1] == u'.'))) {
      const int start = i_;
      if (c == u'-') ++i_;
      while (i_ < n && (s_[i_].isDigit() || s_[i_] == u'.')) ++i_;
      if (i_ < n && (s_[i_] == u'e' || s_[i_] == u'E')) {
        int j = i_ + 1;
        if (j < n && (s_[j] == u'+' || s_[j] == u'-')) ++j;
        // The exponent is taken only when a digit follows: 1e5 is one number, while 1e stops
        // before the e and is refused by the identChar() test below.
        if (j < n && s_[j].isDigit()) {
          i_ = j;
          while (i_ < n && s_[i_].isDigit()) ++i_;
        }
      }
      t.kind = Token::Number;
      t.text = s_.mid(start, i_ - start);
      bool ok = false;
      t.num = t.text.toDouble(&ok);
      if (!ok) return false;
      if (i_ < n && identChar(s_[i_])) return false;  // "12abc"
    } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
      t.kind = Token::OpTok;
      const QChar d = i_ + 1 < n ? s_[i_ + 1] : QChar();
      if (c == u'=') {
        t.op = Op::Eq;
        i_ += 1;
      } else if (c == u'!') {
        if (d != u'=') return false;
        t.op = Op::Ne;
        i_ += 2;
      } else if (c == u'<' && d == u'>') {
        t.op = Op::Ne;
        i_ += 2;
      } else if (c == u'<' && d == u'=') {
        t.op = Op::Le;
        i_ += 2;
      } else if (c == u'>' && d == u'=') {
        t.op = Op::Ge;
        i_ += 2;
      } else {
        t.op = c == u'<' ? Op::Lt : Op::Gt;
        i_ += 1;
      }
    } else if (identChar(c) && !c.isDigit()) {
      const int start = i_;
      while (i_ < n && identChar(s_[i_])) ++i_;
      t.kind = Token::Word;
      t.text = s_.mid(start, i_ - start);
    } else {
      return false;
    }
    return true;
  }

 private:
  static bool identChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
  const QString& s_;
  int i_ = 0;
};

// Recursive descent with one token of lookahead: a parse method starts with tok_ on its first
// token and leaves it on the first one it did not use. parseOr() calls parseAnd(), which calls
// parseNot(), so p or q and r groups as p or (q and r). Errors leave by exception, so no method
// returns a null node.
class Parser {
 public:
  Parser(const QString& text, const std::vector<FieldInfo>& fields)
      : text_(text), fields_(fields), lexer_(text) {}

  NodePtr parse() {
    advance();
    NodePtr n = parseOr();
    if (tok_.kind != Token::End) fail();
    return n;
  }

 private:
  [[noreturn]] void fail() const { throw DbError(QStringLiteral("过滤表达式错误：%1").arg(text_)); }
  void advance() {
    if (!lexer_.next(tok_)) fail();
  }
  bool isWord(const char* w) const {
    return tok_.kind == Token::Word &&
           tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  static bool isKeyword(const QString& w) {
    for (const char* k : {"and", "or", "not", "like"})
      if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  // A single operand is returned without a wrapper, and a chain such as p or q or r becomes one
  // node with three parts instead of nested pairs. parseAnd() does the same.
  NodePtr parseOr() {
    NodePtr first = parseAnd();
    if (!isWord("or")) return first;
    auto n = std::make_unique<OrNode>();
    n->parts.push_back(std::move(first));
    while (isWord("or")) {
      advance();
      n->parts.push_back(parseAnd());
    }
    return n;
  }

  NodePtr parseAnd() {
    NodePtr first = parseNot();
    if (!isWord("and")) return first;
    auto n = std::make_unique<AndNode>();
    n->parts.push_back(std::move(first));
    while (isWord("and")) {
      advance();
      n->parts.push_back(parseNot());
    }
    return n;
  }

  // Each `not` and each parenthesis is one level deeper; past kMaxFilterDepth the
  // expression is refused before the recursion (and the tree it builds) grows further.
  NodePtr parseNot() {
    if (isWord("not")) {
      enter();
      advance();
      auto n = std::make_unique<NotNode>();
      // Calls itself rather than parseOr(), so not p and q means (not p) and q, and not not p is
      // allowed.
      n->inner = parseNot();
      --depth_;
      return n;
    }
    if (tok_.kind == Token::LParen) {
      enter();
      advance();
      NodePtr inner = parseOr();
      if (tok_.kind != Token::RParen) fail();
      advance();
      --depth_;
      return inner;
    }
    return parseCompare();
  }
  // Counts the level being opened: kMaxFilterDepth levels are accepted, one more is refused. The
  // level is given back when the construct closes, so the limit is on nesting and not on the
  // number of parentheses.
  void enter() {
    if (++depth_ > kMaxFilterDepth) fail();
  }

  struct Operand {
    int col = -1;
    Literal lit;
  };

  Operand parseOperand() {
    Operand o;
    switch (tok_.kind) {
      case Token::Name:
        o.col = column(tok_.text);
        break;
      case Token::Word:
        if (isKeyword(tok_.text)) fail();
        o.col = column(tok_.text);
        break;
      case Token::String:
        o.lit = Literal::fromText(tok_.text);
        break;
      case Token::Number:
        o.lit = Literal::fromNumber(tok_.num, tok_.text);
        break;
      case Token::Date:
        o.lit = Literal::fromDate(tok_.date);
        break;
      default:
        fail();
    }
    advance();
    return o;
  }

  // Exact spelling wins over a match that ignores case, so ID and id can both be columns and each
  // be reached. Within a pass the first field counts; an unknown name is an error.
  int column(const QString& name) {
    int found = -1;
    for (size_t i = 0; i < fields_.size() && found < 0; ++i)
      if (fields_[i].name == name) found = int(i);
    for (size_t i = 0; i < fields_.size() && found < 0; ++i)
      if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) found = int(i);
    if (found < 0) fail();
    return found;
  }

  // A literal compared with a column must be able to compare with the column's kind.
  void checkLiteral(int col, const Literal& lit) const {
    // Refusing here reports the mistake at parse time instead of leaving a filter that quietly
    // matches nothing. On a number column [n] = 'abc' fails and [n] = '12' passes.
    switch (fields_[size_t(col)].kind) {
      case ColumnKind::Integer:
      case ColumnKind::Real:
      case ColumnKind::AutoNumber:
        if (!lit.hasNum) fail();
        break;
      case ColumnKind::Date:
        if (!lit.date.isValid()) fail();
        break;
      default:
        break;
    }
  }

  NodePtr parseCompare() {
    Operand left = parseOperand();
    bool negate = false;
    if (isWord("not")) {
      advance();
      if (!isWord("like")) fail();
      negate = true;
    }
    if (isWord("like")) {
      advance();
      if (tok_.kind != Token::String) fail();
      auto n = std::make_unique<LikeNode>();
      if (!n->matcher.compile(tok_.text)) fail();
      advance();
      n->col = left.col;
      if (left.col < 0) n->constant = left.lit.value();
      n->negate = negate;
      return n;
    }
    if (tok_.kind != Token::OpTok) fail();
    const Op op = tok_.op;
    advance();
    Operand right = parseOperand();
    if (left.col >= 0 && right.col >= 0)
      return std::make_unique<ColColNode>(left.col, op, right.col);
    if (left.col >= 0 || right.col >= 0) {
      const bool colLeft = left.col >= 0;
      const int col = colLeft ? left.col : right.col;
      Literal lit = colLeft ? right.lit : left.lit;
      checkLiteral(col, lit);
      const Op o = colLeft ? op : Flip(op);
      if (lit.kind == Literal::Text && (o == Op::Eq || o == Op::Ne) &&
          fields_[size_t(col)].kind == ColumnKind::Text)
        return std::make_unique<ColTextEqNode>(col, o == Op::Ne, std::move(lit));
      return std::make_unique<ColLitNode>(col, o, std::move(lit));
    }
    // Both sides are known, so the result is settled now: 1 = 1 becomes a constant true.
    return std::make_unique<ConstNode>(CompareValues(left.lit.value(), op, right.lit.value()));
  }

  const QString& text_;
  const std::vector<FieldInfo>& fields_;
  Lexer lexer_;
  Token tok_;
  int depth_ = 0;
};

class Program : public FilterExpr {
 public:
  explicit Program(NodePtr root) : root_(std::move(root)) {}

  bool matches(const std::function<const Value&(int)>& getter) const override {
    using Getter = std::function<const Value&(int)>;
    const Access a{[](const void* g, int pos) -> const Value& {
                     return (*static_cast<const Getter*>(g))(pos);
                   },
                   &getter};
    return root_->eval(a);
  }

  bool matchesRow(const std::vector<Value>& row) const override {
    static const Value null;
    struct Row {
      const std::vector<Value>* values;
    } r{&row};
    const Access a{[](const void* p, int pos) -> const Value& {
                     const auto& v = *static_cast<const Row*>(p)->values;
                     // Positions follow the field list given to parse(), so the row must be in
                     // that order. A row that is too short reads as Null, and `null` is static
                     // because a reference to it is returned.
                     return size_t(pos) < v.size() ? v[size_t(pos)] : null;
                   },
                   &r};
    return root_->eval(a);
  }

 private:
  NodePtr root_;
};

}  // namespace

// The tree holds column positions and its own copies of the literals, so neither `text` nor
// `fields` is needed after the return. An empty text is an error, as an operand is required.
std::shared_ptr<FilterExpr> FilterExpr::parse(const QString& text,
                                              const std::vector<FieldInfo>& fields) {
  Parser p(text, fields);
  NodePtr root = p.parse();
  return std::make_shared<Program>(std::move(root));
}

// Doubles the quotes, which the lexer undoes: it's becomes 'it''s'.
QString QuotedLiteral(const QString& text) {
  QString s = text;
  s.replace(u'\'', QStringLiteral("''"));
  return u'\'' + s + u'\'';
}

// Puts each wildcard in a class of one, which compile() turns back into the plain character: 50%
// becomes 50[%]. A lone ] needs nothing, since outside a class it is an ordinary character.
QString EscapeLikeText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (QChar c : text) {
    if (c == u'*' || c == u'%' || c == u'?' || c == u'_' || c == u'[') {
      out += u'[';
      out += c;
      out += u']';
    } else {
      out += c;
    }
  }
  return out;
}

// Escapes before adding the stars, which have to stay wildcards, and quotes last: a_b becomes
// '*a[_]b*'. An empty text gives '**', which matches any value but Null.
QString ContainsLiteral(const QString& text) {
  return QuotedLiteral(u'*' + EscapeLikeText(text) + u'*');
}

}  // namespace db
