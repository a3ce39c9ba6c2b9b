/*
 * Checks how passwords are hashed, recognised and verified, working on strings alone without a
 * database or window. Fresh hashes are tested for their form and must verify again; fixed hashes
 * then pin the derivation itself, which a round trip could not do. Stored values without the hash
 * tag are compared as plain text, while tagged but damaged ones must match nothing. Each _data
 * slot fills the table for the slot of the same name, which runs once per row.
 */
#include <QRegularExpression>
#include <QtTest>

#include "store/password.h"

class TestPassword : public QObject {
  Q_OBJECT
 private slots:
  void hashForm();
  void verifiesKnownDerivation_data();
  void verifiesKnownDerivation();
  void legacyPlainText_data();
  void legacyPlainText();
  void malformedNeverMatches_data();
  void malformedNeverMatches();
};

void TestPassword::hashForm() {
  // The fields are tag, iteration count, salt and key. 32 hex digits are a salt of 16 bytes and 64
  // are a key of 32 bytes, the length of a SHA-256 result. Only lower case is allowed.
  const QRegularExpression form(
      QStringLiteral("^pbkdf2-sha256\\$(\\d+)\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
  const QString a = HashPassword(QStringLiteral("5276"));
  const auto m = form.match(a);
  QVERIFY2(m.hasMatch(), qPrintable(a));
  // The count used when the caller gives none.
  QCOMPARE(m.captured(1), QStringLiteral("600000"));
  QVERIFY(IsHashedPassword(a));
  QVERIFY(VerifyPassword(QStringLiteral("5276"), a));
  QVERIFY(!VerifyPassword(QStringLiteral("5277"), a));

  // A fresh salt every time; the stored count is the one used.
  const QString b = HashPassword(QStringLiteral("5276"), 1000);
  const QString c = HashPassword(QStringLiteral("5276"), 1000);
  QVERIFY(form.match(b).hasMatch());
  QCOMPARE(form.match(b).captured(1), QStringLiteral("1000"));
  QVERIFY(b != c);
  QVERIFY(VerifyPassword(QStringLiteral("5276"), b));
  QVERIFY(VerifyPassword(QStringLiteral("5276"), c));
}

// Values derived independently (PBKDF2-HMAC-SHA-256 over the UTF-8 text, salt 00..0f).
void TestPassword::verifiesKnownDerivation_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("match");
  const QString p1 = QStringLiteral(
      "pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
      "b9ff1b5973e895d980a3db479695fc36647f4e7d76aa35115ddf0ef0f4500d5b");
  // Same salt as above but only 2 iterations, so a fixed count in the verifier would fail one of
  // the two values.
  const QString p2 = QStringLiteral(
      "pbkdf2-sha256$2$000102030405060708090a0b0c0d0e0f$"
      "a1f64bc3c607e1061255b8ac6440de8ade0beee4763c4309ce28c3ecf4a0d2ab");
  QTest::newRow("ascii") << QStringLiteral("5276") << p1 << true;
  // The trailing blank counts: typed text is not trimmed before hashing.
  QTest::newRow("ascii wrong") << QStringLiteral("5276 ") << p1 << false;
  QTest::newRow("chinese with blank") << QStringLiteral("密码 Ab") << p2 << true;
  QTest::newRow("case matters") << QStringLiteral("密码 ab") << p2 << false;
  QTest::newRow("empty typed") << QString() << p2 << false;
}

void TestPassword::verifiesKnownDerivation() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QFETCH(bool, match);
  QCOMPARE(VerifyPassword(typed, stored), match);
}

