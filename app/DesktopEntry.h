#pragma once

// Starts the desktop program and returns its exit status. The desktop windows
// (ui/main/Desktop.cpp) define it; the executable links them in a build with
// the windows, so nothing here depends on a widget.
int RunDesktop(int& argc, char** argv);
