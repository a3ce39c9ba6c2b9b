// The encrypted connection: opening only with the key, clear failures, the connection
// string, transactions.
#include <sqlite3.h>

#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"

using namespace db;

namespace {

// The wrong-key row below differs from this in the case of its last letter alone.
const QString kKey = QStringLiteral("mq35ke92vbnx");
// These two are compared with the whole message, so any added prefix or changed wording fails the
// tests.
const QString kNotDb = QStringLiteral("file is encrypted or is not a database");
const QString kCannotOpen = QStringLiteral("unable to open database file");

// Writes a database with one marked row; an empty key writes a plain file.
void MakeDatabase(const QString& file, const QString& key) {
  // SQLite takes file names as UTF-8 on every platform, hence toUtf8 and not the local encoding.
  sqlite3* h = nullptr;
  QVERIFY(sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                          nullptr) == SQLITE_OK);
  // The key must be set before the first statement, which writes the first pages. The length is
  // counted in UTF-8 bytes, not in characters.
  if (!key.isEmpty()) sqlite3_key(h, key.toUtf8().constData(), int(key.toUtf8().size()));
  const int rc = sqlite3_exec(h,
                              "create table [工作人员]([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "[职员姓名] TEXT); insert into [工作人员]([职员姓名]) values "
                              "('marker-超级用户');",
                              nullptr, nullptr, nullptr);
  // Closed before the check, since a failing QCOMPARE returns at once.
  sqlite3_close(h);
  QCOMPARE(rc, SQLITE_OK);
}

// MakeDatabase leaves one row, so 1 is the starting count in the tests. The data set is local and
// is gone before the caller closes or reopens the connection.
qint64 CountRows(Connection& c) {
  DataSet ds(&c);
  ds.setCommandText(QStringLiteral("select count(*) from [工作人员]"));
  ds.open();
  return ds.field(0).toInt();
}

}  // namespace

// init() gives each test function, and each row of a data table, a new directory, so they can all
// use the name tessary.zrd without meeting each other's files.
class TestConnection : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void opensOnlyWithTheKey();
  void refusesWhatIsNotOurDatabase_data();
  void refusesWhatIsNotOurDatabase();
  void connectionStringValues_data();
  void connectionStringValues();
  void opensFromTheConnectionString();
  void transactionCommitsOrRollsBack();
  void engineErrorCarriesEngineMessage();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString path(const QString& name) const { return dir_->filePath(name); }
};

void TestConnection::init() {
  // Assigning the new pointer destroys the previous directory object, which removes its files.
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
}

void TestConnection::opensOnlyWithTheKey() {
  const QString file = path(QStringLiteral("tessary.zrd"));
  MakeDatabase(file, kKey);

  // Nothing readable on disk.
  QFile f(file);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // A plain SQLite file begins with this text, and the inserted name would be readable in it. Only
  // the ASCII part of the name is searched for.
  QVERIFY(!bytes.startsWith("SQLite format 3"));
  QVERIFY(!bytes.contains("marker-"));

  Connection c;
  // The spies are connected before open() and before close(), or they would miss the signal they
  // count.
  QSignalSpy opened(&c, &Connection::opened);
  c.open(file, kKey);
  QVERIFY(c.isOpen());
  QCOMPARE(opened.count(), 1);
  QCOMPARE(CountRows(c), 1);
  QSignalSpy closing(&c, &Connection::aboutToClose);
  c.close();
  QVERIFY(!c.isOpen());
  QCOMPARE(closing.count(), 1);
}

// clang-format off
void TestConnection::refusesWhatIsNotOurDatabase_data() {
  // `kind` picks the setup in the test body and `message` is the expected text. Files that exist
  // but cannot be read with the key give one message, paths without a file the other. The empty
  // file matters because SQLite itself takes a file of zero bytes for a new database.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("message");
  QTest::newRow("wrong key") << "wrong key" << kNotDb;
  QTest::newRow("no key") << "no key" << kNotDb;
  QTest::newRow("plain file") << "plain" << kNotDb;
  QTest::newRow("random bytes") << "random" << kNotDb;
  QTest::newRow("empty file") << "empty" << kNotDb;
  QTest::newRow("missing file") << "missing" << kCannotOpen;
  QTest::newRow("missing directory") << "missing dir" << kCannotOpen;
}

