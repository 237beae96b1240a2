/*
 * Lays out one record as a line of timeline text whose columns stand for years. DateRangeBlanks
 * gives the leading blanks; AppendAfterBlanks then writes the padded first year, the bar with the
 * name inside or after it, and the second year. The three public forms share these two steps and
 * differ only in where the blanks go.
 */
#include "DateRangeText.h"

#include "core/TextColumns.h"

namespace {

// Any other qualifier gives an empty marker, so that end of the bar loses its two columns.
QLatin1StringView StartMarker(int qualifier) {
    switch (qualifier) {
        case 0:
            return QLatin1StringView(" [");
        case 1:
            return QLatin1StringView(" ?");
        case 2:
            return QLatin1StringView(" R");
        default:
            return QLatin1StringView("");
    }
}

QLatin1StringView EndMarker(int qualifier) {
    switch (qualifier) {
        case 0:
            return QLatin1StringView("] ");
        case 1:
            return QLatin1StringView("? ");
        case 2:
            return QLatin1StringView("R ");
        default:
            return QLatin1StringView("");
    }
}

void AppendRepeated(QString& out, QChar c, long long count) {
    if (count > 0) {
        out.append(QString(static_cast<qsizetype>(count), c));
    }
}

// Everything of the line after its leading blanks.
void AppendAfterBlanks(QString& out, const QString& name, int year1, int qualifier1, int year2,
                       int qualifier2) {
    // Wide arithmetic: any two 16-bit years.
    const long long first = year1;
    const long long second = year2;
    const QString firstText = SignForm(first);
    // The year is padded to five columns so the bar starts in the column that DateRangeBlanks aims
    // for.
    AppendRepeated(out, QLatin1Char(' '), 5 - firstText.size());
    out += firstText;

    const QLatin1StringView start = StartMarker(qualifier1);
    const QLatin1StringView end = EndMarker(qualifier2);
    // For example, 1900 to 1910 gives a span of 11. A 3-character name is under 7, so fill is 6
    // and the name sits between 3 dashes on each side.
    const long long span = second - first + 1;
    if (span <= 4) {
        // A span of one year, or a second year before the first, draws a star instead of a bar.
        if (span <= 1) {
            out += QLatin1StringView(" * ");
        } else {
            out += start;
            AppendRepeated(out, QLatin1Char('-'), span - 2);
            out += end;
        }
        out += name;
    } else if (name.size() < span - 4) {
        const long long fill = span - name.size() - 2;
        const long long left = fill / 2;
        out += start;
        AppendRepeated(out, QLatin1Char('-'), left);
        out += name;
        AppendRepeated(out, QLatin1Char('-'), fill - left);
        out += end;
    } else {
        out += start;
        AppendRepeated(out, QLatin1Char('-'), span - 2);
        out += end;
        out += QLatin1Char(' ');
        out += name;
    }

    if (second != first) {
        out += QLatin1Char(' ');
        out += SignForm(second);
    }
}

}  // namespace

// The seven columns are the five of the year text and the two of the start marker. The line always
// keeps at least one blank, so a year1 close to rangeStart loses the column alignment.
long long DateRangeBlanks(int year1, int rangeStart) {
    // Wide arithmetic: any 16-bit year and any range start.
    return std::max(1LL, static_cast<long long>(year1) - rangeStart - 7);
}

void AppendDateRangeText(QString& out, const QString& name, int year1, int qualifier1, int year2,
                         int qualifier2, int rangeStart) {
    AppendRepeated(out, QLatin1Char(' '), DateRangeBlanks(year1, rangeStart));
    AppendAfterBlanks(out, name, year1, qualifier1, year2, qualifier2);
}

DateRangeLine SplitDateRangeText(const QString& name, int year1, int qualifier1, int year2,
                                 int qualifier2, int rangeStart) {
    DateRangeLine line{DateRangeBlanks(year1, rangeStart), {}};
    AppendAfterBlanks(line.rest, name, year1, qualifier1, year2, qualifier2);
    return line;
}

QString DateRangeText(const QString& name, int year1, int qualifier1, int year2, int qualifier2,
                      int rangeStart) {
    QString out;
    AppendDateRangeText(out, name, year1, qualifier1, year2, qualifier2, rangeStart);
    return out;
}
