#pragma once

#include <QStringList>

// Runs the desktop program: the main window, with FILE opened at start when the
// arguments name one. Returns the exit status.
int RunDesktop(int& argc, char** argv);
