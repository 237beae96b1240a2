/*
 * Builds the chart's model from a timeline database and answers the questions that drawing asks of
 * it. BuildChartModel copies the selected people or events into bars, keeps their starts and ends
 * sorted for counting, orders them by start and marks which category entries are used; label
 * widths are measured lazily and cached on the model. ChartLayout then assigns bars to rows, one
 * each or packed, using ExtentEnd (a bar plus any name drawn beside it) as the space each bar
 * takes. The same extents drive hit tests, the fitted zoom and the span of pages. Years,
 * qualifiers, axis steps and the summary of a bar are formatted here too.
 */
#include "ChartModel.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template <typename Record>
void AddBars(ChartModel& model, const std::vector<Record>& records, std::optional<int> from,
             std::optional<int> to) {
    // Room is reserved for every record, though unselected ones and those outside from..to are
    // skipped.
    model.Bars.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (!r.Selected) {
            continue;
        }
        ChartBar bar;
        bar.Name = r.Name;
        // Record is the index into the source vector, counting unselected records, so BarSummary
        // can find the description again.
        bar.Record = static_cast<int>(i);
        bar.Year1 = r.Year1;
        bar.Year2 = r.Year2;
        bar.Qualifier1 = r.Qualifier1;
        bar.Qualifier2 = r.Qualifier2;
        // People take faction and occupation; events take group and two nations, the second nation
        // in Category3.
        if constexpr (std::is_same_v<Record, PersonRecord>) {
            bar.Category1 = r.Faction;
            bar.Category2 = r.Occupation;
        } else {
            bar.Category1 = r.Group;
            bar.Category2 = r.Nation1;
            bar.Category3 = r.Nation2;
        }
        // A bar is kept when any part of it lies within from..to, and dropped only when it ends
        // before from or starts after to. With from 1800, a bar from 1750 to 1810 stays.
        if ((from && bar.Last() < *from) || (to && bar.First() > *to)) {
            continue;
        }
        model.Bars.push_back(std::move(bar));
    }
}

// The entries a list includes, or nothing when it includes every named one.
QString IncludedEntries(const QString& caption, const CategoryList& list) {
    QStringList names;
    bool all = true;
    // Entry 0 is skipped here and reported as "(none)" after the named entries.
    for (int i = 1; i < CategoryCapacity; ++i) {
        const QString name = list.Names[static_cast<size_t>(i)].trimmed();
        if (list.Included[static_cast<size_t>(i)]) {
            // An included entry with no name is listed by its number.
            names << (name.isEmpty() ? QStringLiteral("(entry %1)").arg(i) : name);
        } else if (!name.isEmpty()) {
            // Only a named entry left out makes the list a restriction; unnamed entries left out
            // do not.
            all = false;
        }
    }
    if (list.Included[0]) {
        names << QStringLiteral("(none)");
    }
    // Example: with Red and Blue named and only Red included, the result is "Factions: Red". When
    // every named entry is included, the result is empty, and ChosenText drops it.
    if (all) {
        return {};
    }
    return caption + QStringLiteral(": ") +
           (names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")));
}

// What the selection chose, in a line: "all records", or how many and by what.
QString ChosenText(const TimelineDatabase& db, RecordKind kind) {
    const bool people = kind == RecordKind::People;
    auto count = [](const auto& records) {
        return static_cast<int>(std::count_if(records.begin(), records.end(),
                                              [](const auto& r) { return r.Selected; }));
    };
    const int total = people ? db.PeopleCount() : db.EventCount();
    const int selected = people ? count(db.People) : count(db.Events);
    if (selected == total) {
        return QStringLiteral("all records");
    }
    QStringList parts;
    parts << (people ? IncludedEntries(QStringLiteral("Factions"), db.Factions)
                     : IncludedEntries(QStringLiteral("Groups"), db.Groups))
          << (people ? IncludedEntries(QStringLiteral("Occupations"), db.Occupations)
                     : IncludedEntries(QStringLiteral("Nations"), db.Nations))
          << QStringLiteral("years %1 to %2 %3")
                 .arg(db.FilterStart)
                 .arg(db.FilterEnd)
                 .arg(db.FilterRule == SpanRule::WhollyWithin ? QStringLiteral("wholly within")
                                                              : QStringLiteral("any time within"));
    // Drops the empty strings that IncludedEntries returns for unrestricted lists.
    parts.removeAll(QString());
    // The noun takes the total's count.
    return QStringLiteral("%1 of %2 %3 (%4)")
        .arg(selected)
        .arg(total)
        .arg(RecordNoun(total, kind))
        .arg(parts.join(QStringLiteral("; ")));
}

// The years of every record of the kind, selected or not: an empty chart
// still shows the axis of its data set.
template <typename Record>
std::pair<int, int> AllYears(const std::vector<Record>& records) {
    // With no records at all, the axis runs from 0 to 100.
    if (records.empty()) {
        return {0, 100};
    }
    int first = std::numeric_limits<int>::max();
    int last = std::numeric_limits<int>::min();
    for (const Record& r : records) {
        // Both dates are looked at, since Date 2 may come before Date 1.
        first = std::min({first, r.Year1, r.Year2});
        last = std::max({last, r.Year1, r.Year2});
    }
    // The end is exclusive.
    return {first, last + 1};
}

}  // namespace

