#include "ReportPrinting.h"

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
        error = QStringLiteral("The printer reported an error");
    }
    ui.ShowMessage(error);
    return -1;
}

}  // namespace

long long PrintReportText(const QString& text, LinePrinter& printer, UserInterface& ui) {
    // The appended break ends the last line, so every line is found by its CR;
    // a text that already ends with a break thus prints one empty line more.
    const QString all = text + QStringLiteral("\r\n");
    // Wide enough for any text: a long report must not wrap the count around.
    long long lines = 0;
    qsizetype lineStart = 0;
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
