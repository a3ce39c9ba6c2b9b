// The resident ID number routine and the minimum-age rule on case tables.
#include <QtTest>

#include "platform/db/connection.h"
#include "store/idcard.h"
#include "store/seekercheck.h"
#include "support/home.h"

// Checks the reading of ID numbers, the look-up of duplicate seekers in a database and the
// minimum-age rule. A slot ending in _data fills a table, and the slot of the same name runs once
// for each of its rows. Reading and age are pure calculations on their arguments, while the
// look-up gets its own database for each row. Declaring the enum as a metatype lets a table column
// hold a fault.
Q_DECLARE_METATYPE(idcard::Fault)

class TestIdCard : public QObject {
  Q_OBJECT
 private slots:
  // The look-up of other seekers with the same ID number or mobile: X in either case on
  // either side, blanks around on either side.
  void duplicates_data() {
    QTest::addColumn<QString>("storedId");
    QTest::addColumn<QString>("typedId");
    QTest::addColumn<QString>("storedMobile");
    QTest::addColumn<QString>("typedMobile");
    QTest::addColumn<bool>("sameId");  // found by the ID number
    QTest::addColumn<bool>("found");
    const QString id = QStringLiteral("11010519491231002X");
    const QString lower = QStringLiteral("11010519491231002x");
    QTest::newRow("same") << id << id << "" << "" << true << true;
    QTest::newRow("x typed, X stored") << id << lower << "" << "" << true << true;
    QTest::newRow("X typed, x stored") << lower << id << "" << "" << true << true;
    QTest::newRow("x typed and stored") << lower << lower << "" << "" << true << true;
    QTest::newRow("blanks around, both") << " " + lower + " " << "  " + id << "" << "" << true
                                         << true;
    // Nothing is found here, so the value of sameId is never compared.
    QTest::newRow("other number") << id << "110105194912310038" << "" << "" << true << false;
    // A blank number must not match the blank number of a stored seeker, or all seekers without
    // one would be duplicates of each other.
    QTest::newRow("blank typed") << "" << "   " << "" << "" << true << false;
    QTest::newRow("mobile, blanks") << "" << "" << " 13800138000" << "13800138000 " << false
                                    << true;
    QTest::newRow("other mobile") << "" << "" << "13800138000" << "13800138001" << false << false;
    QTest::newRow("blank mobile") << "" << "" << " " << "" << false << false;
  }
  void duplicates() {
    QFETCH(QString, storedId);
    QFETCH(QString, typedId);
    QFETCH(QString, storedMobile);
    QFETCH(QString, typedMobile);
    QFETCH(bool, sameId);
    QFETCH(bool, found);
    TestHome home;
    home.exec(QStringLiteral("insert into [求职登记] ([姓名],[状态],[身份证号],[手机]) "
                             "values ('甲','待介绍',?,?)"),
              {storedId, storedMobile});
    db::Connection c;
    c.open(home.dbFile(), home.key());
    // The last argument names a seeker to leave out. 0 leaves out none; the 1 further down is the
    // number of the one seeker just inserted into the new database.
    const auto duplicates = seekercheck::FindDuplicates(c, typedId, typedMobile, 0);
    QCOMPARE(duplicates.size(), size_t(found ? 1 : 0));
    if (found) {
      QCOMPARE(duplicates.front().sameId, sameId);
      QCOMPARE(duplicates.front().name, QStringLiteral("甲"));
    }
    // The one being modified is never its own duplicate.
    QVERIFY(seekercheck::FindDuplicates(c, typedId, typedMobile, 1).empty());
  }

