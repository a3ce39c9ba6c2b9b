// The filter-expression language over a small record set held in memory.
#include <QtTest>

#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/filter.h"

using namespace db;

namespace {

// The order here gives each column its position, and a row's values are found by position, so
// Rows() must list its values in the same order: 编号 is 0 and 备注 is 7.
std::vector<FieldInfo> Fields() {
  return {{"编号", ColumnKind::AutoNumber, {}}, {"姓名", ColumnKind::Text, {}},
          {"状态", ColumnKind::Text, {}},       {"交费", ColumnKind::Real, {}},
          {"出生日期", ColumnKind::Date, {}},   {"欲从事岗位", ColumnKind::Text, {}},
          {"Name", ColumnKind::Text, {}},       {"备注", ColumnKind::Text, {}}};
}

// Expected results name rows by their index here, not by 编号: the row numbered 10 is index 3. Row 3
// has a null 欲从事岗位 where row 4 has an empty text, which lets the cases tell null from empty. A row
// added or moved changes the expected lists below.
std::vector<std::vector<Value>> Rows() {
  return {
      {1, "张三", "待介绍", 100.0, QDate(1990, 5, 1), "普工、电工", "Smith", "a*b"},
      {2, "李四", "介绍中", 0.0, Value(), "焊工", "smithers", "O'Brien"},
      {3, "王五", "待介绍", 0.0, QDate(2001, 12, 31), "电焊工、厨师", "JONES", "100%"},
      {10, "赵六", "成功", -20.5, QDate(1985, 1, 15), Value(), Value(), "ab"},
      {11, "O'Neil", "失效", 5.0, QDate(2000, 2, 29), "", "a_b", "a?b"},
  };
}

// Indexes of the rows an expression admits, as "0,2".
QString Admitted(const QString& expression) {
  // Parsing needs the columns because names and literal kinds are checked at this point; a bad
  // expression throws before a row is looked at.
  const auto expr = FilterExpr::parse(expression, Fields());
  QStringList hits;
  const auto rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (expr->matchesRow(rows[i])) hits << QString::number(i);
  // With no hits this gives an empty text, which is what a case expecting "" compares with.
  return hits.join(u',');
}

}  // namespace

// Qt Test runs each private slot, and a slot named with the suffix _data fills the table for the
// slot it is named after. The two names must stay in step, or QFETCH finds no data.
class TestFilter : public QObject {
  Q_OBJECT
 private slots:
  void language_data();
  void language();
  void malformed_data();
  void malformed();
  void typedTextIsLiteral_data();
  void typedTextIsLiteral();
  void quotedLiteralEquality();
  void getterFormAgreesWithRowForm();
  void nestingIsBounded_data();
  void nestingIsBounded();
};

