/*
 * Answers information options before Qt starts, prepares the runtime directory, then runs the
 * event loop between StartUp and ShutDown; a failed StartUp exits with 1 and skips both.
 */
#include <QApplication>

#include "app/commandline.h"
#include "app/startup.h"
#include "platform/os/runtimedir.h"

int main(int argc, char* argv[]) {
  // --help and --version answer without a display.
  if (const auto rc = AnswerInfoOptions(argc, argv)) return *rc;
  os::EnsureRuntimeDirectory();
  QApplication app(argc, argv);
  if (!StartUp(ResolveHome(app.arguments()))) return 1;
  const int rc = app.exec();
  ShutDown();
  return rc;
}
