/*
 * Shows a db::DataSet in a table view and keeps the current row of the two in step. The model
 * answers the view straight from the data set, and the header and delegate classes paint from that
 * model and the grid's colours. Changes in the data set arrive through the connections made in
 * setDataSet, which refresh the model and then call followCurrent. Moves made in the view go the
 * other way, through currentChanged to setRecNo. While the grid moves the cell itself it holds
 * syncing_ true, so that one direction does not set off the other. Model columns are the data
 * set's field numbers.
 */
#include "platform/widgets/dbgrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/widgets/appstyle.h"
#include "platform/widgets/cellpaint.h"
#include "platform/widgets/guard.h"

// Reads the data set directly: no copy of the rows, so a grid over 100 000 records costs
// nothing until rows are painted. Row and column counts are cached so that the view sees
// consistent numbers while rows are inserted or removed.
class DataSetModel : public QAbstractTableModel {
 public:
  explicit DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

  // The pointer and the cached shape change inside one model reset, so the view drops its old
  // indexes before it asks for the new counts. Binding the same data set again returns at once and
  // leaves the view's state alone.
  void setDataSet(db::DataSet* ds) {
    if (ds_ == ds) return;
    if (ds_) disconnect(ds_, nullptr, this, nullptr);
    beginResetModel();
    ds_ = ds;
    readShape();
    endResetModel();
  }
  db::DataSet* dataSet() const { return ds_; }

  // Re-reads the data set after it changed. Keeps the column layout when the fields are
  // the same (filtering, posting); a new field list starts the columns afresh.
  // Returns true when the columns were rebuilt.
  bool refresh() {
    // A closed data set yields an empty name list, so closing one that had five fields also
    // differs from names_ and takes the reset branch, down to no columns and no rows.
    const QStringList names = fieldNames();
    if (names != names_) {
      beginResetModel();
      readShape();
      endResetModel();
      return true;
    }
    // A change in the count is announced at the end of the table wherever it really happened:
    // going from 10 rows to 7 removes rows 7 to 9, going back inserts 7 to 9. That is enough
    // because the dataChanged below has every remaining row read again. rows_ must change between
    // the begin and end calls, as Qt's model contract demands.
    const int rows = currentRowCount();
    if (rows < rows_) {
      beginRemoveRows({}, rows, rows_ - 1);
      rows_ = rows;
      endRemoveRows();
    } else if (rows > rows_) {
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
    }
    if (rows_ > 0 && cols() > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols() - 1));
    if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    return false;
  }

  // The row is checked against the announced count, so a record the view has not been told of yet
  // is skipped here; refresh announces it.
  void rowChanged(int row) {
    if (row >= 0 && row < rows_ && cols() > 0) emit dataChanged(index(row, 0), index(row, cols() - 1));
  }

  // Without an open data set the answer is -1, which equals no row or section number, so the
  // painters mark nothing.
  int currentRow() const { return ds_ && ds_->active() ? ds_->recNo() : -1; }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : cols();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!ds_ || !index.isValid() || index.row() >= rows_) return {};
    // The tooltip repeats the cell's text, so a value cut off by a narrow column can still be read
    // in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
      return ds_->value(index.row(), index.column()).displayText();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignment(index.column()));
    return {};
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < cols())
      return names_.at(section);
    return {};
  }

  // Numbers and money read right-aligned, text and dates from the left.
  Qt::Alignment alignment(int column) const {
    // The kind comes from the data set as it is now, not from the cache, hence the test for an
    // open set and a valid field number. Failing that test gives the left alignment.
    if (ds_ && ds_->active() && column >= 0 && column < ds_->fieldCount()) {
      switch (ds_->fieldInfo(column).kind) {
        case db::ColumnKind::Integer:
        case db::ColumnKind::Real:
        case db::ColumnKind::AutoNumber:
          return Qt::AlignRight | Qt::AlignVCenter;
        case db::ColumnKind::Text:
        case db::ColumnKind::Date:
          break;
      }
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable && ds_ && ds_->active() && index.column() < ds_->fieldCount() &&
        ds_->fieldInfo(index.column()).kind != db::ColumnKind::AutoNumber)
      f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!editable || role != Qt::EditRole || !ds_ || !ds_->active() || !index.isValid())
      return false;
    bool done = false;
    RunGuarded([&] {
      // edit and setField take no row number and act on the current record, so the edited row has
      // to become current first.
      if (ds_->recNo() != index.row()) ds_->setRecNo(index.row());
      const QString text = value.toString();
      if (ds_->value(index.row(), index.column()).displayText() == text)
        return;  // an editor closed unchanged edits nothing (a new row stays untouched)
      // A record already being edited or newly added is not in Browse, and further cells then go
      // into that same pending record without a second edit call.
      if (ds_->state() == db::DataSetState::Browse) ds_->edit();
      // An emptied cell stores a default db::Value, not an empty text. The done flag is raised
      // only after setField has returned, so unchanged text reports false to the view.
      ds_->setField(index.column(), text.isEmpty() ? db::Value() : db::Value(text));
      done = true;
    });
    return done;
  }

  bool editable = false;

 private:
  int cols() const { return int(names_.size()); }
  int currentRowCount() const { return ds_ && ds_->active() ? ds_->recordCount() : 0; }
  QStringList fieldNames() const {
    QStringList names;
    if (ds_ && ds_->active())
      for (int i = 0; i < ds_->fieldCount(); ++i) names << ds_->fieldName(i);
    return names;
  }
  // Call this between beginResetModel and endResetModel: it replaces both counts at once, which
  // the view accepts only during a reset.
  void readShape() {
    names_ = fieldNames();
    rows_ = currentRowCount();
  }

  // Turns null by itself when the data set is destroyed, so the tests of ds_ in the methods above
  // cover that case as well.
  QPointer<db::DataSet> ds_;
  QStringList names_;
  int rows_ = 0;
};

