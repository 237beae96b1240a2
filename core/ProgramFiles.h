#pragma once

#include <QString>

// The folder that holds the program's pictures, help text and catalog: the
// program's own folder when they lie beside it (a build), otherwise the
// share/tessaline folder of the prefix the program was installed into
// (PREFIX/bin/tessaline finds PREFIX/share/tessaline).
QString ProgramDataFolder(const QString& programFolder);
