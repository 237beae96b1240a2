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
    for (size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == u) {
            return 0x80 + static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

void DecodeCp1252Into(QByteArrayView bytes, char16_t* __restrict out) {
    // Latin-1 is right for every byte but 0x80 .. 0x9F, which are rare: widen
    // everything in one simple loop the compiler vectorises, then mend those.
    const auto* __restrict in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = in[i];
        high |= in[i];
    }
    if (high & 0x80) {
        for (qsizetype i = 0; i < n; ++i) {
            if (in[i] >= 0x80 && in[i] < 0xA0) {
                out[i] = kHighTable[in[i] - 0x80];
            }
        }
    }
}

QString DecodeCp1252(QByteArrayView bytes) {
    QString result(bytes.size(), Qt::Uninitialized);
    DecodeCp1252Into(bytes, reinterpret_cast<char16_t*>(result.data()));
    return result;
}

qsizetype EncodeCp1252(QStringView text, char* out) {
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    char16_t any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        any |= in[i];
    }
    if (any < 0x80) {
        for (qsizetype i = 0; i < n; ++i) {
            out[i] = static_cast<char>(in[i]);
        }
        return -1;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const int b = EncodeChar(in[i]);
        if (b < 0) {
            return i;
        }
        out[i] = static_cast<char>(b);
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
