/*
 * Reads a table from a CSV or xlsx file one record at a time, so that callers see the same stream
 * of text cells whichever format it came from. Opening a file picks the reader by suffix and does
 * the preparation: decoding the whole text for CSV, or loading workbook, styles and shared strings
 * for xlsx. Each further record is then pulled from the remaining text or from the sheet as it
 * unpacks. Faults may turn up only after many good records, so the end of the stream has to be
 * followed by a look at the reader's error.
 */
#include "store/importfile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include <unzip.h>

namespace importfile {

bool Reader::Next(Record& record) {
  for (;;) {
    if (!ReadRecord(record)) return false;
    bool blank = true;
    // A row whose cells are all blank is dropped here for both formats, so blank lines above the
    // titles do no harm.
    for (const QString& c : record.cells) blank = blank && c.trimmed().isEmpty();
    if (blank) continue;
    // The first record handed out is the title row and is not counted: the short circuit leaves
    // rows_ alone for it, so exactly kMaxRows data rows get through.
    if (handed_++ > 0 && ++rows_ > kMaxRows)
      return Fail(QStringLiteral("文件超过 %1 行").arg(kMaxRows));
    return true;
  }
}

// ---------------------------------------------------------------------------------------
// CSV

bool DecodeText(const QByteArray& bytes, QString* text, QString* reason) {
  // Marked files are handled before the test for zero bytes below, because UTF-16 text is full of
  // them.
  if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
      bytes.startsWith("\xFE\xFF")) {
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder d(utf8 ? QStringConverter::Utf8
                          : bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                         : QStringConverter::Utf16BE);
    *text = d(QByteArrayView(bytes).sliced(utf8 ? 3 : 2));
    // A byte order mark settles the encoding; when decoding fails there is no second attempt with
    // another one.
    if (d.hasError()) {
      *reason = QStringLiteral("文件中有无效的字符");
      return false;
    }
    if (text->contains(QChar(0))) {
      *reason = QStringLiteral("不是文本文件");
      return false;
    }
    return true;
  }
  // None of the encodings tried from here on has zero bytes in ordinary text, so one means a
  // binary file.
  if (bytes.contains('\0')) {
    *reason = QStringLiteral("不是文本文件");
    return false;
  }
  // UTF-8 goes first because its strict byte patterns rarely fit GB18030 text by accident, while
  // UTF-8 text can often be misread as GB18030. Stateless makes a sequence cut off at the end an
  // error instead of holding it back for a next call.
  QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
  *text = utf8(bytes);
  if (!utf8.hasError()) return true;
  QStringDecoder gb("GB18030");
  // The codec is looked up by name, and not every Qt build has it; without it the file ends as
  // unrecognised.
  if (gb.isValid()) {
    *text = gb(bytes);
    if (!gb.hasError() && !text->contains(QChar::ReplacementCharacter)) return true;
  }
  // Drops the half-decoded text of the failed attempts.
  text->clear();
  *reason = QStringLiteral("文件编码无法识别（应为 UTF-8 或 GB18030）");
  return false;
}

// Only the first line is counted, and only outside quotes. Two tabs and one comma give a tab; a
// tie, including a line with neither, gives a comma.
QChar DetectSeparator(QStringView text) {
  int commas = 0, tabs = 0;
  bool quoted = false;
  for (QChar c : text) {
    // A doubled quote inside a field flips the flag twice and so leaves it as it was.
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) break;
    if (c == QLatin1Char(',')) ++commas;
    if (c == QLatin1Char('\t')) ++tabs;
  }
  return tabs > commas ? QLatin1Char('\t') : QLatin1Char(',');
}

namespace {

// Our export writes a text cell that a spreadsheet would take as a formula with a leading
// apostrophe; it comes back without it.
QString Unguarded(const QString& cell) {
  // "'=1+1" comes back as "=1+1", while "'abc" and a lone apostrophe stay as they are.
  if (cell.size() >= 2 && cell[0] == QLatin1Char('\'') &&
      QStringView(u"=+-@\t\r").contains(cell[1]))
    return cell.mid(1);
  return cell;
}

// Holds the whole decoded text and moves pos_ and line_ through it; each call to ReadRecord goes
// on where the last one stopped.
class CsvReader : public Reader {
 public:
  explicit CsvReader(QString text) : text_(std::move(text)) {
    sep_ = DetectSeparator(text_);
  }

