/*
 * Shows a modal message box and returns the user's answer, unless a process-wide responder is
 * installed, which then answers instead, for error boxes too.
 */
#include "platform/widgets/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A local static is built on first use, so a responder can be set even while other static objects
// are still being constructed.
std::function<MsgResult(const Message&)>& Responder() {
  static std::function<MsgResult(const Message&)> responder;
  return responder;
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MsgResult ShowMessage(const Message& m) {
  if (auto& responder = Responder()) return responder(m);

  QMessageBox box(BoxIcon(m.icon), m.caption, m.text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  // Messages carry typed names and engine texts: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  QPushButton* cancel = nullptr;
  if (m.buttons == MsgButtons::OkCancel)
    cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(cancel ? cancel : ok);
  box.exec();
  // Without a Cancel button the answer is Ok however the box closes. With one, Esc or the
  // title-bar close counts as a click on the escape button and gives Cancel.
  return box.clickedButton() == ok || !cancel ? MsgResult::Ok : MsgResult::Cancel;
}

void SetMessageResponder(std::function<MsgResult(const Message&)> responder) {
  Responder() = std::move(responder);
}

void ShowErrorBox(const QString& text) {
  ShowMessage(Message{QGuiApplication::applicationDisplayName(), text, MsgIcon::Error,
                      MsgButtons::Ok});
}
