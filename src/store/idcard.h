#pragma once
// The resident ID number: 18 characters with an ISO 7064 MOD 11-2 check character, or the
// old 15-digit form (birth year 19yy, no check character).
#include <QDate>
#include <QString>

namespace idcard {

enum class Fault { None, Blank, Length, Characters, BirthDate, CheckDigit };

struct Reading {
  Fault fault = Fault::Blank;
  QDate birth;    // valid only when fault == None
  QString sex;    // "男" or "女", only when fault == None
  bool valid() const { return fault == Fault::None; }
};

// Reads a typed number; surrounding blanks are ignored and x counts as X.
Reading Read(const QString& text);
// The same with today's date given (a birth date after it is a fault).
Reading Read(const QString& text, const QDate& today);
// The check character of the first 17 digits ('0'-'9' or 'X').
QChar CheckCharacter(QStringView first17);
// The operator's line for a fault ("身份证号校验位不正确" ...); empty for None and Blank.
QString FaultText(Fault fault);
// The number as stored for comparison: trimmed, upper-case X.
QString Normalised(const QString& text);
// Whole years of age on `day`; -1 when `birth` is not valid.
int AgeOn(const QDate& birth, const QDate& day);

}  // namespace idcard