// The title row and the indicator column, in the grid's fixed colour when one is set.
// The indicator column marks the current record with a small black triangle.
class DBGridHeader : public QHeaderView {
 public:
  DBGridHeader(Qt::Orientation o, DBGrid* grid) : QHeaderView(o, grid), grid_(grid) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    // With a valid fixed colour the section is painted by hand and the style is not asked;
    // otherwise the style paints it. The triangle further down is drawn over either result.
    const QColor fixed = grid_->fixedColor();
    if (fixed.isValid()) {
      p->save();
      p->fillRect(rect, fixed);
      // Light lines at the top and left with dark ones at the bottom and right make the section
      // look raised.
      p->setPen(fixed.lighter(115));
      p->drawLine(rect.topLeft(), rect.topRight());
      p->drawLine(rect.topLeft(), rect.bottomLeft());
      p->setPen(fixed.darker(150));
      p->drawLine(rect.bottomLeft(), rect.bottomRight());
      p->drawLine(rect.topRight(), rect.bottomRight());
      if (orientation() == Qt::Horizontal) {
        p->setPen(Qt::black);
        p->setFont(font());
        const QString title = model()->headerData(logical, Qt::Horizontal).toString();
        p->drawText(rect.adjusted(3, 0, -3, 0), int(defaultAlignment() | Qt::TextSingleLine),
                    title);
      }
      p->restore();
    } else {
      p->save();
      QHeaderView::paintSection(p, rect, logical);
      p->restore();
    }
    if (orientation() == Qt::Vertical) {
      // The cast relies on the model set in the DBGrid constructor. Giving the grid a model of
      // another class would break this line and the same cast in the delegate.
      auto* m = static_cast<DataSetModel*>(grid_->model());
      if (m->currentRow() == logical) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::black);
        // For a row 20 pixels high h is min(8, 14) = 8: the upright edge lies 3 pixels left of the
        // centre, the tip 5 pixels right of it, and the triangle reaches 4 pixels up and down. A
        // row of 12 pixels gives h = 6.
        const int h = qMin(8, rect.height() - 6);
        const QPoint c = rect.center();
        const QPointF tip[3] = {QPointF(c.x() - h / 2.0 + 1, c.y() - h / 2.0),
                                QPointF(c.x() - h / 2.0 + 1, c.y() + h / 2.0),
                                QPointF(c.x() + h / 2.0 + 1, c.y())};
        p->drawPolygon(tip, 3);
        p->restore();
      }
    }
  }

 private:
  DBGrid* grid_;
};

