// The server form of statement texts.
#include <QTest>

#include "platform/db/error.h"
#include "platform/db/translate.h"

using db::engine::TranslateForServer;

// QTest runs the private slots in the order declared. A slot with a _data partner runs once for
// each row that partner adds, so a new case needs only a new row. The class sits in a .cpp file,
// which is why the .moc file is included at the end.
class TestTranslate : public QObject {
  Q_OBJECT
 private slots:
  void translates_data();
  void translates();
  void cutsIntoStatements();
  void refusesWhatItCannotRead_data();
  void refusesWhatItCannotRead();
  void cachesEachText();
};

void TestTranslate::translates_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("params");
  // The params column lists names in the order of their markers: entry 0 belongs to $1, entry 1 to
  // $2.
  QTest::newRow("names and parameters")
      << "select [姓名] from [求职登记] where [编号]=:bh"
      << "select \"姓名\" from \"求职登记\" where \"编号\"=$1" << QStringList{"bh"};
  // Names match without regard to case, so :je and :JE share $1, and the list keeps the first
  // spelling. The next new name, :bh, then takes $2.
  QTest::newRow("one name twice, any case, one marker")
      << "update [收费登记] set [金额]=:je where [金额]<:JE or [编号]=:bh"
      << "update \"收费登记\" set \"金额\"=$1 where \"金额\"<$1 or \"编号\"=$2"
      << QStringList{"je", "bh"};
  QTest::newRow("fee total adds to itself")
      << "update [求职登记] set [交费] = [交费] + :amount where [编号]=:no"
      << "update \"求职登记\" set \"交费\" = \"交费\" + $1 where \"编号\"=$2"
      << QStringList{"amount", "no"};
  QTest::newRow("quoted texts keep brackets, colons and marks")
      << "select '[x] :y ?', 'it''s :z' from [t] where a=:a"
      << "select '[x] :y ?', 'it''s :z' from \"t\" where a=$1" << QStringList{"a"};
  // The text changes its quoting on the way: the doubled "" inside becomes a single ", while the
  // bare ' in it's has to be doubled to ''.
  QTest::newRow("double quotes are a string")
      << "select * from [收费登记] where [收退]=\"收\" and x=\"a:b \"\"c\"\" it's\""
      << "select * from \"收费登记\" where \"收退\"='收' and x='a:b \"c\" it''s'" << QStringList{};
  QTest::newRow("quote in a bracketed name doubled")
      << "select [a\"b] from t" << "select \"a\"\"b\" from t" << QStringList{};
  QTest::newRow("cast kept") << "select :v::text" << "select $1::text" << QStringList{"v"};
  // A colon followed by a digit stays as written, so :2 takes no marker even outside quotes.
  QTest::newRow("time of day is no parameter")
      << "select '12:30', 1 :2" << "select '12:30', 1 :2" << QStringList{};
  // A question mark has no name, so the list gets made-up ones, ?1 and ?2, one per mark.
  QTest::newRow("question marks in order")
      << "insert into [t] ([a],[b]) values (?,?)" << "insert into \"t\" (\"a\",\"b\") values ($1,$2)"
      << QStringList{"?1", "?2"};
  QTest::newRow("comments kept, markers inside them not")
      << "select 1 -- :no\n, /* [x] :y */ :z" << "select 1 -- :no\n, /* [x] :y */ $1"
      << QStringList{"z"};
  QTest::newRow("Chinese parameter name") << "select :名称" << "select $1" << QStringList{"名称"};
}

void TestTranslate::translates() {
  QFETCH(QString, text);
  QFETCH(QString, sql);
  QFETCH(QStringList, params);
  const auto t = TranslateForServer(text);
  // QCOMPARE leaves the function when it fails, so statements[0] below is read only when there is
  // exactly one statement.
  QCOMPARE(t->statements.size(), size_t(1));
  QCOMPARE(QString::fromUtf8(t->statements[0].sql), sql);
  QCOMPARE(t->statements[0].params, params);
}

void TestTranslate::cutsIntoStatements() {
  // Four semicolons appear here but only two statements come out: the blank piece between the
  // first two is dropped, the one inside ':;' does not cut, and the comment after the last makes
  // no statement.
  const auto t = TranslateForServer(
      "delete from [a] where x=:x; ; insert into [b] values (':;', :y, :x);\n-- done\n");
  QCOMPARE(t->statements.size(), size_t(2));
  QCOMPARE(QString::fromUtf8(t->statements[0].sql), QString("delete from \"a\" where x=$1"));
  QCOMPARE(t->statements[0].params, QStringList{"x"});
  // Each statement numbers its own parameters.
  QCOMPARE(QString::fromUtf8(t->statements[1].sql), QString("insert into \"b\" values (':;', $1, $2)"));
  // Here :y comes first and takes $1, though x was $1 in the statement before. The outer brackets
  // keep the comma in the list from splitting the macro's arguments.
  QCOMPARE(t->statements[1].params, (QStringList{"y", "x"}));
  QVERIFY(TranslateForServer("  -- nothing\n")->statements.empty());
}

void TestTranslate::refusesWhatItCannotRead_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("open quote") << "select 'abc from [t]";
  QTest::newRow("open double quote") << "select \"abc from t";
  QTest::newRow("open bracket") << "select [姓名 from t";
  QTest::newRow("open comment") << "select 1 /* no end";
}

void TestTranslate::refusesWhatItCannotRead() {
  QFETCH(QString, text);
  try {
    TranslateForServer(text);
    // Reached only when nothing was thrown; a refusal has to arrive as a DbError, and its message
    // has to quote the whole text.
    QFAIL("translated");
  } catch (const db::DbError& e) {
    QVERIFY2(e.message().contains(text), qPrintable(e.message()));
  }
}

void TestTranslate::cachesEachText() {
  const QString text = QStringLiteral("select [x] from [t] where y=:y");
  // This compares addresses, not contents: a second QString with equal text must lead to the very
  // same translated object.
  QCOMPARE(TranslateForServer(text).get(), TranslateForServer(QString(text)).get());
}

QTEST_GUILESS_MAIN(TestTranslate)
#include "test_translate.moc"
