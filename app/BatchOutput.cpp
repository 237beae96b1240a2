#include "BatchOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "core/DataFile.h"
#include "core/TimelineDatabase.h"

void BatchUserInterface::ShowMessage(const QString& text, const QString&) {
    Failure(text);
}

bool LoadForBatch(TimelineDatabase& db, const QString& file) {
    BatchUserInterface ui;
    // The statistics show the full path, as after the Open command; messages
    // name the file as it was given on the command line.
    db.CurrentFileName = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    return LoadDataFile(db, file, ui);
}

void WriteUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void WriteText(const QString& text) {
    QString out = text;
    out.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    if (!out.endsWith(QLatin1Char('\n'))) {
        out += QLatin1Char('\n');
    }
    WriteUtf8(out);
    std::fflush(stdout);
}

int UsageError(const QString& message) {
    QTextStream(stderr) << "tessaline: " << message << "\n"
                        << "Try 'tessaline --help' for more information.\n";
    return 2;
}

int Failure(const QString& message) {
    QTextStream(stderr) << "tessaline: " << message << "\n";
    return 1;
}
