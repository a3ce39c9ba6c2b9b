#pragma once
// The shared painting of an unselected grid cell.
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

// Paints the cell in the normal way over a plain background (covering any selection colour
// the view laid under it), then the orange RGB(255,150,50) bottom and right edges.
void PaintCellWithEdges(const QStyledItemDelegate& delegate, QPainter* p,
                        QStyleOptionViewItem opt, const QModelIndex& index);
