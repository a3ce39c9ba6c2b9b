#pragma once
// The looks that the maintenance windows share: the red calligraphic heading of the backup
// and restore windows, the large coloured action button and the read-only note.
#include <QColor>
#include <QStringList>

class QLabel;
class QTextEdit;
class QPushButton;
class QWidget;

namespace maintenancelook {

// A heading in large red 楷体_GB2312.
QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text);
// A large button in 24-pixel 华文中宋 with text of `color`.
QPushButton* MakeActionButton(QWidget* parent, const char* name, const QString& text,
                              const QColor& color);
// A read-only note on the tool-tip background in red text, one line per entry, unwrapped.
QTextEdit* MakeNote(QWidget* parent, const char* name, const QStringList& lines);

}  // namespace maintenancelook