// The cell painting the list windows share.
class DBGridDelegate : public QStyledItemDelegate {
 public:
  explicit DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    auto* m = static_cast<DataSetModel*>(grid_->model());
    // The mark follows the data set's current record, not the view's selection. In a read-only
    // grid the whole row counts as current, in an editable one only the cell under the cursor.
    const bool current = index.row() == m->currentRow() &&
                         (!grid_->editable_ || index.column() == grid_->currentIndex().column());
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    opt.palette.setColor(QPalette::Text, grid_->textColor_);
    if (!grid_->commonPainting_) {
      QStyledItemDelegate::paint(p, opt, index);
      return;
    }
    if (current) {
      // Green cell, red text from (2,2), not clipped to the cell.
      p->save();
      p->fillRect(option.rect, QColor(50, 255, 50));
      // The text may run on beyond the area that repainting this one cell would cover. That is why
      // the methods that follow a change of record update the whole viewport.
      p->setClipping(false);
      p->setPen(QColor(255, 50, 50));
      p->setFont(option.font);
      const QString text = index.data(Qt::DisplayRole).toString();
      // The column's alignment, shifted two pixels right and down from where the other rows
      // put the text; a value wider than the cell runs on from its left edge.
      const Qt::Alignment align =
          Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
      // Qt's common style insets item text by the focus frame margin plus one pixel. Using the
      // same inset here keeps the shift against the other rows at exactly two pixels.
      const int margin = grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
      const QRect inner = option.rect.adjusted(margin, 0, -margin, 0).translated(2, 2);
      const int width = QFontMetrics(option.font).horizontalAdvance(text);
      // With a cell 100 pixels wide and a margin of 3, inner is 94 wide: a right-aligned number of
      // 60 pixels keeps its alignment, while one of 120 takes the other branch and starts at the
      // left, so its beginning stays readable.
      if ((align & (Qt::AlignRight | Qt::AlignHCenter)) && width <= inner.width()) {
        p->drawText(inner, int(align) | Qt::AlignTop | Qt::TextSingleLine, text);
      } else {
        const QPoint origin = option.rect.topLeft() + QPoint(2, 2);
        // The rectangle is 32768 pixels wide, so the cell's width puts no limit on the text.
        p->drawText(QRect(origin, QSize(1 << 15, option.rect.height())),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
      }
      p->restore();
      return;
    }
    PaintCellWithEdges(*this, p, opt, index);
  }

  // The view creates editors through the delegate, so this is where the grid learns of them for
  // cellEditor and commitEdit. The grid holds a QPointer, which empties itself when the view
  // deletes the editor.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    grid_->editor_ = editor;
    return editor;
  }

 private:
  DBGrid* grid_;
};

