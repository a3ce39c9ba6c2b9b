#pragma once
// What an imported row may go to and whether it can: the fields of the seeker and employer
// tables an import fills, the titles that map to them by themselves, and the verdict of one
// row against the database and the rows before it.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace importcheck {

enum class Kind { Seekers, Employers };

enum class Type { Text, Number, Date };

// A column an import can fill.
struct Target {
  QString column;  // the table's column, as the list shows it
  QString param;   // its parameter in the registration dialog's insert statement
  Type type = Type::Text;
  QString caption;  // the registration dialog's caption without colon and blanks
};
// Every column of the table that an import can fill, in table order (编号, 状态, 交费 and
// 照片 are never taken from a file).
const std::vector<Target>& Targets(Kind kind);
// The target a file's title maps to by itself (equal to a column or a caption, blanks
// and a trailing colon ignored); -1 for none.
int MatchTitle(Kind kind, const QString& title);

inline const QString kImportable = QStringLiteral("可导入");

// What the database already holds that a row must not repeat.
struct Known {
  struct Seeker {
    int no = 0;
    QString name;
  };
  QHash<QString, Seeker> ids;  // normalised ID number → the first seeker holding it
  QHash<QString, int> names;   // employer name as stored
};
Known ReadKnown(db::Connection& c, Kind kind);

// The verdicts of a file's rows in file order. Each row is checked against the database
// and against the importable rows before it.
class Checker {
 public:
  Checker(Kind kind, const Known* known);
  // `values` holds one trimmed text per Targets(kind) entry (empty when not mapped);
  // `line` is the row's line in the file. Returns kImportable or what is wrong.
  QString Verdict(const QStringList& values, int line);
  void Reset() { seen_.clear(); }

 private:
  QString SeekerVerdict(const QStringList& values, int line);
  QString EmployerVerdict(const QStringList& values, int line);
  Kind kind_;
  const Known* known_;
  QHash<QString, int> seen_;  // key → line of the first importable row with it
  QDate today_;
};

// Whether `text` is a height: a plain decimal from 0 to 300.
bool IsHeight(const QString& text);
// The date a file's cell gives ("yyyy-mm-dd" or "yyyy/mm/dd", a time after it allowed);
// invalid when it is none.
QDate ParseCellDate(const QString& text);

}  // namespace importcheck
