#pragma once
// Export of what a data grid shows: its rows in the grid's order (filter included) and its
// visible columns with their titles, to an Excel workbook (.xlsx) or a CSV file.
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>
#include <QStringList>

#include "platform/widgets/formkit.h"

class DBGrid;
class QPushButton;
class QWidget;

// A table that is not a grid, for export: its titles and rows of typed cells.
struct ExportCell {
  enum class Kind { Text, Integer, Money, Percent, Decimal } kind = Kind::Text;
  QString text;       // as shown; CSV writes it, and xlsx for Text or when `number` is unset
  double number = 0;  // Integer, Money ("0.00"), Percent (a ratio, "0.0%"), Decimal ("0.00")
  bool hasNumber = false;
};
struct ExportSheet {
  QString name;  // the worksheet's name
  QStringList titles;
  std::vector<int> widths;  // pixels, one per title
  std::vector<std::vector<ExportCell>> rows;
};

// The save chooser's filter: the formats this build writes.
QString ExportFilter();
// More rows than this show a progress window that can cancel the export.
inline constexpr int kExportProgressRows = 10000;

// One CSV field: quoted when it holds a quote, a comma or a line break, its quotes doubled.
// A text cell (not a number, amount or date) that begins with =, +, -, @, a tab or a
// carriage return gets a leading ' so that no spreadsheet runs it as a formula.
QString CsvField(const QString& text, bool textCell);

// Writes the grid to `file` (.csv as CSV, anything else as xlsx when built with it, else
// CSV), readable by the owner only. False with `error` set on failure, false with `error` empty when cancelled; a failed
// or cancelled export leaves no file (an existing one is kept).
bool ExportGrid(DBGrid* grid, const QString& file, QString* error);
// Writes `sheets` to `file`: an xlsx workbook with one worksheet each (when built with it and
// the suffix is not .csv), else CSV of the sheet `csvSheet`. Failures as ExportGrid.
bool ExportSheets(const std::vector<ExportSheet>& sheets, int csvSheet, const QString& file,
                  QString* error);
// Asks for a file name through ChooseSaveFile and exports the sheets; a failure is said in a
// "提示信息" box.
void ExportSheetsAsked(const std::vector<ExportSheet>& sheets, int csvSheet);

// The "导出" command: asks for a file name through ChooseSaveFile and exports the grid;
// a failure is said in a "提示信息" box.
void ExportGridAsked(DBGrid* grid);

// An "导出" button that exports the grid `which` returns when clicked (guarded).
QPushButton* MakeExportButton(QWidget* parent, const char* name, std::function<DBGrid*()> which,
                              ButtonRole role = ButtonRole::Bar);
// The grid of `grids` that last had the focus (the first until one has).
std::function<DBGrid*()> LastFocusedGrid(std::initializer_list<DBGrid*> grids);
