#include "platform/widgets/choosers.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

std::function<QString(const Choice&)>& Responder() {
  static std::function<QString(const Choice&)> responder;
  return responder;
}

}  // namespace

QString ChooseOpenFile(const Choice& c) {
  if (auto& responder = Responder()) return responder(c);
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), c.caption, c.directory,
                                      c.filter);
}

QString ChooseSaveFile(const Choice& c) {
  Choice asked = c;
  asked.save = true;
  if (auto& responder = Responder()) return responder(asked);
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), asked.caption, asked.directory,
                                      asked.filter);
}

void SetChooserResponder(std::function<QString(const Choice&)> responder) {
  Responder() = std::move(responder);
}

QString DocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
