#pragma once
// The program's own pictures, drawn in code: splash, emblem, tool-bar icons,
// the animated strip's band and the about windows' banners.
#include <QIcon>
#include <QPixmap>

namespace art {

enum class Tool {
  SeekerRegister,    // person with a pen
  EmployerRegister,  // building
  OpeningRegister,   // clipboard
  Referral,          // person, arrow, building
  FeeIn,             // coin coming in
  FeeOut,            // coin going out
  JobTypes,          // wrench and screwdriver
  OtherSettings,     // gear with sliders
  Password,          // key
  Picture,           // framed landscape
  UserInfo,          // ID card
  ShiftChange,       // two people swapping
  Exit,              // door with arrow
  Operators,         // two people
  Backup,            // database with an arrow in
  Restore,           // database with a circling arrow
  Compact,           // database pressed flat
  Cleanup,           // waste bin
  Add,               // plus
  Edit,              // pencil on paper
  Delete,            // cross
  Statistics,        // bar chart with a rising line
};

// A 32 x 32 tool-bar icon (with a 64 x 64 form for high-dpi screens).
QIcon ToolIcon(Tool t);
QPixmap ToolPixmap(Tool t, int size);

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
