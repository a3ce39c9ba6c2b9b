#pragma once
// The one database connection: an SQLCipher file opened with a key, or a PostgreSQL
// server reached through a connection string.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

#include <vector>

#include "platform/db/error.h"
#include "platform/db/value.h"

struct sqlite3;
struct pg_conn;
class QSocketNotifier;
class QTimer;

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
  // The same, read-only: nothing this connection does can change the file.
  void openReadOnly(const QString& file, const QString& key);
  // Create mode: a new, missing or empty file written from nothing with the key and the
  // program's cipher page size (for the delivered-database builder).
  void create(const QString& file, const QString& key);
  // Server mode: connects with a libpq connection string or URI, naming itself
  // `applicationName`. Throws ServerLoginError when the server cannot be reached or refuses.
  void openServer(const QString& conninfo, const QString& applicationName);
  bool isServer() const { return server_ != nullptr; }
  pg_conn* serverHandle() const { return server_; }
  // The name the server shows for this connection (server mode; nothing otherwise).
  void setApplicationName(const QString& name);
  void close();
  // Server mode: asks for the notices of `channel` (lower-case ASCII letters, digits and '_'),
  // again after every reopening; each one another session commits comes as notified(), within
  // a fraction of a second while an event loop runs. This session's own are dropped. Nothing
  // in file mode. Throws DbError.
  void listen(const QString& channel);
  const QStringList& listening() const { return channels_; }
  // Delivers the notices that have arrived (also done by itself from the event loop).
  void deliverNotices();
  bool isOpen() const { return handle_ != nullptr || server_ != nullptr; }
  bool connected() const { return isOpen(); }

  // Runs statements for effect (no parameters). Throws DbError.
  void exec(const QString& sql);
  // Prepares every statement of the text without running it; throws DbError naming the text
  // when one does not prepare.
  void prepare(const QString& sql);
  // Runs one statement with ? placeholders bound in order, for effect; the rows changed.
  int run(const QString& sql, const std::vector<Value>& args);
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
  // Another session committed a change announced on `channel`.
  void notified(const QString& channel);

 private:
  friend class DataSet;
  friend class Query;
  sqlite3* handle_ = nullptr;
  pg_conn* server_ = nullptr;
  int serverChanges_ = 0;
  // Names the server's catalogue gave: a table by (oid << 16), a column by (oid << 16 | number);
  // and each table's identity column.
  QHash<quint64, QString> serverNames_;
  QHash<QString, QString> serverKeys_;
  std::int64_t serverInsertId_ = 0;
  QString connectionString_;
  QString file_;
  QStringList channels_;
  QSocketNotifier* noticeSocket_ = nullptr;
  QTimer* noticeTimer_ = nullptr;
  void startNotices();
  void stopNotices();
  int pageSize_ = 0;
};

// The server could not be reached, or refused the login.
class ServerLoginError : public DbError {
 public:
  enum Kind { Unreachable, Refused };
  ServerLoginError(Kind kind, const QString& host, const QString& user, const QString& detail)
      : DbError(detail), kind(kind), host(host), user(user) {}
  Kind kind;
  QString host, user;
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
