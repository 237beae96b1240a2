#include "ImportText.h"

#include <QStringDecoder>

#include <algorithm>
#include <vector>

#include "core/Codepage1252.h"
#include "core/TextColumns.h"

std::optional<QString> FirstUnstorable(QStringView text) {
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return std::nullopt;
    }
    thread_local std::vector<char> scratch;
    scratch.resize(static_cast<size_t>(text.size()));
    const qsizetype bad = EncodeCp1252(text, scratch.data());
    if (bad < 0) {
        return std::nullopt;
    }
    // A character beyond the first 65,536 takes two UTF-16 units.
    const bool pair =
        text[bad].isHighSurrogate() && bad + 1 < text.size() && text[bad + 1].isLowSurrogate();
    const char32_t code =
        pair ? QChar::surrogateToUcs4(text[bad], text[bad + 1]) : text[bad].unicode();
    return QStringLiteral("the character %1 (U+%2)")
        .arg(text.sliced(bad, pair ? 2 : 1).toString(),
             QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0'));
}

bool IsValidUtf8(QByteArrayView bytes) {
    // Decoded a piece at a time into one small buffer: only the verdict is
    // kept. Pieces end before the start of a character, so that an incomplete
    // sequence at the end of a piece is an error of the file itself.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    constexpr qsizetype kPiece = 1 << 16;
    std::vector<QChar> buffer(static_cast<size_t>(std::min(kPiece, bytes.size())) + 4);
    qsizetype at = 0;
    while (at < bytes.size() && !decoder.hasError()) {
        qsizetype end = std::min(at + kPiece, bytes.size());
        for (int back = 0; back < 3 && end < bytes.size() && end > at + 1 &&
                           (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80;
             ++back) {
            --end;
        }
        decoder.appendToBuffer(buffer.data(), bytes.sliced(at, end - at));
        at = end;
    }
    return !decoder.hasError();
}

QByteArrayView WithoutUtf8Bom(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return bytes.sliced(3);
    }
    return bytes;
}

QString Quoted(const QString& text) {
    constexpr qsizetype kLongest = 40;
    QString shown = FoldLineBreaks(text);
    if (shown.size() > kLongest) {
        shown = shown.left(kLongest) + QStringLiteral("...");
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}