// clang-format on

void TestConnection::refusesWhatIsNotOurDatabase() {
  QFETCH(QString, kind);
  QFETCH(QString, message);
  QString file = path(QStringLiteral("tessary.zrd"));
  QString key = kKey;
  if (kind == QLatin1String("wrong key")) {
    MakeDatabase(file, kKey);
    // Only the last letter changes case, which shows that keys are compared exactly.
    key = QStringLiteral("mq35ke92vbnX");
  } else if (kind == QLatin1String("no key")) {
    MakeDatabase(file, kKey);
    key.clear();
  } else if (kind == QLatin1String("plain")) {
    // Written without a key but opened with one, the reverse of the row before.
    MakeDatabase(file, QString());
  } else if (kind == QLatin1String("random") || kind == QLatin1String("empty")) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (kind == QLatin1String("random")) {
      QByteArray noise(8192, '\0');
      // The bytes differ from run to run, so a failure in this row may not repeat with the same
      // content.
      for (char& b : noise) b = char(QRandomGenerator::global()->bounded(256));
      f.write(noise);
    }
  } else if (kind == QLatin1String("missing dir")) {
    // The folder "data" is never created, so the parent is missing as well as the file.
    file = path(QStringLiteral("data/tessary.zrd"));
  }
  // Stays empty for the two missing kinds, whose branch below does not use it.
  QByteArray before;
  if (QFileInfo::exists(file)) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    before = f.readAll();
  }

  Connection c;
  try {
    c.open(file, key);
    // Reached only when open() did not throw; QFAIL then ends the test.
    QFAIL("opened");
  } catch (const DbError& e) {
    QCOMPARE(e.message(), message);
  }
  QVERIFY(!c.isOpen());
  QVERIFY(!c.handle());
  // The prefix covers both "missing" and "missing dir". A failed open must not leave a new empty
  // file behind.
  if (kind.startsWith(QLatin1String("missing"))) {
    QVERIFY(!QFileInfo::exists(file));
  } else {
    // The refused file is left exactly as it was.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
  }

  // The same connection still opens a good file afterwards.
  const QString good = path(QStringLiteral("good.zrd"));
  MakeDatabase(good, kKey);
  // Uses the same object on purpose: nothing of the failed attempt, such as its key or handle, may
  // stay in the connection.
  c.open(good, kKey);
  QCOMPARE(CountRows(c), 1);
}

// clang-format off
void TestConnection::connectionStringValues_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  const QString s = QStringLiteral(
      "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=mq35ke92vbnx;"
      "Data Source=C:\\程序\\data\\tessary.zrd;Persist Security Info=False;");
  QTest::newRow("password") << s << "Jet OLEDB:Database Password" << "mq35ke92vbnx";
  QTest::newRow("source") << s << "Data Source" << "C:\\程序\\data\\tessary.zrd";
  QTest::newRow("any case, spaces") << s << " data source " << "C:\\程序\\data\\tessary.zrd";
  // Without a closing semicolon the value runs to the end of the text.
  QTest::newRow("last key without ;") << "A=1;Persist Security Info=True" << "Persist Security Info"
                                      << "True";
  // An absent key gives an empty string, the same as the row with an empty value, so a caller
  // cannot tell the two apart.
  QTest::newRow("absent") << s << "User ID" << "";
  // Inside quotes a semicolon does not end the value and a doubled quote stands for one: "a;b""c"
  // reads as a;b"c.
  QTest::newRow("quoted with ;") << "Jet OLEDB:Database Password=\"a;b\"\"c\";Data Source=x"
                                 << "Jet OLEDB:Database Password" << "a;b\"c";
  // Single quotes work too. Splitting at every semicolon would cut this password in two before the
  // wanted key is reached.
  QTest::newRow("after quoted") << "Jet OLEDB:Database Password='a;b';Data Source=x"
                                << "Data Source" << "x";
  QTest::newRow("empty value") << "Jet OLEDB:Database Password=;Data Source=x"
                               << "Jet OLEDB:Database Password" << "";
}

