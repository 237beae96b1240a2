/*
 * Splits text into lines and lays those lines out as a plan of pages, then prints a plan through a
 * LinePrinter. SplitLines gives views into the caller's text, AddRun appends runs of pages that
 * each repeat the plan's header, and PlannedPiece cuts a page's column window out of each line.
 * The print loop takes pages in plan order, starting each with NewPage and the header, and asks a
 * PlanLines source for a line's piece only when its page prints it. A printer failure aborts the
 * job and shows its message; progress answering false aborts it quietly.
 */
#include "PagePlan.h"

#include <algorithm>

#include "core/LinePrinter.h"
#include "core/UserInterface.h"

TextLines SplitLines(const QString& text) {
    TextLines lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = all.indexOf(QLatin1Char('\r'), start);
        if (cr < 0) {
            lines.push_back(all.sliced(start));
            return lines;
        }
        lines.push_back(all.sliced(start, cr - start));
        // The character after the CR is skipped as its LF. The min keeps start within the text, so
        // a trailing CR LF (or a lone final CR) leaves start at the end, and the next round pushes
        // one empty line. Example: "a\r\nb" gives "a" and "b".
        start = std::min(cr + 2, all.size());  // past the CR and its LF
    }
}

qsizetype WidestLine(const TextLines& lines) {
    qsizetype widest = 0;
    for (const QStringView line : lines) {
        widest = std::max(widest, line.size());
    }
    return widest;
}

void PagePlan::AddRun(qsizetype lineCount, int linesPerPage, int firstColumn, int lastColumn,
                      const QString& note) {
    // Example: linesPerPage 9 under a five-line header leaves perPage 4; a header as tall as the
    // page still gets one text line.
    const qsizetype perPage = std::max<qsizetype>(linesPerPage - header.size(), 1);
    PlannedPage page{0, 0, firstColumn, lastColumn, note};
    for (;;) {
        // Trace with perPage 4: lineCount 10 gives pages of 4, 4 and 2 lines; lineCount 8 gives 4,
        // 4 and then 0, the header-only page; lineCount 0 gives one page of 0.
        page.lineCount = std::min(perPage, lineCount - page.firstLine);
        pages.push_back(page);
        // A page that is not full ends the run; so does a full one after which
        // nothing is left but the header-only page it leads to.
        if (page.lineCount < perPage) {
            return;
        }
        page.firstLine += perPage;
    }
}

long long PagePlan::TextLineCount() const {
    long long count = 0;
    for (const PlannedPage& page : pages) {
        count += page.lineCount;
    }
    return count;
}

QString PlannedPiece(QStringView line, int firstColumn, int lastColumn) {
    return PlannedPiece(0, line, firstColumn, lastColumn);
}

QString PlannedPiece(qsizetype blanks, QStringView rest, int firstColumn, int lastColumn) {
    blanks = std::max<qsizetype>(blanks, 0);
    const qsizetype size = blanks + rest.size();
    // Column 0 means the whole line, blanks included, and lastColumn is not looked at.
    if (firstColumn == 0) {
        return QString(blanks, QLatin1Char(' ')) + rest;
    }
    if (firstColumn < 1 || size < firstColumn) {
        return QStringLiteral(" ");
    }
    // from and end are 0-based with end exclusive, so columns first .. last become [first - 1,
    // last). Example: blanks 3, rest "abcde", columns 2 .. 6 give from 1 and end 6: two blanks
    // from the blank part, then "abc" from rest.
    const qsizetype from = firstColumn - 1;
    const qsizetype end = std::min<qsizetype>(lastColumn, size);
    QString piece;
    // A window whose lastColumn is below firstColumn yields an empty piece, not the single blank.
    if (end <= from) {
        return piece;
    }
    piece.reserve(end - from);
    if (from < blanks) {
        piece.fill(QLatin1Char(' '), std::min(end, blanks) - from);
    }
    if (end > blanks) {
        const qsizetype restFrom = std::max(from, blanks) - blanks;
        piece += rest.sliced(restFrom, end - blanks - restFrom);
    }
    return piece;
}

namespace {

PrintEnd Fail(LinePrinter& printer, UserInterface& ui) {
    QString error = printer.ErrorString();
    if (error.isEmpty()) {
        error = QStringLiteral("The printer reported an error.");
    }
    printer.Abort();
    ui.ShowMessage(error);
    return PrintEnd::Failed;
}

PrintEnd Cancel(LinePrinter& printer) {
    printer.Abort();
    return PrintEnd::Cancelled;
}

bool SameColumns(const PlannedPage& a, const PlannedPage& b) {
    return a.firstColumn == b.firstColumn && a.lastColumn == b.lastColumn;
}

}  // namespace

PrintEnd PrintPlan(const PagePlan& plan, const TextLines& lines, LinePrinter& printer,
                   UserInterface& ui, const PrintProgress& progress) {
    // The page count passed as last is pulled back to the last index; an empty plan prints no page
    // but still ends the document.
    return PrintPlanPages(plan, lines, printer, ui, 0, plan.pages.size(), progress);
}

PrintEnd PrintPlanPages(const PagePlan& plan, const TextLines& lines, LinePrinter& printer,
                        UserInterface& ui, size_t first, size_t last,
                        const PrintProgress& progress) {
    // The TextPlanLines wrapper only refers to lines and lives until this call returns.
    return PrintPlanPages(plan, TextPlanLines(lines), printer, ui, first, last, progress);
}

PrintEnd PrintPlanPages(const PagePlan& plan, const PlanLines& lines, LinePrinter& printer,
                        UserInterface& ui, size_t first, size_t last,
                        const PrintProgress& progress) {
    last = std::min(last, plan.pages.empty() ? 0 : plan.pages.size() - 1);
    long long total = 0;
    // The total is summed only when progress is wanted, and counts the lines of the chosen pages
    // alone.
    for (size_t p = first; progress && p <= last && p < plan.pages.size(); ++p) {
        total += plan.pages[p].lineCount;
    }
    long long done = 0;
    if (first > 0) {
        // Pages are numbered from 1, so the page at index 4 is numbered 5, as in the whole plan.
        printer.SetFirstPageNumber(static_cast<long long>(first) + 1);
    }
    // note starts empty, so a first page without a note sends none to the printer.
    QString note;
    for (size_t p = first; p <= last && p < plan.pages.size(); ++p) {
        const PlannedPage& page = plan.pages[p];
        if (page.note != note) {
            note = page.note;
            printer.SetPageNote(note);
        }
        if (!printer.NewPage()) {
            return Fail(printer, ui);
        }
        for (const QString& line : plan.header) {
            if (!printer.PrintLine(line)) {
                return Fail(printer, ui);
            }
        }
        for (qsizetype i = page.firstLine; i < page.firstLine + page.lineCount; ++i) {
            if (!printer.PrintLine(lines.Piece(i, page.firstColumn, page.lastColumn))) {
                return Fail(printer, ui);
            }
            ++done;
            // Example: a run of 600 lines reports at 256 and 512, then at 600 when the run ends.
            if (progress && done % 256 == 0 && !progress(done, total)) {
                return Cancel(printer);
            }
        }
        // p == last is tested first, so pages[p + 1] is read only when p < last, which the loop
        // keeps below the page count.
        const bool runEnds = p == last || !SameColumns(page, plan.pages[p + 1]);
        if (progress && runEnds && !progress(done, total)) {
            return Cancel(printer);
        }
    }
    if (!printer.EndDoc()) {
        return Fail(printer, ui);
    }
    return PrintEnd::Printed;
}