namespace {

// Fresh columns get widths from their titles and first rows.
void FitColumns(DBGrid* grid, DataSetModel* m) {
  const QFontMetrics fm(grid->font());
  for (int c = 0; c < m->columnCount(); ++c) {
    int w = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    // Measuring stops after 40 rows, so binding a very large data set costs no more than binding a
    // small one. A wider value further down does not count.
    for (int r = 0; r < qMin(40, m->rowCount()); ++r)
      w = qMax(w, fm.horizontalAdvance(m->index(r, c).data().toString()));
    // The widest text plus 10 pixels, held between 40 and 220: a text of 20 gives 40, one of 100
    // gives 110, one of 300 gives 220.
    grid->setColumnWidth(c, qBound(40, w + 10, 220));
  }
}

}  // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DataSetModel(this)) {
  // The headers are replaced before anything is set on them. The settings below go to the objects
  // that horizontalHeader() and verticalHeader() return, and would be lost with the old ones if
  // the order were reversed.
  setHorizontalHeader(new DBGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new DBGridHeader(Qt::Vertical, this));
  setModel(model_);
  setItemDelegate(new DBGridDelegate(this));

  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

  QHeaderView* h = horizontalHeader();
  h->setSectionResizeMode(QHeaderView::Interactive);
  h->setSectionsMovable(false);
  h->setHighlightSections(false);
  h->setStretchLastSection(false);
  h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  h->setMinimumSectionSize(8);

  QHeaderView* v = verticalHeader();
  v->setSectionResizeMode(QHeaderView::Fixed);  // uniform rows: fast with many records
  v->setHighlightSections(false);
  v->setFixedWidth(14);

  // The title row shares the cells' font. Under an application style sheet a header does
  // not inherit its parent's font, so the grid hands it on (see eventFilter).
  installEventFilter(this);
  // The filter has to be installed before this call: the FontChange event sent from here runs
  // applyFont, which sets the heights of the title row and the records.
  setFont(SongFont(12));

  // The top-left corner belongs to the fixed cells too.
  if (auto* corner = findChild<QAbstractButton*>()) {
    // QTableView offers no accessor for its corner button, so it is found by its type. Its paint
    // events then pass through eventFilter.
    corner->installEventFilter(this);
  }

  setGridBackground(Background::Window);
}

// The model, both headers and the delegate were created with the grid as parent, so Qt deletes
// them along with it.
DBGrid::~DBGrid() = default;

void DBGrid::setDataSet(db::DataSet* ds) {
  // The lambdas below have this grid as their context object, so one call removes them all.
  // Without it the old data set would go on moving the cell here, and binding the same set twice
  // would run each handler twice.
  if (db::DataSet* old = model_->dataSet()) disconnect(old, nullptr, this, nullptr);
  model_->setDataSet(ds);
  FitColumns(this, model_);
  if (ds) {
    connect(ds, &db::DataSet::dataChanged, this, [this] {
      // The model must know the new rows before followCurrent can select one of them. Widths are
      // fitted again only for rebuilt columns, so filtering or posting keeps the widths the
      // operator has dragged.
      if (model_->refresh()) FitColumns(this, model_);
      followCurrent();
    });
    connect(ds, &db::DataSet::currentChanged, this, [this](int) { followCurrent(); });
    connect(ds, &db::DataSet::rowChanged, this, [this](int row) { model_->rowChanged(row); });
    connect(ds, &QObject::destroyed, this, [this] { model_->setDataSet(nullptr); });
  }
  followCurrent();
}

db::DataSet* DBGrid::dataSet() const { return model_->dataSet(); }

namespace {
// The current cell moves off a hidden column to the row's first shown one: the arrow keys
// start from a hidden current cell as if there were none, at the first row.
template <class Model>
void keepCurrentVisible(QTableView* view, Model* model, bool& syncing) {
  const QModelIndex cur = view->currentIndex();
  if (!cur.isValid() || !view->isColumnHidden(cur.column())) return;
  // If every column is hidden, the loop finds nothing and the current cell stays where it is.
  for (int c = 0; c < model->columnCount(); ++c) {
    if (view->isColumnHidden(c)) continue;
    // This is the grid's own syncing_, passed by reference, so currentChanged takes the move as
    // the grid's and does not act on the data set. NoUpdate leaves the selection as it was.
    syncing = true;
    view->selectionModel()->setCurrentIndex(model->index(cur.row(), c),
                                            QItemSelectionModel::NoUpdate);
    syncing = false;
    return;
  }
}
}  // namespace

