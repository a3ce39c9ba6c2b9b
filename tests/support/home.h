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

  // Creates tessaryDMForm when there is none and opens mainADOC on this home's file
  // with the connection string the program builds.
  void openDataModule();
  // Destroys tessaryDMForm.
  void closeDataModule();

  // Runs a statement on the fixture's own connection to the file (never the data module's),
  // so it sees what the program committed. Positional parameters: ? placeholders.
  void exec(const QString& sql, const QVariantList& params = {});
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});

 private:
  QTemporaryDir dir_;
};

