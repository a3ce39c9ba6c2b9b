/*
 * Reads a PDF back by running the pdftotext program, which must be on the path. PdfPages takes its
 * plain layout output; PdfWords parses its bounding-box output into words that PdfLine then joins
 * for one page.
 */
#include "support/pdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QByteArray Run(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), args);
  // A tool that is missing, fails or takes over 60 seconds gives empty output, which reaches
  // callers as an empty list.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

}  // namespace

QStringList PdfPages(const QString& file) {
  QString all = QString::fromUtf8(Run({QStringLiteral("-layout"), QStringLiteral("-enc"),
                                       QStringLiteral("UTF-8"), file, QStringLiteral("-")}));
  QStringList pages = all.split(QLatin1Char('\f'));
  // Each page ends in a form feed, so two pages split into three pieces and the blank last one is
  // dropped.
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QList<PdfWord> PdfWords(const QString& file) {
  const QString xml = QString::fromUtf8(Run({QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), file, QStringLiteral("-")}));
  QList<PdfWord> words;
  int page = 0;
  // Matches page starts and words alike. They arrive in document order, so counting the starts
  // gives each following word its page, beginning at 1.
  static const QRegularExpression token(QString::fromUtf8(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  auto it = token.globalMatch(xml);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    PdfWord w;
    w.page = page;
    w.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    w.text = m.captured(5)
                 .replace(QLatin1String("&amp;"), QLatin1String("&"))
                 .replace(QLatin1String("&lt;"), QLatin1String("<"))
                 .replace(QLatin1String("&gt;"), QLatin1String(">"))
                 .replace(QLatin1String("&quot;"), QLatin1String("\""));
    words.append(w);
  }
  return words;
}

QString PdfLine(const QList<PdfWord>& words, int page) {
  QStringList out;
  // Keeps the order in which pdftotext listed the words; nothing is sorted by position.
  for (const PdfWord& w : words)
    if (w.page == page) out.append(w.text);
  return out.join(QLatin1Char(' '));
}