void DBGrid::followCurrent() {
  const int row = model_->currentRow();
  syncing_ = true;
  if (row >= 0 && row < model_->rowCount()) {
    // The cell stays in its column while the record changes. With no current cell the column is
    // -1, and qMax turns that into 0.
    int col = qMax(0, currentIndex().column());
    // The condition tests col again after each step, so the loop ends at the first shown column:
    // with 0 and 1 hidden and 2 shown, c = 2 sets col to 2 and the next test stops it.
    for (int c = 0; isColumnHidden(col) && c < model_->columnCount(); ++c)
      if (!isColumnHidden(c)) col = c;
    const QModelIndex idx = model_->index(row, col);
    // The selection flags have to match the behaviour chosen in setEditable: whole rows when
    // read-only, a single cell when editable.
    selectionModel()->setCurrentIndex(
        idx, editable_ ? QItemSelectionModel::ClearAndSelect
                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
  } else {
    // Reached when there is no current record, or when its row has not been announced by the model
    // yet. Clearing drops the current index along with the selection.
    selectionModel()->clear();
  }
  syncing_ = false;
  // The green cell and the triangle are painted from the record number, which the selection model
  // knows nothing of, so both areas are repainted here explicitly.
  viewport()->update();
  verticalHeader()->viewport()->update();
}

void DBGrid::centerTitles() { horizontalHeader()->setDefaultAlignment(Qt::AlignCenter); }

void DBGrid::hideColumnByName(const QString& name) {
  if (db::DataSet* ds = dataSet(); ds && ds->active()) {
    const int pos = ds->fieldIndex(name);
    if (pos >= 0) QTableView::setColumnHidden(pos, true);
    keepCurrentVisible(this, model_, syncing_);
  }
}

void DBGrid::setColumnWidthByName(const QString& name, int width) {
  if (db::DataSet* ds = dataSet(); ds && ds->active()) {
    const int pos = ds->fieldIndex(name);
    if (pos >= 0) setColumnWidth(pos, width);
  }
}

void DBGrid::setColumnLayout(std::initializer_list<ColumnWidth> columns) {
  db::DataSet* ds = dataSet();
  if (!ds || !ds->active()) return;
  // Columns missing from the list keep their width and visibility.
  for (const ColumnWidth& c : columns) {
    const int pos = ds->fieldIndex(QString::fromUtf8(c.name));
    // The second test covers fields which the data set already has but the model has not yet
    // announced as columns.
    if (pos < 0 || pos >= model_->columnCount()) continue;
    QTableView::setColumnHidden(pos, c.width < 0);
    if (c.width >= 0) setColumnWidth(pos, c.width);
  }
  // Done once after the loop, because the first shown column is known only when every entry has
  // been applied.
  keepCurrentVisible(this, model_, syncing_);
}

// The flag is held twice and must agree: the delegate and followCurrent read the grid's copy, the
// model's flags and setData read the other.
void DBGrid::setEditable(bool on) {
  editable_ = on;
  model_->editable = on;
  setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
  setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                     : QAbstractItemView::NoEditTriggers);
}

void DBGrid::editCell(const QString& name) {
  db::DataSet* ds = dataSet();
  if (!ds || !ds->active() || ds->recNo() < 0) return;
  const int pos = ds->fieldIndex(name);
  if (pos < 0) return;
  const QModelIndex idx = model_->index(ds->recNo(), pos);
  // The target is the data set's current record already, so this move has nothing to tell it.
  syncing_ = true;
  selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
  scrollTo(idx);
  setFocus();
  // In a read-only grid the cursor is still placed on the cell, but no editor opens.
  if (editable_) edit(idx);
}

