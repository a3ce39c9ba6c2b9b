/*
 * Writes a grid, or sheets prepared by the caller, to a CSV file or, when built with
 * libxlsxwriter, to an Excel workbook. The functions ending in Asked get a file name from the user
 * and report a failure; ExportGrid and ExportSheets beneath them choose the writer by the name's
 * suffix. Each writer fills a temporary file that replaces the target only at the end, so a
 * cancelled or failed export leaves an existing file as it was. A false result with an empty error
 * text means the user cancelled.
 */
#include "platform/widgets/export.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <cstdio>
#include <memory>
#include <vector>

#ifdef QV_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

#include "platform/db/dataset.h"
#include "platform/widgets/choosers.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/msgbox.h"

namespace {

// What the writers need to know of a shown column, taken once before the rows are read. The order
// in the vector is the order on screen, while pos stays the field number used to read values.
struct Column {
  int pos;  // in the data set
  QString title;
  int width;  // pixels
  db::ColumnKind kind;
};

std::vector<Column> VisibleColumns(DBGrid* grid) {
  std::vector<Column> out;
  db::DataSet* ds = grid->dataSet();
  if (!ds || !ds->active() || !grid->model()) return out;
  QHeaderView* header = grid->horizontalHeader();
  // Goes through the positions on screen and maps each to its field, so the file has the columns
  // in the order shown. A closed data set gives an empty list.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    // The header can still have sections for fields the data set no longer has, so the number is
    // checked before fieldInfo is asked.
    if (logical < 0 || logical >= ds->fieldCount() || grid->isColumnHidden(logical)) continue;
    out.push_back({logical,
                   grid->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                   grid->columnWidth(logical), ds->fieldInfo(logical).kind});
  }
  return out;
}

// Rows shown with a progress window above kExportProgressRows; false when cancelled.
class Progress {
 public:
  Progress(QWidget* parent, int rows) {
    // A small export gets no dialog; step then returns true for each row and the export cannot be
    // cancelled.
    if (rows <= kExportProgressRows) return;
    dialog_ = new QProgressDialog(QStringLiteral("正在导出……"), QStringLiteral("取消"), 0, rows,
                                  parent);
    dialog_->setObjectName(QStringLiteral("ExportProgress"));
    dialog_->setWindowTitle(QStringLiteral("导出"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    // Without these two the dialog would hide or reset itself on reaching its maximum. It stays
    // until the destructor removes it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
  }
  // The dialog is also a child of the window and may have gone with it. The QPointer is null then,
  // and deleting null does nothing.
  ~Progress() { delete dialog_.data(); }
  bool step(int row) {
    if (!dialog_) return true;
    // Events are handled at rows 0, 500, 1000 and so on, which keeps the window alive without
    // slowing each row. A press on the cancel button is therefore noticed at the next such row.
    if (row % 500 == 0) {
      dialog_->setValue(row);
      QCoreApplication::processEvents();
    }
    return !dialog_->wasCanceled();
  }

 private:
  QPointer<QProgressDialog> dialog_;
};

bool WriteCsv(DBGrid* grid, const std::vector<Column>& cols, const QString& file,
              QString* error) {
  db::DataSet* ds = grid->dataSet();
  const int rows = ds && ds->active() ? ds->recordCount() : 0;
  // QSaveFile writes to a temporary file and puts it in place on commit. Leaving the function
  // without a commit discards what was written.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) {
    *error = out.errorString();
    return false;
  }
  Progress progress(grid->window(), rows);
  QStringList cells;
  // Ends a record: joins the collected cells, writes them and empties the list for the next row.
  const auto line = [&] {
    out.write((cells.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
    cells.clear();
  };
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding; without it
  // Chinese text may be read in the local code page.
  out.write("\xEF\xBB\xBF");
  for (const Column& c : cols) cells << CsvField(c.title, true);
  line();
  for (int r = 0; r < rows; ++r) {
    if (!progress.step(r)) {
      // The error text stays empty here, which tells the caller that this was a cancel and not a
      // failure.
      out.cancelWriting();
      return false;
    }
    for (const Column& c : cols) {
      const db::Value v = ds->value(r, c.pos);
      // Only text values get the formula guard of CsvField. A numeric -5 is written as -5 and
      // stays a number, while the text -5 becomes '-5. A valid date held as text in a date column
      // counts as a date and is left unmarked.
      const bool text = v.type() == db::ValueType::Text &&
                        !(c.kind == db::ColumnKind::Date && v.toDate().isValid());
      cells << CsvField(v.displayText(), text);
    }
    line();
  }
  // Set before the commit, so the file has the owner-only permissions from the moment it appears
  // under its final name.
  out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!out.commit()) {
    *error = out.errorString();
    return false;
  }
  return true;
}

#ifdef QV_HAVE_XLSXWRITER
// A workbook written beside `file` (as file.part) and renamed over it by CloseBook.
lxw_workbook* OpenBook(const QString& file, QString* error) {
  // The part file lies in the target's own folder, so the rename in CloseBook stays within one
  // file system.
  const QByteArray partName = QFile::encodeName(file + QStringLiteral(".part"));
  const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
  lxw_workbook_options options{};
  // In this mode the library writes rows out as it goes and keeps only the current one, so cells
  // must be added row by row from the top. The writers below keep to that order: titles first,
  // then the records.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(tmpDir.constData());
  options.use_zip64 = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(partName.constData(), &options);
  if (!book) *error = QStringLiteral("无法创建文件“%1”").arg(QDir::toNativeSeparators(file));
  return book;
}

bool CloseBook(lxw_workbook* book, const QString& file, bool cancelled, QString* error) {
  const QString part = file + QStringLiteral(".part");
  // Called after a cancel as well, because this is what frees the workbook. The pointer must not
  // be used afterwards.
  const lxw_error closed = workbook_close(book);
  if (cancelled || closed != LXW_NO_ERROR) {
    QFile::remove(part);
    if (!cancelled) *error = QString::fromUtf8(lxw_strerror(closed));
    return false;
  }
  QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // QFile::rename refuses a target that exists, whereas std::rename replaces it on POSIX systems
  // in one step.
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) !=
      0) {
    QFile::remove(part);
    *error = QStringLiteral("无法写入文件“%1”").arg(QDir::toNativeSeparators(file));
    return false;
  }
  return true;
}

