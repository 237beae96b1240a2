#pragma once

#include <QString>
#include <QStringList>

#include "PagePlan.h"

class LinePrinter;
class UserInterface;

// Space kept free at the foot of every page, in twips: a line that leaves less
// than this below it starts a new page with its header.
inline constexpr int ReportBottomZoneTwips = 1500;

// The five lines at the top of every report page.
const QStringList& ReportPageHeader();

// The pages of a report of lineCount lines, each page under the report header.
PagePlan PlanReportPages(qsizetype lineCount, int linesPerPage);

// Prints a report text (lines separated by CR LF) on the pages planned for it, in the largest type
// (up to the usual size) in which the widest line fits across the page, and ends the document. A
// printer error stops at once: its text is shown, the job is given up, and the result is -1.
// Otherwise returns the lines printed; any message shown was a warning.
long long PrintReportLines(const QString& text, LinePrinter& printer, UserInterface& ui);
// The same, then tells the user how many lines were printed, as the desktop does.
long long PrintReportText(const QString& text, LinePrinter& printer, UserInterface& ui);

// Prints a category list as its window shows it: the list's title over its
// numbered lines, the title again on every further page. Nothing is said on
// success; a printer error is shown, the job given up, and the result is false.
bool PrintCategoryList(const QString& title, const QStringList& lines, LinePrinter& printer,
                       UserInterface& ui);
