#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Text rules shared by the CSV and GEDCOM readers.

// The first character of text the data file's code page cannot hold, if any,
// as "the character X (U+XXXX)".
std::optional<QString> FirstUnstorable(QStringView text);

// True when the bytes are valid UTF-8 (a byte-order mark included).
bool IsValidUtf8(QByteArrayView bytes);

// The bytes without a leading UTF-8 byte-order mark.
QByteArrayView WithoutUtf8Bom(QByteArrayView bytes);

// A text from a file shown inside a message: quoted, and cut when it is long.
QString Quoted(const QString& text);
