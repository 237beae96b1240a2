#include "Codepage1252.h"

#include <array>

namespace {

// Bytes 0x80 .. 0x9F; the unassigned ones stand for themselves as C1 controls.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

int EncodeChar(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return u;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighTable[i] == u) {
            return 0x80 + i;
        }
    }
    return -1;
}

}  // namespace

QString DecodeCp1252(QByteArrayView bytes) {
    // Latin-1 is right for every byte but 0x80 .. 0x9F, which are rare: convert
    // the whole line the fast way, then mend those.
    QString result = QString::fromLatin1(bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0) {
            result[i] = QChar(kHighTable[b - 0x80]);
        }
    }
    return result;
}

qsizetype AppendCp1252(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* dest = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = EncodeChar(text[i].unicode());
        if (b < 0) {
            out.truncate(start + i);
            return i;
        }
        dest[i] = static_cast<char>(b);
    }
    return -1;
}
