#include "Codepage1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kCodePage = "windows-1252";

// Bytes 0x80 .. 0x9F are the only ones where the code page differs from
// Latin-1. Most texts hold none of them and are widened directly. Looked for
// eight bytes at a time: a byte is one of them when its top three bits are 100.
bool IsLatin1Alike(QByteArrayView bytes) {
    constexpr std::uint64_t kTop3 = 0xE0E0E0E0E0E0E0E0ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        const std::uint64_t x = (word & kTop3) ^ kHigh;  // a zero byte where one is
        if (((x - kOnes) & ~x & kHigh) != 0) {
            return false;
        }
    }
    for (; i < n; ++i) {
        if ((static_cast<unsigned char>(p[i]) & 0xE0) == 0x80) {
            return false;
        }
    }
    return true;
}

// Whether one character (a surrogate pair taken whole) at i can be held, its
// byte, and how many code units it takes.
bool Encodable(QStringView text, qsizetype i, char& byte, qsizetype& length) {
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    length = pair ? 2 : 1;
    QStringEncoder encoder(kCodePage, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text.sliced(i, length));
    byte = bytes.isEmpty() ? char(0) : bytes.front();
    return encoder.isValid() && !encoder.hasError() && bytes.size() == 1;
}

}  // namespace

Cp1252Decoder::Cp1252Decoder() : m_decoder(kCodePage, QStringDecoder::Flag::Stateless) {}

QString Cp1252Decoder::operator()(QByteArrayView bytes) {
    if (IsLatin1Alike(bytes) || !m_decoder.isValid()) {
        // (A Qt without the code page keeps at least the text.)
        return QString::fromLatin1(bytes);
    }
    return m_decoder.decode(bytes);
}

QString DecodeCp1252(QByteArrayView bytes) {
    return Cp1252Decoder()(bytes);
}

void DecodeCp1252Into(QByteArrayView bytes, char16_t* out) {
    const QString text = DecodeCp1252(bytes);
    std::copy(text.utf16(), text.utf16() + text.size(), out);
}

qsizetype EncodeCp1252(QStringView text, char* out) {
    QStringEncoder encoder(kCodePage, QStringEncoder::Flag::Stateless);
    if (encoder.isValid()) {
        const QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError() && bytes.size() == text.size()) {
            std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
            return -1;
        }
    }
    // Character by character, to say which one cannot be held.
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        if (!Encodable(text, i, *out++, length)) {
            return i;
        }
    }
    return -1;
}

qsizetype AppendCp1252(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    const qsizetype bad = EncodeCp1252(text, out.data() + start);
    if (bad >= 0) {
        out.truncate(start + bad);
    }
    return bad;
}
