#include "BatchCommandLine.h"

#include <QByteArray>
#include <QCommandLineParser>

#include <optional>

#include "TessalineVersion.h"

using namespace Qt::StringLiterals;

namespace {

QString UsageText() {
    return QStringLiteral(
        "Usage: tessaline [FILE]\n"
        "       tessaline --check FILE\n"
        "       tessaline --stats [SELECTION] FILE\n"
        "       tessaline --timeline people|events [SELECTION] FILE\n"
        "       tessaline --chart people|events [--years N] [--pdf OUT] [SELECTION] FILE\n"
        "       tessaline --report people|events [--from YEAR] [--to YEAR] [--dates]\n"
        "                 [--groupings] [--descriptions] [--pdf OUT] FILE\n"
        "       tessaline --list factions|occupations|groups|nations [--pdf OUT] FILE\n"
        "       tessaline --draw people|events (--pdf|--svg|--png) OUT [--paper a4|a3|letter]\n"
        "                 [--landscape] [--packed] [--from YEAR] [--to YEAR]\n"
        "                 [--era bc|bce|plain] FILE\n"
        "       tessaline --save-as OUT FILE\n"
        "       tessaline --export people|events OUT.csv FILE\n"
        "       tessaline --html people|events OUT.html [--era bc|bce|plain] [--packed]\n"
        "                 [SELECTION] FILE\n"
        "       tessaline --import people|events SOURCE.csv --save-as OUT FILE\n"
        "       tessaline --import people SOURCE.ged --save-as OUT FILE\n"
        "\n"
        "With no option, or with only FILE, starts the desktop program.\n"
        "\n"
        "  --check FILE        load FILE; exit 0 silently when it is good\n"
        "  --stats FILE        the statistics window's four lines after loading\n"
        "  --timeline KIND     the text of the people or events timeline view\n"
        "  --chart KIND        the printed timeline chart, as text pages (form feed between\n"
        "                      pages) or, with --pdf OUT, as a PDF file\n"
        "  --years N           years per line of the chart (10 .. 300, default 80), read as\n"
        "                      the Print window's box reads it: the number the text starts\n"
        "                      with (abc is 0, 12abc is 12), brought within 10 .. 300 (5 is\n"
        "                      10, 100000 is 300)\n"
        "  --report KIND       the report writer's text; years default to the date range;\n"
        "                      --from and --to are read as the Report Writer's year boxes\n"
        "                      read them (abc is 0, 12abc is 12), then kept within the range\n"
        "  --list NAME         the lines of a category list window\n"
        "  --draw KIND         the drawn chart: a PDF wall chart (A4 unless --paper, portrait\n"
        "                      unless --landscape), or the whole chart as SVG or PNG;\n"
        "                      --packed fills rows, --from and --to limit the years (whole\n"
        "                      years; anything else is a usage error); --era writes years\n"
        "                      as 500 BC and AD 500 (bc, the default), 500 BCE and 500 CE\n"
        "                      (bce) or -500 and 500 (plain)\n"
        "  --pdf OUT           with --report or --list: write what Print prints as the\n"
        "                      PDF file OUT\n"
        "  --save-as OUT       load FILE and save it again as OUT\n"
        "  --export KIND       all people or events of FILE as CSV in OUT.csv; a name,\n"
        "                      description or list name that starts with =, +, -, @, a tab\n"
        "                      or a carriage return is written after an apostrophe ('), so\n"
        "                      that a spreadsheet shows it as text, not as a formula\n"
        "  --html KIND         the selected people or events of FILE as one web page,\n"
        "                      OUT.html, that shows them as a chart in any browser on its\n"
        "                      own, offline; --era writes years as 500 BC and AD 500 (bc,\n"
        "                      the default), 500 BCE and 500 CE (bce) or -500 (plain);\n"
        "                      --packed opens it with packed rows\n"
        "  --import KIND       FILE with the people or events of a CSV file (or the people\n"
        "                      of a GEDCOM file) added, saved as OUT; FILE is unchanged;\n"
        "                      one such apostrophe is taken off again\n"
        "  --help, --version   this text; the version\n"
        "\n"
        "SELECTION, with --stats, --timeline, --chart, --draw and --html: which records\n"
        "count.\n"
        "  --include LIST=ENTRIES  only these entries of LIST are included; LIST is factions,\n"
        "                      occupations, groups or nations, ENTRIES a comma-separated list\n"
        "                      of entry numbers 1 .. 20 and entry names (every entry of that\n"
        "                      name, case ignored); the --include of one list add up\n"
        "  --exclude LIST=ENTRIES  these entries are not included (after every --include)\n"
        "  --filter-start YEAR, --filter-end YEAR  the span of years (default: the file's);\n"
        "                      whole years, anything else is a usage error\n"
        "  --overlapping       a record lying at any time within the span counts, not only\n"
        "                      one lying wholly within it\n"
        "Examples:\n"
        "  tessaline --timeline people --include occupations=Composer,Poet \\\n"
        "            --filter-start 1700 --filter-end 1800 --overlapping history.vd1\n"
        "  tessaline --stats --include groups=War,Battle --exclude nations=1,2 history.vd1\n"
        "\n"
        "Errors go to standard error as \"tessaline: FILE: line N: what was wrong\" with\n"
        "exit status 1; a usage error exits with 2.\n");
}

QCommandLineOption Flag(const QString& name) {
    return QCommandLineOption(name);
}

QCommandLineOption Valued(const QString& name, const QString& valueName) {
    return QCommandLineOption(name, QString(), valueName);
}

// The commands: exactly one is given. A command with a value names what it works on.
const QList<QCommandLineOption>& CommandOptions() {
    static const QList<QCommandLineOption> options = {
        Flag(u"check"_s),
        Flag(u"stats"_s),
        Valued(u"timeline"_s, u"KIND"_s),
        Valued(u"save-as"_s, u"OUT"_s),
        Valued(u"chart"_s, u"KIND"_s),
        Valued(u"report"_s, u"KIND"_s),
        Valued(u"list"_s, u"NAME"_s),
        Valued(u"draw"_s, u"KIND"_s),
        Valued(u"export"_s, u"KIND"_s),
        Valued(u"import"_s, u"KIND"_s),
        Valued(u"html"_s, u"KIND"_s),
    };
    return options;
}

// Options that change how some commands run; with any other command they are a
// usage error.
struct CommandOnlyOptions {
    QStringList Commands;
    QList<QCommandLineOption> Options;
    QString Misplaced;  // the usage message when another command is given
};

const QList<CommandOnlyOptions>& ModifierOptions() {
    static const QList<CommandOnlyOptions> groups = {
        {{u"chart"_s}, {Valued(u"years"_s, u"N"_s)}, u"--years goes with --chart"_s},
        {{u"chart"_s, u"draw"_s, u"report"_s, u"list"_s},
         {Valued(u"pdf"_s, u"OUT"_s)},
         u"--pdf goes with --chart, --draw, --report or --list"_s},
        {{u"report"_s, u"draw"_s},
         {Valued(u"from"_s, u"YEAR"_s), Valued(u"to"_s, u"YEAR"_s)},
         u"--from and --to go with --report or --draw"_s},
        {{u"report"_s},
         {Flag(u"dates"_s), Flag(u"groupings"_s), Flag(u"descriptions"_s)},
         u"--dates, --groupings and --descriptions go with --report"_s},
        {{u"stats"_s, u"timeline"_s, u"chart"_s, u"draw"_s, u"html"_s},
         {Valued(u"include"_s, u"LIST=ENTRIES"_s), Valued(u"exclude"_s, u"LIST=ENTRIES"_s),
          Valued(u"filter-start"_s, u"YEAR"_s), Valued(u"filter-end"_s, u"YEAR"_s),
          Flag(u"overlapping"_s)},
         u"--include, --exclude, --filter-start, --filter-end and --overlapping go with "
         u"--stats, --timeline, --chart, --draw or --html"_s},
        {{u"draw"_s},
         {Valued(u"svg"_s, u"OUT"_s), Valued(u"png"_s, u"OUT"_s), Valued(u"paper"_s, u"SIZE"_s),
          Flag(u"landscape"_s)},
         u"--svg, --png, --paper and --landscape go with --draw"_s},
        {{u"draw"_s, u"html"_s}, {Flag(u"packed"_s)}, u"--packed goes with --draw or --html"_s},
        {{u"draw"_s, u"html"_s},
         {Valued(u"era"_s, u"STYLE"_s)},
         u"--era goes with --draw or --html"_s},
    };
    return groups;
}

// The values a command accepts (compared in lower case).
struct CommandValues {
    QString Command;
    QStringList Allowed;
    QString Wrong;  // the usage message for any other value
};

const QList<CommandValues>& KindValues() {
    const QStringList kinds = {u"people"_s, u"events"_s};
    static const QList<CommandValues> values = {
        {u"timeline"_s, kinds, u"--timeline takes people or events"_s},
        {u"chart"_s, kinds, u"--chart takes people or events"_s},
        {u"report"_s, kinds, u"--report takes people or events"_s},
        {u"draw"_s, kinds, u"--draw takes people or events"_s},
        {u"export"_s, kinds, u"--export takes people or events"_s},
        {u"import"_s, kinds, u"--import takes people or events"_s},
        {u"html"_s, kinds, u"--html takes people or events"_s},
        {u"list"_s,
         {u"factions"_s, u"occupations"_s, u"groups"_s, u"nations"_s},
         u"--list takes factions, occupations, groups or nations"_s},
    };
    return values;
}

void ReadChartOptions(const QCommandLineParser& parser, BatchRequest& request) {
    if (parser.isSet(u"years"_s)) {
        request.Years = parser.value(u"years"_s);
    }
    request.Pdf = parser.value(u"pdf"_s);
}

// The drawn chart writes exactly one file; the paper is one of three.
std::optional<QString> ReadDrawOptions(const QCommandLineParser& parser, BatchRequest& request) {
    request.Svg = parser.value(u"svg"_s);
    request.Png = parser.value(u"png"_s);
    request.Landscape = parser.isSet(u"landscape"_s);
    request.Packed = parser.isSet(u"packed"_s);
    if (parser.isSet(u"paper"_s)) {
        request.Paper = parser.value(u"paper"_s).toLower();
    }
    if (request.Command != u"draw"_s) {
        return std::nullopt;
    }
    int outputs = 0;
    for (const char* option : {"pdf", "svg", "png"}) {
        if (parser.isSet(QString::fromLatin1(option))) {
            ++outputs;
            if (parser.value(QString::fromLatin1(option)).isEmpty()) {
                return u"the output file name is empty"_s;
            }
        }
    }
    if (outputs != 1) {
        return u"--draw writes one of --pdf, --svg or --png"_s;
    }
    if (request.Paper && !QStringList{u"a4"_s, u"a3"_s, u"letter"_s}.contains(*request.Paper)) {
        return u"--paper takes a4, a3 or letter"_s;
    }
    if ((request.Paper || request.Landscape) && !parser.isSet(u"pdf"_s)) {
        return u"--paper and --landscape go with --pdf"_s;
    }
    std::optional<int> years[2];
    const std::optional<QString> texts[2] = {request.From, request.To};
    for (int i = 0; i < 2; ++i) {
        if (texts[i]) {
            bool ok = false;
            const int year = texts[i]->trimmed().toInt(&ok);
            if (!ok || year < -32768 || year > 32767) {
                return (i == 0 ? u"--from"_s : u"--to"_s) + u" takes a year"_s;
            }
            years[i] = year;
        }
    }
    if (years[0] && years[1] && *years[0] > *years[1]) {
        return u"--from is after --to"_s;
    }
    return std::nullopt;
}

void ReadReportOptions(const QCommandLineParser& parser, BatchRequest& request) {
    if (parser.isSet(u"from"_s)) {
        request.From = parser.value(u"from"_s);
    }
    if (parser.isSet(u"to"_s)) {
        request.To = parser.value(u"to"_s);
    }
    request.Dates = parser.isSet(u"dates"_s);
    request.Groupings = parser.isSet(u"groupings"_s);
    request.Descriptions = parser.isSet(u"descriptions"_s);
}

// Checks the form of the selection words now; names are looked up once the
// file is loaded.
std::optional<QString> ReadSelectionOptions(const QCommandLineParser& parser,
                                            BatchRequest& request) {
    SelectionArguments& selection = request.Selection;
    selection.Includes = parser.values(u"include"_s);
    selection.Excludes = parser.values(u"exclude"_s);
    if (parser.isSet(u"filter-start"_s)) {
        selection.FilterStart = parser.value(u"filter-start"_s);
    }
    if (parser.isSet(u"filter-end"_s)) {
        selection.FilterEnd = parser.value(u"filter-end"_s);
    }
    selection.Overlapping = parser.isSet(u"overlapping"_s);
    const Parsed<SelectionRequest> parsed = ParseSelection(selection);
    return parsed.Value ? std::nullopt : std::optional<QString>(parsed.Error);
}

ParsedCommandLine Usage(const QString& message) {
    return {.What = ParsedCommandLine::Outcome::UsageError, .Request = {}, .Text = message};
}

ParsedCommandLine Print(const QString& text) {
    return {.What = ParsedCommandLine::Outcome::Print, .Request = {}, .Text = text};
}

}  // namespace

