#pragma once
#include <QString>
#include <functional>

class QFileDialog;
class QFileInfo;
class QWidget;

struct Choice {
  QString caption, directory, filter;
  bool save = false;  // set by ChooseSaveFile
};
// The system's file-open dialog unless a responder is set. Empty means cancelled.
// The dialog (and the responder) gets StartFolder(directory): always a folder that
// exists, so the dialog never pre-types a missing folder's name as the file name.
QString ChooseOpenFile(const Choice& c);
// The system's file-save dialog (asking before replacing a file) unless a responder is set.
QString ChooseSaveFile(const Choice& c);
void SetChooserResponder(std::function<QString(const Choice&)> responder);
// The user's documents folder ("我的文档"), or the home folder when there is none.
QString DocumentsFolder();
// Where a chooser asked to start in `wanted` starts: `wanted` when it is a folder, else the
// nearest folder above it that exists (a file's own folder), else DocumentsFolder().
QString StartFolder(const QString& wanted);
// The dialog the two choosers show: Qt's own file dialog (the same on every desktop) in
// Chinese throughout — entry types, dates as yyyy-mm-dd hh:mm — with columns as wide as
// their texts. The caller owns it.
QFileDialog* MakeFileDialog(const Choice& c, QWidget* parent = nullptr);
// An entry's type as the file dialog shows it: "文件夹", "驱动器", "PNG 文件", "文件".
QString FileTypeText(const QFileInfo& info);
