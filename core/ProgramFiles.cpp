/*
 * Marker files beside the program are checked first, then PREFIX/share/tessaline; when neither is
 * found, the program's own folder is returned anyway.
 */
#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

QString ProgramDataFolder(const QString& programFolder) {
    const QDir own(programFolder);
    for (const char* name : {"title.bmp", "tsl1help.TXT"}) {
        if (QFileInfo::exists(own.filePath(QString::fromLatin1(name)))) {
            return own.absolutePath();
        }
    }
    const QString installed =
        QDir::cleanPath(own.absoluteFilePath(QStringLiteral("../share/tessaline")));
    if (QFileInfo(installed).isDir()) {
        return installed;
    }
    return own.absolutePath();
}
