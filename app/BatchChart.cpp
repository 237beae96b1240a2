#include <cstdio>

#include "BatchCommands.h"
#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "printing/PdfLinePrinter.h"
#include "reports/TimelineChart.h"
#include "timeline/DateRange.h"

namespace {

// A printer error goes to standard error and ends the job, as on the desktop;
// the command then ends with status 1.
class ChartUserInterface : public QuietUserInterface {
public:
    void ShowMessage(const QString& text, const QString&) override {
        Failure(text);
        ++Errors;
    }

    int Errors = 0;
};

}  // namespace

int RunChartCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    // The records the view shows right after the Timeline command, every one of
    // them, made a page at a time.
    ComputeDateRange(db);
    const int yearsPerLine = request.YearsPerLine;

    ChartUserInterface ui;
    if (!request.Pdf.isEmpty()) {
        PdfLinePrinter lines(request.Pdf, QStringLiteral("Tessaline Timeline Chart"));
        PrintChart(db, request.Kind, yearsPerLine, lines, ui);
        return ui.Errors == 0 ? 0 : 1;
    }
    // The pages go out as they are printed, so no text of the whole chart is kept.
    QByteArray bytes;
    auto flush = [&bytes] {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        bytes.clear();
    };
    TextPagePrinter pages;
    pages.StreamTo([&bytes, &flush](QStringView text) {
        bytes += text.toUtf8();
        if (bytes.size() >= 1 << 16) {
            flush();
        }
    });
    PrintChart(db, request.Kind, yearsPerLine, pages, ui);
    flush();
    std::fflush(stdout);
    return ui.Errors == 0 ? 0 : 1;
}
