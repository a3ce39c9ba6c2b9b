#pragma once
// The window kit: named controls, guarded connections, standard buttons and grids, and the
// "提示信息" refusal. Every window builds itself with these.
//
//   Edit1 = MakeNamed<QLineEdit>(this, "Edit1");
//   BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
//   Connect(BitBtn1, this, &TqzdjForm::BitBtn1Click);                 // clicked
//   Connect(DBGrid1, &DBGrid::CellClick, this, &TqzryForm::DBGrid1CellClick);
//   if (name.isEmpty()) return Refuse(Edit1, QStringLiteral("请输入……！"));
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QToolButton>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/widgets/behaviours.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/msgbox.h"

class DBGrid;
class QIcon;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;

// The caption of every input check.
inline const QString kPromptCaption = QStringLiteral("提示信息");

// A control of type W created on `parent` (extra constructor arguments come first), its
// objectName set to the member name.
template <class W, class... Args>
W* MakeNamed(QWidget* parent, const char* name, Args&&... args) {
  W* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

template <class W, class... Args>
W* MakeNamed(QWidget* parent, const QString& name, Args&&... args) {
  W* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(name);
  return w;
}

// Names an existing control (a window's own menu bar, say) and returns it.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A menu command on a menu bar or a drop-down menu.
QAction* MakeAction(QMenuBar* bar, const char* name, const QString& caption);
QAction* MakeAction(QMenu* menu, const char* name, const QString& caption);
// A drop-down menu on a menu bar: its action is `name`, the menu itself `name` + "Menu".
QAction* MakeSubmenu(QMenuBar* bar, const char* name, const QString& caption, QMenu** menu);
// An auto-raised, icon-only tool button on a tool bar; `hint` is its tool tip.
QToolButton* MakeToolButton(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon,
                            const QSize& iconSize);

// Sizes of the push buttons, one per role (pixels at 96 dpi).
enum class ButtonRole {
  Dialog,  // 确定, 取消, 关闭 … of dialogs: at least 88 × 30
  Bar,     // the large buttons of a list window's button bar: 76 × 40
  Small,   // the small buttons of a filter bar: 100 × 25
  Plain,  // the style's own size, at least 75 × 25; 确定, 取消, 关闭, 返回, 退出 are Dialog
};

// A push button that never becomes the dialog's default button (Enter stays with the
// window's own key handling). Buttons of the standard kinds carry their glyph (确定 a
// check, 取消 a cross, 关闭 / 返回 / 退出 a door: platform/widgets/glyphs.h), every one of
// them; other buttons carry none unless the window gives one.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        ButtonRole role = ButtonRole::Dialog);

// Tab order through `widgets` in the order given.
void SetTabOrder(const QList<QWidget*>& widgets);

// Two buttons centred in a row, `spacing` pixels apart.
class QHBoxLayout;
QHBoxLayout* CenteredButtons(QPushButton* first, QPushButton* second, int spacing);

// A record dialog's frame: its field panel above the centred 确定/取消 row, the tab order of
// `fields` then the two buttons, Enter moving on as `enter` says, Escape ignored.
void FrameRecordDialog(QDialog* dialog, QWidget* panel, const QList<QWidget*>& fields,
                       QPushButton* ok, QPushButton* cancel, EnterVariant enter);

// A read-only data grid with the given name.
DBGrid* MakeGrid(QWidget* parent, const char* name);
// The same on the caption-text background of a list window's grids.
DBGrid* MakeListGrid(QWidget* parent, const char* name);

// A caption label, right-aligned and vertically centred.
QLabel* MakeCaption(QWidget* parent, const QString& text);

// Guarded connections: the handler runs inside RunGuarded, so an engine error ends it with the
// standard error box. A handler without parameters drops the signal's arguments; one with
// parameters gets the first arguments of the signal (a list window's hook on the write guard:
// Connect(tessaryDMForm, &TtessaryDMForm::Reopened, this, &TqzryForm::ListRewritten)).
template <class Receiver>
void Connect(QAbstractButton* button, Receiver* receiver, void (Receiver::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, receiver,
                   Guard([receiver, handler] { (receiver->*handler)(); }));
}
template <class Receiver>
void Connect(QAction* action, Receiver* receiver, void (Receiver::*handler)()) {
  QObject::connect(action, &QAction::triggered, receiver,
                   Guard([receiver, handler] { (receiver->*handler)(); }));
}
template <class Sender, class Signal, class Receiver>
void Connect(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)()) {
  QObject::connect(sender, signal, receiver,
                   Guard([receiver, handler] { (receiver->*handler)(); }));
}
template <class Sender, class Signal, class Receiver, class First, class... Rest>
void Connect(Sender* sender, Signal signal, Receiver* receiver,
             void (Receiver::*handler)(First, Rest...)) {
  QObject::connect(sender, signal, receiver, [receiver, handler](First first, Rest... rest) {
    RunGuarded([&] { (receiver->*handler)(first, rest...); });
  });
}

