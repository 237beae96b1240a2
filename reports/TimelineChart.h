#pragma once

#include <QString>

#include <functional>

class LinePrinter;
class UserInterface;

// The printed timeline chart: the text of a timeline view cut into vertical
// strips of a fixed number of columns, each strip from a new page, so that the
// pages of consecutive strips laid side by side form one wide chart. No widgets
// here: the desktop views, the batch command and the tests share this code.

inline const QString ChartTitle = QStringLiteral("'Tessaline' Timeline Chart  ");

// Room kept free at the foot of every page, in twips.
inline constexpr int ChartBottomZoneTwips = 1500;

// Years per line outside 10 .. 300 are pulled to the nearer bound.
inline constexpr int MinYearsPerLine = 10;
inline constexpr int MaxYearsPerLine = 300;

// Told how many printed lines of the job are done, of how many in all; answers
// false to cancel the job.
using ChartProgress = std::function<bool(long long done, long long total)>;

// Starts a new page and prints the header: two empty lines, the title, two empty
// lines. A printer error is shown, the job given up, and the result is false.
bool PrintChartHeader(LinePrinter& printer, UserInterface& ui);

// Prints columns first .. last (from 1) of every line of text (lines separated
// by CR LF) as one strip: a header on a new page, then one printed line per text
// line, a single blank where the line does not reach the strip. Leaves the last
// page open. The first printer error is shown once and gives the job up; the
// result is then false, as after a cancel.
bool PrintChartStrip(const QString& text, int first, int last, LinePrinter& printer,
                     UserInterface& ui, const ChartProgress& progress = {});

// How many strips of yearsPerLine columns the chart needs: strips are added
// until the last column covered stands beyond rangeEnd; always at least one.
long long ChartStripCount(int yearsPerLine, int rangeStart, int rangeEnd);

// The whole job: strips of yearsPerLine columns from column 1 until the range is
// covered, then the end of the document. The type is fitted to the strip's
// width; a strip too wide for the page even so is printed in parts side by side.
// The foot of every page names the strip's years, then note (for instance that
// the chart shows only part of the records). Below 10 years per line nothing is
// printed and no job is started. The first printer error is shown once and
// gives the job up, as a cancel from progress does. Returns whether the job
// was printed to its end.
bool PrintChart(const QString& text, int yearsPerLine, int rangeStart, int rangeEnd,
                LinePrinter& printer, UserInterface& ui, const ChartProgress& progress = {},
                const QString& note = {});

// The foot of a chart page for columns first .. last: the years they stand for,
// then note.
QString ChartPageNote(int rangeStart, int first, int last, const QString& note = {});

// The years-per-line rule of the options window: the leading number of the text,
// then limited to 10 .. 300 (a fraction stays).
QString YearsPerLineText(const QString& text);
// The years per line a chart is printed with: the number of the text rounded to
// a whole number, halves to the even neighbour.
int YearsPerLine(const QString& text);
