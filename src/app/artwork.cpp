/*
 * Paints pixmaps and icons with QPainter at the moment they are asked for; nothing is cached, so a
 * caller that needs a picture repeatedly should keep it. ToolPixmap and Emblem scale the painter
 * to a fixed grid (32 and 100 units) and draw in those units, which lets one set of coordinates
 * serve all sizes. The splash, strip and about banner work in real pixels and place finished
 * emblems or tool pictures inside their own layout. The small helpers take a painter and mostly
 * leave their last pen and brush set on it, so drawing code sets its own before each shape.
 * QPixmap needs a running QGuiApplication.
 */
#include "app/artwork.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "store/version.h"

namespace art {
namespace {

// One palette for every picture.
const QColor kBlue(0x2d, 0x6c, 0xb5), kBlueDark(0x1d, 0x4b, 0x82), kBlueLight(0x7f, 0xb2, 0xe8);
// The plain tone fills a shape and its Dark partner draws the outline, so a new colour for the
// icons needs both.
const QColor kGreen(0x2e, 0x9d, 0x5b), kGreenDark(0x1f, 0x6e, 0x3f);
const QColor kOrange(0xf0, 0x8c, 0x2a), kOrangeDark(0xb8, 0x64, 0x1a);
const QColor kRed(0xd8, 0x47, 0x3d), kRedDark(0x9c, 0x2e, 0x27);
const QColor kGold(0xf2, 0xc2, 0x30), kGoldDark(0xb8, 0x8a, 0x12);
const QColor kGray(0x6b, 0x77, 0x85), kGrayDark(0x48, 0x53, 0x60), kGrayLight(0xc9, 0xd1, 0xda);
const QColor kPaper(0xff, 0xff, 0xff), kInk(0x9a, 0xa6, 0xb2);
// The three gradient stops, dark to light, of the splash and about-banner backgrounds.
const QColor kNight(0x0f, 0x2f, 0x57), kSea(0x1d, 0x5c, 0x96), kSky(0x2a, 0x7f, 0xb8);

// Qt tries the families in order and takes the first one installed, so the glyph widths can differ
// between machines. The size is in pixels, not points, to keep the text in step with pixel
// coordinates whatever the screen's dpi; it must be above 0.
QFont TitleFont(int px, bool bold = true) {
  QFont f;
  f.setFamilies({QStringLiteral("华文中宋"), QStringLiteral("Noto Serif CJK SC"),
                 QStringLiteral("AR PL UMing CN")});
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// Same fallback by order as TitleFont. Where a layout depends on the text width, it has to be
// measured with the font returned here, as StripTile and the version pill do.
QFont SansFont(int px, bool bold = false) {
  QFont f;
  f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback"),
                 QStringLiteral("DejaVu Sans")});
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// Round joins keep sharp corners, such as arrow tips, from growing long miter spikes at small
// sizes. Round caps add half the pen width beyond each end of a line, which matters when a line
// must stop short of something.
QPen Outline(const QColor& c, qreal w = 1.2) {
  QPen p(c, w);
  p.setJoinStyle(Qt::RoundJoin);
  p.setCapStyle(Qt::RoundCap);
  return p;
}

// Top and bottom are coordinates in the painter's current system, not fractions of the shape, so
// they must match the shape being filled. Both ends have x = 0, so the colour depends on y alone;
// above and below the two ends the end colours simply continue.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

// A person: head and shoulders centred on x, head centre at y, scale s (1 = 32-pixel icon size).
void Person(QPainter& p, qreal x, qreal y, qreal s, const QColor& fill, const QColor& edge) {
  p.setPen(Outline(edge, 1.1));
  p.setBrush(fill);
  // The shoulders are one curve over a flat base 18 * s wide. Its highest point lies about 8.9 * s
  // below the head centre, while the head reaches down 4.8 * s, which leaves a neck gap. At scale
  // 1 with y = 9.5 the figure spans from about 4.7 to 25.5.
  QPainterPath body;
  body.moveTo(x - 9 * s, y + 16 * s);
  body.cubicTo(x - 9 * s, y + 6.5 * s, x + 9 * s, y + 6.5 * s, x + 9 * s, y + 16 * s);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(fill.lighter(115));
  p.drawEllipse(QPointF(x, y), 4.8 * s, 4.8 * s);
}

// The shaft stops at the base of the head, so its thick round end stays hidden under the triangle
// and the point stays sharp. With width 2.4 the head is 5.76 long: an arrow from x 6 to 27 has its
// shaft end at 21.24. The distance should exceed the head length, or the shaft would run
// backwards.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal width) {
  const QLineF line(from, to);
  const qreal angle = qAtan2(to.y() - from.y(), to.x() - from.x());
  const qreal head = width * 2.4;
  const QPointF base = to - QPointF(qCos(angle) * head, qSin(angle) * head);
  p.setPen(Outline(c, width));
  p.drawLine(from, base);
  QPolygonF tip;
  // (sin, -cos) is the arrow's direction turned by a quarter. For an arrow pointing right at y 25
  // with a 5.76 head, the two rear corners lie 4.6 above and below, at y 20.4 and 29.6.
  tip << to << base + QPointF(qSin(angle) * head * 0.8, -qCos(angle) * head * 0.8)
      << base - QPointF(qSin(angle) * head * 0.8, -qCos(angle) * head * 0.8);
  p.setPen(Outline(c, 1));
  p.setBrush(c);
  p.drawPolygon(tip);
}

// Windows and the gaps between them share one width, hence cols * 2 + 1 parts with a gap at both
// sides. Both counts must be at least 0. The function ends with no pen and the window colour as
// brush, so later outlines need a new pen.
void Building(QPainter& p, const QRectF& r, int cols, int rows) {
  p.setPen(Outline(kGrayDark, 1.1));
  p.setBrush(Vertical(r.top(), r.bottom(), QColor(0x5b, 0x7f, 0xa8), QColor(0x3e, 0x5f, 0x86)));
  p.drawRect(r);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xe9, 0xa8));
  // Six units are kept free at the bottom for a door. For a height of 24 and 4 rows, gy is 18 / 9
  // = 2, so the last row of windows ends 16 below the top and a door placed 18 below it stays
  // clear.
  const qreal gx = r.width() / (cols * 2 + 1), gy = (r.height() - 6) / (rows * 2 + 1);
  for (int c = 0; c < cols; ++c)
    for (int row = 0; row < rows; ++row)
      p.drawRect(QRectF(r.left() + gx * (2 * c + 1), r.top() + gy * (2 * row + 1), gx, gy));
}

