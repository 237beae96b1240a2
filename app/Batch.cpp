#include "Batch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "BatchCommands.h"
#include "core/DataFile.h"
#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "timeline/DateRange.h"
#include "timeline/DateRangeText.h"
#include "timeline/Statistics.h"

namespace {

const char* const kBatchOptions[] = {
    "--check", "--stats", "--timeline", "--save-as", "--chart",     "--report",
    "--list",  "--help",  "--version",  "-h",        "-v",          "--years",
    "--pdf",   "--from",  "--to",       "--dates",   "--groupings", "--descriptions"};

QString UsageText() {
    return QStringLiteral(
        "Usage: tessaline [FILE]\n"
        "       tessaline --check FILE\n"
        "       tessaline --stats FILE\n"
        "       tessaline --timeline people|events FILE\n"
        "       tessaline --chart people|events [--years N] [--pdf OUT] FILE\n"
        "       tessaline --report people|events [--from YEAR] [--to YEAR] [--dates]\n"
        "                 [--groupings] [--descriptions] FILE\n"
        "       tessaline --list factions|occupations|groups|nations FILE\n"
        "       tessaline --save-as OUT FILE\n"
        "\n"
        "With no option, or with only FILE, starts the desktop program.\n"
        "\n"
        "  --check FILE        load FILE; exit 0 silently when it is good\n"
        "  --stats FILE        the statistics window's four lines after loading\n"
        "  --timeline KIND     the text of the people or events timeline view\n"
        "  --chart KIND        the printed timeline chart, as text pages (form feed between\n"
        "                      pages) or, with --pdf OUT, as a PDF file\n"
        "  --years N           years per line of the chart (10 .. 300, default 80)\n"
        "  --report KIND       the report writer's text; years default to the date range\n"
        "  --list NAME         the lines of a category list window\n"
        "  --save-as OUT       load FILE and save it again as OUT\n"
        "  --help, --version   this text; the version\n"
        "\n"
        "Errors go to standard error as \"tessaline: FILE: line N: what was wrong\" with\n"
        "exit status 1; a usage error exits with 2.\n");
}

// In batch mode messages go to standard error; questions are answered No and
// nothing is shown.
class BatchUserInterface : public QuietUserInterface {
public:
    void ShowMessage(const QString& text, const QString&) override { Failure(text); }
};

int RunCheck(const BatchRequest& request) {
    TimelineDatabase db;
    return LoadForBatch(db, request.File) ? 0 : 1;
}

int RunStats(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    WriteText(StatisticsTexts(db).join(QStringLiteral("\r\n")));
    return 0;
}

// Writes text to standard output in UTF-8.
void WriteUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

template <typename Record>
void WriteTimeline(const std::vector<Record>& records, int rangeStart) {
    // Line by line rather than through one text: a wide range over many records
    // makes a text far larger than a view would be asked to hold, and a script
    // gets every line.
    constexpr qsizetype kChunk = 1 << 20;
    QString chunk;
    bool any = false;
    for (const Record& r : records) {
        if (!r.Selected) {
            continue;
        }
        AppendDateRangeText(chunk, r.Name, r.Year1, r.Qualifier1, r.Year2, r.Qualifier2,
                            rangeStart);
        chunk += QLatin1Char('\n');
        any = true;
        if (chunk.size() >= kChunk) {
            WriteUtf8(chunk);
            chunk.clear();
        }
    }
    if (!any) {
        chunk += QLatin1Char('\n');
    }
    WriteUtf8(chunk);
    std::fflush(stdout);
}

int RunTimeline(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    // What the Timeline command does before the views open.
    ComputeDateRange(db);
    if (request.Kind == QLatin1String("people")) {
        WriteTimeline(db.People, db.RangeStart);
    } else {
        WriteTimeline(db.Events, db.RangeStart);
    }
    return 0;
}

int RunSaveAs(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    BatchUserInterface ui;
    return SaveDataFile(db, request.Output, ui, {.ShowSavingMessage = false}) ? 0 : 1;
}

}  // namespace

bool LoadForBatch(TimelineDatabase& db, const QString& file) {
    BatchUserInterface ui;
    // The statistics show the full path, as after the Open command; messages
    // name the file as it was given on the command line.
    db.CurrentFileName = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    return LoadDataFile(db, file, ui);
}

void WriteText(const QString& text) {
    QString out = text;
    out.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    if (!out.endsWith(QLatin1Char('\n'))) {
        out += QLatin1Char('\n');
    }
    const QByteArray bytes = out.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

int UsageError(const QString& message) {
    QTextStream(stderr) << "tessaline: " << message << "\n"
                        << "Try 'tessaline --help' for more information.\n";
    return 2;
}

int Failure(const QString& message) {
    QTextStream(stderr) << "tessaline: " << message << "\n";
    return 1;
}

bool IsBatchInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        for (const char* option : kBatchOptions) {
            if (arg == option || arg.startsWith(QByteArray(option) + '=')) {
                return true;
            }
        }
        if (arg.startsWith('-') && arg != "-") {
            return true;  // an unknown option is a usage error, not a file name
        }
    }
    return argc > 2;  // the desktop program takes at most one file
}

