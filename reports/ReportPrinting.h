#pragma once

#include <QString>

class LinePrinter;
class UserInterface;

// Space kept free at the foot of every page, in twips: a line that leaves less
// than this below it starts a new page with its header.
inline constexpr int ReportBottomZoneTwips = 1500;

// Prints a report text (lines separated by CR LF) line by line, with the page
// header on every page, ends the document and tells the user how many lines
// were printed. A printer error stops at once: its text is shown, the document
// is not ended, and the result is -1. Otherwise returns the lines printed.
long long PrintReportText(const QString& text, LinePrinter& printer, UserInterface& ui);