// clang-format off
void TestFilter::language_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("rows");

  // Text equality, quotes, bare and bracketed Chinese names.
  QTest::newRow("bracketed") << "[状态]='待介绍'" << "0,2";
  QTest::newRow("bare chinese") << "状态 = '待介绍'" << "0,2";
  QTest::newRow("not equal") << "[状态]<>'待介绍'" << "1,3,4";
  QTest::newRow("doubled quote") << "[姓名]='O''Neil'" << "4";
  // Rows 0 and 1 hold Smith and smithers, so neither equals 'smith'; the like cases further down
  // ignore case.
  QTest::newRow("equality is case-sensitive") << "[Name]='smith'" << "";
  QTest::newRow("column name case-insensitive") << "[name] like 'jones'" << "2";

  // Numbers compare as numbers (10 > 9, unlike text).
  QTest::newRow("greater than zero") << "[状态]='待介绍' and [交费]>0" << "0";
  QTest::newRow("equal zero") << "[状态]='待介绍' and [交费]=0" << "2";
  QTest::newRow("negative literal") << "[交费] > -1" << "0,1,2,4";
  QTest::newRow("numeric not textual") << "[编号]>9" << "3,4";
  QTest::newRow("le") << "[编号]<=2" << "0,1";
  QTest::newRow("decimal") << "[交费]>=-20.5 and [交费]<0" << "3";
  // Row 4 sets 5 against 11, which would pass if the two were compared as text; only row 0, 100
  // against 1, is greater as a number.
  QTest::newRow("column against column") << "[交费]>[编号]" << "0";

  // like: * and % anywhere, ? and _ one character, Latin letters regardless of case.
  QTest::newRow("like contains") << "[欲从事岗位] like '*焊工*'" << "1,2";
  QTest::newRow("like prefix") << "[欲从事岗位] like '焊工*'" << "1";
  QTest::newRow("like suffix") << "[欲从事岗位] like '*厨师'" << "2";
  // The star spans several characters: row 0 is 普工、电工, which starts with 普 and ends with 工.
  QTest::newRow("like inside") << "[欲从事岗位] like '普*工'" << "0";
  QTest::newRow("like several runs") << "[欲从事岗位] like '*电*工*'" << "0,2";
  QTest::newRow("like percent") << "[欲从事岗位] like '%电%'" << "0,2";
  QTest::newRow("like one char") << "[欲从事岗位] like '?工'" << "1";
  QTest::newRow("like underscore") << "[欲从事岗位] like '__'" << "1";
  // Without wildcards the pattern must cover the whole text, so row 2, which only contains 焊工,
  // stays out.
  QTest::newRow("like without wildcard") << "[欲从事岗位] like '焊工'" << "1";
  // The star also matches no characters, so the empty text of row 4 is admitted, while the null of
  // row 3 is not.
  QTest::newRow("like any matches empty") << "[欲从事岗位] like '*'" << "0,1,2,4";
  QTest::newRow("like case-insensitive") << "[Name] like 'smith*'" << "0,1";
  QTest::newRow("like upper pattern") << "[Name] like '*ON*'" << "2";
  // Row 3 has a null Name and is admitted by neither like nor not like; this differs from a not in
  // front of a whole comparison, which turns its false into true.
  QTest::newRow("not like") << "[Name] not like 'smith*'" << "2,4";
  QTest::newRow("like on a date") << "[出生日期] like '2000-*'" << "4";
  QTest::newRow("like class") << "[Name] like '[js]*'" << "0,1,2";
  QTest::newRow("like negated class") << "[Name] like '[!s]*'" << "2,4";

  // Escaped wildcards match themselves.
  QTest::newRow("literal star") << "[备注] like '*[*]*'" << "0";
  QTest::newRow("literal percent") << "[备注] like '*[%]'" << "2";
  QTest::newRow("literal question mark") << "[备注] like 'a[?]b'" << "4";
  QTest::newRow("literal underscore") << "[Name] like 'a[_]b'" << "4";
  // The wildcard takes exactly one character: a*b and a?b match, but the "ab" of row 3 has nothing
  // between its letters.
  QTest::newRow("unescaped question mark") << "[备注] like 'a?b'" << "0,4";

  // Null never compares, and not inverts the false.
  QTest::newRow("null excluded") << "[出生日期]>'1900-01-01'" << "0,2,3,4";
  // Only row 1 has no date. Its comparison is false and the outer not makes it true, while the
  // other four rows go from true to false.
  QTest::newRow("not of null comparison") << "not ([出生日期]>'1900-01-01')" << "1";
  QTest::newRow("null not unequal") << "[Name]<>'x'" << "0,1,2,4";

  // Dates, as text or #...#, compare as dates.
  QTest::newRow("date text bound") << "[出生日期]>='2000-01-01'" << "2,4";
  QTest::newRow("date hash literal") << "[出生日期]<#1990-05-01#" << "3";
  QTest::newRow("date equal") << "[出生日期]=#2000-02-29#" << "4";
  QTest::newRow("date range") << "[出生日期]>='1985-01-15' and [出生日期]<='1990-05-01'" << "0,3";
  QTest::newRow("literal on the left") << "'2000-01-01'<=[出生日期]" << "2,4";

  // Precedence: not > and > or; parentheses; keywords in any case.
  QTest::newRow("and before or") << "[状态]='成功' or [状态]='失效' and [交费]>100" << "3";
  // Row 3 shows the grouping: it is 成功 but its fee is -20.5, so it passes only if the and is
  // applied before the or.
  QTest::newRow("parentheses") << "([状态]='成功' or [状态]='失效') and [交费]>0" << "4";
  // The not covers only the first comparison, giving rows 1, 3 and 4, and the fee test then drops
  // row 3. In the next case the not covers both, and row 3 stays.
  QTest::newRow("not before and") << "not [状态]='待介绍' and [交费]>=0" << "1,4";
  QTest::newRow("not of group") << "not ([状态]='待介绍' and [交费]>=0)" << "1,3,4";
  // If the or were applied first, the 失效 test would cover both fees and leave only row 4.
  QTest::newRow("or of and") << "[交费]=0 or [交费]=5 and [状态]='失效'" << "1,2,4";
  QTest::newRow("keyword case") << "[状态]='待介绍' AND [交费]>0 Or [编号]=10" << "0,3";
  QTest::newRow("nested groups") << "((([编号]=1)) or ([编号]=11))" << "0,4";
  QTest::newRow("double not") << "not not [编号]=2" << "1";
}

