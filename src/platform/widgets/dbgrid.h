#pragma once
// A read-only grid bound to a DataSet: title row, indicator column, whole-row selection,
// resizable columns, cell and row lines; columns are the data set's, in its order.
#include <QColor>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include "platform/db/dataset.h"

class DataSetModel;

class DBGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DBGrid(QWidget* parent = nullptr);
  ~DBGrid() override;

  // Binds the grid; the grid follows the data set (open/close/filter/current record)
  // and moves the data set's current record when the operator selects a row.
  void setDataSet(db::DataSet* ds);
  db::DataSet* dataSet() const;

  // Layout helpers, by column name (no effect for an unknown one).
  void centerTitles();
  void hideColumnByName(const QString& name);
  void setColumnWidthByName(const QString& name, int width);
  // Widths of named columns in one go; a width < 0 hides the column, others are shown.
  struct ColumnWidth {
    const char* name;
    int width;
  };
  void setColumnLayout(std::initializer_list<ColumnWidth> columns);

  // In-place editing (off by default): the cells of every column but the table's key take
  // typing; a changed cell edits the data set's current record, which the data set posts
  // when the current record moves. Editable grids select single cells.
  void setEditable(bool on);
  bool editable() const { return editable_; }
  // Puts the cursor on the current record's column `name` and opens its cell for typing.
  void editCell(const QString& name);
  // Hands the text of an open cell editor to the data set and closes the editor.
  void commitEdit();
  // The open cell editor, if any.
  QWidget* cellEditor() const { return editor_.data(); }

  // The common cell painting (selected: green fill, red text at +2,+2; others: normal,
  // then orange bottom and right lines). On by default.
  void setCommonPainting(bool on);
  // Background: the window colour (default) or the caption-text colour.
  enum class Background { Window, CaptionText };
  void setGridBackground(Background b);
  // Colour of unselected cells' text (default black).
  void setTextColor(const QColor& c);
  // Colour of the title row and indicator column (default: the style's).
  void setFixedColor(const QColor& c);
  QColor fixedColor() const { return fixedColor_; }

 signals:
  // A mouse click on a data cell (never keyboard movement).
  void CellClick();
  // A double-click on a data cell.
  void DblClick();

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  friend class DBGridDelegate;
  void followCurrent();  // selects the data set's current record
  void applyFont();      // the title row and indicator column take the grid's font
  DataSetModel* model_;
  QColor fixedColor_;
  QColor textColor_ = Qt::black;
  bool commonPainting_ = true;
  bool editable_ = false;
  QPointer<QWidget> editor_;
  QPersistentModelIndex editorIndex_;
  bool pressOnCell_ = false;
  bool syncing_ = false;
};
