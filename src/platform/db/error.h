#pragma once
#include <QString>
#include <stdexcept>

namespace db {

class DataSet;

// An error reported by the database engine (or by the data layer in its place),
// carrying the message the operator is shown.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// A write refused by a unique index: the value is taken already.
class UniqueViolation : public DbError {
 public:
  using DbError::DbError;
};

// A write that had to change exactly one row changed none: the row was changed or removed
// since it was read. `list` is the data set that showed it, when one did.
class StaleRowError : public DbError {
 public:
  explicit StaleRowError(const QString& message, class DataSet* list = nullptr)
      : DbError(message), list_(list) {}
  DataSet* list() const { return list_; }

 private:
  DataSet* list_;
};

}  // namespace db