bool WriteXlsx(DBGrid* grid, const std::vector<Column>& cols, const QString& file,
               QString* error) {
  db::DataSet* ds = grid->dataSet();
  const int rows = ds && ds->active() ? ds->recordCount() : 0;
  lxw_workbook* book = OpenBook(file, error);
  if (!book) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "0.00");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd");
  // Excel's column width is in characters of about 7 pixels.
  for (size_t i = 0; i < cols.size(); ++i)
    worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), std::max(2.0, cols[i].width / 7.0),
                         nullptr);
  worksheet_freeze_panes(sheet, 1, 0);
  for (size_t i = 0; i < cols.size(); ++i)
    worksheet_write_string(sheet, 0, lxw_col_t(i), cols[i].title.toUtf8().constData(), bold);

  Progress progress(grid->window(), rows);
  bool cancelled = false;
  for (int r = 0; r < rows && !cancelled; ++r) {
    if (!progress.step(r)) {
      cancelled = true;
      break;
    }
    // Row 0 holds the titles, so record 0 goes to sheet row 1.
    const lxw_row_t row = lxw_row_t(r + 1);
    for (size_t i = 0; i < cols.size(); ++i) {
      const db::Value v = ds->value(r, cols[i].pos);
      const lxw_col_t col = lxw_col_t(i);
      // The value's own type decides how a cell is written, so numbers and dates can be calculated
      // with in the workbook. A null leaves the cell blank.
      switch (v.type()) {
        case db::ValueType::Null: break;
        case db::ValueType::Integer:
        case db::ValueType::Real:
          // A whole number in a Real column still gets two decimals, so 5 shows as 5.00 beside
          // 5.25. In an integer column it has no format and shows as 5.
          worksheet_write_number(sheet, row, col, v.toDouble(),
                                 cols[i].kind == db::ColumnKind::Real ||
                                         v.type() == db::ValueType::Real
                                     ? money
                                     : nullptr);
          break;
        case db::ValueType::Date: {
          const QDate d = v.toDate();
          lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
          worksheet_write_datetime(sheet, row, col, &dt, date);
          break;
        }
        case db::ValueType::Text: {
          const QDate d = cols[i].kind == db::ColumnKind::Date ? v.toDate() : QDate();
          // Excel's calendar starts in 1900, so earlier dates stay text, as does text in a date
          // column that is no valid date.
          if (d.isValid() && d.year() >= 1900) {
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_datetime(sheet, row, col, &dt, date);
          } else {
            worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
          }
          break;
        }
      }
    }
  }
  // Reached after a cancel too: CloseBook releases the workbook and removes the part file in that
  // case.
  return CloseBook(book, file, cancelled, error);
}

