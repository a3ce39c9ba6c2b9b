#include "platform/widgets/choosers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::function<QString(const Choice&)>& Responder() {
  static std::function<QString(const Choice&)> responder;
  return responder;
}

}  // namespace

QString ChooseOpenFile(const Choice& c) {
  Choice choice = c;
  choice.directory = StartFolder(c.directory);
  if (auto& responder = Responder()) return responder(choice);
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), choice.caption,
                                      choice.directory, choice.filter);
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
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QDir::cleanPath(documents);
  return QDir::cleanPath(QDir::homePath());
}

QString StartFolder(const QString& wanted) {
  if (wanted.isEmpty()) return DocumentsFolder();
  const QString asked = QDir::cleanPath(QFileInfo(wanted).absoluteFilePath());
  QString dir = asked;
  while (!QFileInfo(dir).isDir()) {
    const QString up = QFileInfo(dir).path();
    if (up == dir) return DocumentsFolder();
    dir = up;
  }
  // A path missing all the way up to the root says nothing about where to look.
  if (dir != asked && QDir(dir).isRoot()) return DocumentsFolder();
  return dir;
}
