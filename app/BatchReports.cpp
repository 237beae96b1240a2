#include "BatchCommands.h"

int RunReportCommand(const BatchRequest&) {
    return Failure(QStringLiteral("--report is not available yet"));
}

int RunListCommand(const BatchRequest&) {
    return Failure(QStringLiteral("--list is not available yet"));
}
