#include "TimelineChart.h"

#include <algorithm>

#include "core/LinePrinter.h"
#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "core/UserInterface.h"

namespace {

// A failed printer call: the printer's own text, then where in the strip it
// happened. Printing goes on with the next step.
void Report(LinePrinter& printer, UserInterface& ui, qsizetype start, qsizetype pos) {
    ui.ShowMessage(printer.ErrorString() + SignForm(start) + SignForm(pos));
}

void Print(LinePrinter& printer, UserInterface& ui, const QString& line, qsizetype start,
           qsizetype pos) {
    if (!printer.PrintLine(line)) {
        Report(printer, ui, start, pos);
    }
}

void Header(LinePrinter& printer, UserInterface& ui, qsizetype start, qsizetype pos) {
    if (!printer.NewPage()) {
        Report(printer, ui, start, pos);
    }
    Print(printer, ui, QString(), start, pos);
    Print(printer, ui, QString(), start, pos);
    Print(printer, ui, ChartTitle, start, pos);
    Print(printer, ui, QString(), start, pos);
    Print(printer, ui, QString(), start, pos);
}

void Strip(const QString& text, int first, int last, LinePrinter& printer, UserInterface& ui,
           const ChartProgress& progress, long long doneBefore, long long total) {
    // Every line, the last one included, ends with a line break.
    const QString lines = text + QLatin1StringView("\r\n");
    Header(printer, ui, 0, 0);
    // start and pos are 1-based positions in lines, as the error message shows them.
    qsizetype start = 0;
    qsizetype pos = -1;
    long long done = 0;
    do {
        start = pos + 2;
        pos = lines.indexOf(QLatin1Char('\r'), start - 1) + 1;
        if (pos > 0) {
            const qsizetype length = pos - start;
            QString piece;
            if (first >= 1 && length >= first) {
                const qsizetype end = std::min<qsizetype>(last, length);
                piece = lines.mid(start - 1 + first - 1, std::max<qsizetype>(end - first + 1, 0));
            } else {
                piece = QStringLiteral(" ");
            }
            Print(printer, ui, piece, start, pos);
            ++done;
            if (progress && done % 256 == 0) {
                progress(doneBefore + done, total);
            }
        }
        if (printer.CurrentY() + ChartBottomZoneTwips > printer.PageHeight()) {
            Header(printer, ui, start, pos);
        }
    } while (pos != 0);
    if (progress) {
        progress(doneBefore + done, total);
    }
}

long long LineCount(const QString& text) {
    return text.count(QLatin1Char('\r')) + 1;
}

}  // namespace

void PrintChartHeader(LinePrinter& printer, UserInterface& ui) {
    Header(printer, ui, 0, 0);
}

void PrintChartStrip(const QString& text, int first, int last, LinePrinter& printer,
                     UserInterface& ui, const ChartProgress& progress) {
    Strip(text, first, last, printer, ui, progress, 0, LineCount(text));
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

bool PrintChart(const QString& text, int yearsPerLine, int rangeStart, int rangeEnd,
                LinePrinter& printer, UserInterface& ui, const ChartProgress& progress) {
    if (yearsPerLine < MinYearsPerLine) {
        return false;
    }
    const long long strips = ChartStripCount(yearsPerLine, rangeStart, rangeEnd);
    const long long linesPerStrip = LineCount(text);
    const long long total = strips * linesPerStrip;
    long long last = 0;
    for (long long strip = 0; strip < strips; ++strip) {
        const long long first = last + 1;
        last = first + yearsPerLine - 1;
        // Years are 16-bit, so columns stay far inside int.
        Strip(text, static_cast<int>(first), static_cast<int>(last), printer, ui, progress,
              strip * linesPerStrip, total);
    }
    if (!printer.EndDoc()) {
        ui.ShowMessage(printer.ErrorString());
    }
    return true;
}

QString YearsPerLineText(const QString& text) {
    return LeftBoxText(text, MinYearsPerLine, MaxYearsPerLine);
}

int YearsPerLine(const QString& text) {
    return RoundHalfEven(TextToNumber(text));
}
