/*
 * Turns the program's arguments into a ParsedCommandLine and runs a parsed request, all driven by
 * one table of options. ParseBatchCommandLine first decides between the desktop program and batch
 * mode. It then registers every table row with QCommandLineParser, finds the single command given,
 * takes off the positional files, checks each option that was set against the command, and applies
 * that option's read rule to a shared Reading. Selection words are gathered and parsed together
 * afterwards, and CheckTogether rejects combinations. The same table builds the --help text and
 * the misplaced-option messages, and OptionOf finds the Run function that RunBatchCommand calls.
 */
#include "BatchCommandLine.h"

#include <QCommandLineParser>

#include <algorithm>
#include <optional>

#include "BatchCommands.h"
#include "TessalineVersion.h"
#include "core/TextColumns.h"
#include "reports/TimelineChart.h"

using namespace Qt::StringLiterals;

namespace {

// What reading the options builds: the request, and the selection words, which
// are checked together once all are read.
struct Reading {
    // Filled in place by the read rules; ParseBatchCommandLine returns a copy of it once every
    // check has passed.
    BatchRequest Request;
    // Only gathered here; ParseSelection turns these words into request.Selection, and only when
    // at least one of them was given.
    SelectionArguments Selection;
};

// How an option's value goes into the request with one command. A message
// back is a usage error.
using ReadRule = std::optional<QString> (*)(const QString& option, const QString& value,
                                            Reading& reading);

// Pairs a command with the rule that reads the option's value when that command runs. An option
// that is set but has no pair for the chosen command is reported through Misplaced.
struct OptionUse {
    BatchCommand Command;
    ReadRule Read;
};

// One option of the command line. A command option names the command it gives
// and the function that runs it; every option lists the commands it goes with
// and the rule by which each reads its value.
struct BatchOption {
    // Used without the dashes: as the QCommandLineParser name, for isSet and value lookups, and in
    // messages with "--" put in front.
    QString Name{};
    QString Value{};  // the value's name; empty for a flag
    QList<OptionUse> Uses{};
    // Set only on command rows. Each row that has it also sets Run, so OptionOf(command).Run is
    // never null for a command found in the table.
    std::optional<BatchCommand> Gives{};
    int (*Run)(const BatchRequest&) = nullptr;
    QString Before{};  // a command that names something before FILE: the message without it
    // Pointer to a member: the first of the two positional arguments is stored through it. Only
    // --contemporaries changes it, to Name; the other commands that set Before keep Exchange.
    QString BatchRequest::*BeforeInto = &BatchRequest::Exchange;  // where that goes
    QStringList Synopsis{};  // a command's lines under Usage in --help
    QString Label{};         // the option as --help shows it, when not its name and value
    QString Help{};          // its description in --help; empty when another entry tells it
    QString Heading{};       // the section of --help that starts with this option
    // When true, every occurrence is passed to the rule, in the order given, through
    // parser.values; otherwise only parser.value, the last one, is read.
    bool Repeats = false;    // every value counts, not only the last
};

// --- The rules by which values are read --------------------------------------
//
// Two rules are meant. The twins of a window's boxes (--report's --from and
// --to, --chart's --years) read text as those boxes do: the number the text
// starts with (abc is 0, 12abc is 12), then held within the box's bounds.
// Every other option is strict: a bad value is a usage error naming the option.

std::optional<QString> Nothing(const QString&, const QString&, Reading&) {
    // For options whose presence alone picks the command, such as --check and --stats; the value,
    // empty for a flag, is ignored.
    return std::nullopt;
}

// Made once per bool member, such as Set<&BatchRequest::Dates>, so one template serves every flag.
// Flags receive an empty value, which is ignored.
template <bool BatchRequest::*Field>
std::optional<QString> Set(const QString&, const QString&, Reading& reading) {
    reading.Request.*Field = true;
    return std::nullopt;
}

// A file the command writes: named, never empty.
template <QString BatchRequest::*Field>
std::optional<QString> OutputName(const QString&, const QString& value, Reading& reading) {
    // For example, --pdf "" is a usage error here rather than a failure later when the file is
    // opened.
    if (value.isEmpty()) {
        return u"the output file name is empty"_s;
    }
    reading.Request.*Field = value;
    return std::nullopt;
}

std::optional<QString> PeopleOrEvents(const QString& option, const QString& value,
                                      Reading& reading) {
    // Comparison is made on the lowered text, so People and EVENTS are accepted too. The message
    // names the option that was given, for example "--chart takes people or events".
    const QString kind = value.toLower();
    if (kind == u"people"_s) {
        reading.Request.Kind = RecordKind::People;
    } else if (kind == u"events"_s) {
        reading.Request.Kind = RecordKind::Events;
    } else {
        return u"--"_s + option + u" takes people or events"_s;
    }
    return std::nullopt;
}

std::optional<QString> CategoryName(const QString& option, const QString& value, Reading& reading) {
    // CategoryNamed decides which words are accepted; on a match the optional is unwrapped into
    // List, otherwise the option's message lists the four names.
    if (const std::optional<CategoryKind> list = CategoryNamed(value)) {
        reading.Request.List = *list;
        return std::nullopt;
    }
    return u"--"_s + option + u" takes factions, occupations, groups or nations"_s;
}

// The Report Writer's year boxes: the number rule; the date range holds them
// once the file is loaded.
template <std::optional<double> BatchRequest::*Field>
std::optional<QString> BoxYear(const QString&, const QString& value, Reading& reading) {
    // Never a usage error: any text becomes whatever TextToNumber makes of it. Keeping the year
    // within the date range happens after loading, not here.
    reading.Request.*Field = TextToNumber(value);
    return std::nullopt;
}

// The Print window's years per line: the number rule, held within 10 .. 300.
std::optional<QString> BoxYearsPerLine(const QString&, const QString& value, Reading& reading) {
    // Also never a usage error; bringing the number into range is left to YearsPerLineText and
    // YearsPerLine.
    reading.Request.YearsPerLine = YearsPerLine(YearsPerLineText(value));
    return std::nullopt;
}

// The strict rule for --draw's --from and --to. toInt must take all of the trimmed text, so
// "12abc" or "1900.5" fails, and the year must lie within MinFileNumber .. MaxFileNumber. The
// field stays unset on failure.
template <std::optional<int> BatchRequest::*Field>
std::optional<QString> WholeYear(const QString& option, const QString& value, Reading& reading) {
    bool ok = false;
    // Trimming allows " 1800 " but leaves inner blanks, so "18 00" still fails.
    const int year = value.trimmed().toInt(&ok);
    if (!ok || year < MinFileNumber || year > MaxFileNumber) {
        return u"--"_s + option + u" takes a year"_s;
    }
    reading.Request.*Field = year;
    return std::nullopt;
}

// --in-year: strict, any year a record can hold.
std::optional<QString> YearAsked(const QString&, const QString& value, Reading& reading) {
    bool ok = false;
    // The year is stored before it is checked; on failure the whole request is thrown away with
    // the usage error, so the stored value never reaches a command.
    reading.Request.Year = value.trimmed().toInt(&ok);
    if (!ok || reading.Request.Year < MinFileNumber || reading.Request.Year > MaxFileNumber) {
        return u"--in-year '"_s + value + u"': not a whole year from -32768 to 32767"_s;
    }
    return std::nullopt;
}

std::optional<QString> EraWord(const QString&, const QString& value, Reading& reading) {
    // YearStyleFromWord decides which words are accepted; an empty optional means the word matched
    // no style.
    const std::optional<YearStyle> style = YearStyleFromWord(value);
    if (!style) {
        return u"--era takes bc, bce or plain"_s;
    }
    reading.Request.Era = *style;
    return std::nullopt;
}

std::optional<QString> PaperSize(const QString&, const QString& value, Reading& reading) {
    // Case is ignored, so A4 and Letter are accepted; the enum value is stored in Paper, which
    // CheckTogether later tests for being set.
    const QString name = value.toLower();
    if (name == u"a4"_s) {
        reading.Request.Paper = QPageSize::A4;
    } else if (name == u"a3"_s) {
        reading.Request.Paper = QPageSize::A3;
    } else if (name == u"letter"_s) {
        reading.Request.Paper = QPageSize::Letter;
    } else {
        return u"--paper takes a4, a3 or letter"_s;
    }
    return std::nullopt;
}

// The selection words are checked together (ParseSelection) once all are read.
std::optional<QString> Include(const QString&, const QString& value, Reading& reading) {
    // A repeatable option: each --include adds one entry in command-line order, so several for the
    // same list can add up when ParseSelection reads them.
    reading.Selection.Includes.append(value);
    return std::nullopt;
}

std::optional<QString> Exclude(const QString&, const QString& value, Reading& reading) {
    reading.Selection.Excludes.append(value);
    return std::nullopt;
}

std::optional<QString> FilterStart(const QString&, const QString& value, Reading& reading) {
    // A single value: only the last --filter-start reaches here. Whether it is a whole year is
    // judged by ParseSelection, not by this rule.
    reading.Selection.FilterStart = value;
    return std::nullopt;
}

std::optional<QString> FilterEnd(const QString&, const QString& value, Reading& reading) {
    reading.Selection.FilterEnd = value;
    return std::nullopt;
}

std::optional<QString> Overlapping(const QString&, const QString&, Reading& reading) {
    // A flag: its value is empty and ignored; it only marks that the span test should take
    // overlaps.
    reading.Selection.Overlapping = true;
    return std::nullopt;
}

// --- The table ---------------------------------------------------------------

using enum BatchCommand;

// The seven commands that accept the selection options, all with the same rule. The selection rows
// share this exact list, which is why Misplaced names all five of them together.
QList<OptionUse> WithSelection(ReadRule read) {
    return {{Stats, read}, {Timeline, read},       {Chart, read}, {Draw, read},
            {Html, read},  {Contemporaries, read}, {InYear, read}};
}

// Every option, in the order of --help. A new command is a row here and its
// Run function; a new option is a row here.
const QList<BatchOption>& Options() {
    // Built once, on the first call, and kept for the program's life. The row order sets the order
    // of --help, which rows count as neighbours in Misplaced, and the order in which values are
    // read.
    static const QList<BatchOption> options = {
        {.Name = u"check"_s,
         .Uses = {{Check, Nothing}},
         .Gives = Check,
         .Run = RunCheckCommand,
         .Synopsis = {u"--check FILE"_s},
         .Label = u"--check FILE"_s,
         .Help = u"load FILE; exit 0 silently when it is good"_s},
        {.Name = u"stats"_s,
         .Uses = {{Stats, Nothing}},
         .Gives = Stats,
         .Run = RunStatsCommand,
         .Synopsis = {u"--stats [SELECTION] FILE"_s},
         .Label = u"--stats FILE"_s,
         .Help = u"the statistics window's four lines after loading"_s},
        {.Name = u"timeline"_s,
         .Value = u"KIND"_s,
         .Uses = {{Timeline, PeopleOrEvents}},
         .Gives = Timeline,
         .Run = RunTimelineCommand,
         .Synopsis = {u"--timeline people|events [SELECTION] FILE"_s},
         .Help = u"the text of the people or events timeline view"_s},
        {.Name = u"chart"_s,
         .Value = u"KIND"_s,
         .Uses = {{Chart, PeopleOrEvents}},
         .Gives = Chart,
         .Run = RunChartCommand,
         .Synopsis = {u"--chart people|events [--years N] [--pdf OUT] [SELECTION] FILE"_s},
         .Help = u"the printed timeline chart, as text pages (form feed between\n"
                 u"pages) or, with --pdf OUT, as a PDF file"_s},
        {.Name = u"years"_s,
         .Value = u"N"_s,
         .Uses = {{Chart, BoxYearsPerLine}},
         .Help = u"years per line of the chart (10 .. 300, default 80), read as\n"
                 u"the Print window's box reads it: the number the text starts\n"
                 u"with (abc is 0, 12abc is 12), brought within 10 .. 300 (5 is\n"
                 u"10, 100000 is 300)"_s},
        {.Name = u"report"_s,
         .Value = u"KIND"_s,
         .Uses = {{Report, PeopleOrEvents}},
         .Gives = Report,
         .Run = RunReportCommand,
         .Synopsis = {u"--report people|events [--from YEAR] [--to YEAR] [--dates]\n"
                      u"[--groupings] [--descriptions] [--pdf OUT] FILE"_s},
         .Help = u"the report writer's text; years default to the date range;\n"
                 u"--from and --to are read as the Report Writer's year boxes\n"
                 u"read them (abc is 0, 12abc is 12), then kept within the range"_s},
        {.Name = u"list"_s,
         .Value = u"NAME"_s,
         .Uses = {{List, CategoryName}},
         .Gives = List,
         .Run = RunListCommand,
         .Synopsis = {u"--list factions|occupations|groups|nations [--pdf OUT] FILE"_s},
         .Help = u"the lines of a category list window"_s},
        {.Name = u"draw"_s,
         .Value = u"KIND"_s,
         .Uses = {{Draw, PeopleOrEvents}},
         .Gives = Draw,
         .Run = RunDrawCommand,
         .Synopsis = {u"--draw people|events (--pdf|--svg|--png) OUT [--paper a4|a3|letter]\n"
                      u"[--landscape] [--packed] [--from YEAR] [--to YEAR]\n"
                      u"[--era bc|bce|plain] FILE"_s},
         .Help = u"the drawn chart: a PDF wall chart (A4 unless --paper, portrait\n"
                 u"unless --landscape), or the whole chart as SVG or PNG;\n"
                 u"--packed fills rows, --from and --to limit the years (whole\n"
                 u"years; anything else is a usage error); --era writes years\n"
                 u"as 500 BC and AD 500 (bc, the default), 500 BCE and 500 CE\n"
                 u"(bce) or -500 and 500 (plain)"_s},
        {.Name = u"pdf"_s,
         .Value = u"OUT"_s,
         .Uses = {{Chart, OutputName<&BatchRequest::Pdf>},
                  {Draw, OutputName<&BatchRequest::Pdf>},
                  {Report, OutputName<&BatchRequest::Pdf>},
                  {List, OutputName<&BatchRequest::Pdf>}},
         .Help = u"with --report or --list: write what Print prints as the\n"
                 u"PDF file OUT"_s},
        // Told under --report and --draw.
        {.Name = u"from"_s,
         .Value = u"YEAR"_s,
         .Uses = {{Report, BoxYear<&BatchRequest::ReportFrom>},
                  {Draw, WholeYear<&BatchRequest::DrawFrom>}}},
        {.Name = u"to"_s,
         .Value = u"YEAR"_s,
         .Uses = {{Report, BoxYear<&BatchRequest::ReportTo>},
                  {Draw, WholeYear<&BatchRequest::DrawTo>}}},
        // Told in the synopsis of --report.
        {.Name = u"dates"_s, .Uses = {{Report, Set<&BatchRequest::Dates>}}},
        {.Name = u"groupings"_s, .Uses = {{Report, Set<&BatchRequest::Groupings>}}},
        {.Name = u"descriptions"_s, .Uses = {{Report, Set<&BatchRequest::Descriptions>}}},
        {.Name = u"save-as"_s,
         .Value = u"OUT"_s,
         .Uses = {{SaveAs, OutputName<&BatchRequest::Output>},
                  {Import, OutputName<&BatchRequest::Output>}},
         .Gives = SaveAs,
         .Run = RunSaveAsCommand,
         .Synopsis = {u"--save-as OUT FILE"_s},
         .Help = u"load FILE and save it again as OUT"_s},
        {.Name = u"export"_s,
         .Value = u"KIND"_s,
         .Uses = {{Export, PeopleOrEvents}},
         .Gives = Export,
         .Run = RunExportCommand,
         .Before = u"--export needs OUT.csv and FILE"_s,
         .Synopsis = {u"--export people|events OUT.csv FILE"_s},
         .Help = u"all people or events of FILE as CSV in OUT.csv; a name,\n"
                 u"description or list name that starts with =, +, -, @, a tab\n"
                 u"or a carriage return is written after an apostrophe ('), so\n"
                 u"that a spreadsheet shows it as text, not as a formula"_s},
        {.Name = u"html"_s,
         .Value = u"KIND"_s,
         .Uses = {{Html, PeopleOrEvents}},
         .Gives = Html,
         .Run = RunHtmlCommand,
         .Before = u"--html needs OUT.html and FILE"_s,
         .Synopsis = {u"--html people|events OUT.html [--era bc|bce|plain] [--packed]\n"
                      u"[SELECTION] FILE"_s},
         .Help = u"the selected people or events of FILE as one web page,\n"
                 u"OUT.html, that shows them as a chart in any browser on its\n"
                 u"own, offline; --era writes years as 500 BC and AD 500 (bc,\n"
                 u"the default), 500 BCE and 500 CE (bce) or -500 (plain);\n"
                 u"--packed opens it with packed rows"_s},
        {.Name = u"import"_s,
         .Value = u"KIND"_s,
         .Uses = {{Import, PeopleOrEvents}},
         .Gives = Import,
         .Run = RunImportCommand,
         .Before = u"--import needs SOURCE and FILE"_s,
         .Synopsis = {u"--import people|events SOURCE.csv --save-as OUT FILE"_s,
                      u"--import people SOURCE.ged --save-as OUT FILE"_s},
         .Help = u"FILE with the people or events of a CSV file (or the people\n"
                 u"of a GEDCOM file) added, saved as OUT; FILE is unchanged;\n"
                 u"one such apostrophe is taken off again"_s},
        {.Name = u"contemporaries"_s,
         .Value = u"KIND"_s,
         .Uses = {{Contemporaries, PeopleOrEvents}},
         .Gives = Contemporaries,
         .Run = RunContemporariesCommand,
         .Before = u"--contemporaries needs NAME and FILE"_s,
         .BeforeInto = &BatchRequest::Name,
         .Synopsis = {u"--contemporaries people|events NAME [SELECTION] FILE"_s},
         .Help = u"who lived at the same time as the person or event NAME\n"
                 u"(whole name, case ignored; when several have it, the first\n"
                 u"in FILE, and standard error says how many): the selected\n"
                 u"people, then events, whose years share at least one year\n"
                 u"with its own, longest overlap first, ties in file order; as\n"
                 u"CSV written as --export writes it, with the columns kind,\n"
                 u"name, year1, year2, overlap_from, overlap_to, overlap_years"_s},
        {.Name = u"in-year"_s,
         .Value = u"YEAR"_s,
         .Uses = {{InYear, YearAsked}},
         .Gives = InYear,
         .Run = RunInYearCommand,
         .Synopsis = {u"--in-year YEAR [SELECTION] FILE"_s},
         .Help = u"the selected people, then events, whose years hold YEAR (a\n"
                 u"whole year), in file order, as the same CSV"_s},
        // Read before any command; see ParseBatchCommandLine.
        {.Name = u"help"_s, .Label = u"--help, --version"_s, .Help = u"this text; the version"_s},
        {.Name = u"version"_s},
        {.Name = u"include"_s,
         .Value = u"LIST=ENTRIES"_s,
         .Uses = WithSelection(Include),
         .Help = u"only these entries of LIST are included; LIST is factions,\n"
                 u"occupations, groups or nations, ENTRIES a comma-separated list\n"
                 u"of entry numbers 1 .. 20 and entry names (every entry of that\n"
                 u"name, case ignored); the --include of one list add up"_s,
         .Heading =
             u"SELECTION, with --stats, --timeline, --chart, --draw, --html, --contemporaries\n"
             u"and --in-year: which records count."_s,
         .Repeats = true},
        {.Name = u"exclude"_s,
         .Value = u"LIST=ENTRIES"_s,
         .Uses = WithSelection(Exclude),
         .Help = u"these entries are not included (after every --include)"_s,
         .Repeats = true},
        {.Name = u"filter-start"_s,
         .Value = u"YEAR"_s,
         .Uses = WithSelection(FilterStart),
         .Label = u"--filter-start YEAR, --filter-end YEAR"_s,
         .Help = u"the span of years (default: the file's);\n"
                 u"whole years, anything else is a usage error"_s},
        {.Name = u"filter-end"_s, .Value = u"YEAR"_s, .Uses = WithSelection(FilterEnd)},
        {.Name = u"overlapping"_s,
         .Uses = WithSelection(Overlapping),
         .Help = u"a record lying at any time within the span counts, not only\n"
                 u"one lying wholly within it"_s},
        // Told under --draw and --html and in their synopses.
        {.Name = u"era"_s, .Value = u"STYLE"_s, .Uses = {{Draw, EraWord}, {Html, EraWord}}},
        {.Name = u"svg"_s, .Value = u"OUT"_s, .Uses = {{Draw, OutputName<&BatchRequest::Svg>}}},
        {.Name = u"png"_s, .Value = u"OUT"_s, .Uses = {{Draw, OutputName<&BatchRequest::Png>}}},
        {.Name = u"paper"_s, .Value = u"SIZE"_s, .Uses = {{Draw, PaperSize}}},
        {.Name = u"landscape"_s, .Uses = {{Draw, Set<&BatchRequest::Landscape>}}},
        {.Name = u"packed"_s,
         .Uses = {{Draw, Set<&BatchRequest::Packed>}, {Html, Set<&BatchRequest::Packed>}}},
    };
    // Returned by reference; Misplaced finds a row's position by subtracting this list's data
    // pointer from a row's address, so rows must be taken from this list itself, never from
    // copies.
    return options;
}

// Linear search for the row whose Gives equals the command; every command that is asked for must
// have such a row, or control reaches Q_UNREACHABLE.
const BatchOption& OptionOf(BatchCommand command) {
    for (const BatchOption& option : Options()) {
        if (option.Gives == command) {
            return option;
        }
    }
    Q_UNREACHABLE();
}

// The commands an option goes with, in the order of its Uses. Misplaced compares these lists, so
// order and count both matter.
QList<BatchCommand> CommandsOf(const BatchOption& option) {
    QList<BatchCommand> commands;
    for (const OptionUse& use : option.Uses) {
        commands.append(use.Command);
    }
    return commands;
}

// "a", "a or b", "a, b or c".
QString Listed(const QStringList& items, const QString& last) {
    // Needs at least one item. For {"a","b","c"} with "or": "a", then ", b" because 2 is not the
    // size, then " or c" because 3 is, giving "a, b or c".
    QString text = items.constFirst();
    for (qsizetype i = 1; i < items.size(); ++i) {
        text += (i + 1 == items.size() ? u' ' + last + u' ' : u", "_s) + items[i];
    }
    return text;
}

// "--years goes with --chart": the option named together with the rows beside
// it in the table that go with the same commands.
QString Misplaced(const BatchOption& misplaced) {
    const QList<BatchOption>& options = Options();
    const QList<BatchCommand> commands = CommandsOf(misplaced);
    // A neighbour belongs to the group when it is inside the table, gives no command, and goes
    // with exactly the same commands in the same order.
    const auto same = [&](qsizetype i) {
        return i >= 0 && i < options.size() && !options[i].Gives &&
               CommandsOf(options[i]) == commands;
    };
    // Starts at the row's own index and walks back. For --dates the row above, --to, also goes
    // with --draw, so the walk stops and the group is --dates, --groupings and --descriptions,
    // giving "--dates, --groupings and --descriptions go with --report".
    qsizetype first = &misplaced - options.constData();
    while (same(first - 1)) {
        --first;
    }
    QStringList names;
    for (qsizetype i = first; same(i); ++i) {
        names.append(u"--"_s + options[i].Name);
    }
    QStringList with;
    for (BatchCommand command : commands) {
        // The options that give those commands, named in the order of the misplaced row's Uses.
        with.append(u"--"_s + OptionOf(command).Name);
    }
    return Listed(names, u"and"_s) + (names.size() == 1 ? u" goes with "_s : u" go with "_s) +
           Listed(with, u"or"_s);
}

// Lines after the first indented by indent blanks.
QString Indented(const QString& text, qsizetype indent) {
    QString out = text;
    // Each line break gains indent blanks, so the continuation lines of a help or synopsis line up
    // under the first.
    out.replace(u'\n', u'\n' + QString(indent, u' '));
    return out;
}

// What one option alone cannot tell.
std::optional<QString> CheckTogether(const BatchRequest& request) {
    // Runs after every value has been read, because these rules join several options together.
    if (request.Command == Draw) {
        // The drawn chart writes exactly one file.
        const int outputs =
            int(!request.Pdf.isEmpty()) + int(!request.Svg.isEmpty()) + int(!request.Png.isEmpty());
        // For example --pdf a --svg b counts 2, and no output at all counts 0; both give the same
        // message.
        if (outputs != 1) {
            return u"--draw writes one of --pdf, --svg or --png"_s;
        }
        // Paper is an optional value, so it counts once it is given, even with a4.
        if ((request.Paper || request.Landscape) && request.Pdf.isEmpty()) {
            return u"--paper and --landscape go with --pdf"_s;
        }
        // Checked only when both ends were given; for example --from 1900 --to 1800 is rejected,
        // while equal years pass.
        if (request.DrawFrom && request.DrawTo && *request.DrawFrom > *request.DrawTo) {
            return u"--from is after --to"_s;
        }
    }
    if (request.Command == Import && request.Kind == RecordKind::Events &&
        request.Exchange.endsWith(u".ged"_s, Qt::CaseInsensitive)) {
        return u"a GEDCOM file holds people: use --import people"_s;
    }
    return std::nullopt;
}

ParsedCommandLine Usage(const QString& message) {
    return {.What = ParsedCommandLine::Outcome::UsageError, .Request = {}, .Text = message};
}

ParsedCommandLine Print(const QString& text) {
    return {.What = ParsedCommandLine::Outcome::Print, .Request = {}, .Text = text};
}

// No option and at most one file: the desktop program.
bool IsDesktop(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // A lone "-" is taken as a file name, not as an option, so "tessaline -" still starts the
        // desktop program.
        if (arguments[i].startsWith(u'-') && arguments[i] != u"-"_s) {
            return false;  // an unknown option is a usage error, not a file name
        }
    }
    // Program name plus at most one file; an empty list, with no program name, also counts as the
    // desktop program.
    return arguments.size() <= 2;
}

}  // namespace

