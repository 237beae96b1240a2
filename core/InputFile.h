#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// The one way the program opens a file it reads whole or in pieces (a data
// file, an import): refused unless it is a regular file, since opening a named
// pipe would wait for a writer and a device may never end; then opened; then
// refused when it holds more than limit bytes, with the text tooLarge gives for
// its size. Why it cannot be read, or nullopt with file open.
std::optional<QString> OpenInputFile(QFile& file, qint64 limit, QString (*tooLarge)(qint64 size));

// The rest of an open file into bytes; why it could not be read, or nullopt.
std::optional<QString> ReadRest(QFile& file, QByteArray& bytes);
