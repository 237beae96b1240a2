#pragma once

#include <QString>

#include <optional>

// Small choices the desktop remembers for the user rather than for a data
// file (how the chart writes years): key=value lines in tessaline/chart.ini of
// the user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
QString PreferencesPath();

// The value of key, or an empty string when the file or the key is missing,
// or the file is not a regular file.
QString ReadPreference(const QString& path, const QString& key);
// Sets key to value, keeping the other keys; returns the message of a failure.
std::optional<QString> WritePreference(const QString& path, const QString& key,
                                       const QString& value);
