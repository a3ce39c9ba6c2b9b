#pragma once
// The looks that the maintenance windows share: the red calligraphic heading of the backup
// and restore windows, the large coloured action button and the read-only note.
#include <QColor>
#include <QStringList>

class QDialog;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;
class QWidget;

namespace look {

// A heading in large red 楷体_GB2312.
QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text);
// A large button in 24-pixel 华文中宋 with text of `color`.
QPushButton* MakeActionButton(QWidget* parent, const char* name, const QString& text,
                              const QColor& color);
// A read-only note on the tool-tip background in red text, one line per entry, unwrapped.
QTextEdit* MakeNote(QWidget* parent, const char* name, const QStringList& lines);

// The backup and restore windows: the heading, a row of caption, path and chooser button,
// and the two centred buttons; Enter presses a focused button, Esc the cancel button.
void LayOutPathWindow(QDialog* window, QLabel* heading, QLabel* caption, QLineEdit* path,
                      QPushButton* choose, QPushButton* ok, QPushButton* cancel);

// The compaction and cleanup windows: the action button above its note; Enter presses the
// focused button.
void LayOutActionWindow(QDialog* window, QPushButton* action, QTextEdit* note);

}  // namespace look
