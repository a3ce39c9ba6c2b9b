/*
 * Renders SVG resources into pixmaps, parsing the file again on each call, and gathers several
 * sizes into one icon.
 */
#include "platform/widgets/icons.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap SvgPixmap(const QString& name, const QSize& size) {
  QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
  if (!renderer.isValid() || size.isEmpty()) return QPixmap();
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  return pm;
}

QIcon SvgIcon(const QString& name, std::initializer_list<int> sizes) {
  QIcon icon;
  // An unknown name gives null pixmaps, which addPixmap ignores, so the icon stays null.
  for (int s : sizes) icon.addPixmap(SvgPixmap(name, s));
  return icon;
}
