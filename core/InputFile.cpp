/*
 * Opens input files on one path: NotARegularFile refuses first, then the open, then the size
 * limit; ReadRest reads the rest and reports a device error.
 */
#include "InputFile.h"

#include "OutputFile.h"

std::optional<QString> OpenInputFile(QFile& file, qint64 limit, QString (*tooLarge)(qint64 size)) {
    if (const auto why = NotARegularFile(file.fileName())) {
        return why;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    // Checked after opening, so a file too large is left open.
    if (file.size() > limit) {
        return tooLarge(file.size());
    }
    return std::nullopt;
}

std::optional<QString> ReadRest(QFile& file, QByteArray& bytes) {
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return file.errorString();
    }
    return std::nullopt;
}