bool WriteSheetsXlsx(const std::vector<ExportSheet>& sheets, const QString& file,
                     QString* error) {
  lxw_workbook* book = OpenBook(file, error);
  if (!book) return false;
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "0.00");
  lxw_format* percent = workbook_add_format(book);
  // The format multiplies by 100 for display: a cell number of 0.256 shows as 25.6%.
  format_set_num_format(percent, "0.0%");
  lxw_format* right = workbook_add_format(book);
  format_set_align(right, LXW_ALIGN_RIGHT);
  for (const ExportSheet& s : sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, s.name.toUtf8().constData());
    for (qsizetype i = 0; i < s.titles.size(); ++i) {
      // The list of widths may be shorter than the titles. A column without one gets 80 pixels,
      // about 11.4 characters.
      const int w = size_t(i) < s.widths.size() ? s.widths[size_t(i)] : 80;
      worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), std::max(2.0, w / 7.0), nullptr);
      worksheet_write_string(sheet, 0, lxw_col_t(i), s.titles[i].toUtf8().constData(), bold);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    for (size_t r = 0; r < s.rows.size(); ++r)
      for (size_t c = 0; c < s.rows[r].size(); ++c) {
        const ExportCell& cell = s.rows[r][c];
        const lxw_row_t row = lxw_row_t(r + 1);
        const lxw_col_t col = lxw_col_t(c);
        // A cell of a numeric kind without a number shows its text instead, aligned right so that
        // it lines up with the numbers in its column.
        if (cell.kind == ExportCell::Kind::Text || !cell.hasNumber) {
          worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(),
                                 cell.kind == ExportCell::Kind::Text ? nullptr : right);
          continue;
        }
        lxw_format* format = nullptr;
        if (cell.kind == ExportCell::Kind::Money || cell.kind == ExportCell::Kind::Decimal)
          format = money;
        else if (cell.kind == ExportCell::Kind::Percent)
          format = percent;
        // The number itself is written, not its text, so the full precision is kept and the format
        // only governs how it looks. Kinds without a format of their own use the default.
        worksheet_write_number(sheet, row, col, cell.number, format);
      }
  }
  return CloseBook(book, file, false, error);
}
#endif

bool WriteSheetCsv(const ExportSheet& sheet, const QString& file, QString* error) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) {
    *error = out.errorString();
    return false;
  }
  QStringList cells;
  const auto line = [&] {
    out.write((cells.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
    cells.clear();
  };
  out.write("\xEF\xBB\xBF");
  for (const QString& t : sheet.titles) cells << CsvField(t, true);
  line();
  for (const auto& row : sheet.rows) {
    // CSV takes the prepared text of each cell, numbers included, so their rounding is the
    // caller's. Only cells of kind Text get the formula guard, which leaves a negative amount a
    // number.
    for (const ExportCell& c : row) cells << CsvField(c.text, c.kind == ExportCell::Kind::Text);
    line();
  }
  out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!out.commit()) {
    *error = out.errorString();
    return false;
  }
  return true;
}

// Remembers the grid of a set that last took the focus.
class FocusTracker : public QObject {
 public:
  FocusTracker(std::initializer_list<DBGrid*> grids, QObject* parent) : QObject(parent) {
    for (DBGrid* g : grids) {
      grids_.push_back(g);
      g->installEventFilter(this);
    }
    // The first grid counts as chosen until one of them takes the focus, so an export works before
    // the user has clicked anywhere.
    if (!grids_.empty()) last_ = grids_.front();
  }
  DBGrid* last() const { return last_ ? last_.data() : nullptr; }
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      for (const QPointer<DBGrid>& g : grids_)
        if (g == obj) last_ = g;
    // The tracker only watches; returning false lets each event reach its grid.
    return false;
  }

 private:
  std::vector<QPointer<DBGrid>> grids_;
  QPointer<DBGrid> last_;
};

}  // namespace

QString CsvField(const QString& text, bool textCell) {
  // A spreadsheet takes a text beginning with one of these for a formula.
  static const QString kFormulaStart = QStringLiteral("=+-@\t\r");
  // The apostrophe goes in before the quoting, so it ends up inside the quotes: the text =A1,"x"
  // becomes "'=A1,""x""". A text without a comma, quote or line break gets no quotes.
  QString field = text;
  if (textCell && !field.isEmpty() && kFormulaStart.contains(field.front()))
    field.prepend(QLatin1Char('\''));
  if (!field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char(',')) &&
      !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
    return field;
  // Inner quotes are doubled before the outer pair is added; the other way round, the outer pair
  // would be doubled too.
  field.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + field + QLatin1Char('"');
}

