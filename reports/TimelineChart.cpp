/*
 * Lays out and prints the timeline chart. The chart's lines come from a PlanLines source, either a
 * kept text or timeline lines made on demand, optionally chained. ChartPrintJob::LayOut fits the
 * type to a strip, cuts the strip into parts when it does not fit, and builds a PagePlan with
 * PlanChartPages, which repeats the whole line run for each part of each strip, left to right.
 * PrintPages then prints a page range of that plan; only LayOut fills the plan, so it must come
 * first.
 */
#include "TimelineChart.h"

#include <algorithm>
#include <vector>

#include "core/LinePrinter.h"
#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"
#include "timeline/TimelineText.h"

const QStringList& ChartPageHeader() {
    static const QStringList header = {QString(), QString(), ChartTitle, QString(), QString()};
    return header;
}

QString ChartPageNote(int rangeStart, int first, int last, const QString& note) {
    // Columns count from 1 after rangeStart: with rangeStart 1000, columns 1 .. 100 read "Years
    // 1001 to 1100".
    QString text = QStringLiteral("Years ") + QString::number(rangeStart + first) +
                   QStringLiteral(" to ") + QString::number(rangeStart + last);
    if (!note.isEmpty()) {
        text += QStringLiteral("   ") + note;
    }
    return text;
}

long long ChartStripCount(int yearsPerLine, int rangeStart, int rangeEnd) {
    if (yearsPerLine < 1) {
        return 0;
    }
    // The smallest k >= 1 with k * N + RangeStart > RangeEnd.
    const long long span = static_cast<long long>(rangeEnd) - rangeStart;
    if (span < yearsPerLine) {
        return 1;
    }
    return span / yearsPerLine + 1;
}

int ChartPartWidth(int yearsPerLine, int columnsThatFit) {
    const int fit = std::max(columnsThatFit, 1);
    // Both divisions round up: 300 years with 130 columns fitting gives 3 parts of 100; 250 years
    // with 100 fitting gives 3 parts of width 84, the last holding 82.
    const int parts = (yearsPerLine + fit - 1) / fit;
    return (yearsPerLine + parts - 1) / parts;
}

PagePlan PlanChartPages(qsizetype lineCount, int yearsPerLine, int partWidth, int rangeStart,
                        int rangeEnd, int linesPerPage, const QString& note) {
    PagePlan plan{ChartPageHeader(), {}};
    const long long strips = ChartStripCount(yearsPerLine, rangeStart, rangeEnd);
    // A partWidth outside 1 .. yearsPerLine is pulled inside, so each strip has at least one part.
    partWidth = std::clamp(partWidth, 1, std::max(yearsPerLine, 1));
    // Years are 16-bit, so columns stay far inside int.
    const int parts = (std::max(yearsPerLine, 1) + partWidth - 1) / partWidth;
    // A yearsPerLine below 1 gives no strips and so a plan without pages.
    for (long long strip = 0; strip < strips; ++strip) {
        const int first = static_cast<int>(strip * yearsPerLine) + 1;
        const int last = first + yearsPerLine - 1;
        int part = 1;
        for (int from = first; from <= last; from += partWidth, ++part) {
            const int to = std::min(last, from + partWidth - 1);
            // A reader must not take a part for a strip of fewer years per line.
            QString pageNote = note;
            // Example: 250 years in parts of 84 puts "Strip of 250 years printed in 3 parts: part
            // 2" on the second part's pages.
            if (parts > 1) {
                const QString partText =
                    QStringLiteral("Strip of %1 years printed in %2 parts: part %3")
                        .arg(yearsPerLine)
                        .arg(parts)
                        .arg(part);
                pageNote = note.isEmpty() ? partText : partText + QStringLiteral("   ") + note;
            }
            // Every part prints all lineCount lines through its own column window, so the plan
            // holds one run per part of every strip, in the left-to-right order the lazy lines
            // below rely on.
            plan.AddRun(lineCount, linesPerPage, from, to,
                        ChartPageNote(rangeStart, from, to, pageNote));
        }
    }
    return plan;
}

namespace {

class TimelineLinesForPlan : public PlanLines {
public:
    TimelineLinesForPlan(const TimelineDatabase& db, RecordKind kind, int first)
        : m_lines(db, kind), m_first(std::clamp<qsizetype>(first, 0, m_lines.Count())) {}

    qsizetype Count() const override {
        // With no selected record the source is one empty line, which PlannedPiece prints as an
        // empty piece or a single blank.
        return m_lines.Count() == 0 ? 1 : m_lines.Count() - m_first;
    }

