#pragma once
// Building blocks of the small operator dialogs.
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button of the standard dialog size that never becomes the default button: Enter is
// left to the dialog's own key handling.
QPushButton* DialogButton(QWidget* parent, const QString& text, const QString& objectName);

// Two buttons centred in a row, `spacing` pixels apart.
QHBoxLayout* CenteredButtons(QPushButton* first, QPushButton* second, int spacing);