// The radius must be well above 2.2, since the inner ring is drawn at r - 2.2, and the currency
// sign takes its size from r too.
void Coin(QPainter& p, QPointF c, qreal r) {
  // The gradient's centre is moved up and left for a lit look, and its radius is stretched to 1.4
  // * r so that the plain gold is reached near the opposite rim instead of halfway across.
  QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
  g.setColorAt(0, kGold.lighter(135));
  g.setColorAt(1, kGold);
  p.setPen(Outline(kGoldDark, 1.3));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  p.setPen(Outline(kGoldDark.lighter(120), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r - 2.2, r - 2.2);
  p.setPen(kGoldDark.darker(115));
  // Font sizes are whole pixels in grid units: r = 11 gives 14.85, cut to 14. The painter's scale
  // then enlarges the sign along with the coin.
  QFont f = SansFont(int(r * 1.35), true);
  p.setFont(f);
  p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("¥"));
}

// A small disc with a white arrow. The sign d flips the arrow: going down (d = 1) the two barbs
// start 0.6 below the centre and meet 3.4 below it; going up (d = -1) the same numbers are
// mirrored above.
void Badge(QPainter& p, QPointF c, const QColor& fill, const QColor& edge, bool up) {
  p.setPen(Outline(edge, 1));
  p.setBrush(fill);
  p.drawEllipse(c, 6, 6);
  p.setPen(Outline(Qt::white, 1.8));
  const qreal d = up ? -1 : 1;
  p.drawLine(QPointF(c.x(), c.y() - 3.2 * d), QPointF(c.x(), c.y() + 3.2 * d));
  p.drawLine(QPointF(c.x() - 2.8, c.y() + 0.6 * d), QPointF(c.x(), c.y() + 3.4 * d));
  p.drawLine(QPointF(c.x() + 2.8, c.y() + 0.6 * d), QPointF(c.x(), c.y() + 3.4 * d));
}

// Each tooth takes four points, two on the outer radius and two on the inner one, which gives flat
// tops and flat valleys. With 8 teeth there are 32 points, 11.25 degrees apart. Inner must be
// smaller than outer for the teeth to stand out.
QPainterPath GearPath(QPointF c, qreal outer, qreal inner, int teeth) {
  QPainterPath path;
  const int n = teeth * 4;
  for (int i = 0; i < n; ++i) {
    const qreal a = 2 * M_PI * i / n;
    const qreal r = (i % 4 < 2) ? outer : inner;
    const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
    i == 0 ? path.moveTo(pt) : path.lineTo(pt);
  }
  path.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(c, inner * 0.42, inner * 0.42);
  // Cutting the hole out of the path, instead of painting a disc over it, leaves it transparent,
  // so whatever lies behind the icon shows through.
  return path.subtracted(hole);
}

