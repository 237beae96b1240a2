// The command line read into a request, in-process: every usage error with its
// exact message, the two rules by which values are read, and --help made from
// the same table as the options.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "app/BatchCommandLine.h"

namespace {

using Outcome = ParsedCommandLine::Outcome;

// Builds the argument list a shell would hand over for simple words: the program name first, then
// the line split at single spaces. An empty line adds nothing, since splitting it would yield one
// empty argument.
ParsedCommandLine Parse(const QString& line) {
    QStringList arguments = {QStringLiteral("tessaline")};
    if (!line.isEmpty()) {
        arguments += line.split(u' ');
    }
    // "''" stands for an empty argument.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^''$")), QString());
    // Only a whole argument of two quotes becomes empty; quotes inside a longer word stay as
    // written.
    return ParseBatchCommandLine(arguments);
}

// Parses a line that must be accepted; on any other outcome the failure shows the line and the
// parser's message, and the test goes on with whatever request the parser left.
BatchRequest Request(const QString& line) {
    const ParsedCommandLine parsed = Parse(line);
    EXPECT_EQ(parsed.What, Outcome::Run) << line.toStdString() << ": " << parsed.Text.toStdString();
    return parsed.Request;
}

// Each case is checked for both the outcome and the exact message, so a wrong text is reported
// even when the line is rightly refused.
TEST(BatchCommandLine, EveryUsageErrorNamesWhatWasWrong) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"--bogus f", "Unknown option 'bogus'."},
        {"--check=x f", "Unexpected value after '--check'."},
        {"--stats f --include", "Missing value after '--include'."},
        {"f g", "no command given"},
        {"--check --stats f", "give one command at a time"},
        {"--import people s.csv f", "--import needs --save-as OUT"},
        {"--export people f", "--export needs OUT.csv and FILE"},
        {"--import people s.csv --save-as o", "--import needs SOURCE and FILE"},
        {"--export people '' f", "the CSV or GEDCOM file name is empty"},
        {"--check", "no data file given"},
        {"--check f g", "give one data file"},
        {"--check ''", "the data file name is empty"},
        // An option that goes with other commands names them, and the options
        // that go with the same ones.
        {"--draw people --pdf o --years 50 f", "--years goes with --chart"},
        {"--stats --pdf o f", "--pdf goes with --chart, --draw, --report or --list"},
        {"--chart people --to 5 f", "--from and --to go with --report or --draw"},
        {"--check --dates f", "--dates, --groupings and --descriptions go with --report"},
        {"--report=people --include=factions=1 f",
         "--include, --exclude, --filter-start, --filter-end and --overlapping go with --stats, "
         "--timeline, --chart, --draw, --html, --contemporaries or --in-year"},
        {"--chart people --svg o f", "--svg, --png, --paper and --landscape go with --draw"},
        {"--chart people --packed f", "--packed goes with --draw or --html"},
        {"--report people --era bc f", "--era goes with --draw or --html"},
        // Strict values.
        {"--timeline planets f", "--timeline takes people or events"},
        {"--export planets o.csv f", "--export takes people or events"},
        {"--list armies f", "--list takes factions, occupations, groups or nations"},
        {"--save-as '' f", "the output file name is empty"},
        {"--import people s.csv --save-as '' f", "the output file name is empty"},
        {"--draw people --pdf '' f", "the output file name is empty"},
        {"--report people --pdf '' f", "the output file name is empty"},
        {"--draw people f", "--draw writes one of --pdf, --svg or --png"},
        {"--draw people --svg o --png p f", "--draw writes one of --pdf, --svg or --png"},
        {"--draw people --pdf o --paper a5 f", "--paper takes a4, a3 or letter"},
        {"--html people o.html --era ad f", "--era takes bc, bce or plain"},
        {"--html people f", "--html needs OUT.html and FILE"},
        {"--contemporaries people f", "--contemporaries needs NAME and FILE"},
        {"--contemporaries planets Ada f", "--contemporaries takes people or events"},
        {"--in-year 17x f", "--in-year '17x': not a whole year from -32768 to 32767"},
        {"--in-year 32768 f", "--in-year '32768': not a whole year from -32768 to 32767"},
        {"--draw people --svg o --landscape f", "--paper and --landscape go with --pdf"},
        {"--draw people --pdf o --from soon f", "--from takes a year"},
        {"--draw people --pdf o --to 12abc f", "--to takes a year"},
        {"--draw people --pdf o --to 32768 f", "--to takes a year"},
        {"--draw people --pdf o --from 1900 --to 1800 f", "--from is after --to"},
        {"--stats --filter-end 18.5 f",
         "--filter-end '18.5': not a whole year from -32768 to 32767"},
        {"--stats --include armies=1 f",
         "--include armies=1: unknown list 'armies' (factions, occupations, groups or nations)"},
        {"--import events s.GED --save-as o f", "a GEDCOM file holds people: use --import people"},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = Parse(QString::fromLatin1(c.line));
        EXPECT_EQ(parsed.What, Outcome::UsageError) << c.line;
        EXPECT_EQ(parsed.Text, QString::fromLatin1(c.message)) << c.line;
    }
}

