#pragma once
// A grid of text cells addressed as Cells[col][row], with no fixed rows or columns by default.
#include <QTableWidget>

class StringGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit StringGrid(QWidget* parent = nullptr);
  int colCount() const { return columnCount(); }
  int rowCount() const { return QTableWidget::rowCount(); }
  void setColCount(int n);
  void setRowCount(int n);
  QString cell(int col, int row) const;
  void setCell(int col, int row, const QString& text);
  void setDefaultColWidth(int w);
  void setDefaultRowHeight(int h);
  void setTextColor(const QColor& c);
  // Draws only the orange bottom and right edges on every cell, no selection colouring.
  void setEdgePainting(bool on);

 signals:
  // Any mouse button went down on cell (col, row).
  void MouseDown(int col, int row, Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QColor textColor_ = Qt::black;
  bool edgePainting_ = false;
  friend class StringGridDelegate;
};
