/*
 * Prints plain report texts and category lists. Each is split into line views, the type is fitted
 * to the widest line (the title included for lists), and a page plan under a fixed header is
 * printed through PrintPlan. The page length is asked of the printer only after the type has been
 * fitted.
 */
#include "ReportPrinting.h"

#include <algorithm>

#include "core/LinePrinter.h"
#include "core/UserInterface.h"

const QStringList& ReportPageHeader() {
    // Built once on first use; the third of the five lines carries the title.
    static const QStringList header = {QString(), QString(), QStringLiteral("'Tessaline' "),
                                       QString(), QString()};
    return header;
}

namespace {

// Fits the type to the widest line; when even the smallest type cannot hold
// it, the user is told how much of each line the paper shows.
void FitToPage(const TextLines& lines, LinePrinter& printer, UserInterface& ui) {
    const qsizetype widest = WidestLine(lines);
    // The width is capped so it fits an int, and an empty text still asks for one column.
    const int wanted = static_cast<int>(std::min<qsizetype>(widest, 1'000'000));
    const int fit = printer.FitColumns(std::max(wanted, 1));
    if (fit < wanted) {
        ui.ShowMessage(QStringLiteral("The widest line has ") + QString::number(wanted) +
                       QStringLiteral(" characters; the paper holds ") + QString::number(fit) +
                       QStringLiteral(", so longer lines are cut at the right edge."));
    }
}

}  // namespace

PagePlan PlanReportPages(qsizetype lineCount, int linesPerPage) {
    PagePlan plan{ReportPageHeader(), {}};
    plan.AddRun(lineCount, linesPerPage);
    return plan;
}

long long PrintReportLines(const QString& text, LinePrinter& printer, UserInterface& ui) {
    const TextLines lines = SplitLines(text);
    FitToPage(lines, printer, ui);
    const PagePlan plan = PlanReportPages(static_cast<qsizetype>(lines.size()),
                                          printer.LinesPerPage(ReportBottomZoneTwips));
    // Any end but Printed gives -1, so a given-up job reports no count.
    if (PrintPlan(plan, lines, printer, ui) != PrintEnd::Printed) {
        return -1;
    }
    // Wide enough for any text: a long report must not wrap the count around.
    return static_cast<long long>(lines.size());
}

long long PrintReportText(const QString& text, LinePrinter& printer, UserInterface& ui) {
    const long long printed = PrintReportLines(text, printer, ui);
    if (printed >= 0) {
        ui.ShowMessage(QStringLiteral("Printed ") + QString::number(printed) +
                       QStringLiteral(" lines"));
    }
    return printed;
}

bool PrintCategoryList(const QString& title, const QStringList& lines, LinePrinter& printer,
                       UserInterface& ui) {
    // The views point into lines, which the caller keeps for the whole job.
    const TextLines views(lines.begin(), lines.end());
    const qsizetype widest = std::max(title.size(), WidestLine(views));
    // Unlike a report, a list too wide for the paper prints without a warning.
    printer.FitColumns(static_cast<int>(std::min<qsizetype>(widest, 1'000'000)));
    // The header is the title and a blank line, repeated at the top of every page.
    PagePlan plan{{title, QString()}, {}};
    plan.AddRun(lines.size(), printer.LinesPerPage(ReportBottomZoneTwips));
    return PrintPlan(plan, views, printer, ui) == PrintEnd::Printed;
}