void DBGrid::commitEdit() {
  if (QWidget* editor = editor_.data()) {
    // commitData passes the editor's text through the delegate to the model's setData. It has to
    // come before closeEditor, which by itself discards what was typed.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  editor_.clear();
}

void DBGrid::setCommonPainting(bool on) {
  commonPainting_ = on;
  viewport()->update();
}

// The window colour of the grids is the background of text areas (Qt's Base role); the
// caption-text colour is the text colour of a highlighted caption (HighlightedText), white
// on the usual palettes.
void DBGrid::setGridBackground(Background b) {
  QPalette pal = palette();
  // Both colours come from the application's palette and not from the grid's own, so switching
  // back to Window restores the usual background after CaptionText has replaced it. The grid's
  // other palette roles stay as they are.
  const QPalette app = QApplication::palette(this);
  pal.setColor(QPalette::Base, b == Background::CaptionText ? app.color(QPalette::HighlightedText)
                                                            : app.color(QPalette::Base));
  setPalette(pal);
}

void DBGrid::setTextColor(const QColor& c) {
  textColor_ = c;
  viewport()->update();
}

void DBGrid::setFixedColor(const QColor& c) {
  fixedColor_ = c;
  // The headers read the colour when they paint, and the corner is a widget of its own, so each of
  // the three needs its own update.
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  if (auto* corner = findChild<QAbstractButton*>()) corner->update();
}

void DBGrid::applyFont() {
  const QFont f = font();
  horizontalHeader()->setFont(f);
  verticalHeader()->setFont(f);
  // A font 16 pixels high gives a title row of 24 and records of 21. The minimum section size is
  // raised to the same value as the default, so no record gets lower than its text needs.
  const QFontMetrics fm(f);
  horizontalHeader()->setFixedHeight(fm.height() + 8);
  verticalHeader()->setMinimumSectionSize(fm.height() + 5);
  verticalHeader()->setDefaultSectionSize(fm.height() + 5);
}

bool DBGrid::eventFilter(QObject* obj, QEvent* e) {
  // The event is not consumed: it goes on to the base class below, so the view handles its font
  // change as usual.
  if (obj == this && e->type() == QEvent::FontChange) applyFont();
  if (e->type() == QEvent::Paint && fixedColor_.isValid() && qobject_cast<QAbstractButton*>(obj) &&
      obj->parent() == this) {
    auto* corner = static_cast<QWidget*>(obj);
    QPainter p(corner);
    const QRect r = corner->rect();
    p.fillRect(r, fixedColor_);
    p.setPen(fixedColor_.darker(150));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // Returning true keeps the button from painting itself over the fill. With no fixed colour
    // set, the event passes on and the style draws the corner.
    return true;
  }
  return QTableView::eventFilter(obj, e);
}

// Ctrl+Home and Ctrl+End go to the first and last record in the current column.
QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if ((action == MoveHome || action == MoveEnd) && (modifiers & Qt::ControlModifier) &&
      model_->rowCount() > 0) {
    // The base class would also jump to the first or last column; here the column is kept, or is 0
    // when there is no current cell. An empty grid is left to the base class.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model_->index(action == MoveHome ? 0 : model_->rowCount() - 1, column);
  }
  return QTableView::moveCursor(action, modifiers);
}

void DBGrid::mousePressEvent(QMouseEvent* e) {
  // Noted before the base class handles the press, since that can move the current record and
  // scroll the cells under the pointer. A click needs both press and release over a cell, though
  // not the same one.
  pressOnCell_ = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
  QTableView::mousePressEvent(e);
}

void DBGrid::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressOnCell_ && e->button() == Qt::LeftButton &&
                     indexAt(e->position().toPoint()).isValid();
  pressOnCell_ = false;
  QTableView::mouseReleaseEvent(e);
  // Emitted last, so that a slot finds the view done with the release and the record already
  // current.
  if (click) emit CellClick();
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt sends press, release, double-click, release. Clearing the flag keeps the second release
  // from counting as a click, so a double-click gives one CellClick and one DblClick.
  pressOnCell_ = false;
  const bool onCell = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
  QTableView::mouseDoubleClickEvent(e);
  if (onCell) emit DblClick();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  db::DataSet* ds = dataSet();
  // A move within the row changes only the column and leaves the data set alone, so a record being
  // edited is not posted by going from cell to cell.
  if (ds && ds->active() && current.row() != ds->recNo())
    RunGuarded([&] { ds->setRecNo(current.row()); });
  viewport()->update();
  verticalHeader()->viewport()->update();
}
