/*
 * Builds the Report Writer's column text and the lines of the category list window from the
 * timeline data set. One template serves people and events: overloads of GroupingsWidth and
 * AppendGroupings pick the category columns each record kind has, and Indent gives the width of
 * everything before the description, so its second line lines up under the first. The report text
 * is measured in one pass and written in a second with the same filter and layout, so the two
 * passes must change together.
 */
#include "ReportText.h"

#include <algorithm>

#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"

namespace {

constexpr int kNameIndent = 22;       // blank, 20 name characters, blank
constexpr int kDatesWidth = 10;       // two years of five characters
constexpr int kCategoryWidth = 21;    // 20 characters and a blank
// Two and three category columns of kCategoryWidth each.
constexpr int kPersonGroupings = 42;  // faction, occupation
constexpr int kEventGroupings = 63;   // group, two nations

int GroupingsWidth(const PersonRecord&) {
    return kPersonGroupings;
}
int GroupingsWidth(const EventRecord&) {
    return kEventGroupings;
}

void AppendCategory(QString& out, const CategoryList& list, int index) {
    // 20 characters, then the blank that closes the column.
    out += PadRight(list.Name(index), kCategoryWidth - 1);
    out += QLatin1Char(' ');
}

void AppendGroupings(QString& out, const TimelineDatabase& db, const PersonRecord& p) {
    AppendCategory(out, db.Factions, p.Faction);
    AppendCategory(out, db.Occupations, p.Occupation);
}
void AppendGroupings(QString& out, const TimelineDatabase& db, const EventRecord& e) {
    AppendCategory(out, db.Groups, e.Group);
    AppendCategory(out, db.Nations, e.Nation1);
    AppendCategory(out, db.Nations, e.Nation2);
}

// A description rest of one blank is how a one-line description is stored.
bool HasRest(const QString& rest) {
    return rest != QLatin1String(" ");
}

template <typename Record>
bool Reported(const Record& r, double startYear, double endYear) {
    // Both years of a record must lie inside the bounds; a record reaching past either one is left
    // out.
    return r.Year1 >= startYear && r.Year2 <= endYear;
}

template <typename Record>
int Indent(const Record& r, const ReportOptions& options) {
    return kNameIndent + (options.Dates ? kDatesWidth : 0) +
           (options.Groupings ? GroupingsWidth(r) : 0);
}

template <typename Record>
QString BuildText(const TimelineDatabase& db, const std::vector<Record>& records, double startYear,
                  double endYear, const ReportOptions& options) {
    const QString& lineBreak = db.LineBreak;
    // last is the last stored record, not the last reported one: with records 0 .. 2 stored and
    // record 2 not reported, the text ends with a break after record 1, which SplitLines turns
    // into a final empty line.
    const size_t last = records.empty() ? 0 : records.size() - 1;

    // Measure first, so the text grows in one piece however many lines it gets.
    qsizetype length = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (!Reported(r, startYear, endYear)) {
            continue;
        }
        // Indent counts the date, name and category columns, the widths the second pass writes.
        length += Indent(r, options);
        if (options.Descriptions) {
            length += r.DescriptionFirst.size();
            if (HasRest(r.DescriptionRest)) {
                length += lineBreak.size() + Indent(r, options) + r.DescriptionRest.size();
            }
        }
        if (i != last) {
            length += lineBreak.size();
        }
    }

    QString out;
    out.reserve(length);
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (!Reported(r, startYear, endYear)) {
            continue;
        }
        // A line is Year1 and Year2 in five columns each, a blank, the name padded to 20, a blank,
        // the category columns, then the first part of the description.
        if (options.Dates) {
            out += PadLeft(SignForm(r.Year1), 5);
            out += PadLeft(SignForm(r.Year2), 5);
        }
        out += QLatin1Char(' ');
        out += PadRight(r.Name, 20);
        out += QLatin1Char(' ');
        if (options.Groupings) {
            AppendGroupings(out, db, r);
        }
        if (options.Descriptions) {
            out += r.DescriptionFirst;
            if (HasRest(r.DescriptionRest)) {
                out += lineBreak;
                out += QString(Indent(r, options), QLatin1Char(' '));
                out += r.DescriptionRest;
            }
        }
        if (i != last) {
            out += lineBreak;
        }
    }
    return out;
}

}  // namespace

QString BuildReportText(const TimelineDatabase& db, RecordKind kind, double startYear,
                        double endYear, const ReportOptions& options) {
    // Any kind other than People reports events.
    return kind == RecordKind::People ? BuildText(db, db.People, startYear, endYear, options)
                                      : BuildText(db, db.Events, startYear, endYear, options);
}

double ReportStartYear(double start, int rangeStart, int rangeEnd) {
    return Clamp(start, rangeStart, rangeEnd);
}

double ReportEndYear(double end, double start, int rangeEnd) {
    // The end's lower bound is the start passed in, so passing the already limited start keeps the
    // end at or after it.
    return Clamp(end, start, rangeEnd);
}

QStringList CategoryListLines(const TimelineDatabase& db, CategoryKind kind) {
    const CategoryList* list = &ListOf(db, kind);
    // Count is 20 after every load; never read past the last entry whatever it says.
    const int count = std::min(list->Count, CategoryCapacity - 1);
    QStringList lines;
    // max keeps reserve from a negative Count.
    lines.reserve(std::max(count, 0));
    for (int n = 1; n <= count; ++n) {
        // Factions right-align their numbers; the other lists just put a blank
        // before theirs, so names after two-digit numbers start a column later.
        const QString number = kind == CategoryKind::Factions
                                   ? PadLeft(SignForm(n), 4)
                                   : QString(QLatin1Char(' ') + PlainForm(n)).right(4);
        lines.append(number + QLatin1Char(' ') + list->Name(n));
    }
    return lines;
}
