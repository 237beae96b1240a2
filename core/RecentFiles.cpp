/*
 * Keeps the recent-file list in an INI file that QSettings could also read, without using
 * QSettings. RecentFilesText and ParseRecentFilesText convert between the list and the file's
 * text, with Quoted and ParseList handling the one value. RecentFileList reads and tidies the
 * list. AddRecentFile and RemoveRecentFile each read it, change it and write it whole through
 * WriteOutputFile. These three check Problem first, so only a regular file or nothing is ever
 * opened.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "OutputFile.h"

namespace {

const QString kKey = QStringLiteral("RecentFiles");

// Absolute, with . and .. removed, so one file reached by two relative paths is listed once.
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
        // A tab followed by '2' is written \x9\x32, since \x92 would be read back as one
        // character.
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

// Reads one value of an INI line as QSettings writes a list of strings: items
// separated by commas, each bare or in double quotes, with C-style escapes.
// (QSettings itself keeps files it has read in a cache that a rewrite of the
// same size within the same second does not refresh.)
QStringList ParseList(QStringView text) {
    QStringList items;
    QString item;
    bool quoted = false;
    // Records that quotes were seen, so the item's spaces are kept rather than trimmed.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u',' && !quoted) {
            items.append(any ? item : item.trimmed());
            item.clear();
            any = false;
        } else if (c == u'\\' && i + 1 < text.size()) {
            const QChar e = text[++i];
            if (e == u'x') {
                uint value = 0;
                // Every following hex digit belongs to the escape, which is why Quoted escapes a
                // digit after an escape.
                while (i + 1 < text.size() && IsHexDigit(text[i + 1])) {
                    value = value * 16 + QString(text[++i]).toUInt(nullptr, 16);
                }
                item += QChar(static_cast<char16_t>(value));
            } else {
                static const QString from = QStringLiteral("abfnrtv");
                static const QString to = QStringLiteral("\a\b\f\n\r\t\v");
                const qsizetype k = from.indexOf(e);
                // Any other escaped character, such as a quote or backslash, stands for itself.
                item += k >= 0 ? to[k] : e;
            }
        } else if (quoted || !(c.isSpace() && item.isEmpty() && !any)) {
            item += c;
        }
    }
    items.append(any ? item : item.trimmed());
    return items;
}

std::optional<QString> Write(const RecentFilesStore& store, const QStringList& files) {
    QDir().mkpath(QFileInfo(store.Path()).absolutePath());
    return WriteOutputFile(store.Path(), RecentFilesText(files));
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
    QFile file(store.Path());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList files = ParseRecentFilesText(file.readAll());
    // Blank and repeated entries are dropped and the list is cut to the limit, whatever a
    // hand-edited file holds.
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
    // Removing before prepending keeps the path once, at the top; the limit then drops the oldest
    // entries.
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
    // Both the path as given and its normal form go, since AddRecentFile stores normal forms.
    files.removeAll(path);
    files.removeAll(Normal(path));
    return Write(store, files);
}

QByteArray RecentFilesText(const QStringList& files) {
    QString text = QStringLiteral("[General]\n");
    // An empty list writes only the section header, which reads back as no files.
    if (!files.isEmpty()) {
        QStringList values;
        for (const QString& file : files) {
            values.append(Quoted(file));
        }
        text += kKey + u'=' + values.join(QStringLiteral(", ")) + u'\n';
    }
    return text.toUtf8();
}

QStringList ParseRecentFilesText(QByteArrayView text) {
    QStringList files;
    bool general = false;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        const QString trimmed = line.trimmed();
        // Any header switches the section; only a RecentFiles key under [General] counts, and the
        // last such line wins.
        if (trimmed.startsWith(u'[')) {
            general = trimmed == QLatin1String("[General]");
        } else if (general && trimmed.startsWith(kKey + u'=')) {
            const QStringView value = QStringView(trimmed).mid(kKey.size() + 1);
            if (!value.startsWith(u'@')) {  // @Invalid(): no list
                files = ParseList(value);
            }
        }
    }
    return files;
}