    QString Piece(qsizetype i, int firstColumn, int lastColumn) const override {
        if (m_lines.Count() == 0) {
            return PlannedPiece(QStringView(), firstColumn, lastColumn);
        }
        const qsizetype n = m_first + i;
        // i must be below Count(); the reference lets the line's length be stored once the line is
        // made.
        qsizetype& length = m_lengths[static_cast<size_t>(i)];
        if (firstColumn > 0) {
            // A line that starts right of the columns prints blanks alone, and
            // one known to end left of them a single blank, without being made.
            const long long blanks = m_lines.Blanks(n);
            // The window lies inside the leading blanks: 250 blanks with columns 101 .. 200 give
            // 100 blanks, as PlannedPiece would.
            if (blanks >= lastColumn && lastColumn >= firstColumn) {
                const qsizetype width = lastColumn - firstColumn + 1;
                if (m_blanks.size() != width) {
                    m_blanks = QString(width, QLatin1Char(' '));
                }
                return m_blanks;  // shared, not copied
            }
            // A length kept from an earlier strip further left shows the line ends before this
            // window, which PlannedPiece would print as one blank.
            if (length >= 0 && length < firstColumn) {
                return QStringLiteral(" ");
            }
        }
        const DateRangeLine line = m_lines.Line(n);
        length = static_cast<qsizetype>(line.blanks) + line.rest.size();
        return PlannedPiece(static_cast<qsizetype>(line.blanks), line.rest, firstColumn,
                            lastColumn);
    }

private:
    TimelineLines m_lines;
    qsizetype m_first;
    // The length of each line once made; -1 before. Strips are printed left to
    // right, so a line is made again only for the strips it reaches into.
    mutable std::vector<qsizetype> m_lengths =
        std::vector<qsizetype>(static_cast<size_t>(m_lines.Count() - m_first), -1);
    mutable QString m_blanks;  // the blank piece of the last width asked for
};

class TextThenMore : public PlanLines {
public:
    TextThenMore(const QString& text, std::unique_ptr<PlanLines> more)
        : m_text(text), m_lines(SplitLines(m_text)), m_more(std::move(more)) {}

    qsizetype Count() const override {
        return static_cast<qsizetype>(m_lines.size()) + (m_more ? m_more->Count() : 0);
    }

    QString Piece(qsizetype i, int firstColumn, int lastColumn) const override {
        const auto own = static_cast<qsizetype>(m_lines.size());
        // Indices past the own lines go to more, which must then exist; SplitLines always gives at
        // least one own line.
        return i < own ? PlannedPiece(m_lines[static_cast<size_t>(i)], firstColumn, lastColumn)
                       : m_more->Piece(i - own, firstColumn, lastColumn);
    }

private:
    QString m_text;
    TextLines m_lines;  // into m_text
    std::unique_ptr<PlanLines> m_more;
};

}  // namespace

std::unique_ptr<PlanLines> TimelinePlanLines(const TimelineDatabase& db, RecordKind kind,
                                             int first) {
    return std::make_unique<TimelineLinesForPlan>(db, kind, first);
}

std::unique_ptr<PlanLines> TextThenLines(const QString& text, std::unique_ptr<PlanLines> more) {
    return std::make_unique<TextThenMore>(text, std::move(more));
}

ChartPrintJob::ChartPrintJob(const QString& text, int yearsPerLine, int rangeStart, int rangeEnd,
                             const QString& note)
    : ChartPrintJob(TextThenLines(text), yearsPerLine, rangeStart, rangeEnd, note) {}

ChartPrintJob::ChartPrintJob(std::unique_ptr<PlanLines> lines, int yearsPerLine, int rangeStart,
                             int rangeEnd, const QString& note)
    : m_lines(std::move(lines)),
      m_yearsPerLine(yearsPerLine),
      m_rangeStart(rangeStart),
      m_rangeEnd(rangeEnd),
      m_note(note) {}

long long ChartPrintJob::LayOut(LinePrinter& printer) {
    // Example: 300 years per line with 130 columns fitting gives parts of 100, and the type is
    // fitted again to 100.
    const int partWidth = ChartPartWidth(m_yearsPerLine, printer.FitColumns(m_yearsPerLine));
    if (partWidth < m_yearsPerLine) {
        printer.FitColumns(partWidth);  // the narrower parts may take larger type
    }
    // Lines per page are asked after the last FitColumns call.
    m_plan = PlanChartPages(m_lines->Count(), m_yearsPerLine, partWidth, m_rangeStart, m_rangeEnd,
                            printer.LinesPerPage(ChartBottomZoneTwips), m_note);
    return static_cast<long long>(m_plan.pages.size());
}

bool ChartPrintJob::PrintPages(LinePrinter& printer, UserInterface& ui, long long first,
                               long long last) {
    // Negative page numbers become 0 before the size_t cast; a last beyond the plan is pulled back
    // by PrintPlanPages.
    return PrintPlanPages(m_plan, *m_lines, printer, ui, static_cast<size_t>(std::max(first, 0LL)),
                          static_cast<size_t>(std::max(last, 0LL)),
                          m_progress) == PrintEnd::Printed;
}

bool PrintChart(const QString& text, int yearsPerLine, int rangeStart, int rangeEnd,
                LinePrinter& printer, UserInterface& ui, const ChartProgress& progress,
                const QString& note) {
    // YearsPerLine does not limit its result, so values below the minimum are refused here.
    if (yearsPerLine < MinYearsPerLine) {
        return false;
    }
    ChartPrintJob job(text, yearsPerLine, rangeStart, rangeEnd, note);
    job.SetProgress(progress);
    return job.Print(printer, ui);
}

bool PrintChart(const TimelineDatabase& db, RecordKind kind, int yearsPerLine, LinePrinter& printer,
                UserInterface& ui, const ChartProgress& progress, const QString& note) {
    if (yearsPerLine < MinYearsPerLine) {
        return false;
    }
    ChartPrintJob job(TimelinePlanLines(db, kind), yearsPerLine, db.RangeStart, db.RangeEnd, note);
    job.SetProgress(progress);
    return job.Print(printer, ui);
}

QString YearsPerLineText(const QString& text) {
    return LeftBoxText(text, MinYearsPerLine, MaxYearsPerLine);
}

int YearsPerLine(const QString& text) {
    return RoundHalfEven(TextToNumber(text));
}
