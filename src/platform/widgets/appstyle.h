#pragma once
#include <QStringList>
class QApplication;
class QFont;

// Application style (Fusion with our palette and style sheet), the Chinese Qt translation,
// and the font substitutions for 宋体, 楷体_GB2312 and 华文中宋.
void ApplyApplicationLook(QApplication& app);
void InstallFontSubstitutions();
// The faces that stand in for the Song names (宋体, 华文中宋) and the Kai names
// (楷体_GB2312), best first.
const QStringList& SongFaces();
const QStringList& KaiFaces();
// 宋体 at `pixels`.
QFont SongFont(int pixels, bool bold = false);
// The windows' font: 宋体 at 12 pixels.
QFont ProgramFont();
// The AR PL faces are drawn from their own bitmaps, unsmoothed, up to 16 pixels (as 宋体 is
// on the screens the layouts were made for); larger text is smoothed. Part of
// ApplyApplicationLook.
void PreferSongBitmaps();