QStringList CommandLineArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // fromLocal8Bit decodes each argument with the local 8-bit encoding; the program name
        // stays first, as ParseBatchCommandLine and IsDesktop expect.
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

QString BatchHelpText() {
    // A label this wide or wider is followed by two blanks instead.
    constexpr qsizetype kColumn = 22;
    QString usage = u"Usage: tessaline [FILE]\n"_s;
    QString entries;
    // Seventeen characters wide, so the later lines of a multi-line synopsis are indented by 17
    // and line up under the first option.
    const QString start = u"       tessaline "_s;
    // Walks the commands by their numeric value from 0 up to Import's value, so the Usage lines
    // follow the enum's order, not the table's; each of these commands needs a row in the table.
    for (int command = 0; command <= int(BatchCommand::Import); ++command) {
        for (const QString& line : OptionOf(BatchCommand(command)).Synopsis) {
            usage += start + Indented(line, start.size()) + u'\n';
        }
    }
    for (const BatchOption& option : Options()) {
        if (!option.Heading.isEmpty()) {
            entries += u'\n' + option.Heading + u'\n';
        }
        // Rows told elsewhere, such as --from or --version, leave Help empty and are skipped here,
        // but a Heading set on such a row would still be printed.
        if (option.Help.isEmpty()) {
            continue;
        }
        QString label = option.Label;
        if (label.isEmpty()) {
            // For example "--timeline KIND"; a flag such as --dates would get no value part.
            label =
                u"--"_s + option.Name + (option.Value.isEmpty() ? QString() : u' ' + option.Value);
        }
        label = u"  "_s + label + u"  "_s;
        entries += label.leftJustified(kColumn) + Indented(option.Help, kColumn) + u'\n';
    }
    return usage + u"\nWith no option, or with only FILE, starts the desktop program.\n\n"_s +
           entries +
           u"Examples:\n"
           u"  tessaline --timeline people --include occupations=Composer,Poet \\\n"
           u"            --filter-start 1700 --filter-end 1800 --overlapping history.vd1\n"
           u"  tessaline --stats --include groups=War,Battle --exclude nations=1,2 history.vd1\n"
           u"\n"
           u"Errors go to standard error as \"tessaline: FILE: line N: what was wrong\" with\n"
           u"exit status 1; a usage error exits with 2.\n"_s;
}

