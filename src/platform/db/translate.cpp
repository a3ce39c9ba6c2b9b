/*
 * Rewrites a statement text into the server's syntax in one pass from left to right, and caches
 * the outcome by the exact text. Quotes, brackets and comments are consumed whole, so a marker or
 * semicolon inside them is not acted on. Parameters are numbered within their statement, and each
 * semicolon outside those spans closes the current statement and starts the numbering again.
 */
#include "platform/db/translate.h"

#include <QHash>
#include <QMutex>

#include "platform/db/error.h"

namespace db::engine {

namespace {

bool NameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

[[noreturn]] void Refuse(const QString& sql, const QString& why) {
  throw DbError(QStringLiteral("无法转换为服务器语句（%1）：%2").arg(why, sql));
}

Translation Translate(const QString& sql) {
  Translation out;
  ServerStatement cur;
  QString text;  // the statement being built
  bool any = false;  // anything but blanks and comments in it
  int positional = 0;
  // A name seen before keeps its number: ":id ... :ID" gives $1 twice and one entry in params, as
  // names arrive here in lower case.
  auto marker = [&](const QString& name) {
    int n = int(cur.params.indexOf(name)) + 1;
    if (n == 0) {
      cur.params << name;
      n = int(cur.params.size());
    }
    text += u'$' + QString::number(n);
    any = true;
  };
  // Blank or comment-only pieces are dropped, so "a;;" yields one statement. The state is reset in
  // either case, and cur must be rebuilt after being moved from.
  auto finish = [&] {
    if (any) {
      cur.sql = text.trimmed().toUtf8();
      out.statements.push_back(std::move(cur));
    }
    cur = ServerStatement();
    text.clear();
    any = false;
    positional = 0;
  };
  const int n = int(sql.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      // A quoted text or name; the quote doubled stands for itself.
      int j = i + 1;
      for (;; ++j) {
        if (j >= n) Refuse(sql, c == u'\'' ? QStringLiteral("引号未闭合") : QStringLiteral("双引号未闭合"));
        if (sql[j] == c) {
          // A doubled quote steps over both characters and goes on, so 'it''s' is a single text.
          if (j + 1 < n && sql[j + 1] == c) {
            ++j;
            continue;
          }
          break;
        }
      }
      if (c == u'\'') {
        text += QStringView(sql).mid(i, j - i + 1);
      } else {
        // The statements name columns in brackets; a double-quoted text is a string, as
        // the file engine reads it.
        QString literal = sql.mid(i + 1, j - i - 1);
        // Inner quotes are undone first and single ones doubled afterwards: "it's" becomes
        // 'it''s'.
        literal.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        literal.replace(u'\'', QStringLiteral("''"));
        text += u'\'' + literal + u'\'';
      }
      any = true;
      i = j;
    } else if (c == u'[') {
      // The first ] ends the name, so a name cannot contain one. A double quote in it is doubled
      // for the server: [a"b] becomes "a""b".
      const int end = int(sql.indexOf(u']', i + 1));
      if (end < 0) Refuse(sql, QStringLiteral("方括号未闭合"));
      QString name = sql.mid(i + 1, end - i - 1);
      name.replace(u'"', QStringLiteral("\"\""));
      text += u'"' + name + u'"';
      any = true;
      i = end;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      const int end = int(sql.indexOf(u'\n', i));
      const int stop = end < 0 ? n : end;
      text += QStringView(sql).mid(i, stop - i);
      // Leaves the newline to the next round; it must be kept, or the following line would join
      // the comment.
      i = stop - 1;
    } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
      if (end < 0) Refuse(sql, QStringLiteral("注释未闭合"));
      text += QStringView(sql).mid(i, end + 2 - i);
      i = end + 1;
    } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
      // Both colons are taken together; otherwise the second one in x::date would start a
      // parameter named date.
      text += QStringLiteral("::");  // the server's own cast
      ++i;
    } else if (c == u':' && i + 1 < n && NameChar(sql[i + 1]) && !sql[i + 1].isDigit()) {
      int j = i + 1;
      while (j < n && NameChar(sql[j])) ++j;
      marker(sql.mid(i + 1, j - i - 1).toLower());
      i = j - 1;
    } else if (c == u'?') {
      // The leading ? keeps these names apart from :name parameters, whose names cannot contain
      // it. Each ? gets its own number, even for equal values.
      marker(u'?' + QString::number(++positional));
    } else if (c == u';') {
      finish();
    } else {
      text += c;
      if (!c.isSpace()) any = true;
    }
  }
  finish();
  return out;
}

}  // namespace

std::shared_ptr<const Translation> TranslateForServer(const QString& sql) {
  static QMutex lock;
  static QHash<QString, std::shared_ptr<const Translation>> cache;
  {
    QMutexLocker hold(&lock);
    if (auto it = cache.constFind(sql); it != cache.constEnd()) return it.value();
  }
  // Translated without holding the lock, so a long text does not block other threads. Two threads
  // may both translate the same text; the later insert replaces an equal result. A refused text
  // throws here and is not cached.
  auto made = std::make_shared<const Translation>(Translate(sql));
  QMutexLocker hold(&lock);
  // Texts built with values in them would grow the cache without end.
  if (cache.size() > 4096) cache.clear();
  // Callers share the constant translation through its pointer, so one they hold outlives a
  // clearing of the cache.
  cache.insert(sql, made);
  return made;
}

}  // namespace db::engine
