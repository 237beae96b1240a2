#include "Batch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include "BatchOutput.h"
#include "TessalineVersion.h"

using namespace Qt::StringLiterals;

int RunBatch(int& argc, char** argv, const ParsedCommandLine& parsed) {
    switch (parsed.What) {
        case ParsedCommandLine::Outcome::UsageError:
            return UsageError(parsed.Text);
        case ParsedCommandLine::Outcome::Print:
            WriteText(parsed.Text);
            return 0;
        case ParsedCommandLine::Outcome::Desktop:
        case ParsedCommandLine::Outcome::Run:
            break;
    }
    // A chart written to PDF and the drawn chart need fonts and a paint device;
    // everything else is plain text and runs without a display.
    std::unique_ptr<QCoreApplication> app;
    if (parsed.Request.Paints()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(u"tessaline"_s);
    QCoreApplication::setApplicationVersion(QLatin1StringView(TessalineVersionText));
    return RunBatchCommand(parsed.Request);
}