// clang-format on

void TestFilter::language() {
  QFETCH(QString, expression);
  QFETCH(QString, rows);
  QCOMPARE(Admitted(expression), rows);
}

// clang-format off
void TestFilter::malformed_data() {
  QTest::addColumn<QString>("expression");
  QTest::newRow("missing operand") << "[状态]=";
  QTest::newRow("dangling and") << "[状态]='待介绍' and";
  QTest::newRow("unclosed group") << "([状态]='x'";
  QTest::newRow("extra close") << "[状态]='x')";
  QTest::newRow("unknown column") << "[未知]=1";
  QTest::newRow("unknown bare column") << "未知='x'";
  QTest::newRow("text against number") << "[交费]>'abc'";
  QTest::newRow("not a date") << "[出生日期]>'notadate'";
  // The month 13 does not exist, so a literal of the right shape must still be a real date.
  QTest::newRow("bad hash date") << "[出生日期]=#2020-13-01#";
  QTest::newRow("unterminated text") << "[状态]='abc";
  QTest::newRow("unclosed name") << "[状态='x'";
  // The right side of like has to be a literal; a column is refused there, although = and > accept
  // one on either side.
  QTest::newRow("like needs a pattern") << "[状态] like [姓名]";
  QTest::newRow("unclosed class") << "[备注] like '[*'";
  QTest::newRow("unknown operator") << "[状态] ~ 'x'";
  QTest::newRow("missing connective") << "[状态]='a' [姓名]='b'";
  QTest::newRow("keyword alone") << "and";
}

// clang-format on

void TestFilter::malformed() {
  QFETCH(QString, expression);
  try {
    // Nothing is matched here: the error has to come from the parse itself, so a bad filter is
    // refused even when there are no rows.
    FilterExpr::parse(expression, Fields());
    QFAIL("no error");
  } catch (const DbError& e) {
    // The message is the fixed prefix followed by the expression exactly as given, so any trimming
    // or rewriting of it would show here.
    QCOMPARE(e.message(), QStringLiteral("过滤表达式错误：") + expression);
  }
}

// clang-format off
void TestFilter::typedTextIsLiteral_data() {
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("rows");
  QTest::newRow("quote") << "姓名" << "O'" << "4";
  QTest::newRow("quote inside") << "备注" << "O'B" << "1";
  QTest::newRow("percent") << "备注" << "0%" << "2";
  // Taken as a wildcard, the star would admit all five rows, since none has a null 备注.
  QTest::newRow("star") << "备注" << "*" << "0";
  QTest::newRow("question mark") << "备注" << "a?" << "4";
  QTest::newRow("underscore") << "Name" << "_" << "4";
  // No row holds a bracket, so the right answer is an empty result; unescaped, it would open a
  // character class and fail to parse.
  QTest::newRow("bracket") << "备注" << "[" << "";
  QTest::newRow("plain") << "欲从事岗位" << "电" << "0,2";
  // The typed quotes are kept inside the literal, so the whole text is searched for as it stands
  // and the or in it never becomes an operator.
  QTest::newRow("injection attempt") << "状态" << "x' or '1'='1" << "";
}