 protected:
  bool ReadRecord(Record& r) override {
    const qsizetype n = text_.size();
    if (pos_ >= n || !error_.isEmpty()) return false;
    // The record's line is where it starts; line_ may run ahead when a quoted cell spans several
    // lines.
    r.line = line_;
    r.cells.clear();
    QString cell;
    bool quoted = false, afterQuote = false, fieldStart = true;
    while (pos_ < n) {
      const QChar c = text_[pos_];
      if (quoted) {
        if (c == QLatin1Char('"')) {
          // Two quotes inside a quoted cell stand for one: the field \"a\"\"b\" reads as a\"b.
          if (pos_ + 1 < n && text_[pos_ + 1] == QLatin1Char('"')) {
            cell += c;
            pos_ += 2;
            continue;
          }
          quoted = false;
          afterQuote = true;
          ++pos_;
          continue;
        }
        // Only the line feed is counted, so a CR LF pair inside quotes adds one line and not two.
        if (c == QLatin1Char('\n')) ++line_;
        cell += c;
        ++pos_;
        continue;
      }
      // The cell is closed here and a new one begins, so a line ending in a separator gets an
      // empty last cell.
      if (c == sep_) {
        r.cells << Unguarded(cell);
        cell.clear();
        fieldStart = true;
        afterQuote = false;
        ++pos_;
        continue;
      }
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        ++pos_;
        // CR LF is taken as one line end; otherwise each such line would be followed by an empty
        // record and the line numbers would double.
        if (c == QLatin1Char('\r') && pos_ < n && text_[pos_] == QLatin1Char('\n')) ++pos_;
        ++line_;
        r.cells << Unguarded(cell);
        return true;
      }
      // After a closing quote only a separator, a line end or the end of the text may follow.
      if (afterQuote)
        return Fail(QStringLiteral("第 %1 行：引号结束后还有字符").arg(line_));
      // A quote opens a quoted cell only as the field's first character; later ones, as in 5\"6,
      // are plain text.
      if (c == QLatin1Char('"') && fieldStart) {
        quoted = true;
        fieldStart = false;
        ++pos_;
        continue;
      }
      fieldStart = false;
      cell += c;
      ++pos_;
    }
    // The text ran out inside quotes. The starting line is reported because line_ is at the end of
    // the file by now.
    if (quoted) return Fail(QStringLiteral("第 %1 行的引号没有结束").arg(r.line));
    // The last line needs no line end. When it has one, the next call finds no text left and adds
    // no empty record.
    r.cells << Unguarded(cell);
    return true;
  }

 private:
  QString text_;
  QChar sep_;
  qsizetype pos_ = 0;
  int line_ = 1;
};

// ---------------------------------------------------------------------------------------
// xlsx

// The zip's current part, read through a budget shared by every part of the file: a part
// that unpacks past what is left fails the read.
class PartDevice : public QIODevice {
 public:
  // The zip's current part must already be opened. Neither the zip nor the budget is owned, and
  // both must outlive the device.
  PartDevice(unzFile zip, qint64* budget) : zip_(zip), budget_(budget) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  // A sequential device with an empty buffer counts as at its end; this one is not until
  // the part is read whole (the XML reader stops at a device's end).
  bool atEnd() const override { return ended_ && QIODevice::bytesAvailable() == 0; }
  qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + (ended_ ? 0 : 1); }
  bool exceeded() const { return exceeded_; }
  bool failed() const { return failed_; }

 protected:
  qint64 readData(char* data, qint64 max) override {
    if (ended_) return -1;
    if (max <= 0) return 0;  // QIODevice asks for nothing at times; 0 from minizip means the end
    // The cap of 1 MiB per call keeps the cast to unsigned in range; a shorter read is fine for a
    // sequential device.
    const int got = unzReadCurrentFile(zip_, data, unsigned(std::min<qint64>(max, 1 << 20)));
    if (got < 0) {
      failed_ = true;
      return -1;
    }
    if (got == 0) {
      // minizip reports a checksum mismatch when a fully read part is closed, which is why the
      // close happens here and its result counts.
      ended_ = true;
      // A part whose checksum does not match is damaged.
      if (unzCloseCurrentFile(zip_) != UNZ_OK) failed_ = true;
      return -1;
    }
    *budget_ -= got;
    // Bytes are counted as they come out, whatever size the zip's directory states. Using the
    // budget up exactly is allowed.
    if (*budget_ < 0) {
      exceeded_ = true;
      return -1;
    }
    return got;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  unzFile zip_;
  qint64* budget_;
  bool exceeded_ = false, failed_ = false, ended_ = false;
};