QFont ChartLabelFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    // A ligature ("ff", "fi") is one glyph: copied or searched in a PDF it is
    // not the letters typed. Text without shaping needs keeps them apart.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QList<quint32> PlainGlyphs(const QRawFont& font, const QString& text) {
    if (!font.isValid()) {
        return {};
    }
    // Only printable characters outside surrogates pass. A surrogate pair is two QChars for one
    // glyph, which would break the one-glyph-per-character check below.
    for (const QChar c : text) {
        if (!c.isPrint() || c.isSurrogate()) {
            return {};
        }
    }
    QList<quint32> glyphs = font.glyphIndexesForString(text);
    // Glyph index 0 is a font's missing glyph. Any count mismatch or missing glyph sends the
    // caller to full text measurement.
    if (glyphs.size() != text.size() || glyphs.contains(0u)) {
        return {};
    }
    return glyphs;
}

QString YearText(int year, YearStyle style, bool markCommonEra) {
    // Plain years and year 0 are bare numbers.
    if (style == YearStyle::Plain || year == 0) {
        return QString::number(year);
    }
    if (year < 0) {
        // The year is widened to 64 bits so that negating the lowest int cannot overflow. Example:
        // -44 with Bc gives "44 BC".
        return QString::number(-static_cast<qint64>(year)) +
               (style == YearStyle::Bc ? QStringLiteral(" BC") : QStringLiteral(" BCE"));
    }
    if (!markCommonEra) {
        return QString::number(year);
    }
    // For 1066 this gives "AD 1066" or "1066 CE".
    return style == YearStyle::Bc ? QStringLiteral("AD ") + QString::number(year)
                                  : QString::number(year) + QStringLiteral(" CE");
}

QString YearStyleWord(YearStyle style) {
    switch (style) {
        case YearStyle::Bc:
            return QStringLiteral("bc");
        case YearStyle::Bce:
            return QStringLiteral("bce");
        case YearStyle::Plain:
            break;
    }
    return QStringLiteral("plain");
}

std::optional<YearStyle> YearStyleFromWord(const QString& word) {
    // The match is case-insensitive against the same words that YearStyleWord writes, so the two
    // round-trip; an unknown word gives nullopt.
    for (YearStyle style : {YearStyle::Bc, YearStyle::Bce, YearStyle::Plain}) {
        if (word.compare(YearStyleWord(style), Qt::CaseInsensitive) == 0) {
            return style;
        }
    }
    return std::nullopt;
}

