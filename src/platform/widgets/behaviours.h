#pragma once
// Window behaviours shared by many screens.
#include <QString>
#include <functional>

class QWidget;
class QDialog;
class QAbstractButton;

enum class EnterVariant {
  AlwaysMoves,     // Enter always moves to the next control
  MemoNewLine,     // ... except in a multi-line box, where it starts a new line
  ButtonsOnly,     // Enter presses a focused button and does nothing elsewhere
};
// Enter moves the focus to the next control in tab order, wrapping from the last to the
// first; a focused button is pressed by Enter instead.
void InstallEnterNavigation(QWidget* window, EnterVariant variant);
// Esc presses the button (e.g. "取消").
void InstallEscButton(QWidget* window, QAbstractButton* button);
// Esc does nothing in the window (no cancel key: typed entries are never dropped by it).
void IgnoreEscape(QWidget* window);
// Runs `release` whenever the window closes, however it is closed (button, close box, Esc).
void OnWindowClosed(QDialog* window, std::function<void()> release);

// Common window set-up: fixed-size single border with only the close box, centred on show.
void MakeFixedDialog(QDialog* window);
void CentreOnScreen(QWidget* window);
// A sizeable window with its own minimise and maximise boxes and a size grip (the list windows).
void MakeSizeableWindow(QDialog* window);

// Input-method name of a text field: on focus-in of a field with a non-empty name the
// framework switches to that engine (or the default keyboard), on focus-out back.
void SetImeName(QWidget* field, const QString& name);
QString ImeName(const QWidget* field);
