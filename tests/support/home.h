#pragma once
// A test fixture of the data library alone: a temporary program directory with the
// delivered database and the data module opened on it.
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A temporary program directory holding data/tessary.zrd as delivered
// (built once per test program and copied for each instance).
class TestHome {
 public:
  TestHome();
  ~TestHome();
  QString home() const;    // the program directory (no trailing slash)
  QString dbFile() const;  // home + "/data/tessary.zrd"
  QString key() const;     // the database password in force

  // Server mode, chosen by QUOVANT_TEST_ENGINE=server: the home's INI names a database of
  // its own on the test cluster (QUOVANT_TEST_PG), dropped with the home.
  static bool ServerEngine();
  bool onServer() const { return !database_.isEmpty(); }
  QString serverConninfo() const;

  // Creates tessaryDMForm when there is none and opens mainADOC on this home's file
  // with the connection string the program builds.
  void openDataModule();
  // Destroys tessaryDMForm.
  void closeDataModule();

  // Runs a statement on the fixture's own connection to the file (never the data module's),
  // so it sees what the program committed. Positional parameters: ? placeholders.
  void exec(const QString& sql, const QVariantList& params = {});
  // Makes every `event` ("insert", "update" or "delete") on `table` fail with `message`,
  // for the paths where a write is refused halfway.
  void refuse(const QString& table, const QString& event, const QString& message);
  // Takes such a refusal away again.
  void allow(const QString& table, const QString& event);
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});

 private:
  QTemporaryDir dir_;
  QString database_;
};

// A case whose fixture or check is the encrypted file's own (its bytes, pages, lock or key):
// skipped on the server with the reason; the server's counterpart is tested apart.
#define FILE_ENGINE_ONLY()                                                         \
  do {                                                                             \
    if (TestHome::ServerEngine()) QSKIP("a case of the encrypted file's engine"); \
  } while (false)