QString ExportFilter() {
#ifdef QV_HAVE_XLSXWRITER
  return QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)");
#else
  return QStringLiteral("CSV 文件 (*.csv)");
#endif
}

bool ExportGrid(DBGrid* grid, const QString& file, QString* error) {
  QString ignored;
  // Pointing at a local string lets the writers store a message without testing for null. Clearing
  // it matters as well: an old message would make a cancel look like a failure.
  if (!error) error = &ignored;
  error->clear();
  const std::vector<Column> cols = VisibleColumns(grid);
#ifdef QV_HAVE_XLSXWRITER
  // Only a csv suffix, in either case, selects CSV; report.xls or a name without a suffix becomes
  // a workbook. In a build without the library each name gets CSV content.
  if (QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
    return WriteXlsx(grid, cols, file, error);
#endif
  return WriteCsv(grid, cols, file, error);
}

namespace {

// The export's file name asked through the chooser, with the default suffix; empty when
// cancelled.
QString AskExportFile() {
  Choice choice;
  choice.caption = QStringLiteral("导出");
  choice.directory = DocumentsFolder();
  choice.filter = ExportFilter();
  QString file = ChooseSaveFile(choice);
  if (file.isEmpty()) return file;
  // The name report becomes report.xlsx or report.csv depending on the build, while report.v2
  // already has a suffix and is kept as typed.
  if (QFileInfo(file).suffix().isEmpty())
#ifdef QV_HAVE_XLSXWRITER
    file += QStringLiteral(".xlsx");
#else
    file += QStringLiteral(".csv");
#endif
  return file;
}

// The error must be taken by reference. Callers run the export inside the same call expression,
// and a copy could be made before the export has filled in the message.
void SayExportFailure(bool ok, const QString& error) {
  if (!ok && !error.isEmpty())
    ShowMessage(kPromptCaption, QStringLiteral("导出失败：%1").arg(error), MsgIcon::Warning);
}

}  // namespace

void ExportGridAsked(DBGrid* grid) {
  // The function from LastFocusedGrid can return null once its grid is gone, and a click then does
  // nothing.
  if (!grid) return;
  const QString file = AskExportFile();
  if (file.isEmpty()) return;
  QString error;
  SayExportFailure(ExportGrid(grid, file, &error), error);
}

bool ExportSheets(const std::vector<ExportSheet>& sheets, int csvSheet, const QString& file,
                  QString* error) {
  QString ignored;
  if (!error) error = &ignored;
  error->clear();
#ifdef QV_HAVE_XLSXWRITER
  if (QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
    return WriteSheetsXlsx(sheets, file, error);
#endif
  // A CSV file holds a single table, so csvSheet says which one to write. The index is checked
  // only on this path, as a workbook takes all the sheets.
  if (csvSheet < 0 || size_t(csvSheet) >= sheets.size()) {
    *error = QStringLiteral("没有可导出的表格");
    return false;
  }
  return WriteSheetCsv(sheets[size_t(csvSheet)], file, error);
}

void ExportSheetsAsked(const std::vector<ExportSheet>& sheets, int csvSheet) {
  const QString file = AskExportFile();
  if (file.isEmpty()) return;
  QString error;
  SayExportFailure(ExportSheets(sheets, csvSheet, file, &error), error);
}

QPushButton* MakeExportButton(QWidget* parent, const char* name, std::function<DBGrid*()> which,
                              ButtonRole role) {
  QPushButton* button = MakeButton(parent, name, QStringLiteral("导出"), role);
  button->setFocusPolicy(Qt::NoFocus);  // the grid keeps the focus that chooses it
  button->setToolTip(QStringLiteral("导出到 Excel 或 CSV 文件"));
  // The grid is asked for at each click, not when the button is made, so the export follows the
  // user's latest choice. With parent as the context object, the connection ends when parent is
  // destroyed.
  QObject::connect(button, &QAbstractButton::clicked, parent,
                   Guard([which] { ExportGridAsked(which()); }));
  return button;
}

std::function<DBGrid*()> LastFocusedGrid(std::initializer_list<DBGrid*> grids) {
  // The tracker belongs to the first grid and is deleted with it. The returned function holds only
  // a QPointer, so calling it after that gives null and not a dangling grid.
  QObject* owner = grids.size() ? static_cast<QObject*>(*grids.begin()) : nullptr;
  QPointer<FocusTracker> tracker = new FocusTracker(grids, owner);
  return [tracker]() -> DBGrid* { return tracker ? tracker->last() : nullptr; };
}
