#pragma once
// The program's composed pictures: the splash, the animated strip's band and the about
// windows' banners, laid out from the SVG pictures (platform/widgets/icons.h) and texts.
#include <QIcon>
#include <QPixmap>

namespace art {

// The product emblem, a square of `size` pixels.
QPixmap Emblem(int size);
// The application's window icon.
QIcon AppIcon();
// The 500 x 228 splash picture; `starting` adds the line "正在启动，请稍候……".
QPixmap SplashPicture(bool starting = true);
// One repeat of the animated strip's band, `height` pixels high.
QPixmap StripTile(int height);
// A banner for the about windows.
QPixmap AboutBanner(const QSize& size, const QString& title, const QString& subtitle);

}  // namespace art
