#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("RecentFiles");

QString Normal(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

std::unique_ptr<QSettings> OpenRecentFilesStore() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("tessaline"), QStringLiteral("recent"));
}

QStringList RecentFileList(const QSettings& store) {
    QStringList files = store.value(kKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    while (files.size() > RecentFilesLimit) {
        files.removeLast();
    }
    return files;
}

void AddRecentFile(QSettings& store, const QString& path) {
    const QString file = Normal(path);
    QStringList files = RecentFileList(store);
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > RecentFilesLimit) {
        files.removeLast();
    }
    store.setValue(kKey, files);
    store.sync();
}

void RemoveRecentFile(QSettings& store, const QString& path) {
    QStringList files = RecentFileList(store);
    files.removeAll(path);
    files.removeAll(Normal(path));
    store.setValue(kKey, files);
    store.sync();
}
