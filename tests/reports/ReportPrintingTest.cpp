/*
 * Checks PrintReportText against a RecordingPrinter that logs each call as text and a
 * ScriptedUserInterface that keeps the messages it shows. The report text is split at CR LF, each
 * page opens with a page call and five header lines, and every piece becomes one line call. A
 * finished job logs "end" and shows a "Printed N lines" message. When a line call fails, the
 * function returns -1, the printer logs "abort", and the printer's failure text is shown.
 */
#include <gtest/gtest.h>

#include "reports/ReportPrinting.h"
#include "support/QtPrinting.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedUserInterface.h"

namespace {

// The page call and the five header lines as the recorder logs them; the title sits on the third
// header line.
const QStringList kHeader = {QStringLiteral("page"),  QStringLiteral("line:"),
                             QStringLiteral("line:"), QStringLiteral("line:'Tessaline' "),
                             QStringLiteral("line:"), QStringLiteral("line:")};

// Prefixes each text with "line:", the form in which the recorder logs a printed line, so expected
// call lists can be written from the bare texts.
QStringList Lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) {
        out.append(QStringLiteral("line:") + QLatin1String(t));
    }
    return out;
}

TEST(PrintReport, ThreeLinesWithoutFinalBreak) {
    RecordingPrinter printer;
    ScriptedUserInterface ui;
    // Two CR LF pairs give three pieces, and the value returned is the number of lines printed: 3.
    EXPECT_EQ(PrintReportText(QStringLiteral("a\r\nb\r\nc"), printer, ui), 3);
    EXPECT_EQ(printer.Calls, kHeader + Lines({"a", "b", "c"}) + QStringList{QStringLiteral("end")});
    EXPECT_EQ(ui.Messages(), QStringList{"Printed 3 lines"});
    // The first message shown carries the interface's default title.
    EXPECT_EQ(ui.Log.at(0).Title, UserInterface::DefaultTitle());
}

TEST(PrintReport, FinalBreakPrintsOneEmptyLineMore) {
    RecordingPrinter printer;
    ScriptedUserInterface ui;
    // The text after the final CR LF is an empty line of its own, so "a\r\n" prints "a" and "" and
    // counts 2.
    EXPECT_EQ(PrintReportText(QStringLiteral("a\r\n"), printer, ui), 2);
    EXPECT_EQ(printer.Calls, kHeader + Lines({"a", ""}) + QStringList{QStringLiteral("end")});
    EXPECT_EQ(ui.Messages(), QStringList{"Printed 2 lines"});
}

TEST(PrintReport, EmptyTextPrintsOneEmptyLine) {
    RecordingPrinter printer;
    ScriptedUserInterface ui;
    // A null text still yields one empty line, so the count is 1, not 0.
    EXPECT_EQ(PrintReportText(QString(), printer, ui), 1);
    EXPECT_EQ(ui.Messages(), QStringList{"Printed 1 lines"});
}

TEST(PrintReport, NewPageWhenTheBottomZoneIsReached) {
    // Lines of 240 twips on a page of 3000: the header ends at 1200, and the
    // second report line leaves 1680 + 1500 > 3000, so a header follows it.
    RecordingPrinter printer(3000, 240);
    ScriptedUserInterface ui;
    EXPECT_EQ(PrintReportText(QStringLiteral("a\r\nb\r\nc\r\nd"), printer, ui), 4);
    // Pages() gives bare line texts, so this header has no page call and no "line:" prefix.
    const QStringList header = {"", "", "'Tessaline' ", "", ""};
    ASSERT_EQ(printer.Pages().size(), 3u);
    EXPECT_EQ(printer.Pages()[0], (header + QStringList{"a", "b"}));
    EXPECT_EQ(printer.Pages()[1], (header + QStringList{"c", "d"}));
    // The last line reached the zone too: the document ends with a header page.
    EXPECT_EQ(printer.Pages()[2], header);
    EXPECT_TRUE(printer.Ended());
}

