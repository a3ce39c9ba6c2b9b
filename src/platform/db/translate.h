#pragma once
// The server engine's form of a statement text: [name] becomes "name", :name and ? become
// $1, $2 ..., a "double-quoted" text becomes a 'string' (the statements name columns only in
// brackets), quoted texts and comments are kept as they are, and the text is cut into its
// statements at each ';' outside them. Each text is translated once.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db::engine {

struct ServerStatement {
  QByteArray sql;      // UTF-8, with $n markers
  QStringList params;  // name of $n at n-1: lower case, without ':'; "?1", "?2" ... for ?
};

struct Translation {
  std::vector<ServerStatement> statements;  // empty statements left out
};

// Throws DbError naming the text when it cannot be translated (a quote, a bracket or a
// comment left open).
std::shared_ptr<const Translation> TranslateForServer(const QString& sql);

}  // namespace db::engine
