/*
 * Paints the program's pictures at run time with QPainter, combining gradients, shapes and text
 * with pixmaps made from named SVG icons. Each painting function creates its own pixmap, covers it
 * with an opaque gradient and then draws from back to front, so the order of the calls is the
 * stacking order. The fonts, the vertical gradient and the palette are shared helpers. Nothing is
 * kept here between calls, and a QGuiApplication must exist first, because QPixmap and QFont
 * depend on it.
 */
#include "app/pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/widgets/icons.h"
#include "store/version.h"

namespace art {
namespace {

// The colours of the composed pictures.
const QColor kOrange(0xf0, 0x8c, 0x2a);
// Used in this order from the top left corner to the bottom right, so the darkest part lies behind
// the emblem and the start of the white text.
const QColor kNight(0x0f, 0x2f, 0x57), kSea(0x1d, 0x5c, 0x96), kSky(0x2a, 0x7f, 0xb8);

// The families are tried in order, so a system without the first falls back to the next. The size
// is in pixels, not points, because the text must fit rectangles given in pixels whatever the
// screen's DPI.
QFont TitleFont(int px, bool bold = true) {
  QFont f;
  f.setFamilies({QStringLiteral("华文中宋"), QStringLiteral("Noto Serif CJK SC"),
                 QStringLiteral("AR PL UMing CN")});
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

QFont SansFont(int px, bool bold = false) {
  QFont f;
  f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback"),
                 QStringLiteral("DejaVu Sans")});
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// Both ends have x = 0, so the colour changes only with y. top and bottom are painter coordinates,
// not offsets into the rectangle being filled.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

}  // namespace

QPixmap Emblem(int size) { return SvgPixmap(QStringLiteral("emblem"), size); }

QIcon AppIcon() { return SvgIcon(QStringLiteral("emblem"), {16, 24, 32, 48, 64, 128}); }

QPixmap SplashPicture(bool starting) {
  const int w = 500, h = 228;
  // A new QPixmap has undefined contents, so the gradient must fill all of it before anything
  // translucent is blended on top.
  QPixmap pm(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient bg(0, 0, w, h);
  bg.setColorAt(0, kNight);
  bg.setColorAt(0.55, kSea);
  bg.setColorAt(1, kSky);
  p.fillRect(pm.rect(), bg);

  // Rings and waves in the background.
  p.setBrush(Qt::NoBrush);
  // The radii grow 60, 94, 128, 162, 196 while the alpha rises from 16 to 32. With the centre at
  // (450, 40) even the smallest ring runs past the top and right edges and is cut there.
  for (int i = 0; i < 5; ++i) {
    p.setPen(QPen(QColor(255, 255, 255, 16 + i * 4), 1.5));
    p.drawEllipse(QPointF(450, 40), 60 + i * 34, 60 + i * 34);
  }
  // Each wave starts 9 pixels lower, fainter and flatter than the one before. The first runs from
  // (0, 170) to (500, 156) with control heights 142 and 200; the third starts at 188 with control
  // heights 172 and 208.
  for (int i = 0; i < 3; ++i) {
    QPainterPath wave;
    const qreal y = 170 + i * 9;
    wave.moveTo(0, y);
    wave.cubicTo(140, y - 28 + i * 6, 300, y + 30 - i * 5, w, y - 14);
    p.setPen(QPen(QColor(255, 255, 255, 34 - i * 8), 2));
    p.drawPath(wave);
  }

  p.drawPixmap(34, 42, Emblem(100));

  // Product name with a soft shadow.
  const QString name = QStringLiteral("Quovant中介管理系统");
  p.setFont(TitleFont(30));
  // The shadow goes first, 2 pixels right of and below the white text; drawn afterwards it would
  // darken the letters.
  p.setPen(QColor(0, 0, 0, 90));
  p.drawText(QRectF(158, 44, 340, 44), Qt::AlignLeft | Qt::AlignVCenter, name);
  p.setPen(Qt::white);
  p.drawText(QRectF(156, 42, 340, 44), Qt::AlignLeft | Qt::AlignVCenter, name);

  QFont en = SansFont(11);
  en.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
  p.setFont(en);
  p.setPen(QColor(0xbf, 0xdc, 0xf5));
  p.drawText(QRectF(158, 88, 330, 18), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("EMPLOYMENT AGENCY MANAGEMENT"));

  p.setFont(SansFont(14));
  p.setPen(QColor(255, 255, 255, 225));
  p.drawText(QRectF(158, 112, 330, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("求职登记 · 用工招聘 · 职业介绍 · 收费统计"));

  // The end colour is kOrange in decimal with alpha 0, so the line fades out without changing hue.
  // The gradient ends at 470, which is the rectangle's 158 + 312; move them together.
  QLinearGradient rule(158, 0, 470, 0);
  rule.setColorAt(0, kOrange);
  rule.setColorAt(1, QColor(240, 140, 42, 0));
  p.fillRect(QRectF(158, 142, 312, 2), rule);

  // Version pill.
  p.setFont(SansFont(12, true));
  const QString ver = VersionCaption();
  // The pill grows with the version text: 20 extra pixels leave 10 on each side. The corner radius
  // of 11 is half the height of 22, which makes the ends full half circles.
  const int vw = QFontMetrics(p.font()).horizontalAdvance(ver) + 20;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawRoundedRect(QRectF(158, 153, vw, 22), 11, 11);
  p.setPen(Qt::white);
  p.drawText(QRectF(158, 153, vw, 22), Qt::AlignCenter, ver);

  // Bottom band.
  p.fillRect(QRect(0, h - 28, w, 28), QColor(6, 22, 44, 150));
  p.setFont(SansFont(12));
  p.setPen(QColor(255, 255, 255, 200));
  // The waiting line is the only part that depends on starting, so swapping one picture for the
  // other moves nothing else.
  if (starting)
    p.drawText(QRect(16, h - 28, 240, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("正在启动，请稍候……"));
  p.setPen(QColor(255, 255, 255, 150));
  p.drawText(QRect(w - 276, h - 28, 260, 28), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("© 2026 Quovant软件工作室"));
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel offset centres the 1-pixel pen on the outermost pixels. On whole coordinates
  // antialiasing would spread the border over two pixels and part of it would fall outside.
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  return pm;
}

// Works in two passes over the same items, because the pixmap needs its width before painting can
// start: the first adds up the widths, the second draws.
QPixmap StripTile(int height) {
  // icon is read only when emblem is false; the same flag also picks the warmer text colour.
  struct Item {
    bool emblem;
    QString icon;
    QString text;
  };
  const QList<Item> items = {
      {true, QString(), QStringLiteral("Quovant中介管理系统")},
      {false, QStringLiteral("seeker-register"), QStringLiteral("求职登记")},
      {false, QStringLiteral("employer-register"), QStringLiteral("用工招聘")},
      {false, QStringLiteral("referral"), QStringLiteral("职业介绍")},
      {false, QStringLiteral("fee-in"), QStringLiteral("收费管理")},
      {true, QString(), QStringLiteral("诚信服务 · 高效匹配 · 人尽其才")},
  };
  const QFont font = SansFont(13, false);
  const QFontMetrics fm(font);
  // The height must be above 9 or no icon size is left. For a height of 40 the icon is 31 and iy
  // is 9 / 2 = 4, which leaves 4 pixels above and 5 below.
  const int icon = height - 9, gap = 34;
  int width = 0;
  // This sum must match the way x advances in the painting loop, with the same font, or the last
  // text is cut off or the tile ends in empty space.
  for (const Item& it : items) width += icon + 8 + fm.horizontalAdvance(it.text) + gap;

  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.fillRect(pm.rect(), Vertical(0, height, QColor(0x1d, 0x4f, 0x85), QColor(0x0e, 0x2a, 0x4a)));
  p.fillRect(QRect(0, 0, width, 1), QColor(0x5d, 0x93, 0xc9));
  p.fillRect(QRect(0, height - 1, width, 1), QColor(0x07, 0x18, 0x2c));
  p.setFont(font);
  // Starting half a gap in leaves 17 pixels at both ends of the tile, so two repeats placed side
  // by side are again 34 apart.
  int x = gap / 2;
  const int iy = (height - icon) / 2;
  for (const Item& it : items) {
    if (it.emblem)
      p.drawPixmap(x, iy, Emblem(icon));
    else
      p.drawPixmap(x, iy, SvgPixmap(it.icon, icon));
    x += icon + 8;
    const int tw = fm.horizontalAdvance(it.text);
    p.setPen(it.emblem ? QColor(0xff, 0xd5, 0x8a) : QColor(0xee, 0xf5, 0xfc));
    // The 2 spare pixels leave room for a last glyph that reaches slightly past its advance width.
    p.drawText(QRect(x, 0, tw + 2, height), Qt::AlignLeft | Qt::AlignVCenter, it.text);
    x += tw + gap;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    // x has already passed the gap, so stepping back half of it puts the dot in the gap's middle.
    p.drawEllipse(QPointF(x - gap / 2.0, height / 2.0), 2, 2);
  }
  return pm;
}

QPixmap AboutBanner(const QSize& size, const QString& title, const QString& subtitle) {
  QPixmap pm(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient bg(0, 0, size.width(), size.height());
  bg.setColorAt(0, kNight);
  bg.setColorAt(0.6, kSea);
  bg.setColorAt(1, kSky);
  p.fillRect(pm.rect(), bg);
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 4; ++i) {
    p.setPen(QPen(QColor(255, 255, 255, 14 + i * 5), 1.5));
    p.drawEllipse(QPointF(size.width() - 30, 10), 40 + i * 28, 40 + i * 28);
  }
  // The emblem is at most 72 pixels and keeps at least 10 free above and below, so the height must
  // exceed 20. For 520 x 96 it is 72 pixels at y = 12, and the text starts at x = 106.
  const int e = qMin(size.height() - 20, 72);
  p.drawPixmap(18, (size.height() - e) / 2, Emblem(e));
  const int tx = 18 + e + 16;
  p.setFont(TitleFont(24));
  p.setPen(Qt::white);
  // The title sits on the bottom of its box and the subtitle hangs from the top of the next, so
  // the pair stays around the middle at other heights. For a height of 96 the boxes meet at 54 and
  // 58.
  p.drawText(QRect(tx, 0, size.width() - tx - 10, size.height() / 2 + 6),
             Qt::AlignLeft | Qt::AlignBottom, title);
  p.setFont(SansFont(13));
  p.setPen(QColor(0xcf, 0xe4, 0xf7));
  p.drawText(QRect(tx, size.height() / 2 + 10, size.width() - tx - 10, size.height() / 2 - 10),
             Qt::AlignLeft | Qt::AlignTop, subtitle);
  QLinearGradient rule(0, 0, size.width(), 0);
  rule.setColorAt(0, kOrange);
  rule.setColorAt(1, QColor(240, 140, 42, 60));
  p.fillRect(QRect(0, size.height() - 3, size.width(), 3), rule);
  return pm;
}

}  // namespace art