ChartModel BuildChartModel(const TimelineDatabase& db, RecordKind kind, std::optional<int> from,
                           std::optional<int> to) {
    ChartModel model;
    model.Kind = kind;
    if (kind == RecordKind::People) {
        AddBars(model, db.People, from, to);
        model.Names1 = db.Factions.Names;
        model.Names2 = db.Occupations.Names;
    } else {
        AddBars(model, db.Events, from, to);
        model.Names1 = db.Groups.Names;
        model.Names2 = db.Nations.Names;
    }
    for (const ChartBar& bar : model.Bars) {
        for (ColourBy by : {ColourBy::First, ColourBy::Second}) {
            // Used[0] records the entries of the first list that bars use and Used[1] those of the
            // second; an index of 0 or out of range counts as entry 0.
            const int index = model.Category(bar, by);
            model.Used[by == ColourBy::First ? 0 : 1]
                      [static_cast<size_t>(index > 0 && CategoryList::InRange(index) ? index : 0)] =
                true;
        }
    }
    // Starts and ends are sorted independently, for the binary searches in CountAt.
    model.SortedFirst.reserve(model.Bars.size());
    model.SortedLast.reserve(model.Bars.size());
    for (const ChartBar& bar : model.Bars) {
        model.SortedFirst.push_back(bar.First());
        model.SortedLast.push_back(bar.Last());
    }
    std::sort(model.SortedFirst.begin(), model.SortedFirst.end());
    std::sort(model.SortedLast.begin(), model.SortedLast.end());
    // With bars, the span runs from the earliest start to one past the latest end.
    if (!model.Bars.empty()) {
        model.FirstYear = model.SortedFirst.front();
        model.EndYear = model.SortedLast.back() + 1;
    } else {
        // Without bars, the span is the whole data set's years, overridden by from and to, and the
        // end is kept at least one year past the start.
        const auto [first, end] =
            kind == RecordKind::People ? AllYears(db.People) : AllYears(db.Events);
        model.FirstYear = from ? *from : first;
        model.EndYear = std::max(to ? *to + 1 : end, model.FirstYear + 1);
    }
    // Backslashes become slashes, so a Windows-style path also yields just its file name on any
    // platform.
    model.FileName = db.CurrentFileName.isEmpty()
                         ? QStringLiteral("(not saved)")
                         : QFileInfo(QString(db.CurrentFileName).replace(u'\\', u'/')).fileName();
    model.Chosen = ChosenText(db, kind);
    model.Printed = QDate::currentDate();
    model.StartOrder.resize(model.Bars.size());
    for (size_t i = 0; i < model.Bars.size(); ++i) {
        model.StartOrder[i] = static_cast<int>(i);
    }
    // The sort is stable, so bars with equal starts stay in record order, and packing gives the
    // same rows each time.
    std::stable_sort(model.StartOrder.begin(), model.StartOrder.end(), [&](int a, int b) {
        return model.Bars[static_cast<size_t>(a)].First() <
               model.Bars[static_cast<size_t>(b)].First();
    });
    model.LabelFont = ChartLabelFont();
    // -1 marks a label not measured yet; LabelWidth fills each one on first use.
    model.LabelWidths.assign(model.Bars.size(), -1.0f);
    return model;
}

QString ChartModel::Label(int bar) const {
    const QString& name = Bars[static_cast<size_t>(bar)].Name;
    if (name.size() <= ChartLabelMaxChars) {
        return name;
    }
    qsizetype cut = ChartLabelMaxChars;
    // If the last kept unit starts a surrogate pair, it is dropped too.
    if (name.at(cut - 1).isHighSurrogate()) {
        --cut;  // never half a character
    }
    return name.left(cut) + QChar(0x2026);
}

double ChartModel::LabelWidth(int bar) const {
    // This const method fills the cache members, measuring each bar's label once.
    float& width = LabelWidths[static_cast<size_t>(bar)];
    if (width < 0) {
        // The metrics and the raw font are made once, on the first measurement.
        if (!LabelMetrics) {
            LabelMetrics.emplace(LabelFont);
            LabelGlyphs = QRawFont::fromFont(LabelFont);
        }
        // A plain name is measured from its glyphs' advances, as drawText
        // would lay it out, without laying it out.
        const QString label = Label(bar);
        const QList<quint32> glyphs = PlainGlyphs(LabelGlyphs, label);
        if (glyphs.isEmpty()) {
            // Names with control characters, surrogates or glyphs the font lacks are measured by
            // full text layout.
            width = static_cast<float>(LabelMetrics->horizontalAdvance(label));
        } else {
            double sum = 0;
            for (const QPointF& advance : LabelGlyphs.advancesForGlyphIndexes(glyphs)) {
                sum += advance.x();
            }
            width = static_cast<float>(sum);
        }
    }
    return width;
}

int ChartModel::CountAt(int year) const {
    // upper_bound counts bars whose First is at most year, the bars already started.
    const auto started = std::upper_bound(SortedFirst.begin(), SortedFirst.end(), year);
    // lower_bound counts bars whose Last is before year, so a bar counts on both its first and its
    // last year. Example: bars 1900 to 1950 and 1920 to 1930 at 1940: 2 started, 1 ended, count 1.
    const auto ended = std::lower_bound(SortedLast.begin(), SortedLast.end(), year);
    return static_cast<int>((started - SortedFirst.begin()) - (ended - SortedLast.begin()));
}

