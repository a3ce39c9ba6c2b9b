#pragma once
// Small xlsx files written by hand for the import tests: the parts a spreadsheet program
// writes, with the sheet's cells given as XML.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A zip of the given parts (name, content), deflated; `padding` blanks are added to the
// part "xl/worksheets/sheet1.xml" (which a workbook of XlsxParts never reads). False when it
// cannot be written.
bool WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts,
              qint64 padding = 0);
// A workbook whose first sheet holds `rows` (the <row> elements), with `shared` as its
// shared strings (<si> elements, none when empty) and a styles part whose cell formats are
// 0: general, 1: built-in date 14, 2: custom "yyyy-mm-dd", 3: "0.00".
bool WriteXlsx(const QString& path, const QByteArray& rows, const QByteArray& shared = {});
// The parts WriteXlsx writes, to change one before WriteZip.
QList<QPair<QString, QByteArray>> XlsxParts(const QByteArray& rows, const QByteArray& shared);