// A handler that is not a member (a lambda that binds the row it belongs to, say), guarded;
// the connection ends with `context`.
template <class Sender, class Signal, class Handler>
requires std::is_invocable_v<Handler&>
void Connect(Sender* sender, Signal signal, QObject* context, Handler handler) {
  QObject::connect(sender, signal, context, Guard(std::move(handler)));
}

// The "…" button beside a field that opens a picker: auto-raised, never taking the focus, with
// its hint; with a handler, a click runs it, guarded.
QToolButton* MakePickerButton(QWidget* parent, const char* name, const QString& hint);
template <class Receiver>
QToolButton* MakePickerButton(Receiver* window, const char* name, const QString& hint,
                              void (Receiver::*handler)()) {
  QToolButton* b = MakePickerButton(static_cast<QWidget*>(window), name, hint);
  Connect(b, window, handler);
  return b;
}

// Runs the window's FormClose-like handler, guarded, however the window closes.
void OnWindowClosedGuarded(QDialog* window, std::function<void()> handler);
template <class Receiver>
void ConnectClose(QDialog* window, Receiver* receiver, void (Receiver::*handler)()) {
  OnWindowClosedGuarded(window, [receiver, handler] { (receiver->*handler)(); });
}

// A red, underlined caption that acts as a link (pointing cursor, tool-tip).
QLabel* MakeLinkLabel(QWidget* parent, const char* name, const QString& text,
                      const QString& toolTip);
// A left-button click released on the label runs the handler, guarded.
void OnLabelClick(QLabel* label, std::function<void()> handler);
template <class Receiver>
void Connect(QLabel* label, Receiver* receiver, void (Receiver::*handler)()) {
  OnLabelClick(label, [receiver, handler] { (receiver->*handler)(); });
}

// A key-press handler for a line edit, in the manner of an OnKeyPress event: each typed
// character (keys and committed input-method text alike) goes to `keyPress`, which clears it
// to drop it. Control keys other than backspace never reach it.
void FilterTypedKeys(QWidget* edit, std::function<void(QChar&)> keyPress);

// Runs `handler`, guarded, whenever a key is released in `edit` (auto-repeats aside), in the
// manner of an OnKeyUp event.
void OnKeyUp(QWidget* edit, std::function<void()> handler);

// Pictures: the file filter of every readable image format; a picture file shown stretched
// in `label` (or `placeholder` when it cannot be read); a picture chosen through the
// chooser seam, starting in the documents folder (empty when cancelled or unreadable, the
// latter with the error box).
QString PictureFileFilter();
void ShowPictureFile(QLabel* label, const QString& path, const QString& placeholder);
struct Choice;
QString ChoosePicture(Choice& dialog);

// The input check's refusal: the "提示信息" box with `text` (a warning unless the window's
// refusals carry another icon), then the focus on `field`. Returns false, so a check can end
// with `return Refuse(...)`.
bool Refuse(QWidget* field, const QString& text, MsgIcon icon = MsgIcon::Warning);

// The period of a records window: both dates typed as yyyy-mm-dd, refused in that order with
// "开始日期…" / "结束日期不是有效的日期（yyyy-mm-dd）！" and the focus in the field; with
// `ordered`, an end before the start is refused too ("结束日期不能早于开始日期！").
class DateEdit;
class QDate;
bool CheckPeriod(DateEdit* from, DateEdit* to, QDate* first, QDate* last, bool ordered = false);