QString ChartModel::CategoryName(const ChartBar& bar, ColourBy by) const {
    const int index = Category(bar, by);
    // An index out of range gives an empty name.
    if (!CategoryList::InRange(index)) {
        return {};
    }
    return by == ColourBy::First ? Names1[static_cast<size_t>(index)]
                                 : Names2[static_cast<size_t>(index)];
}

QString ChartModel::Noun(qsizetype count) const {
    return RecordNoun(count, Kind);
}

QString ChartModel::Title() const {
    return Kind == RecordKind::People ? QStringLiteral("People Chart")
                                      : QStringLiteral("Events Chart");
}

QString YearWithQualifier(int year, int qualifier) {
    switch (qualifier) {
        case Known:
            return QStringLiteral("%1 (Known)").arg(year);
        case Approx:
            return QStringLiteral("%1 (Approx)").arg(year);
        case Reign:
            return QStringLiteral("%1 (Reign)").arg(year);
        // Any other qualifier gives the bare year.
        default:
            return QString::number(year);
    }
}

QString BarSummary(const TimelineDatabase& db, const ChartModel& model, int bar) {
    const ChartBar& b = model.Bars[static_cast<size_t>(bar)];
    QStringList lines = {b.Name, YearWithQualifier(b.Year1, b.Qualifier1) + QStringLiteral(" to ") +
                                     YearWithQualifier(b.Year2, b.Qualifier2)};
    // A bar whose dates run backwards says so on its dates line.
    if (b.Odd()) {
        lines.back() += QStringLiteral(" (Date 2 before Date 1)");
    }
    // Names are trimmed, and an index out of range gives an empty entry.
    auto entry = [](const std::array<QString, CategoryCapacity>& names, int index) {
        return CategoryList::InRange(index) ? names[static_cast<size_t>(index)].trimmed()
                                            : QString();
    };
    QString description;
    if (model.Kind == RecordKind::People) {
        lines << QStringLiteral("Faction: ") + entry(model.Names1, b.Category1)
              << QStringLiteral("Occupation: ") + entry(model.Names2, b.Category2);
        // The index is checked before use, so a database with fewer records gives no description
        // rather than a read past its end.
        if (b.Record < db.PeopleCount()) {
            description = db.People[static_cast<size_t>(b.Record)].DescriptionFirst;
        }
    } else {
        QString nations = entry(model.Names2, b.Category2);
        const QString second = entry(model.Names2, b.Category3);
        // The second nation is joined with a comma only when both are present, giving "France,
        // Spain", or just "Spain".
        if (!second.isEmpty()) {
            nations += (nations.isEmpty() ? QString() : QStringLiteral(", ")) + second;
        }
        lines << QStringLiteral("Group: ") + entry(model.Names1, b.Category1)
              << QStringLiteral("Nations: ") + nations;
        if (b.Record < db.EventCount()) {
            description = db.Events[static_cast<size_t>(b.Record)].DescriptionFirst;
        }
    }
    // Blank descriptions are left off.
    if (!description.trimmed().isEmpty()) {
        lines << description;
    }
    return lines.join(u'\n');
}

int ChartScale::WholeYearAtX(double x) const {
    // Floor rounds toward minus infinity, so year -0.5 gives -1, not 0.
    return static_cast<int>(std::floor(YearAtX(x)));
}

int ChartScale::RowAtY(double y) {
    // Floor keeps y just above the top, such as -3, in row -1 rather than row 0.
    return static_cast<int>(std::floor(y / ChartRowHeight));
}

bool LabelInside(const ChartModel& model, int bar, double pixelsPerYear) {
    const ChartBar& b = model.Bars[static_cast<size_t>(bar)];
    const double width = (b.EndYear() - b.First()) * pixelsPerYear;
    // A name fits inside when its width plus the padding on both sides is no wider than the bar.
    return model.LabelWidth(bar) + 2 * ChartLabelPad <= width;
}

bool DrawnAsMarker(const ChartBar& bar, double pixelsPerYear) {
    return (bar.EndYear() - bar.First()) * pixelsPerYear < ChartMinBarWidth;
}