  void read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<idcard::Fault>("fault");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("sex");
    using F = idcard::Fault;
    // The weighted sum of the first 17 digits is 167, which leaves 2 modulo 11 and so calls for X.
    // The 17th digit gives the sex: 2 is even, female; the 3 in the third row is odd, male.
    QTest::newRow("X, female") << "11010519491231002X" << F::None << "1949-12-31" << "女";
    QTest::newRow("x, blanks") << " 11010519491231002x " << F::None << "1949-12-31" << "女";
    QTest::newRow("digit, male") << "110105194912310038" << F::None << "1949-12-31" << "男";
    QTest::newRow("digit, male 2") << "440524198001010013" << F::None << "1980-01-01" << "男";
    QTest::newRow("wrong check") << "110105194912310039" << F::CheckDigit << "" << "";
    QTest::newRow("X for digit") << "44052419800101001X" << F::CheckDigit << "" << "";
    // The last digit is wrong as well: the sum is 156, which again calls for X. The expected fault
    // is the date, so the date has to be examined before the check digit.
    QTest::newRow("Feb 30") << "110105199002300012" << F::BirthDate << "" << "";
    QTest::newRow("month 13") << "110105199013010012" << F::BirthDate << "" << "";
    QTest::newRow("future") << "110105290001010012" << F::BirthDate << "" << "";
    // The old form has a two-digit year, 49 for 1949, no check digit, and the sex in its last
    // digit.
    QTest::newRow("15 digits") << "110105491231002" << F::None << "1949-12-31" << "女";
    QTest::newRow("15, bad date") << "110105490231002" << F::BirthDate << "" << "";
    QTest::newRow("15 with X") << "11010549123100X" << F::Characters << "" << "";
    QTest::newRow("letters") << "1101051949123100AX" << F::Characters << "" << "";
    QTest::newRow("X inside") << "1101051949X231002X" << F::Characters << "" << "";
    QTest::newRow("17") << "11010519491231002" << F::Length << "" << "";
    // Also has an X in the wrong place, yet the length is to be reported, so it comes before the
    // look at the characters.
    QTest::newRow("19") << "11010519491231002XX" << F::Length << "" << "";
    QTest::newRow("blank") << "   " << F::Blank << "" << "";
  }
  void read() {
    QFETCH(QString, text);
    QFETCH(idcard::Fault, fault);
    QFETCH(QString, birth);
    QFETCH(QString, sex);
    const idcard::Reading r = idcard::Read(text);
    QCOMPARE(r.fault, fault);
    QCOMPARE(r.valid(), fault == idcard::Fault::None);
    // An invalid date turns into an empty string, which is what the faulty rows expect.
    QCOMPARE(r.birth.toString(QStringLiteral("yyyy-MM-dd")), birth);
    QCOMPARE(r.sex, sex);
    // A blank number has a fault of its own but no text, so leaving the field empty brings no
    // complaint.
    QCOMPARE(idcard::FaultText(r.fault).isEmpty(),
             fault == idcard::Fault::None || fault == idcard::Fault::Blank);
  }

  void checkDigitText() {
    QCOMPARE(idcard::FaultText(idcard::Fault::CheckDigit), QStringLiteral("身份证号校验位不正确"));
  }

  // Around the 16th birthday, a 29 February birthday included.
  void underAge_data() {
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("under");
    QTest::newRow("day before") << QDate(2010, 6, 15) << QDate(2026, 6, 14) << true;
    QTest::newRow("birthday") << QDate(2010, 6, 15) << QDate(2026, 6, 15) << false;
    QTest::newRow("month before") << QDate(2010, 6, 15) << QDate(2026, 5, 31) << true;
    // Still 15 years old on this day: 2024 is a leap year, so the birthday itself comes a day
    // later.
    QTest::newRow("29 Feb, 28 Feb") << QDate(2008, 2, 29) << QDate(2024, 2, 28) << true;
    QTest::newRow("29 Feb, 29 Feb") << QDate(2008, 2, 29) << QDate(2024, 2, 29) << false;
    QTest::newRow("29 Feb, 1 Mar") << QDate(2008, 2, 29) << QDate(2024, 3, 1) << false;
    // Without a birth date the age is unknown, and that does not count as too young.
    QTest::newRow("no date") << QDate() << QDate(2026, 1, 1) << false;
  }
  void underAge() {
    QFETCH(QDate, birth);
    QFETCH(QDate, day);
    QFETCH(bool, under);
    // The day is passed in, so the result does not depend on the clock.
    QCOMPARE(seekercheck::UnderAge(birth, QString(), day), under);
    if (!birth.isValid()) return;
    // The same from an ID number when the date is empty.
    const QString body = QStringLiteral("330106") + birth.toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral("123");
    // The body has 6 + 8 + 3 = 17 characters, such as 33010620100615123, and the computed check
    // character completes it. A number ending in "?" cannot be read and must not count as under
    // age.
    QCOMPARE(seekercheck::UnderAge(QDate(), body + idcard::CheckCharacter(body), day), under);
    QVERIFY(!seekercheck::UnderAge(QDate(), body + QStringLiteral("?"), day));
  }
};

QTEST_GUILESS_MAIN(TestIdCard)
#include "test_idcard.moc"
