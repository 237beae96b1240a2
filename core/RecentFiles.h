#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// The data files opened or saved last, newest first, kept in the user's own
// settings (not in tsl.ini, which holds the window places only).
inline constexpr int RecentFilesLimit = 8;

// Where the desktop program keeps the list: the user's configuration folder.
// Tests point QSettings' user scope at a folder of their own.
std::unique_ptr<QSettings> OpenRecentFilesStore();

QStringList RecentFileList(const QSettings& store);
// Puts path at the top, once, and keeps the newest RecentFilesLimit.
void AddRecentFile(QSettings& store, const QString& path);
void RemoveRecentFile(QSettings& store, const QString& path);