int RunBatch(int& argc, char** argv) {
    // A chart written to PDF needs fonts and a paint device; everything else is
    // plain text and runs without a display.
    bool needsGui = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        needsGui = needsGui || arg == "--pdf" || arg.startsWith("--pdf=");
    }
    std::unique_ptr<QCoreApplication> app;
    if (needsGui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tessaline"));
    QCoreApplication::setApplicationVersion(QStringLiteral("Version 1.01"));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    const QCommandLineOption check(QStringLiteral("check"));
    const QCommandLineOption stats(QStringLiteral("stats"));
    const QCommandLineOption timeline(QStringLiteral("timeline"), {}, QStringLiteral("KIND"));
    const QCommandLineOption saveAs(QStringLiteral("save-as"), {}, QStringLiteral("OUT"));
    const QCommandLineOption chart(QStringLiteral("chart"), {}, QStringLiteral("KIND"));
    const QCommandLineOption report(QStringLiteral("report"), {}, QStringLiteral("KIND"));
    const QCommandLineOption list(QStringLiteral("list"), {}, QStringLiteral("NAME"));
    const QCommandLineOption years(QStringLiteral("years"), {}, QStringLiteral("N"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), {}, QStringLiteral("OUT"));
    const QCommandLineOption from(QStringLiteral("from"), {}, QStringLiteral("YEAR"));
    const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("YEAR"));
    const QCommandLineOption dates(QStringLiteral("dates"));
    const QCommandLineOption groupings(QStringLiteral("groupings"));
    const QCommandLineOption descriptions(QStringLiteral("descriptions"));
    parser.addOptions({help, version, check, stats, timeline, saveAs, chart, report, list, years,
                       pdf, from, to, dates, groupings, descriptions});
    if (!parser.parse(QCoreApplication::arguments())) {
        return UsageError(parser.errorText());
    }
    if (parser.isSet(help)) {
        WriteText(UsageText());
        return 0;
    }
    if (parser.isSet(version)) {
        WriteText(QStringLiteral("tessaline Version 1.01"));
        return 0;
    }

    BatchRequest request;
    int commands = 0;
    for (const auto* option : {&check, &stats, &timeline, &saveAs, &chart, &report, &list}) {
        if (parser.isSet(*option)) {
            ++commands;
            request.Command = option->names().constFirst();
        }
    }
    if (commands != 1) {
        return UsageError(commands == 0 ? QStringLiteral("no command given")
                                        : QStringLiteral("give one command at a time"));
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        return UsageError(files.isEmpty() ? QStringLiteral("no data file given")
                                          : QStringLiteral("give one data file"));
    }
    request.File = files.constFirst();
    if (request.File.isEmpty()) {
        return UsageError(QStringLiteral("the data file name is empty"));
    }

    const bool chartOnly = parser.isSet(years) || parser.isSet(pdf);
    const bool reportOnly = parser.isSet(from) || parser.isSet(to) || parser.isSet(dates) ||
                            parser.isSet(groupings) || parser.isSet(descriptions);
    if (chartOnly && request.Command != QLatin1String("chart")) {
        return UsageError(QStringLiteral("--years and --pdf go with --chart"));
    }
    if (reportOnly && request.Command != QLatin1String("report")) {
        return UsageError(QStringLiteral(
            "--from, --to, --dates, --groupings and --descriptions go with --report"));
    }
    if (parser.isSet(years)) {
        request.Years = parser.value(years);
    }
    if (parser.isSet(from)) {
        request.From = parser.value(from);
    }
    if (parser.isSet(to)) {
        request.To = parser.value(to);
    }
    request.Pdf = parser.value(pdf);
    request.Dates = parser.isSet(dates);
    request.Groupings = parser.isSet(groupings);
    request.Descriptions = parser.isSet(descriptions);

    const QStringList kinds = {QStringLiteral("people"), QStringLiteral("events")};
    auto needKind = [&](const QCommandLineOption& option, const QStringList& allowed) {
        request.Kind = parser.value(option).toLower();
        return allowed.contains(request.Kind);
    };
    if (request.Command == QLatin1String("check")) {
        return RunCheck(request);
    }
    if (request.Command == QLatin1String("stats")) {
        return RunStats(request);
    }
    if (request.Command == QLatin1String("save-as")) {
        request.Output = parser.value(saveAs);
        if (request.Output.isEmpty()) {
            return UsageError(QStringLiteral("the output file name is empty"));
        }
        return RunSaveAs(request);
    }
    if (request.Command == QLatin1String("timeline")) {
        return needKind(timeline, kinds)
                   ? RunTimeline(request)
                   : UsageError(QStringLiteral("--timeline takes people or events"));
    }
    if (request.Command == QLatin1String("chart")) {
        return needKind(chart, kinds)
                   ? RunChartCommand(request)
                   : UsageError(QStringLiteral("--chart takes people or events"));
    }
    if (request.Command == QLatin1String("report")) {
        return needKind(report, kinds)
                   ? RunReportCommand(request)
                   : UsageError(QStringLiteral("--report takes people or events"));
    }
    const QStringList lists = {QStringLiteral("factions"), QStringLiteral("occupations"),
                               QStringLiteral("groups"), QStringLiteral("nations")};
    return needKind(list, lists) ? RunListCommand(request)
                                 : UsageError(QStringLiteral(
                                       "--list takes factions, occupations, groups or nations"));
}
