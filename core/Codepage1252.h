#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Data and settings files are Windows-1252 text. The conversion is done here
// with a table rather than through QStringConverter: the Qt build on Debian only
// reaches this code page through ICU, which maps the five bytes the code page
// leaves unassigned to replacement characters and would not give them back when
// the file is saved. Here they map to U+0081 and friends, so every file goes
// back to disk byte for byte, and the encoder says exactly which character it
// could not hold.

QString DecodeCp1252(QByteArrayView bytes);

// Decodes bytes into out, which has room for bytes.size() characters.
void DecodeCp1252Into(QByteArrayView bytes, char16_t* out);

// Appends the encoding of text to out. Returns the position in text of the
// first character the code page cannot hold, or -1 when all went well.
qsizetype AppendCp1252(QByteArray& out, QStringView text);

// Encodes text into out, which has room for text.size() bytes. Returns the
// position of the first character the code page cannot hold, or -1.
qsizetype EncodeCp1252(QStringView text, char* out);
