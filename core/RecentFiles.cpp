#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "OutputFile.h"

namespace {

const QString kKey = QStringLiteral("RecentFiles");

QString Normal(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// One value in the quoted form of QSettings' INI files. A character written as
// \xHH takes every hex digit after it, so a digit that follows one is written
// the same way.
QString Quoted(const QString& value) {
    QString out = QStringLiteral("\"");
    bool escapedLast = false;
    for (const QChar c : value) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f;
        if (control || (escapedLast && IsHexDigit(c))) {
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
            escapedLast = true;
            continue;
        }
        escapedLast = false;
        if (c == u'"' || c == u'\\') {
            out += u'\\';
        }
        out += c;
    }
    return out + u'"';
}

std::optional<QString> Write(const RecentFilesStore& store, const QStringList& files) {
    QString text = QStringLiteral("[General]\n");
    if (!files.isEmpty()) {
        QStringList values;
        for (const QString& file : files) {
            values.append(Quoted(file));
        }
        text += kKey + u'=' + values.join(QStringLiteral(", ")) + u'\n';
    }
    QDir().mkpath(QFileInfo(store.Path()).absolutePath());
    return WriteOutputFile(store.Path(), text.toUtf8());
}

}  // namespace

std::optional<QString> RecentFilesStore::Problem() const {
    if (const auto why = NotARegularFile(m_path)) {
        return QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + *why +
               QStringLiteral("; the list of recent files is not kept");
    }
    return std::nullopt;
}

std::unique_ptr<RecentFilesStore> OpenRecentFilesStore() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<RecentFilesStore>(folder + QStringLiteral("/tessaline/recent.ini"));
}

QStringList RecentFileList(const RecentFilesStore& store) {
    if (store.Problem() || !QFileInfo(store.Path()).isFile()) {
        return {};
    }
    const QSettings settings(store.Path(), QSettings::IniFormat);
    QStringList files = settings.value(kKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    while (files.size() > RecentFilesLimit) {
        files.removeLast();
    }
    return files;
}

std::optional<QString> AddRecentFile(RecentFilesStore& store, const QString& path) {
    if (const auto problem = store.Problem()) {
        return problem;
    }
    const QString file = Normal(path);
    QStringList files = RecentFileList(store);
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > RecentFilesLimit) {
        files.removeLast();
    }
    return Write(store, files);
}

std::optional<QString> RemoveRecentFile(RecentFilesStore& store, const QString& path) {
    if (const auto problem = store.Problem()) {
        return problem;
    }
    QStringList files = RecentFileList(store);
    files.removeAll(path);
    files.removeAll(Normal(path));
    return Write(store, files);
}