// clang-format on

void TestConnection::connectionStringValues() {
  QFETCH(QString, text);
  QFETCH(QString, key);
  QFETCH(QString, value);
  QCOMPARE(ConnectionStringValue(text, key), value);
}

void TestConnection::opensFromTheConnectionString() {
  const QString file = path(QStringLiteral("tessary.zrd"));
  MakeDatabase(file, kKey);
  QString source = file;
#ifndef Q_OS_WIN
  // Off Windows the backslashes have to be turned back, because dataSource() is expected to equal
  // the path with slashes.
  source.replace(u'/', u'\\');  // the form the program writes
#endif
  Connection c;
  c.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database "
                                       "Password=%1;Data Source=%2;Persist Security Info=False;")
                            .arg(kKey, source));
  // Available before open(), straight from the string.
  QCOMPARE(c.dataSource(), file);
  c.open();
  QCOMPARE(c.fileName(), file);
  QCOMPARE(CountRows(c), 1);

  // The connection is still open on the first file here. The failed open must leave it closed, and
  // not still working with the old file.
  c.setConnectionString(
      QStringLiteral("Jet OLEDB:Database Password=nope;Data Source=%1").arg(file));
  QVERIFY_THROWS_EXCEPTION(DbError, c.open());
  QVERIFY(!c.isOpen());
}

void TestConnection::transactionCommitsOrRollsBack() {
  const QString file = path(QStringLiteral("tessary.zrd"));
  MakeDatabase(file, kKey);
  Connection c;
  c.open(file, kKey);
  const QString insert = QStringLiteral("insert into [工作人员]([职员姓名]) values ('x')");
  {
    Transaction t(c);
    c.exec(insert);
    {
      Transaction inner(c);  // joins the outer one
      c.exec(insert);
      // Ends the inner guard only. The insert still belongs to the outer transaction, which goes
      // on and later rolls both rows back.
      inner.commit();
    }
    QVERIFY(c.inTransaction());
  }  // no commit: both rolled back
  QVERIFY(!c.inTransaction());
  QCOMPARE(CountRows(c), 1);
  {
    Transaction t(c);
    c.exec(insert);
    c.exec(insert);
    t.commit();
  }
  // Reopening makes the count come from the file: one row from MakeDatabase and the two committed
  // here.
  c.close();
  c.open(file, kKey);
  QCOMPARE(CountRows(c), 3);
  // A failing statement inside the guard leaves nothing of the block written.
  try {
    Transaction t(c);
    c.exec(insert);
    // Throws because the table does not exist, so commit() is never reached and the guard rolls
    // back while the exception leaves the block. The good insert before it shows that the whole
    // block is undone.
    c.exec(QStringLiteral("insert into [无此表] values (1)"));
    t.commit();
  } catch (const DbError&) {
  }
  QCOMPARE(CountRows(c), 3);
}

void TestConnection::engineErrorCarriesEngineMessage() {
  const QString file = path(QStringLiteral("tessary.zrd"));
  MakeDatabase(file, kKey);
  Connection c;
  c.open(file, kKey);
  try {
    c.exec(QStringLiteral("select * from [无此表]"));
    QFAIL("no error");
  } catch (const DbError& e) {
    // The engine's own text with nothing added, the table name included.
    QCOMPARE(e.message(), QStringLiteral("no such table: 无此表"));
  }
  c.close();
  // A closed connection answers with the same exception type, so callers need only one handler.
  QVERIFY_THROWS_EXCEPTION(DbError, c.exec(QStringLiteral("select 1")));
}

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
