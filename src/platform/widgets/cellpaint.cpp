/*
 * Paints a grid cell through the stock delegate drawing and adds the edges last, so that the
 * cell's own background cannot cover them.
 */
#include "platform/widgets/cellpaint.h"

#include <QPainter>

void PaintCellWithEdges(const QStyledItemDelegate& delegate, QPainter* p,
                        QStyleOptionViewItem opt, const QModelIndex& index) {
  p->fillRect(opt.rect, opt.palette.color(QPalette::Base));
  opt.state &= ~QStyle::State_Selected;
  // The qualified call bypasses an overridden paint, so a delegate whose paint calls this function
  // does not recurse.
  delegate.QStyledItemDelegate::paint(p, opt, index);
  p->save();
  p->setPen(QPen(QColor(255, 150, 50), 1));
  const QRect r = opt.rect;
  p->drawLine(r.bottomLeft(), r.bottomRight());
  p->drawLine(r.topRight(), r.bottomRight());
  p->restore();
}
