#include "XmlCharacterFilter.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool AllowedControl(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

XmlCharacterFilter::XmlCharacterFilter(QIODevice* target) : m_target(target) {}

XmlCharacterFilter::~XmlCharacterFilter() {
    if (isOpen()) {
        close();
    }
}

void XmlCharacterFilter::close() {
    if (!m_waiting.isEmpty()) {
        // A character the text never finished is no character either.
        PassOn(QByteArray(kReplacement));
        m_waiting.clear();
    }
    QIODevice::close();
}

qint64 XmlCharacterFilter::readData(char*, qint64) {
    return -1;
}

qint64 XmlCharacterFilter::writeData(const char* data, qint64 size) {
    QByteArray in = m_waiting;
    m_waiting.clear();
    in.append(data, static_cast<qsizetype>(size));
    QByteArray out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    qsizetype plain = 0;  // start of the bytes copied as they are
    auto replace = [&](qsizetype at, qsizetype length) {
        out.append(in.constData() + plain, at - plain);
        out.append(kReplacement, 3);
        plain = at + length;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x20) {
            if (!AllowedControl(c)) {
                replace(i, 1);
            }
            continue;
        }
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF; a surrogate half is
        // ED A0..BF followed by one more byte.
        if (c != 0xEF && c != 0xED) {
            continue;
        }
        if (i + 2 >= n) {
            // The character may go on in the next write.
            out.append(in.constData() + plain, i - plain);
            m_waiting = in.sliced(i);
            plain = n;
            break;
        }
        const auto second = static_cast<unsigned char>(in[i + 1]);
        const auto third = static_cast<unsigned char>(in[i + 2]);
        const bool noncharacter = c == 0xEF && second == 0xBF && (third == 0xBE || third == 0xBF);
        const bool surrogate = c == 0xED && second >= 0xA0 && second <= 0xBF;
        if (noncharacter || surrogate) {
            replace(i, 3);
            i += 2;
        }
    }
    out.append(in.constData() + plain, n - plain);
    return PassOn(out) ? size : -1;
}

bool XmlCharacterFilter::PassOn(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return true;
    }
    if (m_target->write(bytes) != bytes.size()) {
        setErrorString(m_target->errorString());
        return false;
    }
    return true;
}
