#include "ReportPrinting.h"

#include <algorithm>

#include "core/LinePrinter.h"
#include "core/UserInterface.h"

namespace {

bool PrintPageHeader(LinePrinter& printer) {
    if (!printer.NewPage()) {
        return false;
    }
    const QString lines[] = {QString(), QString(), QStringLiteral("'Tessaline' "), QString(),
                             QString()};
    for (const QString& line : lines) {
        if (!printer.PrintLine(line)) {
            return false;
        }
    }
    return true;
}

long long Fail(LinePrinter& printer, UserInterface& ui) {
    QString error = printer.ErrorString();
    if (error.isEmpty()) {
        error = QStringLiteral("The printer reported an error.");
    }
    printer.Abort();
    ui.ShowMessage(error);
    return -1;
}

}  // namespace

qsizetype WidestLine(const QString& text) {
    qsizetype widest = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype end = cr < 0 ? text.size() : cr;
        widest = std::max(widest, end - start);
        if (cr < 0) {
            return widest;
        }
        start = cr + 2;
    }
}

namespace {

// Fits the type to the widest line; when even the smallest type cannot hold
// it, the user is told how much of each line the paper shows.
void FitToPage(const QString& text, LinePrinter& printer, UserInterface& ui) {
    const qsizetype widest = WidestLine(text);
    const int wanted = static_cast<int>(std::min<qsizetype>(widest, 1'000'000));
    const int fit = printer.FitColumns(std::max(wanted, 1));
    if (fit < wanted) {
        ui.ShowMessage(QStringLiteral("The widest line has ") + QString::number(wanted) +
                       QStringLiteral(" characters; the paper holds ") + QString::number(fit) +
                       QStringLiteral(", so longer lines are cut at the right edge."));
    }
}

}  // namespace

long long PrintReportText(const QString& text, LinePrinter& printer, UserInterface& ui) {
    // The appended break ends the last line, so every line is found by its CR;
    // a text that already ends with a break thus prints one empty line more.
    const QString all = text + QStringLiteral("\r\n");
    // Wide enough for any text: a long report must not wrap the count around.
    long long lines = 0;
    qsizetype lineStart = 0;
    FitToPage(text, printer, ui);
    if (!PrintPageHeader(printer)) {
        return Fail(printer, ui);
    }
    for (;;) {
        ++lines;
        const qsizetype cr = all.indexOf(QLatin1Char('\r'), lineStart);
        if (cr >= 0) {
            if (!printer.PrintLine(all.mid(lineStart, cr - lineStart))) {
                return Fail(printer, ui);
            }
            lineStart = cr + 2;  // past the CR and its LF
        }
        if (printer.CurrentY() + ReportBottomZoneTwips > printer.PageHeight()) {
            if (!PrintPageHeader(printer)) {
                return Fail(printer, ui);
            }
        }
        if (cr < 0) {
            break;
        }
    }
    --lines;  // the last pass found no line
    if (!printer.EndDoc()) {
        return Fail(printer, ui);
    }
    ui.ShowMessage(QStringLiteral("Printed ") + QString::number(lines) + QStringLiteral(" lines"));
    return lines;
}

namespace {

bool FailedList(LinePrinter& printer, UserInterface& ui) {
    Fail(printer, ui);
    return false;
}

}  // namespace

bool PrintCategoryList(const QString& title, const QStringList& lines, LinePrinter& printer,
                       UserInterface& ui) {
    qsizetype widest = title.size();
    for (const QString& line : lines) {
        widest = std::max(widest, line.size());
    }
    printer.FitColumns(static_cast<int>(std::min<qsizetype>(widest, 1'000'000)));
    auto header = [&] {
        return printer.NewPage() && printer.PrintLine(title) && printer.PrintLine(QString());
    };
    if (!header()) {
        return FailedList(printer, ui);
    }
    for (const QString& line : lines) {
        if (!printer.PrintLine(line)) {
            return FailedList(printer, ui);
        }
        if (printer.CurrentY() + ReportBottomZoneTwips > printer.PageHeight() && !header()) {
            return FailedList(printer, ui);
        }
    }
    if (!printer.EndDoc()) {
        return FailedList(printer, ui);
    }
    return true;
}
