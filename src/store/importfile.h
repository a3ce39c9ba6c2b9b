#pragma once
// Readers of the files the import takes: CSV (UTF-8 with or without BOM, UTF-16 with BOM,
// GB18030; comma or tab; quotes as RFC 4180) and xlsx (the first sheet). Both hand out one
// non-empty record at a time, so a caller can show the first rows before the rest is read.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace importfile {

// Refusal limits.
inline constexpr int kMaxRows = 1000000;                 // records after the title row
inline constexpr qint64 kMaxUnpacked = 1000LL * 1000 * 1000;  // bytes a file may unpack to
inline constexpr int kMaxColumns = 16384;

struct Record {
  int line = 0;  // the file's line (CSV: where the record starts) or the sheet's row number
  QStringList cells;
};

class Reader {
 public:
  virtual ~Reader() = default;
  // The next record that has a non-blank cell; false at the end or on a fault, which
  // error() then names.
  bool Next(Record& record);
  const QString& error() const { return error_; }
  // Records handed out after the first (the title row).
  int rows() const { return rows_; }

 protected:
  virtual bool ReadRecord(Record& record) = 0;
  bool Fail(const QString& reason) {
    error_ = reason;
    return false;
  }
  QString error_;

 private:
  int handed_ = 0;
  int rows_ = 0;
};

// A reader for `path` chosen by its suffix (.xlsx, anything else CSV); null with `reason`
// when the file cannot be opened as that.
std::unique_ptr<Reader> Open(const QString& path, QString* reason);
// A CSV reader over bytes already read.
std::unique_ptr<Reader> OpenCsv(const QByteArray& bytes, QString* reason);

// The CSV text of `bytes`: UTF-8 (BOM or not), UTF-16 with its BOM, else GB18030. False with
// `reason` for a binary file or bytes that are none of these.
bool DecodeText(const QByteArray& bytes, QString* text, QString* reason);
// The separator of a CSV text: tab when its first line has more tabs than commas outside
// quotes, else comma.
QChar DetectSeparator(QStringView text);
// The date of a spreadsheet serial number (days since 1899-12-30; the 1900 leap-year
// slip below 61 kept as spreadsheets count); invalid outside 1..2958465.
QDate SerialDate(double serial);
// Whether a number format shows a date (built-in ids 14-22, 27-36, 45-47, 50-58 or a code
// with y, m, d, h or s outside quotes and brackets).
bool IsDateFormat(int numFmtId, const QString& formatCode);

// A whole file: the first record as titles, the others as rows.
struct Sheet {
  QStringList titles;
  std::vector<Record> rows;
};
bool ReadAll(const QString& path, Sheet* sheet, QString* reason);

}  // namespace importfile