// A lone file name, a single "-" or nothing starts the desktop program; "--", an unknown short
// option and two words do not. Help is printed even when a command comes with it, as "--check
// --help f" shows.
TEST(BatchCommandLine, DesktopHelpAndVersion) {
    for (const char* line : {"", "f.vd1", "-"}) {
        EXPECT_EQ(Parse(QString::fromLatin1(line)).What, Outcome::Desktop) << line;
    }
    for (const char* line : {"--", "-x", "f g"}) {
        EXPECT_NE(Parse(QString::fromLatin1(line)).What, Outcome::Desktop) << line;
    }
    for (const char* line : {"--help", "-h", "--check --help f", "--version", "-v"}) {
        EXPECT_EQ(Parse(QString::fromLatin1(line)).What, Outcome::Print) << line;
    }
    // The first 18 characters are "tessaline Version " with its trailing space; the number that
    // follows is not checked here.
    EXPECT_EQ(Parse(QStringLiteral("--version")).Text.left(18),
              QStringLiteral("tessaline Version "));
}

// Kind, list, era and paper words are read with case ignored: EVENTS, Groups, BCE and A3 are all
// accepted.
TEST(BatchCommandLine, RequestIsTyped) {
    const BatchRequest timeline = Request(QStringLiteral("--timeline EVENTS f"));
    EXPECT_EQ(timeline.Command, BatchCommand::Timeline);
    EXPECT_EQ(timeline.Kind, RecordKind::Events);
    EXPECT_EQ(timeline.File, QStringLiteral("f"));
    // No selection option was given, so the request carries no selection at all.
    EXPECT_FALSE(timeline.Selection);

    EXPECT_EQ(Request(QStringLiteral("--list Groups f")).List, CategoryKind::Groups);

    const BatchRequest html =
        Request(QStringLiteral("--html events o.html --era BCE --packed --overlapping f"));
    EXPECT_EQ(html.Command, BatchCommand::Html);
    EXPECT_EQ(html.Exchange, QStringLiteral("o.html"));
    EXPECT_EQ(html.Era, YearStyle::Bce);
    EXPECT_TRUE(html.Packed);
    // --overlapping alone is enough to create a selection.
    ASSERT_TRUE(html.Selection);
    // Paints is true for --draw and false for --html and --report.
    EXPECT_FALSE(html.Paints());

    const BatchRequest import = Request(QStringLiteral("--import people s.ged --save-as o f"));
    EXPECT_EQ(import.Command, BatchCommand::Import);
    // For --import the source file goes into Exchange and the file to save into Output.
    EXPECT_EQ(import.Exchange, QStringLiteral("s.ged"));
    EXPECT_EQ(import.Output, QStringLiteral("o"));

    const BatchRequest contemporaries =
        Request(QStringLiteral("--contemporaries events Pact --overlapping f"));
    EXPECT_EQ(contemporaries.Command, BatchCommand::Contemporaries);
    EXPECT_EQ(contemporaries.Kind, RecordKind::Events);
    EXPECT_EQ(contemporaries.Name, QStringLiteral("Pact"));
    EXPECT_EQ(contemporaries.File, QStringLiteral("f"));
    EXPECT_TRUE(contemporaries.Selection);

    // A negative number after --in-year is taken as its value, not as an option.
    const BatchRequest inYear = Request(QStringLiteral("--in-year -500 f"));
    EXPECT_EQ(inYear.Command, BatchCommand::InYear);
    EXPECT_EQ(inYear.Year, -500);

    const BatchRequest draw = Request(
        QStringLiteral("--draw people --pdf o --paper A3 --landscape --from -50 --to 1800 f"));
    EXPECT_EQ(draw.Paper, QPageSize::A3);
    EXPECT_TRUE(draw.Landscape);
    EXPECT_EQ(draw.DrawFrom, -50);
    EXPECT_EQ(draw.DrawTo, 1800);
    EXPECT_TRUE(draw.Paints());
    EXPECT_FALSE(Request(QStringLiteral("--report people f")).Paints());

    const BatchRequest selected = Request(QStringLiteral(
        "--stats --include factions=1 --include nations=Rome --filter-start 1700 --overlapping f"));
    // Two --include options on different lists give two list entries, and --overlapping sets the
    // rule to AnyTimeWithin.
    ASSERT_TRUE(selected.Selection);
    EXPECT_EQ(selected.Selection->Lists.size(), 2);
    EXPECT_EQ(selected.Selection->FilterStart, 1700);
    EXPECT_EQ(selected.Selection->Rule, SpanRule::AnyTimeWithin);
}