double BesideOffset(const ChartBar& bar, double pixelsPerYear) {
    const double width = (bar.EndYear() - bar.First()) * pixelsPerYear;
    // A marker is centred on the bar's middle, so its right edge is half the bar plus half the
    // marker from the start. The name starts ChartLabelGap beyond the shape.
    const double shape =
        DrawnAsMarker(bar, pixelsPerYear) ? width / 2 + ChartMarkerSize / 2 : width;
    return shape + ChartLabelGap;
}

double ExtentEnd(const ChartModel& model, int bar, double pixelsPerYear) {
    const ChartBar& b = model.Bars[static_cast<size_t>(bar)];
    // Example: First 1900 at 2 pixels a year, an offset of 25 and a label 75 wide give an extent
    // to 1900 + 100 / 2 = 1950.
    if (b.Name.isEmpty() || LabelInside(model, bar, pixelsPerYear)) {
        return b.EndYear();
    }
    return b.First() + (BesideOffset(b, pixelsPerYear) + model.LabelWidth(bar)) / pixelsPerYear;
}

ChartLayout ChartLayout::Unpacked(const ChartModel& model) {
    ChartLayout layout;
    const int n = static_cast<int>(model.Bars.size());
    // Row r holds m_rowBars[m_rowStart[r]] up to m_rowStart[r + 1], exclusive. Unpacked, row r
    // holds bar r alone, in model order.
    layout.m_rowStart.resize(static_cast<size_t>(n) + 1);
    layout.m_rowBars.resize(static_cast<size_t>(n));
    layout.m_barRow.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        layout.m_rowStart[static_cast<size_t>(i) + 1] = i + 1;
        layout.m_rowBars[static_cast<size_t>(i)] = i;
        layout.m_barRow[static_cast<size_t>(i)] = i;
    }
    return layout;
}

ChartLayout ChartLayout::Packed(const ChartModel& model, double pixelsPerYear) {
    ChartLayout layout;
    layout.m_packed = true;
    const size_t n = model.Bars.size();
    // Each row's end in the leaves of a tree that keeps the least end of every
    // subtree: the first row that ends by a start is found in one descent.
    // Rows not yet used end at minus infinity, so the first of them is found
    // when no used row is free.
    size_t leaves = 1;
    // Leaves are rounded up to a power of two no less than n; before each bar fewer than n rows
    // are in use, so an unused leaf always remains. Example: 3 bars give 4 leaves.
    while (leaves < std::max<size_t>(n, 1)) {
        leaves *= 2;
    }
    std::vector<double> least(2 * leaves, -std::numeric_limits<double>::infinity());
    // ChartPackGap pixels between neighbours, turned into years at this zoom.
    const double gap = ChartPackGap / pixelsPerYear;
    int rows = 0;
    layout.m_barRow.resize(n);
    // In start order, each bar goes into the lowest-numbered row whose extent plus gap ends by its
    // start.
    for (int bar : model.StartOrder) {
        const double start = model.Bars[static_cast<size_t>(bar)].First();
        size_t node = 1;
        while (node < leaves) {
            // The left child is taken when its least end is at most start, meaning some row in it
            // is free; otherwise the right child holds a free or unused row.
            node = least[2 * node] <= start ? 2 * node : 2 * node + 1;
        }
        const int row = static_cast<int>(node - leaves);
        rows = std::max(rows, row + 1);
        layout.m_barRow[static_cast<size_t>(bar)] = row;
        // The row now ends where this bar's name ends, plus the gap.
        least[node] = ExtentEnd(model, bar, pixelsPerYear) + gap;
        // Parents take the lesser of their children, up to the root.
        for (node /= 2; node >= 1; node /= 2) {
            least[node] = std::min(least[2 * node], least[2 * node + 1]);
        }
    }
    // Rows as contiguous runs, each in ascending start.
    layout.m_rowStart.assign(static_cast<size_t>(rows) + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        ++layout.m_rowStart[static_cast<size_t>(layout.m_barRow[i]) + 1];
    }
    for (size_t r = 0; r < static_cast<size_t>(rows); ++r) {
        layout.m_rowStart[r + 1] += layout.m_rowStart[r];
    }
    // Each row's write position; walking StartOrder keeps every row ascending by start.
    std::vector<int> fill(layout.m_rowStart.begin(), layout.m_rowStart.end() - 1);
    layout.m_rowBars.resize(n);
    for (int bar : model.StartOrder) {
        const size_t row = static_cast<size_t>(layout.m_barRow[static_cast<size_t>(bar)]);
        layout.m_rowBars[static_cast<size_t>(fill[row]++)] = bar;
    }
    return layout;
}