const QString kTooLarge = QStringLiteral("解压后超过 1 GB");

// "B12" → column 1; -1 when it is not a cell reference.
int ColumnOf(QStringView ref) {
  // Letters are digits of base 26 with A as 1, so "AA12" gives 1 * 26 + 1 = 27 and column 26. More
  // than three letters are refused, which also keeps the result well inside an int.
  qint64 col = 0;
  int letters = 0;
  for (QChar c : ref) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
      col = col * 26 + (c.unicode() - 'A' + 1);
      if (++letters > 3) return -1;
    } else {
      break;
    }
  }
  return letters ? int(col - 1) : -1;
}

QString NumberText(double d) {
  // Whole numbers are written out in full, so 12345678901 does not turn into an exponent form;
  // below 1e15 they are exact in a double and fit a qint64.
  if (std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
  // Fifteen digits hide binary rounding: 0.30000000000000004 becomes "0.3".
  return QString::number(d, 'g', 15);
}

// Start must succeed before records are read. A zip handle has one current part at a time, so the
// small parts are read to their end before the sheet is opened, and the sheet then stays open
// while its rows are pulled.
class XlsxReader : public Reader {
 public:
  ~XlsxReader() override {
    if (zip_) unzClose(zip_);
  }

  bool Start(const QString& path, QString* reason) {
    zip_ = unzOpen64(QFile::encodeName(path).constData());
    if (!zip_) {
      *reason = QStringLiteral("不是有效的 xlsx 文件");
      return false;
    }
    // Adds up the sizes stated in the directory to refuse an oversized file before unpacking
    // anything; PartDevice counts the real bytes later.
    qint64 total = 0;
    for (int r = unzGoToFirstFile(zip_); r == UNZ_OK; r = unzGoToNextFile(zip_)) {
      unz_file_info64 info{};
      if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        *reason = QStringLiteral("不是有效的 xlsx 文件（目录损坏）");
        return false;
      }
      // Each size is capped just above the limit, so neither the cast nor the sum can overflow,
      // while one oversized part still trips the test.
      total += qint64(std::min<quint64>(info.uncompressed_size, quint64(kMaxUnpacked) + 1));
      if (total > kMaxUnpacked) {
        *reason = kTooLarge;
        return false;
      }
    }
    QByteArray workbook, rels, styles, strings;
    // Only the workbook is required. A missing part among the others leaves its array empty, and
    // the steps below accept that.
    if (!ReadPart(QStringLiteral("xl/workbook.xml"), &workbook, reason, true) ||
        !ReadPart(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels, reason, false) ||
        !ReadPart(QStringLiteral("xl/styles.xml"), &styles, reason, false) ||
        !ReadPart(QStringLiteral("xl/sharedStrings.xml"), &strings, reason, false))
      return false;
    QString sheet;
    if (!FirstSheet(workbook, rels, &sheet, reason) || !ReadStyles(styles, reason) ||
        !ReadStrings(strings, reason))
      return false;
    // Locating the sheet moves the zip's current part, so this has to follow the last ReadPart.
    if (unzLocateFile(zip_, sheet.toUtf8().constData(), 1) != UNZ_OK) {
      *reason = QStringLiteral("不是有效的 xlsx 文件（缺少工作表 %1）").arg(sheet);
      return false;
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) {
      *reason = QStringLiteral("不是有效的 xlsx 文件（工作表无法解压）");
      return false;
    }
    // The sheet gets what the parts read before it have left of the budget.
    sheetDevice_ = std::make_unique<PartDevice>(zip_, &budget_);
    xml_.setDevice(sheetDevice_.get());
    return true;
  }

 protected:
  // Pulls XML tokens until one row closes and returns it; xml_ keeps the position for the next
  // call. Once the sheet is through, the rest of the part is read before the end is reported, so
  // damage there shows only after the rows have been handed out.
  bool ReadRecord(Record& r) override {
    if (!error_.isEmpty() || finished_) return false;
    r.cells.clear();
    bool inRow = false;
    int column = -1, style = -1;
    QString type, value, inlineText;
    bool inValue = false, inInline = false, inPhonetic = false, inCell = false;
    while (!xml_.atEnd()) {
      const QXmlStreamReader::TokenType t = xml_.readNext();
      if (t == QXmlStreamReader::StartElement) {
        const QStringView name = xml_.name();
        if (name == u"row") {
          inRow = true;
          bool ok = false;
          const int n = xml_.attributes().value(QLatin1String("r")).toInt(&ok);
          // The row number is optional in the file; without it, rows count on from the last one.
          r.line = ok ? n : lastRow_ + 1;
          lastRow_ = r.line;
          nextColumn_ = 0;
        } else if (inRow && name == u"c") {
          inCell = true;
          // A cell without a reference stands right after the one before it; an \"r\" attribute
          // overrides this below.
          column = nextColumn_;
          type.clear();
          style = -1;
          const QXmlStreamAttributes a = xml_.attributes();
          for (const QXmlStreamAttribute& at : a) {
            const QStringView n = at.name();
            if (n == u"r") column = ColumnOf(at.value());
            else if (n == u"t") type = at.value().toString();
            else if (n == u"s") style = at.value().toInt();
          }
          if (column < 0) return Fail(QStringLiteral("单元格位置无效（第 %1 行）").arg(r.line));
          // This limit also bounds the padding done when the cell is stored, so one far-off
          // reference cannot blow up the row.
          if (column >= kMaxColumns)
            return Fail(QStringLiteral("列数超过 %1（第 %2 行）").arg(kMaxColumns).arg(r.line));
          value.clear();
          inlineText.clear();
        } else if (inCell && name == u"v") {
          inValue = true;
        } else if (inCell && name == u"is") {
          inInline = true;
        } else if (inInline && name == u"rPh") {
          inPhonetic = true;
        }
      } else if (t == QXmlStreamReader::Characters) {
        // Text may arrive in several pieces, so it is appended. Phonetic runs (rPh) are reading
        // aids and not part of the cell.
        if (inValue) value += xml_.text();
        else if (inInline && !inPhonetic) inlineText += xml_.text();
      } else if (t == QXmlStreamReader::EndElement) {
        const QStringView name = xml_.name();
        if (name == u"v") {
          inValue = false;
        } else if (name == u"rPh") {
          inPhonetic = false;
        } else if (name == u"is") {
          inInline = false;
        } else if (inCell && name == u"c") {
          inCell = false;
          QString text;
          if (!CellText(type, style, value, inlineText, &text, r.line)) return false;
          while (r.cells.size() <= column) r.cells << QString();
          // Cells absent from the file were padded with empty strings, so a row holding only A and
          // D gives four cells, with D at index 3.
          r.cells[column] = text;
          nextColumn_ = column + 1;
        } else if (inRow && name == u"row") {
          return true;
        } else if (name == u"sheetData") {
          done_ = true;  // read on to the end: the rest must be well-formed too
        }
      }
    }
    // Device faults are asked first: a part cut short also leaves an XML error, which would hide
    // the real cause.
    if (sheetDevice_->exceeded()) return Fail(kTooLarge);
    if (sheetDevice_->failed()) return Fail(QStringLiteral("不是有效的 xlsx 文件（工作表已损坏）"));
    if (xml_.hasError())
      return Fail(QStringLiteral("工作表的 XML 格式错误：%1（第 %2 行）")
                      .arg(xml_.errorString())
                      .arg(xml_.lineNumber()));
    if (!done_) return Fail(QStringLiteral("工作表不完整"));
    finished_ = true;
    return false;
  }

 private:
  // A missing optional part counts as success and leaves `out` empty; a part that is there but
  // cannot be unpacked fails either way.
  bool ReadPart(const QString& name, QByteArray* out, QString* reason, bool required) {
    // The 1 asks minizip for a case-sensitive match.
    if (unzLocateFile(zip_, name.toUtf8().constData(), 1) != UNZ_OK) {
      if (!required) return true;
      *reason = QStringLiteral("不是有效的 xlsx 文件（缺少 %1）").arg(name);
      return false;
    }
    const QString broken = QStringLiteral("不是有效的 xlsx 文件（%1 无法解压）").arg(name);
    if (unzOpenCurrentFile(zip_) != UNZ_OK) {
      *reason = broken;
      return false;
    }
    PartDevice part(zip_, &budget_);
    char buffer[65536];
    for (;;) {
      const qint64 got = part.read(buffer, sizeof buffer);
      if (got <= 0) break;
      out->append(buffer, got);
    }
    // The loop ends alike for the end of the part and for a fault; only the device's flags tell
    // them apart.
    if (part.exceeded()) *reason = kTooLarge;
    else if (part.failed()) *reason = broken;
    else return true;
    return false;
  }

  static bool XmlFault(const QXmlStreamReader& x, const QString& part, QString* reason) {
    if (!x.hasError()) return false;
    *reason = QStringLiteral("%1 的 XML 格式错误：%2").arg(part, x.errorString());
    return true;
  }

  // Takes the first sheet listed in the workbook and finds its part by way of the relationship
  // with the same id. Without a match it falls back to sheet1.xml.
  bool FirstSheet(const QByteArray& workbook, const QByteArray& rels, QString* sheet,
                  QString* reason) {
    QString id;
    QXmlStreamReader w(workbook);
    while (!w.atEnd()) {
      // name() leaves out the prefix, so \"id\" matches r:id but not sheetId. The loop runs on
      // after the first sheet so that a later XML error is still noticed.
      if (w.readNext() == QXmlStreamReader::StartElement && w.name() == u"sheet" && id.isEmpty())
        for (const QXmlStreamAttribute& a : w.attributes())
          if (a.name() == u"id") id = a.value().toString();
    }
    if (XmlFault(w, QStringLiteral("xl/workbook.xml"), reason)) return false;
    *sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    QXmlStreamReader x(rels);
    while (!rels.isEmpty() && !x.atEnd()) {
      if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship" &&
          !id.isEmpty() && x.attributes().value(QLatin1String("Id")) == id) {
        // A leading slash means a path from the root of the zip; otherwise it is relative to xl/,
        // so \"worksheets/sheet2.xml\" becomes \"xl/worksheets/sheet2.xml\".
        const QString target = x.attributes().value(QLatin1String("Target")).toString();
        *sheet = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                      : QStringLiteral("xl/") + target;
      }
    }
    return !(!rels.isEmpty() && XmlFault(x, QStringLiteral("xl/_rels/workbook.xml.rels"), reason));
  }

  // Fills dateStyles_ with one flag per xf of cellXfs, in order, because a cell's \"s\" attribute
  // is an index into that list. Entries of xf outside cellXfs would shift the index and are passed
  // over.
  bool ReadStyles(const QByteArray& styles, QString* reason) {
    if (styles.isEmpty()) return true;
    QHash<int, QString> codes;
    bool inXfs = false;
    QXmlStreamReader x(styles);
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::StartElement) {
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == u"numFmt") {
          codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (x.name() == u"cellXfs") {
          inXfs = true;
        } else if (inXfs && x.name() == u"xf") {
          const int id = a.value(QLatin1String("numFmtId")).toInt();
          // The format codes precede cellXfs in the part, so they are known by now; an id without
          // a code of its own gives an empty string.
          dateStyles_.push_back(IsDateFormat(id, codes.value(id)));
        }
      } else if (t == QXmlStreamReader::EndElement && x.name() == u"cellXfs") {
        inXfs = false;
      }
    }
    return !XmlFault(x, QStringLiteral("xl/styles.xml"), reason);
  }

  bool ReadStrings(const QByteArray& strings, QString* reason) {
    if (strings.isEmpty()) return true;
    QXmlStreamReader x(strings);
    QString current;
    bool inSi = false, inT = false, inPhonetic = false;
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::StartElement) {
        if (x.name() == u"si") {
          inSi = true;
          current.clear();
        } else if (x.name() == u"rPh") {
          inPhonetic = true;
        } else if (inSi && x.name() == u"t") {
          inT = true;
        }
      } else if (t == QXmlStreamReader::Characters) {
        if (inT && !inPhonetic) current += x.text();
      } else if (t == QXmlStreamReader::EndElement) {
        if (x.name() == u"t") inT = false;
        else if (x.name() == u"rPh") inPhonetic = false;
        else if (x.name() == u"si") {
          inSi = false;
          // Each si adds exactly one entry, even an empty one, since cells refer to strings by
          // position. The text runs of a formatted string have been joined in `current`.
          shared_.push_back(current);
        }
      }
    }
    return !XmlFault(x, QStringLiteral("xl/sharedStrings.xml"), reason);
  }

  // Turns a cell's raw value into text according to its type; a cell without a type is taken as a
  // number.
  bool CellText(const QString& type, int style, const QString& value, const QString& inlineText,
                QString* out, int line) {
    if (type == u"s") {
      bool ok = false;
      const int i = value.trimmed().toInt(&ok);
      if (!ok || i < 0 || i >= int(shared_.size()))
        return Fail(QStringLiteral("共享字符串编号无效（第 %1 行）").arg(line));
      *out = shared_[size_t(i)];
    } else if (type == u"inlineStr") {
      *out = inlineText;
    } else if (type == u"b") {
      *out = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else if (type == u"str" || type == u"e") {
      *out = value;
    } else if (type == u"d") {
      *out = value.left(10);
    } else {
      bool ok = false;
      const double d = value.trimmed().toDouble(&ok);
      // Also the way of a cell with no value, which gives an empty text.
      if (!ok) {
        *out = value;
      } else if (style >= 0 && style < int(dateStyles_.size()) && dateStyles_[size_t(style)]) {
        // Serial 45292 in a date style gives \"2024-01-01\". A value that is no day, such as the
        // pure time 0.5, stays a number.
        const QDate day = SerialDate(d);
        *out = day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : NumberText(d);
      } else {
        *out = NumberText(d);
      }
    }
    return true;
  }

  unzFile zip_ = nullptr;
  std::unique_ptr<PartDevice> sheetDevice_;
  // Declared after sheetDevice_ and therefore destroyed before it, as it holds a pointer to the
  // device.
  QXmlStreamReader xml_;
  qint64 budget_ = kMaxUnpacked;
  std::vector<QString> shared_;
  std::vector<bool> dateStyles_;
  int lastRow_ = 0;
  int nextColumn_ = 0;
  bool done_ = false;      // past </sheetData>
  bool finished_ = false;  // the whole part read and found well-formed
};

}  // namespace

