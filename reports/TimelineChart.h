#pragma once

#include <QString>

#include <memory>
#include <utility>

#include "PagePlan.h"
#include "core/LinePrinter.h"
#include "core/RecordKind.h"

class LinePrinter;
class TimelineDatabase;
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

using ChartProgress = PrintProgress;

// The five lines at the top of every chart page.
const QStringList& ChartPageHeader();

// How many strips of yearsPerLine columns the chart needs: strips are added
// until the last column covered stands beyond rangeEnd; always at least one.
long long ChartStripCount(int yearsPerLine, int rangeStart, int rangeEnd);

// How wide each part of a strip is printed when only columnsThatFit columns fit
// across the page: the strip in as few equal parts as will fit (the whole
// strip when it fits).
int ChartPartWidth(int yearsPerLine, int columnsThatFit);

// The pages of the chart of a text of lineCount lines: strips of yearsPerLine
// columns from column 1 until the range is covered, each strip in parts of
// partWidth columns side by side, every part starting on a new page and
// carrying its years (and note) at the foot of its pages. When a strip is cut
// into parts, the foot also says into how many and which part it is.
PagePlan PlanChartPages(qsizetype lineCount, int yearsPerLine, int partWidth, int rangeStart,
                        int rangeEnd, int linesPerPage, const QString& note = {});

// The lines of the timeline text of the selected records of a kind, from the
// (first + 1)-th selected record on, each made when a page prints it: the chart
// of any number of records without its whole text. No record selected at all is
// one empty line, as the empty text is. The data set must not change meanwhile.
std::unique_ptr<PlanLines> TimelinePlanLines(const TimelineDatabase& db, RecordKind kind,
                                             int first = 0);
// The lines of a text (a copy, shared while nobody changes the original), then
// those of more when there are more.
std::unique_ptr<PlanLines> TextThenLines(const QString& text,
                                         std::unique_ptr<PlanLines> more = nullptr);

// The chart as a print job laid out in pages: the type is fitted to the
// strip's width, and a strip too wide for the page even so is printed in parts
// side by side. Keeps a copy of the text (shared, not copied, while nobody
// changes the original).
class ChartPrintJob : public PagedPrintJob {
public:
    ChartPrintJob(const QString& text, int yearsPerLine, int rangeStart, int rangeEnd,
                  const QString& note = {});
    ChartPrintJob(std::unique_ptr<PlanLines> lines, int yearsPerLine, int rangeStart, int rangeEnd,
                  const QString& note = {});
    ChartPrintJob(const ChartPrintJob&) = delete;
    ChartPrintJob& operator=(const ChartPrintJob&) = delete;

    long long LayOut(LinePrinter& printer) override;
    bool PrintPages(LinePrinter& printer, UserInterface& ui, long long first,
                    long long last) override;
    // Told while pages are printed; false cancels the job.
    void SetProgress(ChartProgress progress) { m_progress = std::move(progress); }
    const PagePlan& Plan() const { return m_plan; }

private:
    std::unique_ptr<PlanLines> m_lines;
    int m_yearsPerLine;
    int m_rangeStart;
    int m_rangeEnd;
    QString m_note;
    PagePlan m_plan;
    ChartProgress m_progress;
};

// The whole job on the planned pages, then the end of the document. The type
// is fitted to the strip's width; a strip too wide for the page even so is
// printed in parts side by side. Below 10 years per line nothing is printed
// and no job is started. The first printer error is shown once and gives the
// job up, as a cancel from progress does. Returns whether the job was printed
// to its end.
bool PrintChart(const QString& text, int yearsPerLine, int rangeStart, int rangeEnd,
                LinePrinter& printer, UserInterface& ui, const ChartProgress& progress = {},
                const QString& note = {});
// The same for the chart of every selected record of a kind over the data set's
// range, made a page at a time.
bool PrintChart(const TimelineDatabase& db, RecordKind kind, int yearsPerLine, LinePrinter& printer,
                UserInterface& ui, const ChartProgress& progress = {}, const QString& note = {});

// The foot of a chart page for columns first .. last: the years they stand for,
// then note.
QString ChartPageNote(int rangeStart, int first, int last, const QString& note = {});

// The years-per-line rule of the options window: the leading number of the text,
// then limited to 10 .. 300 (a fraction stays).
QString YearsPerLineText(const QString& text);
// The years per line a chart is printed with: the number of the text rounded to
// a whole number, halves to the even neighbour.
int YearsPerLine(const QString& text);
