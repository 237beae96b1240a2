#include "Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "OutputFile.h"

namespace {

// The lines of the file; none when it is missing or not a regular file (a
// named pipe would hold the window until something writes to it).
QStringList Lines(const QString& path) {
    if (NotARegularFile(path) || !QFileInfo(path).isFile()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A preferences file is a few lines; anything much larger is not one.
    return QString::fromUtf8(file.read(16384)).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

QString PreferencesPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/tessaline/chart.ini");
}

QString ReadPreference(const QString& path, const QString& key) {
    for (const QString& line : Lines(path)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed() == key) {
            return line.mid(equals + 1).trimmed();
        }
    }
    return {};
}

std::optional<QString> WritePreference(const QString& path, const QString& key,
                                       const QString& value) {
    if (const auto why = NotARegularFile(path)) {
        return QDir::toNativeSeparators(path) + QStringLiteral(": ") + *why;
    }
    QStringList lines;
    for (const QString& line : Lines(path)) {
        const qsizetype equals = line.indexOf(u'=');
        if (!(equals > 0 && line.left(equals).trimmed() == key)) {
            lines << line.trimmed();
        }
    }
    lines << key + u'=' + value;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteOutputFile(path, (lines.join(u'\n') + u'\n').toUtf8());
}
