/*
 * Adapts QTableWidget to a plain text grid addressed column first, while Qt's item calls take the
 * row first. A cell has no item until text is written to it and reads as empty until then. A
 * delegate reads the grid's text colour and edge flag at each paint, so the setters only store the
 * value and repaint the viewport.
 */
#include "platform/widgets/stringgrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/widgets/cellpaint.h"

class StringGridDelegate : public QStyledItemDelegate {
 public:
  explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    opt.palette.setColor(QPalette::Text, grid_->textColor_);
    // Without the focus state the current cell gets no focus rectangle.
    opt.state &= ~QStyle::State_HasFocus;
    if (!grid_->edgePainting_) {
      QStyledItemDelegate::paint(p, opt, index);
      return;
    }
    PaintCellWithEdges(*this, p, opt, index);
  }

 private:
  StringGrid* grid_;
};

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new StringGridDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Lowers Qt's minimum section size, which would otherwise limit how narrow a column or how low a
  // row can be.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setShowGrid(true);
  setTabKeyNavigation(false);
}

void StringGrid::setColCount(int n) { setColumnCount(qMax(0, n)); }

// The qualified call reaches the base method; an unqualified one would call itself without end.
// The base method is not virtual, so a call through a QTableWidget pointer skips the clamp.
void StringGrid::setRowCount(int n) { QTableWidget::setRowCount(qMax(0, n)); }

QString StringGrid::cell(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString& text) {
  // Writing outside the grid is ignored and does not enlarge it.
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, col, it);
  }
  it->setText(text);
}

void StringGrid::setDefaultColWidth(int w) {
  horizontalHeader()->setDefaultSectionSize(w);
  // The default serves columns added later; the loop brings existing ones to the same width,
  // including those sized individually.
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, w);
}

void StringGrid::setDefaultRowHeight(int h) {
  verticalHeader()->setDefaultSectionSize(h);
  for (int r = 0; r < rowCount(); ++r) setRowHeight(r, h);
}

void StringGrid::setTextColor(const QColor& c) {
  textColor_ = c;
  viewport()->update();
}

void StringGrid::setEdgePainting(bool on) {
  edgePainting_ = on;
  viewport()->update();
}

void StringGrid::mousePressEvent(QMouseEvent* e) {
  // The cell is looked up before the base class handles the press, which can scroll the view or
  // run selection slots that change what lies under the mouse.
  const QModelIndex idx = indexAt(e->position().toPoint());
  QTableWidget::mousePressEvent(e);
  if (idx.isValid()) emit MouseDown(idx.column(), idx.row(), e->button());
}
