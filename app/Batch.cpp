#include "Batch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include "BatchCommands.h"
#include "TessalineVersion.h"

using namespace Qt::StringLiterals;

namespace {

struct Command {
    QLatin1StringView Name;
    int (*Run)(const BatchRequest&);
};

// The command each option runs.
constexpr Command kCommands[] = {
    {"check"_L1, RunCheckCommand},       {"stats"_L1, RunStatsCommand},
    {"timeline"_L1, RunTimelineCommand}, {"save-as"_L1, RunSaveAsCommand},
    {"chart"_L1, RunChartCommand},       {"report"_L1, RunReportCommand},
    {"list"_L1, RunListCommand},         {"draw"_L1, RunDrawCommand},
    {"export"_L1, RunExportCommand},     {"import"_L1, RunImportCommand},
    {"html"_L1, RunHtmlCommand},
};

}  // namespace

int RunBatch(int& argc, char** argv) {
    // A chart written to PDF and the drawn chart need fonts and a paint device;
    // everything else is plain text and runs without a display.
    bool needsGui = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        needsGui = needsGui || arg == "--pdf" || arg.startsWith("--pdf=") || arg == "--draw" ||
                   arg.startsWith("--draw=");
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
    QCoreApplication::setApplicationName(u"tessaline"_s);
    QCoreApplication::setApplicationVersion(QLatin1StringView(TessalineVersionText));

    const ParsedCommandLine parsed = ParseBatchCommandLine(QCoreApplication::arguments());
    switch (parsed.What) {
        case ParsedCommandLine::Outcome::UsageError:
            return UsageError(parsed.Text);
        case ParsedCommandLine::Outcome::Print:
            WriteText(parsed.Text);
            return 0;
        case ParsedCommandLine::Outcome::Run:
            break;
    }
    for (const Command& command : kCommands) {
        if (parsed.Request.Command == command.Name) {
            return command.Run(parsed.Request);
        }
    }
    return UsageError(u"no command given"_s);
}
