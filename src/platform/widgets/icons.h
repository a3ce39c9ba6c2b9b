#pragma once
// Pictures delivered as SVG files among the program's resources (":/icons/NAME.svg"),
// drawn at the size asked for. Every icon of the program is loaded through these.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <initializer_list>

// The picture NAME drawn into a transparent pixmap of `size` device-independent pixels;
// a null pixmap when there is no such picture.
QPixmap SvgPixmap(const QString& name, const QSize& size);
inline QPixmap SvgPixmap(const QString& name, int size) { return SvgPixmap(name, QSize(size, size)); }
// An icon of the picture NAME with a pixmap for each of `sizes` (square).
QIcon SvgIcon(const QString& name, std::initializer_list<int> sizes = {32, 64});
