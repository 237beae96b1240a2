#pragma once

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "core/TimelineDatabase.h"

// The drawn chart: one bar per selected record on a year axis. Everything here
// is plain data and arithmetic so that the window, the printer, the PDF, SVG and
// PNG files and the batch command share one layout.

// Which list colours the bars: faction or occupation for people, group or the
// first nation for events.
enum class ColourBy { First, Second };

struct ChartBar {
    QString Name;
    int Record = 0;  // index into People or Events
    int Year1 = 0;
    int Year2 = 0;
    int Qualifier1 = Known;
    int Qualifier2 = Known;
    int Category1 = 0;  // faction / group
    int Category2 = 0;  // occupation / first nation
    int Category3 = 0;  // events: second nation

    // A record whose Date 2 is below its Date 1 is drawn over the years between
    // them, marked as odd.
    bool Odd() const { return Year2 < Year1; }
    int First() const { return Odd() ? Year2 : Year1; }
    int Last() const { return Odd() ? Year1 : Year2; }
    // The bar covers whole years: from the start of First to the end of Last.
    int EndYear() const { return Last() + 1; }

    bool operator==(const ChartBar&) const = default;
};

struct ChartModel {
    RecordKind Kind = RecordKind::People;
    std::vector<ChartBar> Bars;  // selected records in array order, as the text view lists them
    std::array<QString, CategoryCapacity> Names1{};  // factions / groups
    std::array<QString, CategoryCapacity> Names2{};  // occupations / nations
    int FirstYear = 0;                               // earliest year of any bar
    int EndYear = 1;                                 // one past the latest year of any bar

    // Starts and ends of every bar in ascending order, for counting the
    // records that span a year without walking them all.
    std::vector<int> SortedFirst;
    std::vector<int> SortedLast;

    // The list entries the bars use, by colouring; entry 0 stands for none or
    // an entry outside the list.
    std::array<std::array<bool, CategoryCapacity>, 2> Used{};

    // Bars in ascending start, records starting together in the order above.
    std::vector<int> StartOrder;

    // For the title block of a file or a print: the data file's name, what
    // the selection chose, and the day the chart was made.
    QString FileName;
    QString Chosen;
    QDate Printed;

    // Label widths in pixels of the chart font, measured when first asked for.
    QFont LabelFont;
    mutable std::vector<float> LabelWidths;
    mutable std::optional<QFontMetricsF> LabelMetrics;
    mutable QRawFont LabelGlyphs;

    // The name as the chart writes it: cut with an ellipsis past
    // ChartLabelMaxChars, so that drawing never depends on what was typed.
    QString Label(int bar) const;
    double LabelWidth(int bar) const;
    // Shown records that span year.
    int CountAt(int year) const;
    QString CategoryName(const ChartBar& bar, ColourBy by) const;
    int Category(const ChartBar& bar, ColourBy by) const {
        return by == ColourBy::First ? bar.Category1 : bar.Category2;
    }
    // "people" or "events"; "person" and "event" for a count of 1
    QString Noun(qsizetype count = 2) const;
    // "People Chart" or "Events Chart"
    QString Title() const;
};

// What hovering a bar tells: name, years with qualifiers, categories and the
// first line of the description, as plain text lines.
QString BarSummary(const TimelineDatabase& db, const ChartModel& model, int bar);
// A year with the caption of its qualifier, e.g. "1809 (Approx)".
QString YearWithQualifier(int year, int qualifier);

// The font of names on the chart, in pixels so that every device lays it out
// alike, and without ligatures so that a PDF's text gives the names as typed.
QFont ChartLabelFont();
// The glyphs of text when font draws it plainly, one glyph of its own for each
// character and nothing for the text layout to do (no control character, no
// character the font lacks): drawn one after another by the font's advances,
// they stand where drawText puts them. Empty for any other text.
QList<quint32> PlainGlyphs(const QRawFont& font, const QString& text);

// How the chart writes years. Stored years are as typed: a negative year is a
// year BC, and a year 0 (no calendar has one) is shown as 0.
enum class YearStyle {
    Bc,     // "500 BC", "AD 500"
    Bce,    // "500 BCE", "500 CE"
    Plain,  // "-500", "500"
};
// year in style. markCommonEra adds AD or CE to the years from 1 on; a chart
// that shows no year BC leaves it out ("1850", not "AD 1850").
QString YearText(int year, YearStyle style, bool markCommonEra = true);
// "bc", "bce", "plain" (the command line's and the settings' words).
QString YearStyleWord(YearStyle style);
std::optional<YearStyle> YearStyleFromWord(const QString& word);

// The selected records of db, optionally only those reaching into [from, to].
ChartModel BuildChartModel(const TimelineDatabase& db, RecordKind kind,
                           std::optional<int> from = std::nullopt,
                           std::optional<int> to = std::nullopt);

