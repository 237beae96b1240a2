/*
 * File helpers for tests: paths into the source tree, whole-file reads and writes, and loading a
 * named data file through LoadDataFile with a scripted interface.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "ScriptedUserInterface.h"
#include "core/DataFile.h"

QString SourcePath(const QString& relative) {
    // The environment variable wins over the path compiled in.
    return QDir(qEnvironmentVariable("TESSALINE_SOURCE_DIR", QStringLiteral(TESSALINE_SOURCE_DIR)))
        .filePath(relative);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // False if the file cannot be opened or fewer bytes were written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool LoadNamedDataFile(TimelineDatabase& db, ScriptedUserInterface& ui, const char* localPath) {
    db.CurrentFileName = QFileInfo(QString::fromLocal8Bit(localPath)).absoluteFilePath();
    if (LoadDataFile(db, db.CurrentFileName, ui)) {
        return true;
    }
    // The loader reports its problems as messages on the interface, so they are copied to stderr
    // here.
    std::fprintf(stderr, "%s\n", qPrintable(ui.Messages().join(QLatin1Char('\n'))));
    return false;
}