// The twins of a window's boxes read text as the boxes do and are never a
// usage error.
TEST(BatchCommandLine, BoxTwinsReadTextAsTheBoxesDo) {
    // Each pair is the text after --years and the width it yields: leading digits are read and the
    // rest ignored (12abc gives 12), no digits gives 10, values are clamped to 10 .. 300 (5 gives
    // 10, 100000 gives 300), and 45.5 rounds to 46.
    const struct {
        const char* years;
        int perLine;
    } chart[] = {{"80", 80}, {"12abc", 12}, {"abc", 10}, {"5", 10}, {"100000", 300}, {"45.5", 46}};
    for (const auto& c : chart) {
        EXPECT_EQ(
            Request(QStringLiteral("--chart people --years %1 f").arg(QLatin1StringView(c.years)))
                .YearsPerLine,
            c.perLine)
            << c.years;
    }
    // Without --years the width is 80.
    EXPECT_EQ(Request(QStringLiteral("--chart people f")).YearsPerLine, 80);

    // --report's --from and --to also take a leading number, fractions kept: 12abc gives 12.0 and
    // 1600.5 stays 1600.5; text with no number gives 0.0, and an absent option leaves no value.
    // --draw's --from and --to refuse such text instead.
    const BatchRequest report =
        Request(QStringLiteral("--report people --from 12abc --to 1600.5 f"));
    EXPECT_EQ(report.ReportFrom, 12.0);
    EXPECT_EQ(report.ReportTo, 1600.5);
    EXPECT_EQ(Request(QStringLiteral("--report people --from abc f")).ReportFrom, 0.0);
    EXPECT_EQ(Request(QStringLiteral("--report people f")).ReportFrom, std::nullopt);
}

// --help comes from the table of options: each of them is in it, as are the
// synopsis and the descriptions.
TEST(BatchCommandLine, HelpNamesEveryOption) {
    // The help text opens with the synopsis lines.
    const QString help = BatchHelpText();
    EXPECT_TRUE(help.startsWith(
        QStringLiteral("Usage: tessaline [FILE]\n       tessaline --check FILE\n")));
    const QStringList names = BatchOptionNames();
    // At least 31 option names come from the table, and each must appear in the help with its two
    // dashes.
    EXPECT_GE(names.size(), 31);
    for (const QString& name : names) {
        EXPECT_TRUE(help.contains(QStringLiteral("--") + name)) << name.toStdString();
    }
    // Spacing is checked exactly: after a short option the description starts at column 23, and a
    // continued description starts at the same column; a longer option pushes its description out,
    // two spaces after it.
    EXPECT_TRUE(help.contains(QStringLiteral(
        "\n  --years N           years per line of the chart (10 .. 300, default 80), read as\n"
        "                      the Print window's box reads it")));
    EXPECT_TRUE(help.contains(
        QStringLiteral("\n  --include LIST=ENTRIES  only these entries of LIST are included;")));
    EXPECT_TRUE(help.contains(QStringLiteral(
        "       tessaline --report people|events [--from YEAR] [--to YEAR] [--dates]\n"
        "                 [--groupings]")));
}

}  // namespace
