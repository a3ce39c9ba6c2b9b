#pragma once
// Reading a written PDF back as an operator's reader would: its text and its words' boxes.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// The text of every page (pdftotext -layout), one entry per page.
QStringList PdfPages(const QString& file);
// One word of the text layer with its box in points from the page's top-left corner.
struct PdfWord {
  int page = 0;  // 1-based
  QRectF box;
  QString text;
};
QList<PdfWord> PdfWords(const QString& file);
// The words of `page` in reading order joined by single spaces.
QString PdfLine(const QList<PdfWord>& words, int page);