void TestPassword::legacyPlainText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("match");
  QTest::newRow("equal") << QStringLiteral("abc") << QStringLiteral("abc") << true;
  QTest::newRow("chinese") << QStringLiteral("口令") << QStringLiteral("口令") << true;
  QTest::newRow("trailing blank") << QStringLiteral("abc ") << QStringLiteral("abc") << false;
  QTest::newRow("case") << QStringLiteral("ABC") << QStringLiteral("abc") << false;
  // Both sides are equal and still there is no match: an empty stored password lets nobody in,
  // whatever is typed.
  QTest::newRow("empty stored") << QString() << QString() << false;
  QTest::newRow("empty stored, typed") << QStringLiteral("x") << QString() << false;
  // Only the exact pbkdf2-sha256 tag marks a hash; this text merely resembles one and is compared
  // as it stands.
  QTest::newRow("other tag is plain")
      << QStringLiteral("pbkdf2-sha1$1$aa$bb") << QStringLiteral("pbkdf2-sha1$1$aa$bb") << true;
}

void TestPassword::legacyPlainText() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QFETCH(bool, match);
  QVERIFY(!IsHashedPassword(stored));
  QCOMPARE(VerifyPassword(typed, stored), match);
}

// Hash-looking values that are broken inside: never a match, not even when the stored
// text itself is typed, and never a crash.
void TestPassword::malformedNeverMatches_data() {
  QTest::addColumn<QString>("stored");
  // Salt and key are the valid pair for "5276" at 1000 iterations from the table above. A row that
  // breaks one part thus fails because of that part and not because of a wrong password.
  const QString salt = QStringLiteral("000102030405060708090a0b0c0d0e0f");
  const QString key =
      QStringLiteral("b9ff1b5973e895d980a3db479695fc36647f4e7d76aa35115ddf0ef0f4500d5b");
  const auto h = [](const QString& it, const QString& s, const QString& k) {
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(it, s, k);
  };
  QTest::newRow("tag only") << QStringLiteral("pbkdf2-sha256$");
  QTest::newRow("three fields") << QStringLiteral("pbkdf2-sha256$1000$") + salt;
  QTest::newRow("five fields") << h(QStringLiteral("1000"), salt, key) + QStringLiteral("$00");
  QTest::newRow("zero iterations") << h(QStringLiteral("0"), salt, key);
  QTest::newRow("negative iterations") << h(QStringLiteral("-1000"), salt, key);
  QTest::newRow("huge iterations") << h(QStringLiteral("10000001"), salt, key);
  // Twenty nines exceed even an unsigned 64-bit number, so the count must not wrap round to
  // something usable.
  QTest::newRow("overflowing iterations") << h(QStringLiteral("99999999999999999999"), salt, key);
  QTest::newRow("empty iterations") << h(QString(), salt, key);
  // As a floating-point number this would be 1000, the right count; only plain digits may pass.
  QTest::newRow("iterations not a number") << h(QStringLiteral("1e3"), salt, key);
  QTest::newRow("salt bad hex") << h(QStringLiteral("1000"), QString(salt).replace(0, 1, u'g'),
                                     key);
  // Upper case decodes to the same bytes and would verify if it were accepted.
  QTest::newRow("salt upper case") << h(QStringLiteral("1000"), salt.toUpper(), key);
  // 30 digits are 15 whole bytes, so the hex is valid and just the length is wrong.
  QTest::newRow("salt short") << h(QStringLiteral("1000"), salt.left(30), key);
  QTest::newRow("key long") << h(QStringLiteral("1000"), salt, key + QStringLiteral("00"));
  QTest::newRow("key short") << h(QStringLiteral("1000"), salt, key.left(62));
  // 63 digits and one other character keep the length at 64, leaving only the character itself to
  // give it away.
  QTest::newRow("key not ascii") << h(QStringLiteral("1000"), salt, key.left(63) + u'密');
}

void TestPassword::malformedNeverMatches() {
  QFETCH(QString, stored);
  // Damaged values must still count as hashed; otherwise they would be compared as plain text, and
  // typing the stored text itself would match.
  QVERIFY(IsHashedPassword(stored));
  QVERIFY(!VerifyPassword(QStringLiteral("5276"), stored));
  QVERIFY(!VerifyPassword(stored, stored));
}

// Needs no GUI application, as nothing here uses widgets.
QTEST_GUILESS_MAIN(TestPassword)
#include "test_password.moc"
