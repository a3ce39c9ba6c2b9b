#pragma once
#include <QString>

// Start-up steps 1-6 against the program directory `home`, ending by showing the login
// window in front of the splash. Returns false after reporting a connection failure.
// The caller owns the QApplication and runs the event loop.
bool StartUp(const QString& home);
// Creates every window of the system from the window list, on the open data module.
void CreateAllWindows();
// Destroys every window and the data module, so that StartUp can run again.
void ShutDown();
// The exit-time backup: closes the connection, copies the database into the backup
// directory as tessary{yymmdd}.zrb and prunes copies created more than 15 days ago.
void ExitBackup();
// The program directory given to StartUp.
QString ProgramHome();
// The program directory from the command line (--home DIR), QUOVANT_HOME or the default
// for the executable's folder (os::DefaultProgramHome: the folder itself, or the user's
// data folder for an installed program).
QString ResolveHome(const QStringList& arguments);