// The end ellipses are 0.32 of the width high, and the height must be greater than that. For a
// width of 16 and height of 22 they are 5.12 high, and the two bands lie (22 - 5.12) / 3, about
// 5.6, apart.
void Cylinder(QPainter& p, const QRectF& r) {
  const qreal eh = r.width() * 0.32;
  QLinearGradient g(r.left(), 0, r.right(), 0);
  g.setColorAt(0, kBlue);
  g.setColorAt(0.45, kBlueLight);
  g.setColorAt(1, kBlueDark);
  QPainterPath body;
  body.moveTo(r.left(), r.top() + eh / 2);
  body.lineTo(r.left(), r.bottom() - eh / 2);
  // Qt counts angles counter-clockwise from three o'clock, so starting at 180 and sweeping 180
  // runs from the left edge through the bottom to the right edge. A negative sweep would bulge
  // upwards into the body.
  body.arcTo(QRectF(r.left(), r.bottom() - eh, r.width(), eh), 180, 180);
  body.lineTo(r.right(), r.top() + eh / 2);
  body.closeSubpath();
  p.setPen(Outline(kBlueDark, 1));
  p.setBrush(g);
  p.drawPath(body);
  p.setBrush(kBlueLight.lighter(115));
  // The lid is painted after the body because it covers the body's straight upper edge.
  p.drawEllipse(QRectF(r.left(), r.top(), r.width(), eh));
  p.setBrush(Qt::NoBrush);
  p.setPen(Outline(QColor(255, 255, 255, 150), 0.9));
  // drawArc, unlike arcTo, takes sixteenths of a degree. The span from 200 to 340 degrees is the
  // front of the ellipse and stops a little before the side walls.
  const qreal band = (r.height() - eh) / 3;
  for (int i = 1; i < 3; ++i)
    p.drawArc(QRectF(r.left(), r.top() + band * i, r.width(), eh), 200 * 16, 140 * 16);
}

// The pencil is drawn upright around its own origin, with the point 9 units below it, then moved
// and turned; a positive angle turns clockwise on screen. At (24.5, 20.5) with 40 degrees the
// point lands near (18.7, 27.4), to the lower left. Save and restore keep the turn from affecting
// what the caller draws next.
void Pencil(QPainter& p, QPointF at, qreal angle, qreal s) {
  p.save();
  p.translate(at);
  p.rotate(angle);
  p.scale(s, s);
  p.setPen(Outline(kOrangeDark, 1));
  p.setBrush(kOrange);
  p.drawRect(QRectF(-2.6, -10, 5.2, 14));
  p.setBrush(QColor(0xf6, 0xa9, 0xb8));
  p.drawRect(QRectF(-2.6, -12.5, 5.2, 2.5));
  p.setBrush(QColor(0xf3, 0xdc, 0xb0));
  QPolygonF tip;
  tip << QPointF(-2.6, 4) << QPointF(2.6, 4) << QPointF(0, 9);
  p.drawPolygon(tip);
  p.setBrush(kGrayDark);
  p.setPen(Qt::NoPen);
  QPolygonF lead;
  lead << QPointF(-0.9, 7.2) << QPointF(0.9, 7.2) << QPointF(0, 9);
  p.drawPolygon(lead);
  p.restore();
}