TEST(PrintReport, LongReportKeepsTheBottomZoneOnEveryPage) {
    RecordingPrinter printer;  // A4 by default
    ScriptedUserInterface ui;
    QStringList lines;
    for (int i = 0; i < 40000; ++i) {
        lines.append(QString::number(i));
    }
    // More lines than a 16-bit counter holds: the count must still be right.
    EXPECT_EQ(PrintReportText(lines.join(QStringLiteral("\r\n")), printer, ui), 40000);
    EXPECT_EQ(ui.Messages(), QStringList{"Printed 40000 lines"});
    for (const QStringList& page : printer.Pages()) {
        // Rearranged, this is (lines - 1) * height <= page height - 1500: every line but the last
        // on a page, header lines counted, ends above the 1500-twip bottom zone.
        EXPECT_LE(static_cast<int>(page.size()) * TextLineHeightTwips,
                  A4PageHeightTwips - 1500 + TextLineHeightTwips);
        // Every page, not only the first, opens with the header, whose third line is the title.
        EXPECT_EQ(page.at(2), QStringLiteral("'Tessaline' "));
    }
}

TEST(PrintReport, ErrorStopsAtOnce) {
    struct {
        int failingCall;
        const char* lastCall;
    } const cases[] = {
        {1, "fail:"},   // in the first page header
        {6, "fail:a"},  // on the first report line
        {7, "fail:b"},
    };
    for (const auto& c : cases) {
        RecordingPrinter printer;
        // FailOnLines counts line calls from 1 and leaves the page call out, so call 1 is the
        // first header line and call 6 is the first report line, "a". The recorder logs the
        // failing call as "fail:" plus its text.
        printer.FailOnLines = {c.failingCall};
        ScriptedUserInterface ui;
        EXPECT_EQ(PrintReportText(QStringLiteral("a\r\nb\r\nc"), printer, ui), -1);
        // The job is given up right after the failing call.
        ASSERT_GE(printer.Calls.size(), 2);
        EXPECT_EQ(printer.Calls[printer.Calls.size() - 2], QLatin1String(c.lastCall))
            << c.failingCall;
        EXPECT_EQ(printer.Calls.last(), QStringLiteral("abort")) << c.failingCall;
        EXPECT_FALSE(printer.Calls.contains(QStringLiteral("end"))) << c.failingCall;
        EXPECT_FALSE(printer.Ended());
        // The failure text is the only message, so no "Printed" count follows a failed job.
        EXPECT_EQ(ui.Messages(), QStringList{printer.FailureText}) << c.failingCall;
    }
}

TEST(PrintReport, TypeFitsTheWidestLineOrTheUserIsToldWhatIsCut) {
    struct {
        int columnsThatFit;
        QStringList messages;
    } const cases[] = {
        {100, {QStringLiteral("Printed 3 lines")}},
        {6, {QStringLiteral("Printed 3 lines")}},
        {4,
         {QStringLiteral("The widest line has 6 characters; the paper holds 4, so longer lines "
                         "are cut at the right edge."),
          QStringLiteral("Printed 3 lines")}},
    };
    for (const auto& c : cases) {
        RecordingPrinter printer;
        // ColumnsThatFit is how many columns the recorder says the paper holds for the width it is
        // asked to fit.
        printer.ColumnsThatFit = c.columnsThatFit;
        ScriptedUserInterface ui;
        PrintReportText(QStringLiteral("ab\r\nabcdef\r\nabc"), printer, ui);
        // Fitted records the widths asked for: the widest line, "abcdef", has 6 characters
        // whatever the paper holds.
        EXPECT_EQ(printer.Fitted, std::vector<int>{6});
        // A width equal to the line fits, so 6 gives no warning; with 4, the warning names both
        // numbers and comes before the count.
        EXPECT_EQ(ui.Messages(), c.messages) << c.columnsThatFit;
    }
}

}  // namespace