bool IsBatchInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith('-') && arg != "-") {
            return true;  // an unknown option is a usage error, not a file name
        }
    }
    return argc > 2;  // the desktop program takes at most one file
}

ParsedCommandLine ParseBatchCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({u"h"_s, u"help"_s}, {});
    const QCommandLineOption version({u"v"_s, u"version"_s}, {});
    parser.addOptions({help, version});
    parser.addOptions(CommandOptions());
    for (const CommandOnlyOptions& group : ModifierOptions()) {
        parser.addOptions(group.Options);
    }
    if (!parser.parse(arguments)) {
        return Usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        return Print(UsageText());
    }
    if (parser.isSet(version)) {
        return Print(u"tessaline "_s + QLatin1StringView(TessalineVersionText));
    }

    BatchRequest request;
    int commands = 0;
    for (const QCommandLineOption& option : CommandOptions()) {
        if (parser.isSet(option)) {
            ++commands;
            request.Command = option.names().constFirst();
        }
    }
    // An import saves its result with --save-as.
    const bool importing = parser.isSet(u"import"_s);
    if (importing && parser.isSet(u"save-as"_s)) {
        --commands;
        request.Command = u"import"_s;
    } else if (importing && commands == 1) {
        return Usage(u"--import needs --save-as OUT"_s);
    }
    if (commands != 1) {
        return Usage(commands == 0 ? u"no command given"_s : u"give one command at a time"_s);
    }
    QStringList files = parser.positionalArguments();
    // Export and import name their CSV, GEDCOM or web page file before the data file.
    if (request.Command == u"export"_s || request.Command == u"import"_s ||
        request.Command == u"html"_s) {
        if (files.size() != 2) {
            return Usage(request.Command == u"export"_s ? u"--export needs OUT.csv and FILE"_s
                         : request.Command == u"html"_s ? u"--html needs OUT.html and FILE"_s
                                                        : u"--import needs SOURCE and FILE"_s);
        }
        request.Exchange = files.takeFirst();
        if (request.Exchange.isEmpty()) {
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

    for (const CommandOnlyOptions& group : ModifierOptions()) {
        for (const QCommandLineOption& option : group.Options) {
            if (parser.isSet(option) && !group.Commands.contains(request.Command)) {
                return Usage(group.Misplaced);
            }
        }
    }
    ReadChartOptions(parser, request);
    ReadReportOptions(parser, request);

    if (request.Command == u"save-as"_s || request.Command == u"import"_s) {
        request.Output = parser.value(u"save-as"_s);
        if (request.Output.isEmpty()) {
            return Usage(u"the output file name is empty"_s);
        }
    }
    for (const CommandValues& values : KindValues()) {
        if (request.Command == values.Command) {
            request.Kind = parser.value(values.Command).toLower();
            if (!values.Allowed.contains(request.Kind)) {
                return Usage(values.Wrong);
            }
        }
    }
    if (const auto problem = ReadSelectionOptions(parser, request)) {
        return Usage(*problem);
    }
    if (const auto problem = ReadDrawOptions(parser, request)) {
        return Usage(*problem);
    }
    if (parser.isSet(u"era"_s)) {
        request.Era = parser.value(u"era"_s).toLower();
        if (!QStringList{u"bc"_s, u"bce"_s, u"plain"_s}.contains(*request.Era)) {
            return Usage(u"--era takes bc, bce or plain"_s);
        }
    }
    if (request.Command == u"import"_s && request.Kind == u"events"_s &&
        request.Exchange.endsWith(u".ged"_s, Qt::CaseInsensitive)) {
        return Usage(u"a GEDCOM file holds people: use --import people"_s);
    }
    return {.What = ParsedCommandLine::Outcome::Run, .Request = request, .Text = {}};
}
