#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include "Codepage1252.h"
#include "TextColumns.h"

QString SettingsFilePath(const QString& programDir) {
    const QFileInfo dir(programDir);
    const QFileInfo local(QDir(programDir).filePath(SettingsFileName));
    const bool writable = local.exists() ? local.isWritable() : dir.isWritable();
    if (writable) {
        return local.filePath();
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config).filePath(SettingsFileName);
}

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<QString> ReadSettings(TimelineDatabase& db, const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("%1: %2").arg(shown, file.errorString());
    }
    // A settings file is a few dozen bytes; anything much larger is not one.
    const QByteArray bytes = file.read(4096);

    int numbers[8];
    int read = 0;
    int line = 1;
    QString problem;
    qsizetype i = 0;
    while (read < 8) {
        while (i < bytes.size() && IsSeparator(bytes[i])) {
            line += bytes[i] == '\n' ? 1 : 0;
            ++i;
        }
        if (i == bytes.size()) {
            problem = QStringLiteral("expected %1 more numbers, found the end of the file").arg(8 - read);
            break;
        }
        const qsizetype start = i;
        while (i < bytes.size() && !IsSeparator(bytes[i])) {
            ++i;
        }
        const QByteArrayView token = QByteArrayView(bytes).sliced(start, i - start);
        bool ok = false;
        const int value = token.toByteArray().toInt(&ok);
        if (!ok) {
            problem = QStringLiteral("expected a number, found \"%1\"").arg(DecodeCp1252(token.first(std::min<qsizetype>(token.size(), 40))));
            break;
        }
        numbers[read++] = value;
    }

    db.PeopleViewGeometry = DefaultPeopleViewGeometry;
    db.EventsViewGeometry = DefaultEventsViewGeometry;
    if (read >= 4) {
        db.PeopleViewGeometry = {numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    if (read == 8) {
        db.EventsViewGeometry = {numbers[4], numbers[5], numbers[6], numbers[7]};
        return std::nullopt;
    }
    return QStringLiteral("%1: line %2: %3; default window positions are used").arg(shown).arg(line).arg(problem);
}

std::optional<QString> WriteSettings(const TimelineDatabase& db, const QString& path) {
    auto line = [](const WindowGeometry& g) {
        return PrintForm(g.Left) + PrintForm(g.Top) + PrintForm(g.Width) + PrintForm(g.Height) +
               QStringLiteral("\r\n");
    };
    const QByteArray bytes = (line(db.PeopleViewGeometry) + line(db.EventsViewGeometry)).toLatin1();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return std::nullopt;
}