// All coordinates here are on the 32-unit grid that ToolPixmap sets up. Later shapes cover earlier
// ones, so the order of calls within a case is part of the picture. There is no default branch: a
// new Tool value without a case would give a fully transparent icon.
void DrawTool(QPainter& p, Tool t) {
  switch (t) {
    case Tool::SeekerRegister:
      Person(p, 13, 9.5, 1.0, kBlue, kBlueDark);
      Pencil(p, QPointF(24.5, 20.5), 40, 1.0);
      break;
    case Tool::EmployerRegister: {
      // The side wing goes first because the main building overlaps its left edge by one unit; the
      // ground line comes last and covers the feet of both.
      p.setPen(Outline(kGrayDark, 1.1));
      p.setBrush(Vertical(12, 29, QColor(0x9d, 0xb4, 0xcc), QColor(0x7c, 0x95, 0xb0)));
      p.drawRect(QRectF(20.5, 12.5, 8, 16));
      Building(p, QRectF(5.5, 4.5, 16, 24), 3, 4);
      p.setPen(Outline(kGrayDark, 1));
      p.setBrush(kGrayDark);
      p.drawRect(QRectF(11.5, 22.5, 4, 6));
      p.setPen(Outline(kGreenDark, 1.6));
      p.drawLine(QPointF(2, 29), QPointF(30, 29));
      break;
    }
    case Tool::OpeningRegister: {
      p.setPen(Outline(QColor(0x7a, 0x50, 0x22), 1.1));
      p.setBrush(Vertical(4, 30, QColor(0xc8, 0x8f, 0x4e), QColor(0xa0, 0x6a, 0x30)));
      p.drawRoundedRect(QRectF(5.5, 4.5, 21, 25), 2.5, 2.5);
      p.setPen(Outline(kInk, 0.8));
      p.setBrush(kPaper);
      p.drawRect(QRectF(8.5, 8.5, 15, 18.5));
      p.setPen(Outline(kGrayDark, 1));
      p.setBrush(Vertical(2, 8, kGrayLight, kGray));
      p.drawRoundedRect(QRectF(11, 2.5, 10, 6), 1.5, 1.5);
      for (int i = 0; i < 4; ++i) {
        const qreal y = 13 + i * 3.8;
        p.setPen(Outline(i == 0 ? kGreen : kBlueLight, 1.6));
        // With the round cap from Outline, a single point comes out as a round dot as wide as the
        // pen, here 1.6 units.
        p.drawPoint(QPointF(11.5, y));
        p.setPen(Outline(kInk, 1.2));
        p.drawLine(QPointF(14, y), QPointF(i == 3 ? 18 : 21, y));
      }
      break;
    }
    case Tool::Referral: {
      Person(p, 7.5, 9, 0.7, kBlue, kBlueDark);
      Building(p, QRectF(20.5, 5.5, 9, 15), 2, 3);
      Arrow(p, QPointF(6, 25), QPointF(27, 25), kOrange, 2.4);
      break;
    }
    case Tool::FeeIn:
      Coin(p, QPointF(14, 14.5), 11);
      // The only difference between the two fee icons is the badge: green and pointing down here,
      // red and pointing up for FeeOut. Coin position and size are kept equal so that they read as
      // a pair.
      Badge(p, QPointF(24.5, 24.5), kGreen, kGreenDark, false);
      break;
    case Tool::FeeOut:
      Coin(p, QPointF(14, 14.5), 11);
      Badge(p, QPointF(24.5, 24.5), kRed, kRedDark, true);
      break;
    case Tool::JobTypes: {
      // Screwdriver.
      p.save();
      // Both tools turn about the middle of the icon, one by -45 and one by 45 degrees, so they
      // cross there. The restore between them is needed, or the second turn would be added to the
      // first.
      p.translate(16, 16);
      p.rotate(-45);
      p.setPen(Outline(kGrayDark, 1));
      p.setBrush(kGrayLight);
      p.drawRect(QRectF(-1.2, -14, 2.4, 14));
      p.setPen(Outline(kRedDark, 1));
      p.setBrush(Vertical(0, 13, kRed.lighter(120), kRed));
      p.drawRoundedRect(QRectF(-3.4, 0, 6.8, 13), 2.5, 2.5);
      p.restore();
      // Wrench.
      p.save();
      p.translate(16, 16);
      p.rotate(45);
      QPainterPath w;
      w.addRoundedRect(QRectF(-2.3, -6, 4.6, 19), 2, 2);
      w.addEllipse(QPointF(0, -9), 6, 6);
      QPainterPath notch;
      notch.addRect(QRectF(-2.2, -16, 4.4, 7.5));
      // Paths fill by the odd-even rule by default, so where handle and head overlap there would
      // be a hole; simplified() merges them first. The notch then cuts the jaw from above the head
      // down to y -8.5, just past the head's centre at -9.
      w = w.simplified().subtracted(notch);
      p.setPen(Outline(kGrayDark, 1.1));
      // The gradient's range is in turned coordinates, so the shading runs along the wrench and
      // not down the screen.
      p.setBrush(Vertical(-15, 13, kGrayLight.lighter(110), kGray));
      p.drawPath(w);
      p.restore();
      break;
    }
    case Tool::OtherSettings: {
      p.setPen(Outline(kBlueDark, 1.1));
      p.setBrush(Vertical(3, 25, kBlueLight, kBlue));
      p.drawPath(GearPath(QPointF(13, 13), 11, 8, 8));
      p.setPen(Outline(kOrangeDark, 1));
      p.setBrush(Vertical(17, 31, kOrange.lighter(120), kOrange));
      p.drawPath(GearPath(QPointF(24, 24), 7, 5, 6));
      break;
    }
    case Tool::Password: {
      p.save();
      p.translate(10, 11);
      p.rotate(38);
      QPainterPath key;
      key.addEllipse(QPointF(0, 0), 7.5, 7.5);
      key.addRect(QRectF(5, -2.2, 20, 4.4));
      key.addRect(QRectF(17, 1.5, 3, 4.5));
      key.addRect(QRectF(21.5, 1.5, 3, 3.5));
      // The ring, shaft and teeth overlap, so they are merged into one outline before the hole is
      // cut. Doing it in the other order would let the odd-even rule open gaps where they meet.
      key = key.simplified();
      QPainterPath hole;
      hole.addEllipse(QPointF(-1.5, 0), 2.6, 2.6);
      key = key.subtracted(hole);
      p.setPen(Outline(kGoldDark, 1.2));
      QLinearGradient g(0, -8, 0, 8);
      g.setColorAt(0, kGold.lighter(130));
      g.setColorAt(1, kGold.darker(105));
      p.setBrush(g);
      p.drawPath(key);
      p.restore();
      break;
    }
    case Tool::Picture: {
      p.setPen(Outline(QColor(0x6e, 0x4b, 0x2a), 1.2));
      p.setBrush(QColor(0x9b, 0x6a, 0x3c));
      p.drawRect(QRectF(2.5, 5.5, 27, 21));
      p.setPen(Qt::NoPen);
      p.setBrush(Vertical(8, 24, QColor(0x9f, 0xd4, 0xf5), QColor(0xe4, 0xf4, 0xff)));
      p.drawRect(QRectF(5, 8, 22, 16));
      p.setBrush(kGold);
      p.drawEllipse(QPointF(21.5, 12), 2.6, 2.6);
      QPolygonF hills1, hills2;
      hills1 << QPointF(5, 24) << QPointF(12, 14) << QPointF(18, 24);
      // The second hill starts at x 11, inside the first one's foot at 18, and is painted later,
      // so it stands in front. Both rest on y 24, the lower edge of the sky.
      hills2 << QPointF(11, 24) << QPointF(19, 17) << QPointF(27, 24);
      p.setBrush(kGreen);
      p.drawPolygon(hills1);
      p.setBrush(kGreenDark);
      p.drawPolygon(hills2);
      break;
    }
    case Tool::UserInfo: {
      p.setPen(Outline(kBlueDark, 1.1));
      p.setBrush(QColor(0xf4, 0xf8, 0xfc));
      p.drawRoundedRect(QRectF(2.5, 6.5, 27, 20), 2.5, 2.5);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      QPainterPath band;
      band.addRoundedRect(QRectF(3, 7, 26, 6), 2, 2);
      p.drawPath(band);
      p.setBrush(QColor(0xd9, 0xe6, 0xf4));
      p.drawRect(QRectF(5.5, 15, 8, 9.5));
      p.save();
      // The little figure's shoulders reach y 25.2 but the photo ends at 24.5, so the clip trims
      // them. The restore below also lifts the clip; without it the text lines beside the photo
      // would vanish.
      p.setClipRect(QRectF(5.5, 15, 8, 9.5));
      Person(p, 9.5, 18.5, 0.42, kBlue, kBlueDark);
      p.restore();
      p.setPen(Outline(kInk, 1.3));
      p.drawLine(QPointF(16, 17), QPointF(26, 17));
      p.drawLine(QPointF(16, 20.5), QPointF(26, 20.5));
      p.drawLine(QPointF(16, 24), QPointF(22, 24));
      break;
    }
    case Tool::ShiftChange: {
      Person(p, 8.5, 7.5, 0.62, kBlue, kBlueDark);
      Person(p, 23.5, 7.5, 0.62, kGreen, kGreenDark);
      Arrow(p, QPointF(5, 22), QPointF(27, 22), kOrange, 2.1);
      Arrow(p, QPointF(27, 28.5), QPointF(5, 28.5), kBlue, 2.1);
      break;
    }
    case Tool::Exit: {
      p.setPen(Outline(QColor(0x5a, 0x3d, 0x22), 1.2));
      p.setBrush(QColor(0x3b, 0x2a, 0x1a));
      p.drawRect(QRectF(5.5, 3.5, 15, 26));
      QPolygonF door;
      door << QPointF(5.5, 3.5) << QPointF(14.5, 6.5) << QPointF(14.5, 31) << QPointF(5.5, 29.5);
      p.setBrush(Vertical(3, 30, QColor(0xc9, 0x8d, 0x55), QColor(0x9a, 0x63, 0x33)));
      p.drawPolygon(door);
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawEllipse(QPointF(12.5, 18), 1.2, 1.2);
      Arrow(p, QPointF(16, 16.5), QPointF(30.5, 16.5), kRed, 2.6);
      break;
    }
    case Tool::Operators:
      // The green figure goes first because the larger blue one stands in front and covers part of
      // it.
      Person(p, 20.5, 8.5, 0.78, kGreen, kGreenDark);
      Person(p, 12, 12, 0.95, kBlue, kBlueDark);
      break;
    case Tool::Backup:
      Cylinder(p, QRectF(3.5, 5.5, 16, 22));
      Arrow(p, QPointF(25.5, 4), QPointF(25.5, 27), kGreen, 2.6);
      break;
    case Tool::Restore: {
      Cylinder(p, QRectF(3.5, 5.5, 16, 22));
      p.setPen(Outline(kOrange, 2.4));
      p.setBrush(Qt::NoBrush);
      // The arc starts at 100 degrees, just left of the top, and runs counter-clockwise for 270,
      // which leaves the upper right open. The triangle below sits at that starting point and
      // points left, so moving the arc means moving the triangle as well.
      p.drawArc(QRectF(17, 9, 12, 14), 100 * 16, 270 * 16);
      QPolygonF tip;
      tip << QPointF(21.5, 4.5) << QPointF(21.5, 13.5) << QPointF(16.5, 9);
      p.setPen(Outline(kOrange, 1));
      p.setBrush(kOrange);
      p.drawPolygon(tip);
      break;
    }
    case Tool::Compact:
      Cylinder(p, QRectF(5.5, 11.5, 21, 10));
      // The two arrow points stop at y 10 and 23, each 1.5 units away from the cylinder, which
      // spans 11.5 to 21.5.
      Arrow(p, QPointF(16, 1.5), QPointF(16, 10), kOrange, 2.2);
      Arrow(p, QPointF(16, 31), QPointF(16, 23), kOrange, 2.2);
      break;
    case Tool::Cleanup: {
      p.setPen(Outline(kGrayDark, 1.1));
      p.setBrush(Vertical(9, 30, kGrayLight, kGray));
      QPolygonF bin;
      bin << QPointF(8, 9.5) << QPointF(24, 9.5) << QPointF(22.2, 29.5) << QPointF(9.8, 29.5);
      p.drawPolygon(bin);
      p.setBrush(Vertical(4, 9, kGrayLight.lighter(110), kGray));
      p.drawRoundedRect(QRectF(5.5, 6, 21, 3.5), 1.2, 1.2);
      p.drawRect(QRectF(13, 3, 6, 3));
      p.setPen(Outline(kGrayDark.lighter(130), 1.2));
      for (qreal x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 13), QPointF(x, 26.5));
      break;
    }
    case Tool::Add:
      p.setPen(Outline(kGreenDark, 1));
      p.setBrush(Vertical(3, 29, kGreen.lighter(125), kGreen));
      p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
      p.setPen(Outline(Qt::white, 3.4));
      p.drawLine(QPointF(16, 9.5), QPointF(16, 22.5));
      p.drawLine(QPointF(9.5, 16), QPointF(22.5, 16));
      break;
    case Tool::Edit:
      p.setPen(Outline(kInk, 1));
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 3.5, 17, 24));
      p.setPen(Outline(kBlueLight, 1.3));
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(7.5, 9 + i * 4.5), QPointF(18, 9 + i * 4.5));
      Pencil(p, QPointF(23, 17), 35, 1.05);
      break;
    case Tool::Delete:
      p.setPen(Outline(kRedDark, 1));
      p.setBrush(Vertical(3, 29, kRed.lighter(125), kRed));
      p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
      p.setPen(Outline(Qt::white, 3.4));
      p.drawLine(QPointF(11, 11), QPointF(21, 21));
      p.drawLine(QPointF(21, 11), QPointF(11, 21));
      break;
    case Tool::Statistics: {
      p.setPen(Outline(kGrayDark, 1.2));
      p.drawLine(QPointF(4, 4), QPointF(4, 28));
      p.drawLine(QPointF(4, 28), QPointF(29, 28));
      const QColor fills[] = {kBlue, kGreen, kBlue, kGreen};
      const QColor edges[] = {kBlueDark, kGreenDark, kBlueDark, kGreenDark};
      const qreal heights[] = {9, 14, 12, 19};
      for (int i = 0; i < 4; ++i) {
        p.setPen(Outline(edges[i], 1));
        // y grows downwards, so a bar's top is the base line minus its height: the tallest, 19,
        // starts at 28 - 19 = 9. The gradient uses the same two values, so each bar shows the full
        // colour range whatever its height.
        p.setBrush(Vertical(28 - heights[i], 28, fills[i].lighter(130), fills[i]));
        p.drawRect(QRectF(7 + i * 5.5, 28 - heights[i], 4.2, heights[i]));
      }
      p.setPen(Outline(kOrange, 2.2));
      QPolygonF line;
      line << QPointF(8, 15) << QPointF(14, 11) << QPointF(19, 13) << QPointF(27, 5);
      p.drawPolyline(line);
      break;
    }
  }
}

}  // namespace

