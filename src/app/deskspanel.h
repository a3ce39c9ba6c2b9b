#pragma once
// The main window's count of the desks connected to the server database.
#include <QString>

class PanelStatusBar;

// Panel `panel` of `bar` shows DesksPanelText(the program's sessions on the server), read at
// once, whenever the connection opens, and every kDesksRefreshMs; nothing in file mode.
void ShowConnectedDesks(PanelStatusBar* bar, int panel);
// Reads the count again now.
void RefreshConnectedDesks(PanelStatusBar* bar);
// " 在线工作站：{n}"
QString DesksPanelText(int desks);
constexpr int kDesksRefreshMs = 10000;
