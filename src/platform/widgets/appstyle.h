#pragma once
class QApplication;
// Application style (Fusion with our palette and style sheet), the Chinese Qt translation,
// and the font substitutions for 宋体, 楷体_GB2312 and 华文中宋.
void ApplyApplicationLook(QApplication& app);
void InstallFontSubstitutions();
