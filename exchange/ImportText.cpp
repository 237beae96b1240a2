#include "ImportText.h"

#include <QStringDecoder>

#include "core/Codepage1252.h"
#include "core/TextColumns.h"

SplitText SplitDescriptionText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            qsizetype next = i + 1;
            if (c == QLatin1Char('\r') && next < text.size() && text[next] == QLatin1Char('\n')) {
                ++next;
            }
            return {text.left(i), FoldLineBreaks(text.mid(next))};
        }
    }
    return {text, QStringLiteral(" ")};
}

std::optional<QChar> FirstUnstorable(QStringView text) {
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
    QByteArray scratch;
    const qsizetype bad = AppendCp1252(scratch, text);
    if (bad < 0) {
        return std::nullopt;
    }
    return text[bad];
}

std::optional<long long> WholeNumber(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i == t.size() || t.size() - i > 12) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

bool IsValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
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