// clang-format on

void TestFilter::typedTextIsLiteral() {
  QFETCH(QString, column);
  QFETCH(QString, typed);
  QFETCH(QString, rows);
  // ContainsLiteral returns the complete right side of like, with its quotes and outer wildcards,
  // so nothing is added around it here.
  QCOMPARE(Admitted(u'[' + column + QStringLiteral("] like ") + ContainsLiteral(typed)), rows);
}

void TestFilter::quotedLiteralEquality() {
  QCOMPARE(QuotedLiteral(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
  QCOMPARE(Admitted(QStringLiteral("[姓名]=") + QuotedLiteral(QStringLiteral("O'Neil"))),
           QStringLiteral("4"));
  // Each wildcard is wrapped in a class of its own, and so is the opening bracket, which becomes
  // [[]. No quotes are added.
  QCOMPARE(EscapeLikeText(QStringLiteral("a*b%c?d_e[f")), QStringLiteral("a[*]b[%]c[?]d[_]e[[]f"));
}

void TestFilter::getterFormAgreesWithRowForm() {
  const auto expr = FilterExpr::parse(
      QStringLiteral("[状态]='待介绍' and [交费]>0 and [欲从事岗位] like '*电*'"), Fields());
  for (const auto& row : Rows()) {
    // The return type is spelled out because a lambda would otherwise return a copy of the value,
    // not a reference into the row.
    const bool viaGetter =
        expr->matches([&row](int pos) -> const Value& { return row[size_t(pos)]; });
    QCOMPARE(viaGetter, expr->matchesRow(row));
  }
}

// The limit is 200 levels, with each parenthesis and each not counting as one, so the mixed cases
// reach it at half the depth: 100 pairs pass and 101 pairs make 202 levels. The depth of 100000
// checks that far deeper input still ends in the ordinary error.
void TestFilter::nestingIsBounded_data() {
  QTest::addColumn<QString>("open");   // repeated `depth` times before the comparison
  QTest::addColumn<QString>("close");  // repeated after it
  QTest::addColumn<int>("depth");
  QTest::addColumn<bool>("accepted");
  const QString group = QStringLiteral("(");
  const QString close = QStringLiteral(")");
  const QString no = QStringLiteral("not ");
  const QString mixed = QStringLiteral("not (");
  QTest::newRow("parentheses 200") << group << close << 200 << true;
  QTest::newRow("parentheses 201") << group << close << 201 << false;
  QTest::newRow("parentheses 100000") << group << close << 100000 << false;
  QTest::newRow("not 200") << no << QString() << 200 << true;
  QTest::newRow("not 201") << no << QString() << 201 << false;
  QTest::newRow("not 100000") << no << QString() << 100000 << false;
  QTest::newRow("not and parentheses 100") << mixed << close << 100 << true;  // 200 levels
  QTest::newRow("not and parentheses 101") << mixed << close << 101 << false;
}

void TestFilter::nestingIsBounded() {
  QFETCH(QString, open);
  QFETCH(QString, close);
  QFETCH(int, depth);
  QFETCH(bool, accepted);
  // For the mixed case at depth 2 this builds not (not ([状态]='待介绍')).
  const QString expression =
      open.repeated(depth) + QStringLiteral("[状态]='待介绍'") + close.repeated(depth);
  if (accepted) {
    // An even number of `not`s admits what the comparison admits.
    const bool odd = open.startsWith(u'n') && depth % 2;
    QCOMPARE(Admitted(expression), odd ? QStringLiteral("1,3,4") : QStringLiteral("0,2"));
    // Without this return an accepted expression would go on to the block below, which demands an
    // error.
    return;
  }
  try {
    FilterExpr::parse(expression, Fields());
    QFAIL("no error");
  } catch (const DbError& e) {
    QCOMPARE(e.message(), QStringLiteral("过滤表达式错误：") + expression);
  }
}

QTEST_GUILESS_MAIN(TestFilter)
#include "test_filter.moc"
