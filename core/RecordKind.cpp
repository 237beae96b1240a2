/*
 * Builds record nouns and counts for the two kinds; any count but exactly 1, including 0, takes
 * the plural.
 */
#include "RecordKind.h"

QString RecordNoun(qsizetype count, RecordKind kind) {
    const bool one = count == 1;
    if (kind == RecordKind::People) {
        return one ? QStringLiteral("person") : QStringLiteral("people");
    }
    return one ? QStringLiteral("event") : QStringLiteral("events");
}

QString CountText(qsizetype count, RecordKind kind) {
    return QString::number(count) + QLatin1Char(' ') + RecordNoun(count, kind);
}
