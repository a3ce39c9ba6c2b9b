#pragma once
// The one way to show a message box.
#include <QString>
#include <functional>

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel };
enum class MsgResult { Ok, Cancel };

struct Message {
  QString caption, text;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
};

// Shows a real box unless a responder is set.
MsgResult ShowMessage(const Message& m);
// An empty function restores real boxes.
void SetMessageResponder(std::function<MsgResult(const Message&)> responder);

// Shorthands.
inline MsgResult ShowMessage(const QString& caption, const QString& text, MsgIcon icon,
                             MsgButtons buttons = MsgButtons::Ok) {
  return ShowMessage(Message{caption, text, icon, buttons});
}
// The standard error box: caption the application title, error icon.
void ShowErrorBox(const QString& text);
