/*
 * Recognises standard buttons by their caption and paints the matching glyph. KindOfCaption gives
 * the kind, and ButtonGlyph turns it into an icon, calling Draw on the first request and keeping
 * the result for later ones.
 */
#include "platform/widgets/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap Draw(ButtonKind kind, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Coordinates and pen widths below are on a 16-unit grid. At size 32 the scale is 2, so the 2.6
  // pen comes out 5.2 pixels wide.
  p.scale(size / 16.0, size / 16.0);
  switch (kind) {
    case ButtonKind::Ok: {
      QPainterPath tick;
      tick.moveTo(2.5, 8.5);
      tick.lineTo(6.2, 12.2);
      tick.lineTo(13.5, 3.8);
      p.setPen(QPen(QColor(0x1f, 0x7a, 0x2e), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPath(tick);
      break;
    }
    case ButtonKind::Cancel:
      p.setPen(QPen(QColor(0xc4, 0x2b, 0x1c), 2.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
      p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
      break;
    case ButtonKind::Close: {
      // An open door in its frame.
      p.setPen(QPen(QColor(0x5a, 0x3a, 0x1e), 1.1));
      p.setBrush(QColor(0xf2, 0xe6, 0xcf));
      p.drawRect(QRectF(3.5, 1.5, 9, 13));
      // The leaf is painted over the frame and covers 6 of its 9 units of width, leaving the rest
      // as the opening; the knob must come last to lie on top.
      QPolygonF door;
      door << QPointF(3.5, 1.5) << QPointF(9.5, 3.0) << QPointF(9.5, 15.5) << QPointF(3.5, 14.5);
      p.setBrush(QColor(0xa8, 0x6a, 0x32));
      p.drawPolygon(door);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xf0, 0xc0, 0x40));
      p.drawEllipse(QPointF(8.1, 8.8), 0.9, 0.9);
      break;
    }
    case ButtonKind::Other:
      break;
  }
  return pm;
}

}  // namespace

ButtonKind KindOfCaption(const QString& caption) {
  // An access-key mark is ignored, so &取消 counts as 取消, but the rest must match in full.
  const QString c = caption.trimmed().remove(QLatin1Char('&'));
  if (c == QStringLiteral("确定")) return ButtonKind::Ok;
  if (c == QStringLiteral("取消")) return ButtonKind::Cancel;
  if (c == QStringLiteral("关闭") || c == QStringLiteral("返回") || c == QStringLiteral("退出") ||
      c == QStringLiteral("关闭系统"))
    return ButtonKind::Close;
  return ButtonKind::Other;
}

QIcon ButtonGlyph(ButtonKind kind) {
  if (kind == ButtonKind::Other) return {};
  // Indexed by the enum's value, with slot 0 (Other) never filled. A new kind needs a larger
  // array.
  static QIcon cache[4];
  QIcon& icon = cache[int(kind)];
  if (icon.isNull()) {
    icon.addPixmap(Draw(kind, 16));
    icon.addPixmap(Draw(kind, 32));
  }
  return icon;
}
