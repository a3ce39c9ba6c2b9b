#pragma once
// The one database connection: an SQLCipher file opened with a key.
#include <QObject>
#include <QString>

struct sqlite3;

namespace db {

class Connection : public QObject {
  Q_OBJECT
 public:
  explicit Connection(QObject* parent = nullptr);
  ~Connection() override;

  // Documentation form of the connection, e.g.
  // "Provider=...;Jet OLEDB:Database Password=...;Data Source=...;Persist Security Info=False;".
  // open() without arguments takes the file and key from it ("Data Source", "Jet OLEDB:Database Password").
  void setConnectionString(const QString& text);
  QString connectionString() const;
  // The file and key parsed out of the connection string.
  QString dataSource() const;

  // The login prompt is never used; kept as the property the connection has.
  bool loginPrompt = false;

  // Opens an existing database file; the key is applied first and a first read
  // runs at once, so a wrong key, a non-database file or a missing file throw DbError.
  void open();
  void open(const QString& file, const QString& key);
  // Create mode: a new, missing or empty file written from nothing with the key and the
  // program's cipher page size (for the delivered-database builder).
  void create(const QString& file, const QString& key);
  void close();
  bool isOpen() const { return handle_ != nullptr; }
  bool connected() const { return isOpen(); }

  // Runs statements for effect (no parameters). Throws DbError.
  void exec(const QString& sql);
  std::int64_t lastInsertRowId() const;
  int changes() const;
  bool inTransaction() const;
  // True when the engine opened the file read-only or cannot write beside it.
  bool readOnly() const;
  // The cipher page size the file was opened with (0 without a key).
  int pageSize() const { return pageSize_; }

  sqlite3* handle() const { return handle_; }
  const QString& fileName() const { return file_; }

 signals:
  void aboutToClose();
  void opened();

 private:
  sqlite3* handle_ = nullptr;
  QString connectionString_;
  QString file_;
  int pageSize_ = 0;
};

// RAII transaction: begins on construction, rolls back on destruction unless committed.
// Nested guards on the same connection join the outer transaction.
class Transaction {
 public:
  explicit Transaction(Connection& c);
  ~Transaction();
  void commit();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  Connection& c_;
  bool owner_ = false;
  bool done_ = false;
};

// Parses "Key=Value;Key=Value;" (keys case-insensitive). Used for the connection string.
QString ConnectionStringValue(const QString& text, const QString& key);

}  // namespace db