// Sizes of the chart in pixels (1/96 inch on paper).
inline constexpr double ChartRowHeight = 18.0;
inline constexpr double ChartBarHeight = 13.0;
inline constexpr double ChartAxisHeight = 30.0;
inline constexpr double ChartLabelPad = 3.0;  // text inside a bar, from its ends
inline constexpr double ChartLabelGap = 4.0;  // a name beside its bar
inline constexpr double ChartPackGap = 6.0;   // between neighbours of a packed row
inline constexpr double ChartMinPixelsPerYear = 0.005;
// Zooming in stops where a year is a finger wide: months mean nothing here.
inline constexpr double ChartMaxPixelsPerYear = 120.0;
// A record narrower than a bar can show is a marker this wide, whatever the zoom.
inline constexpr double ChartMinBarWidth = 3.0;
inline constexpr double ChartMarkerSize = 10.0;
// Names are cut here with an ellipsis on the chart (whole in the tooltip).
inline constexpr int ChartLabelMaxChars = 200;

// Year <-> x and row <-> y in content coordinates: x = 0 at OriginYear, y = 0 at
// the top of the first row (below the axis).
struct ChartScale {
    double OriginYear = 0;
    double PixelsPerYear = 4;

    double XOfYear(double year) const { return (year - OriginYear) * PixelsPerYear; }
    double YearAtX(double x) const { return OriginYear + x / PixelsPerYear; }
    // The whole year that x falls in.
    int WholeYearAtX(double x) const;
    static double YOfRow(int row) { return row * ChartRowHeight; }
    static int RowAtY(double y);
};

// Whether a bar's name fits inside it at this scale; otherwise it stands beside it.
bool LabelInside(const ChartModel& model, int bar, double pixelsPerYear);
// Whether a bar is too short at this scale to be seen as one: it is drawn as a
// marker of ChartMarkerSize centred on its years.
bool DrawnAsMarker(const ChartBar& bar, double pixelsPerYear);
// Pixels from the bar's start to where a name beside it begins.
double BesideOffset(const ChartBar& bar, double pixelsPerYear);
// One past the last year the bar and its name cover at this scale.
double ExtentEnd(const ChartModel& model, int bar, double pixelsPerYear);

// Rows of bars. Unpacked, row i holds bar i; packed, a bar goes into the first
// row where it and its name overlap nothing. Within a row bars are kept in
// ascending start, so the bars of a year interval are found by bisection.
class ChartLayout {
public:
    static ChartLayout Unpacked(const ChartModel& model);
    static ChartLayout Packed(const ChartModel& model, double pixelsPerYear);

    int RowCount() const { return static_cast<int>(m_rowStart.size()) - 1; }
    int RowOf(int bar) const { return m_barRow[static_cast<size_t>(bar)]; }
    bool IsPacked() const { return m_packed; }

    // Calls visit(bar, row) for the bars in rows [firstRow, lastRow] whose
    // extent (names included) meets the years [fromYear, toYear).
    template <typename Visit>
    void ForVisible(const ChartModel& model, double pixelsPerYear, int firstRow, int lastRow,
                    double fromYear, double toYear, Visit visit) const;

    // The bar at year and row, names included, or -1.
    int HitTest(const ChartModel& model, double pixelsPerYear, double year, int row) const;

private:
    // First bar of the row (in row order) whose extent ends after year.
    size_t FirstEndingAfter(const ChartModel& model, double pixelsPerYear, int row,
                            double year) const;

    bool m_packed = false;
    std::vector<int> m_rowStart{0};  // bars of row r: m_rowBars[m_rowStart[r] .. m_rowStart[r+1])
    std::vector<int> m_rowBars;
    std::vector<int> m_barRow;
};

template <typename Visit>
void ChartLayout::ForVisible(const ChartModel& model, double pixelsPerYear, int firstRow,
                             int lastRow, double fromYear, double toYear, Visit visit) const {
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, RowCount() - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const size_t end = static_cast<size_t>(m_rowStart[static_cast<size_t>(row) + 1]);
        for (size_t i = FirstEndingAfter(model, pixelsPerYear, row, fromYear); i < end; ++i) {
            const int bar = m_rowBars[i];
            if (model.Bars[static_cast<size_t>(bar)].First() >= toYear) {
                break;
            }
            visit(bar, row);
        }
    }
}

// The zoom a packed screen is laid out at: the power of two at or below the
// zoom shown. Names take no more years when shown larger, so rows packed at
// this scale stay apart, and zooming repacks only when it crosses a power of two.
double PackingScale(double pixelsPerYear);

// The axis step for a zoom: the smallest of 1, 5, 10, 50, 100, 500, 1000, ...
// years whose labels stand at least minSpacing pixels apart.
int AxisStep(double pixelsPerYear, double minSpacing = 56.0);
// The first multiple of step at or after year (years below zero included).
int FirstTick(double year, int step);
// The zoom at which the whole chart, the names beside the last bars included,
// fits across width pixels with margin pixels at either end.
double FitPixelsPerYear(const ChartModel& model, double width, double margin);
// The right end in pixels (from the first bar's start) of every bar and name.
double RightExtent(const ChartModel& model, double pixelsPerYear);
