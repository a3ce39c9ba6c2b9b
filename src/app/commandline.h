#pragma once
// The options that answer without starting the program: --help and --version.
#include <QString>
#include <QStringList>
#include <optional>

// The usage text of `quovant --help`.
QString UsageText();
// "quovant 5.3"
QString VersionText();
// For --help/-h or --version/-v among `arguments` (the first is the program's name):
// prints the answer on standard output and gives the exit code. Otherwise nothing.
// An option that is neither ours (--home) nor Qt's prints the usage on standard error and
// gives 2. Otherwise nothing: the program starts.
std::optional<int> AnswerInfoOptions(const QStringList& arguments);
// The same for main()'s arguments, before any QApplication exists.
std::optional<int> AnswerInfoOptions(int argc, char* argv[]);
