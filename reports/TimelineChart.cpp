#include "TimelineChart.h"

#include <algorithm>

#include "core/LinePrinter.h"
#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "core/UserInterface.h"

namespace {

// A failed printer call ends the job: one message saying what failed and what
// to do, and the job is given up so that no cut document passes for a whole one.
bool Fail(LinePrinter& printer, UserInterface& ui) {
    QString error = printer.ErrorString();
    if (error.isEmpty()) {
        error = QStringLiteral("The printer reported an error.");
    }
    printer.Abort();
    ui.ShowMessage(error);
    return false;
}

bool Header(LinePrinter& printer) {
    if (!printer.NewPage()) {
        return false;
    }
    const QString lines[] = {QString(), QString(), ChartTitle, QString(), QString()};
    for (const QString& line : lines) {
        if (!printer.PrintLine(line)) {
            return false;
        }
    }
    return true;
}

enum class StripEnd { Done, Failed, Cancelled };

StripEnd Strip(const QString& text, int first, int last, LinePrinter& printer,
               const ChartProgress& progress, long long doneBefore, long long total) {
    if (!Header(printer)) {
        return StripEnd::Failed;
    }
    const qsizetype length = text.size();
    qsizetype start = 0;
    long long done = 0;
    // Every line, the last one included, is followed by a CR LF.
    for (;;) {
        qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        if (cr < 0) {
            cr = length;
        }
        const qsizetype lineLength = cr - start;
        QString piece;
        if (first >= 1 && lineLength >= first) {
            const qsizetype end = std::min<qsizetype>(last, lineLength);
            piece = text.mid(start + first - 1, std::max<qsizetype>(end - first + 1, 0));
        } else {
            piece = QStringLiteral(" ");
        }
        if (!printer.PrintLine(piece)) {
            return StripEnd::Failed;
        }
        ++done;
        if (progress && done % 256 == 0 && !progress(doneBefore + done, total)) {
            return StripEnd::Cancelled;
        }
        if (printer.CurrentY() + ChartBottomZoneTwips > printer.PageHeight()) {
            if (!Header(printer)) {
                return StripEnd::Failed;
            }
        }
        if (cr >= length) {
            break;
        }
        start = cr + 2;  // past the CR and its LF
    }
    // The test after the line break appended to the last line finds no line.
    if (printer.CurrentY() + ChartBottomZoneTwips > printer.PageHeight() && !Header(printer)) {
        return StripEnd::Failed;
    }
    if (progress && !progress(doneBefore + done, total)) {
        return StripEnd::Cancelled;
    }
    return StripEnd::Done;
}

long long LineCount(const QString& text) {
    return text.count(QLatin1Char('\r')) + 1;
}

}  // namespace

bool PrintChartHeader(LinePrinter& printer, UserInterface& ui) {
    return Header(printer) || Fail(printer, ui);
}

bool PrintChartStrip(const QString& text, int first, int last, LinePrinter& printer,
                     UserInterface& ui, const ChartProgress& progress) {
    switch (Strip(text, first, last, printer, progress, 0, LineCount(text))) {
        case StripEnd::Done:
            return true;
        case StripEnd::Failed:
            return Fail(printer, ui);
        case StripEnd::Cancelled:
            printer.Abort();
            return false;
    }
    return false;
}

QString ChartPageNote(int rangeStart, int first, int last, const QString& note) {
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

bool PrintChart(const QString& text, int yearsPerLine, int rangeStart, int rangeEnd,
                LinePrinter& printer, UserInterface& ui, const ChartProgress& progress,
                const QString& note) {
    if (yearsPerLine < MinYearsPerLine) {
        return false;
    }
    // A strip wider than the page even in the smallest type is printed in
    // parts side by side, so that no column is lost.
    const int fit = std::max(printer.FitColumns(yearsPerLine), 1);
    const int parts = (yearsPerLine + fit - 1) / fit;
    const int partWidth = (yearsPerLine + parts - 1) / parts;
    if (parts > 1) {
        printer.FitColumns(partWidth);  // the narrower parts may take larger type
    }
    const long long strips = ChartStripCount(yearsPerLine, rangeStart, rangeEnd);
    const long long linesPerStrip = LineCount(text);
    const long long total = strips * parts * linesPerStrip;
    long long done = 0;
    long long last = 0;
    for (long long strip = 0; strip < strips; ++strip) {
        const long long first = last + 1;
        last = first + yearsPerLine - 1;
        for (long long from = first; from <= last; from += partWidth) {
            const long long to = std::min(last, from + partWidth - 1);
            // Years are 16-bit, so columns stay far inside int.
            printer.SetPageNote(
                ChartPageNote(rangeStart, static_cast<int>(from), static_cast<int>(to), note));
            switch (Strip(text, static_cast<int>(from), static_cast<int>(to), printer, progress,
                          done, total)) {
                case StripEnd::Done:
                    break;
                case StripEnd::Failed:
                    return Fail(printer, ui);
                case StripEnd::Cancelled:
                    printer.Abort();
                    return false;
            }
            done += linesPerStrip;
        }
    }
    if (!printer.EndDoc()) {
        return Fail(printer, ui);
    }
    return true;
}

QString YearsPerLineText(const QString& text) {
    return LeftBoxText(text, MinYearsPerLine, MaxYearsPerLine);
}

int YearsPerLine(const QString& text) {
    return RoundHalfEven(TextToNumber(text));
}