QDate SerialDate(double serial) {
  // Written as a negation so that NaN is refused too. The last serial accepted is 2958465, 31
  // December 9999.
  if (!(serial >= 1 && serial < 2958466)) return QDate();
  const qint64 days = qint64(std::floor(serial));
  // Serial 60 is the 29 February 1900 that never was; below it the count starts a day later.
  if (days == 60) return QDate();
  // Serial 59 gives 28 February 1900 and serial 61 gives 1 March; the time of day in the fraction
  // has been dropped.
  return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

// Built-in formats are recognised by id alone. For others the code is searched for a date or time
// letter that is not quoted, escaped or in brackets.
bool IsDateFormat(int id, const QString& code) {
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
      (id >= 50 && id <= 58))
    return true;
  if (code.isEmpty()) return false;
  bool quoted = false;
  int bracket = 0;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (quoted) continue;
    // Brackets hold colours and conditions: the \"d\" in \"[Red]0.00\" must not make it a date.
    // \"[h]:mm\" still counts because of the \"mm\" outside.
    if (c == QLatin1Char('[')) ++bracket;
    else if (c == QLatin1Char(']')) --bracket;
    else if (bracket == 0 && QStringView(u"ymdhsYMDHS").contains(c)) return true;
  }
  return false;
}

std::unique_ptr<Reader> OpenCsv(const QByteArray& bytes, QString* reason) {
  QString text;
  if (!DecodeText(bytes, &text, reason)) return nullptr;
  return std::make_unique<CsvReader>(std::move(text));
}

