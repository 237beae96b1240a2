#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

// Data files are Windows-1252 text. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for themselves as U+0081 and
// friends, so every file goes back to disk byte for byte.

QString DecodeCp1252(QByteArrayView bytes);

// Decodes many texts with one converter, for a whole file.
class Cp1252Decoder {
public:
    Cp1252Decoder();
    QString operator()(QByteArrayView bytes);

private:
    QStringDecoder m_decoder;
};

// Decodes bytes into out, which has room for bytes.size() characters.
void DecodeCp1252Into(QByteArrayView bytes, char16_t* out);

// Appends the encoding of text to out. Returns the position in text of the
// first character the code page cannot hold (out then ends before it), or -1
// when all went well.
qsizetype AppendCp1252(QByteArray& out, QStringView text);

// Encodes text into out, which has room for text.size() bytes. Returns the
// position of the first character the code page cannot hold, or -1.
qsizetype EncodeCp1252(QStringView text, char* out);
