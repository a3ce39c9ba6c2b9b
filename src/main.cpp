#include <QApplication>

#include "app/startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (!StartUp(ResolveHome(app.arguments()))) return 1;
  const int rc = app.exec();
  ShutDown();
  return rc;
}