// The suffix alone decides; whatever is not xlsx is read as CSV text. Null means failure, with the
// cause in `reason`.
std::unique_ptr<Reader> Open(const QString& path, QString* reason) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *reason = f.errorString();
    return nullptr;
  }
  if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
    f.close();
    auto reader = std::make_unique<XlsxReader>();
    if (!reader->Start(path, reason)) return nullptr;
    return reader;
  }
  // A text file is loaded whole, so its size is tested first; for xlsx the limit applies to the
  // unpacked size.
  if (f.size() > kMaxUnpacked) {
    *reason = QStringLiteral("文件超过 1 GB");
    return nullptr;
  }
  return OpenCsv(f.readAll(), reason);
}

// Rows are appended, so `sheet` should come in empty. On failure it keeps whatever was read before
// the fault.
bool ReadAll(const QString& path, Sheet* sheet, QString* reason) {
  std::unique_ptr<Reader> r = Open(path, reason);
  if (!r) return false;
  Record rec;
  bool first = true;
  while (r->Next(rec)) {
    if (first) sheet->titles = rec.cells;
    else sheet->rows.push_back(rec);
    first = false;
  }
  // Next returns false both at the end and on a fault; only the error text tells which.
  if (!r->error().isEmpty()) {
    *reason = r->error();
    return false;
  }
  return true;
}

}  // namespace importfile
