#include <QTextStream>

#include <cstdio>

#include "BatchCommands.h"
#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "printing/PdfLinePrinter.h"
#include "reports/TimelineChart.h"
#include "timeline/DateRange.h"
#include "timeline/TimelineText.h"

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
    // The text the view holds right after the Timeline command.
    ComputeDateRange(db);
    const TimelineText timeline = BuildTimelineText(db, request.Kind);
    QString note;
    if (timeline.Shown < timeline.Selected) {
        QTextStream(stderr) << "tessaline: the chart shows " << timeline.Shown << " of "
                            << timeline.Selected << " selected records\n";
        note = QStringLiteral("Shows ") + QString::number(timeline.Shown) + QStringLiteral(" of ") +
               QString::number(timeline.Selected) + QStringLiteral(" selected records");
    }
    const int yearsPerLine = request.YearsPerLine;

    ChartUserInterface ui;
    if (!request.Pdf.isEmpty()) {
        PdfLinePrinter lines(request.Pdf, QStringLiteral("Tessaline Timeline Chart"));
        PrintChart(timeline.Text, yearsPerLine, db.RangeStart, db.RangeEnd, lines, ui, {}, note);
        return ui.Errors == 0 ? 0 : 1;
    }
    TextPagePrinter pages;
    PrintChart(timeline.Text, yearsPerLine, db.RangeStart, db.RangeEnd, pages, ui);
    const QByteArray bytes = pages.Text().toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    return ui.Errors == 0 ? 0 : 1;
}
