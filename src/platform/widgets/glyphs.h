#pragma once
// The glyphs of the standard dialog buttons, drawn in code: a check for 确定, a cross for
// 取消, a door for 关闭 / 返回 / 退出.
#include <QIcon>
#include <QString>

enum class ButtonKind { Other, Ok, Cancel, Close };

// The kind of a button by its caption ("确定", "取消", "关闭", "返回", "退出", "关闭系统").
ButtonKind KindOfCaption(const QString& caption);
// The kind's glyph (16 × 16, with a 32 × 32 form); an empty icon for Other.
QIcon ButtonGlyph(ButtonKind kind);
