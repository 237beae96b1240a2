#include "BatchCommands.h"

int RunChartCommand(const BatchRequest&) {
    return Failure(QStringLiteral("--chart is not available yet"));
}