double PackingScale(double pixelsPerYear) {
    // Rounds the zoom down to a power of two: 3 gives 2, and 0.7 gives 0.5.
    return std::exp2(std::floor(std::log2(pixelsPerYear)));
}

size_t ChartLayout::FirstEndingAfter(const ChartModel& model, double pixelsPerYear, int row,
                                     double year) const {
    const auto begin = m_rowBars.begin() + m_rowStart[static_cast<size_t>(row)];
    const auto end = m_rowBars.begin() + m_rowStart[static_cast<size_t>(row) + 1];
    // Bars of a row do not overlap, so their ends ascend with their starts.
    const auto it = std::partition_point(
        begin, end, [&](int bar) { return ExtentEnd(model, bar, pixelsPerYear) <= year; });
    // Returns an index into m_rowBars, or the row's end index when no bar ends after year.
    return static_cast<size_t>(it - m_rowBars.begin());
}

int ChartLayout::HitTest(const ChartModel& model, double pixelsPerYear, double year,
                         int row) const {
    if (row < 0 || row >= RowCount()) {
        return -1;
    }
    // Because the search uses ExtentEnd, a hit also covers a name drawn beside its bar. With a bar
    // from 1900 whose name ends at 1950, year 1940 hits it.
    const size_t i = FirstEndingAfter(model, pixelsPerYear, row, year);
    if (i < static_cast<size_t>(m_rowStart[static_cast<size_t>(row) + 1])) {
        const int bar = m_rowBars[i];
        // A year before this bar's start falls in the gap in front of it.
        if (model.Bars[static_cast<size_t>(bar)].First() <= year) {
            return bar;
        }
    }
    return -1;
}

int AxisStep(double pixelsPerYear, double minSpacing) {
    int step = 1;
    for (;;) {
        // Steps run 1, 5, 10, 50, 100 and so on; the first whose spacing reaches minSpacing wins.
        // At 0.5 pixels a year and a spacing of 60, 100 gives only 50 pixels, so the step is 500.
        for (int factor : {1, 5}) {
            const double candidate = static_cast<double>(step) * factor;
            // The 1e8 cap ends the search at a tiny or zero scale.
            if (candidate * pixelsPerYear >= minSpacing || candidate >= 1e8) {
                return static_cast<int>(candidate);
            }
        }
        step *= 10;
    }
}

int FirstTick(double year, int step) {
    // The smallest multiple of step not below year; ceil also works for negative years: -7 with
    // step 5 gives -5.
    return static_cast<int>(std::ceil(year / step)) * step;
}

double RightExtent(const ChartModel& model, double pixelsPerYear) {
    // Pixels from FirstYear to whichever lies furthest: the span's end or the end of any name.
    double end = (model.EndYear - model.FirstYear) * pixelsPerYear;
    for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
        end =
            std::max(end, (ExtentEnd(model, bar, pixelsPerYear) - model.FirstYear) * pixelsPerYear);
    }
    return end;
}

double FitPixelsPerYear(const ChartModel& model, double width, double margin) {
    // At least 10 pixels of room, whatever the width and margin.
    const double room = std::max(width - 2 * margin, 10.0);
    double high = room / std::max(model.EndYear - model.FirstYear, 1);
    // If the names fit at the zoom that fills the width, that zoom is used.
    if (RightExtent(model, high) <= room) {
        return std::clamp(high, ChartMinPixelsPerYear, ChartMaxPixelsPerYear);
    }
    // Names beside the bars take the same pixels at any zoom: the widest zoom
    // that leaves them room, found by halving.
    double low = ChartMinPixelsPerYear;
    for (int i = 0; i < 40 && high / low > 1.001; ++i) {
        // The geometric midpoint suits zooms, which are ratios. The search stops after 40 steps or
        // within 0.1%, and low is kept on the side where everything fits.
        const double middle = std::sqrt(low * high);
        (RightExtent(model, middle) <= room ? low : high) = middle;
    }
    return std::clamp(low, ChartMinPixelsPerYear, ChartMaxPixelsPerYear);
}