// A new pixmap's contents are undefined, so it is cleared to transparent before anything is
// painted. The scale of size / 32 maps the grid to the wanted size: at 64, a 1.2-unit outline
// becomes 2.4 pixels wide.
QPixmap ToolPixmap(Tool t, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / 32.0, size / 32.0);
  DrawTool(p, t);
  return pm;
}

// The larger form is painted afresh, not enlarged from the small one, so its lines stay sharp.
QIcon ToolIcon(Tool t) {
  QIcon icon;
  icon.addPixmap(ToolPixmap(t, 32));
  icon.addPixmap(ToolPixmap(t, 64));
  return icon;
}

// Drawn on a 100-unit grid. The outer disc has radius 47 and a 3-unit pen, so it reaches 48.5 from
// the centre and its rim is not cut off at the pixmap's edge.
QPixmap Emblem(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 100.0, size / 100.0);
  QRadialGradient g(QPointF(38, 30), 80);
  g.setColorAt(0, QColor(0x4f, 0xb0, 0xf0));
  g.setColorAt(0.6, kBlue);
  g.setColorAt(1, kBlueDark);
  p.setPen(QPen(QColor(255, 255, 255, 200), 3));
  p.setBrush(g);
  p.drawEllipse(QPointF(50, 50), 47, 47);
  // The Q: a ring round a person, its tail an arrow leading on to work.
  p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The ring starts at 55 degrees and sweeps 305 counter-clockwise, ending at three o'clock, so
  // the gap is at the upper right. Its centre is x 49, which the head and shoulders below share;
  // move them together.
  p.drawArc(QRectF(22, 20, 54, 54), 55 * 16, 305 * 16);
  p.setPen(QPen(kOrange, 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(60, 60), QPointF(71, 71));
  QPolygonF tip;
  tip << QPointF(84, 84) << QPointF(63, 79) << QPointF(79, 63);
  p.setPen(Qt::NoPen);
  p.setBrush(kOrange);
  p.drawPolygon(tip);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(49, 39), 7, 7);
  QPainterPath shoulders;
  shoulders.moveTo(35, 61);
  shoulders.cubicTo(35, 48, 63, 48, 63, 61);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
  // Gloss.
  QLinearGradient gloss(0, 5, 0, 50);
  gloss.setColorAt(0, QColor(255, 255, 255, 90));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(gloss);
  // Painted last so that the shine lies over the figure and ring as well. It relies on the NoPen
  // set for the arrow tip, otherwise the ellipse would get an outline.
  p.drawEllipse(QRectF(14, 6, 72, 42));
  return pm;
}

