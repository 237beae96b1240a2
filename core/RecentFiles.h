#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The data files opened or saved last, newest first, kept in the user's own
// configuration folder as recent.ini (not in tsl.ini, which holds the window
// places only).
inline constexpr int RecentFilesLimit = 8;

// The file that holds the list. Its INI form is the one QSettings reads and
// writes, so lists kept by earlier versions are read as they are.
class RecentFilesStore {
public:
    explicit RecentFilesStore(QString path) : m_path(std::move(path)) {}
    const QString& Path() const { return m_path; }
    // Why the file is passed over (something other than a regular file is
    // there; opening a named pipe would wait for ever), or nullopt.
    std::optional<QString> Problem() const;

private:
    QString m_path;
};

// Where the desktop program keeps the list: tessaline/recent.ini in the user's
// configuration folder ($XDG_CONFIG_HOME or ~/.config).
std::unique_ptr<RecentFilesStore> OpenRecentFilesStore();

// The list; empty when the file is missing, unreadable or not a regular file.
QStringList RecentFileList(const RecentFilesStore& store);
// Puts path at the top, once, and keeps the newest RecentFilesLimit. The list
// is written as every file of the program is; returns the message of a failure.
std::optional<QString> AddRecentFile(RecentFilesStore& store, const QString& path);
std::optional<QString> RemoveRecentFile(RecentFilesStore& store, const QString& path);

// The text of the file for a list, and the list in such a text: the INI form
// QSettings reads and writes, so that either can read what the other wrote.
QByteArray RecentFilesText(const QStringList& files);
QStringList ParseRecentFilesText(QByteArrayView text);
