#pragma once
#include <QString>
#include <functional>

struct Choice {
  QString caption, directory, filter;
  bool save = false;  // set by ChooseSaveFile
};
// The system's file-open dialog unless a responder is set. Empty means cancelled.
QString ChooseOpenFile(const Choice& c);
// The system's file-save dialog (asking before replacing a file) unless a responder is set.
QString ChooseSaveFile(const Choice& c);
void SetChooserResponder(std::function<QString(const Choice&)> responder);
// The user's documents folder ("我的文档").
QString DocumentsFolder();