QIcon AppIcon() {
  QIcon icon;
  // Each size is painted separately, since shrinking the 128-pixel picture to 16 would blur the
  // thin parts.
  for (int s : {16, 24, 32, 48, 64, 128}) icon.addPixmap(Emblem(s));
  return icon;
}

// Positions are plain pixels for this exact size. No transparent fill is needed first, because the
// background gradient covers the whole pixmap. The text column starts at x 158, 24 pixels to the
// right of the emblem, which spans 34 to 134.
QPixmap SplashPicture(bool starting) {
  const int w = 500, h = 228;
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
  for (int i = 0; i < 5; ++i) {
    p.setPen(QPen(QColor(255, 255, 255, 16 + i * 4), 1.5));
    // Radii run 60, 94, 128, 162, 196 around a point near the upper right corner, so most rings
    // are cut off by the picture's edges; the outer ones are slightly more opaque.
    p.drawEllipse(QPointF(450, 40), 60 + i * 34, 60 + i * 34);
  }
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
  p.setPen(QColor(0, 0, 0, 90));
  // The shadow is the same text two pixels right and down in translucent black, and must come
  // before the white text to lie beneath it.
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

  QLinearGradient rule(158, 0, 470, 0);
  rule.setColorAt(0, kOrange);
  // This is kOrange with alpha 0, so the line fades out while keeping its hue. The gradient ends
  // at 470, which is where the bar ends too (158 + 312).
  rule.setColorAt(1, QColor(240, 140, 42, 0));
  p.fillRect(QRectF(158, 142, 312, 2), rule);

  // Version pill.
  p.setFont(SansFont(12, true));
  const QString ver = VersionCaption();
  // The measuring uses the font set two lines above, so that call has to come first. The extra 20
  // gives 10 pixels on each side of the text, and the corner radius of 11 is half the height,
  // which makes the ends fully round.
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
  if (starting)
    p.drawText(QRect(16, h - 28, 240, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("正在启动，请稍候……"));
  p.setPen(QColor(255, 255, 255, 150));
  p.drawText(QRect(w - 276, h - 28, 260, 28), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("© 2026 Quovant软件工作室"));
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.setBrush(Qt::NoBrush);
  // Shifting by half a pixel puts the 1-pixel line in the middle of the pixel row; on whole
  // coordinates antialiasing would smear it over two rows.
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  return pm;
}

// The width follows from the texts and the font, so callers must read it from the returned pixmap.
// The height has to exceed 9, as the icons are height - 9 pixels: a height of 28 gives 19-pixel
// icons, 4 pixels from the top.
QPixmap StripTile(int height) {
  struct Item {
    // When this is true the emblem is drawn and the tool value is not read; such entries merely
    // carry a valid enum value.
    bool emblem;
    Tool tool;
    QString text;
  };
  const QList<Item> items = {
      {true, Tool::SeekerRegister, QStringLiteral("Quovant中介管理系统")},
      {false, Tool::SeekerRegister, QStringLiteral("求职登记")},
      {false, Tool::EmployerRegister, QStringLiteral("用工招聘")},
      {false, Tool::Referral, QStringLiteral("职业介绍")},
      {false, Tool::FeeIn, QStringLiteral("收费管理")},
      {true, Tool::SeekerRegister, QStringLiteral("诚信服务 · 高效匹配 · 人尽其才")},
  };
  const QFont font = SansFont(13, false);
  const QFontMetrics fm(font);
  const int icon = height - 9, gap = 34;
  int width = 0;
  // This sum must use the same steps as the drawing loop below: icon, 8, text, gap. If one changes
  // without the other, the last entry is cut off or the repeat shows an uneven gap.
  for (const Item& it : items) width += icon + 8 + fm.horizontalAdvance(it.text) + gap;

  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.fillRect(pm.rect(), Vertical(0, height, QColor(0x1d, 0x4f, 0x85), QColor(0x0e, 0x2a, 0x4a)));
  p.fillRect(QRect(0, 0, width, 1), QColor(0x5d, 0x93, 0xc9));
  p.fillRect(QRect(0, height - 1, width, 1), QColor(0x07, 0x18, 0x2c));
  p.setFont(font);
  // Starting half a gap in leaves the other half at the right end, so with tiles laid side by side
  // the distance across the seam is the usual 34 pixels.
  int x = gap / 2;
  const int iy = (height - icon) / 2;
  for (const Item& it : items) {
    if (it.emblem)
      p.drawPixmap(x, iy, Emblem(icon));
    else
      p.drawPixmap(x, iy, ToolPixmap(it.tool, icon));
    x += icon + 8;
    const int tw = fm.horizontalAdvance(it.text);
    p.setPen(it.emblem ? QColor(0xff, 0xd5, 0x8a) : QColor(0xee, 0xf5, 0xfc));
    p.drawText(QRect(x, 0, tw + 2, height), Qt::AlignLeft | Qt::AlignVCenter, it.text);
    x += tw + gap;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(x - gap / 2.0, height / 2.0), 2, 2);
  }
  return pm;
}

// Lays itself out from the given size, which should be more than 20 pixels high, or no room is
// left for the emblem. An empty size gives a null pixmap.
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
  // The emblem keeps 10 pixels free above and below but stops growing at 72: a height of 80 gives
  // 60, and anything from 92 up gives 72. The text column moves with it.
  const int e = qMin(size.height() - 20, 72);
  p.drawPixmap(18, (size.height() - e) / 2, Emblem(e));
  const int tx = 18 + e + 16;
  p.setFont(TitleFont(24));
  p.setPen(Qt::white);
  // The title hangs on the bottom of its box and the subtitle on the top of its own, 4 pixels
  // lower, so the pair stays together around the middle whatever the fonts' heights.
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
