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

  // Runs a statement on the open data module's connection, or on a private one when
  // the module is closed. Positional parameters: ? placeholders.
  void exec(const QString& sql, const QVariantList& params = {});
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});

 private:
  QTemporaryDir dir_;
  QString database_;
};

