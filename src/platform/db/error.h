#pragma once
#include <QString>
#include <stdexcept>

namespace db {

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

}  // namespace db
