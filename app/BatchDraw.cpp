/*
 * Draws the chart of the loaded, selected records into a file: a PDF when --pdf is given,
 * otherwise one picture of the whole chart, as SVG when --svg is given or else as PNG. The options
 * come from the request, with A4 paper when none is named. A note from writing the picture goes to
 * standard error.
 */
#include "BatchCommands.h"
#include "core/TimelineDatabase.h"
#include "drawing/ChartExport.h"
#include "drawing/ChartModel.h"

int RunDrawCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    WallChartOptions options;
    options.Paper = request.Paper.value_or(QPageSize::A4);
    options.Landscape = request.Landscape;
    options.Packed = request.Packed;
    options.From = request.DrawFrom;
    options.To = request.DrawTo;
    options.Years = request.Era;
    const ChartModel model = BuildChartModel(db, request.Kind, options.From, options.To);

    QString error;
    bool written = false;
    if (!request.Pdf.isEmpty()) {
        written = WriteWallChartPdf(request.Pdf, model, options, &error);
    } else {
        // A picture of the whole chart at the paper's scale.
        const ChartLayout layout = options.Packed
                                       ? ChartLayout::Packed(model, options.PixelsPerYear)
                                       : ChartLayout::Unpacked(model);
        const ChartPicture picture =
            WholeChartPicture(model, layout, options.PixelsPerYear, options.Colours, options.From,
                              options.To, options.Years);
        // An empty Svg path means the Png path is used.
        const bool svg = !request.Svg.isEmpty();
        QString note;
        written = WriteChartPicture(svg ? ChartFileFormat::Svg : ChartFileFormat::Png,
                                    svg ? request.Svg : request.Png, model, layout, picture, 1.0,
                                    &error, &note);
        if (written && !note.isEmpty()) {
            BatchUserInterface().ShowMessage(note, QString());
        }
    }
    // Returns 0 on success; otherwise the error text goes to standard error and the status is 1.
    return written ? 0 : Failure(error);
}