// In table order, including help and version, which give no command.
QStringList BatchOptionNames() {
    QStringList names;
    for (const BatchOption& option : Options()) {
        names.append(option.Name);
    }
    return names;
}

ParsedCommandLine ParseBatchCommandLine(const QStringList& arguments) {
    if (IsDesktop(arguments)) {
        return {.What = ParsedCommandLine::Outcome::Desktop, .Request = {}, .Text = {}};
    }
    QCommandLineParser parser;
    // With this mode "-check" is read as "--check"; a single dash never groups several one-letter
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const BatchOption& option : Options()) {
        QStringList names = {option.Name};
        if (option.Name == u"help"_s || option.Name == u"version"_s) {
            // Only help and version gain short names, "h" and "v", so -h and -v work as well.
            names.prepend(option.Name.first(1));
        }
        parser.addOption(QCommandLineOption(names, option.Help, option.Value));
    }
    // Fails on an unknown option or an option that needs a value but has none; the parser's own
    // message becomes the usage error.
    if (!parser.parse(arguments)) {
        return Usage(parser.errorText());
    }
    // Help and version are answered before any command is counted, so "--help --check" prints help
    // instead of reporting a missing file.
    if (parser.isSet(u"help"_s)) {
        return Print(BatchHelpText());
    }
    if (parser.isSet(u"version"_s)) {
        return Print(u"tessaline "_s + QLatin1StringView(TessalineVersionText));
    }

    Reading reading;
    BatchRequest& request = reading.Request;
    int commands = 0;
    for (const BatchOption& option : Options()) {
        // Counts every command row that was set; request.Command keeps the last one in table
        // order, which matters only when exactly one was given.
        if (option.Gives && parser.isSet(option.Name)) {
            ++commands;
            request.Command = *option.Gives;
        }
    }
    // An import saves its result with --save-as.
    const bool importing = parser.isSet(u"import"_s);
    // --save-as is itself a command row, so "--import people a.csv --save-as out FILE" counts 2;
    // one is taken back and the command becomes Import.
    if (importing && parser.isSet(u"save-as"_s)) {
        --commands;
        request.Command = Import;
    } else if (importing && commands == 1) {
        return Usage(u"--import needs --save-as OUT"_s);
    }
    if (commands != 1) {
        return Usage(commands == 0 ? u"no command given"_s : u"give one command at a time"_s);
    }
    const BatchOption& command = OptionOf(request.Command);
    QStringList files = parser.positionalArguments();
    // Export and import name their CSV or GEDCOM file before the data file,
    // --contemporaries the record asked about.
    if (!command.Before.isEmpty()) {
        // These commands take exactly two positional arguments; one or three gives the command's
        // own message.
        if (files.size() != 2) {
            return Usage(command.Before);
        }
        // takeFirst leaves the data file as the only entry, so the check after this block passes
        // for these commands too.
        request.*command.BeforeInto = files.takeFirst();
        // Only the Exchange file is checked for an empty name; an empty Name for --contemporaries
        // is left to that command.
        if (command.BeforeInto == &BatchRequest::Exchange && request.Exchange.isEmpty()) {
            return Usage(u"the CSV or GEDCOM file name is empty"_s);
        }
    }
    if (files.size() != 1) {
        return Usage(files.isEmpty() ? u"no data file given"_s : u"give one data file"_s);
    }
    request.File = files.constFirst();
    if (request.File.isEmpty()) {
        return Usage(u"the data file name is empty"_s);
    }

    QList<std::pair<const BatchOption*, ReadRule>> given;
    for (const BatchOption& option : Options()) {
        // Rows with no Uses, which are only help and version, were answered earlier or have
        // nothing to read.
        if (option.Uses.isEmpty() || !parser.isSet(option.Name)) {
            continue;
        }
        const auto use =
            std::find_if(option.Uses.begin(), option.Uses.end(),
                         [&](const OptionUse& u) { return u.Command == request.Command; });
        // Every option that was set is checked against the command before any value is read, so a
        // misplaced option is reported even when another option's value is bad.
        if (use == option.Uses.end()) {
            return Usage(Misplaced(option));
        }
        given.append({&option, use->Read});
    }
    for (const auto& [option, read] : given) {
        // Flags get one empty value, so their rule runs exactly once; repeatable options get every
        // value, others only the last.
        const QStringList values = option->Value.isEmpty() ? QStringList{QString()}
                                   : option->Repeats       ? parser.values(option->Name)
                                                     : QStringList{parser.value(option->Name)};
        for (const QString& value : values) {
            // The first rule that complains ends the parse; values are read in table order, not in
            // command-line order.
            if (const auto problem = read(option->Name, value, reading)) {
                return Usage(*problem);
            }
        }
    }
    // Without selection words request.Selection is left unset, and the loader's own selection then
    // stands.
    if (reading.Selection.Any()) {
        const Parsed<SelectionRequest> selection = ParseSelection(reading.Selection);
        // An empty Value means the words did not parse; the Error text becomes the usage message.
        if (!selection.Value) {
            return Usage(selection.Error);
        }
        request.Selection = selection.Value;
    }
    if (const auto problem = CheckTogether(request)) {
        return Usage(*problem);
    }
    return {.What = ParsedCommandLine::Outcome::Run, .Request = request, .Text = {}};
}

int RunBatchCommand(const BatchRequest& request) {
    // Looks up the command's row again and calls its Run; ParseBatchCommandLine only returns Run
    // with a command that has such a row.
    return OptionOf(request.Command).Run(request);
}
