#pragma once

#include <QString>

#include <optional>

#include "TimelineDatabase.h"

inline const QString SettingsFileName = QStringLiteral("tsl.ini");

// Where "tsl.ini" lives: in the program's folder, or, when that folder cannot be
// written (an installed copy), in the user's configuration folder.
QString SettingsFilePath(const QString& programDir);

// Reads both timeline window geometries. A missing file leaves the defaults in
// place silently; a damaged one keeps the windows whose four numbers were read
// and make a window (16-bit values, width and height above zero), puts the
// defaults in place for the others, and returns a message naming the file and
// line. Start-up goes on either way.
std::optional<QString> ReadSettings(TimelineDatabase& db, const QString& path);

// Writes both geometries, replacing the file. Returns a message on failure.
std::optional<QString> WriteSettings(const TimelineDatabase& db, const QString& path);
