#include "TestFiles.h"

#include <QDir>
#include <QFile>

QString SourcePath(const QString& relative) {
    return QDir(qEnvironmentVariable("TESSALINE_SOURCE_DIR", QStringLiteral(TESSALINE_SOURCE_DIR)))
        .filePath(relative);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
