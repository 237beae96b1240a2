#include "BatchCommands.h"
#include "BatchOutput.h"
#include "core/TimelineDatabase.h"
#include "drawing/ChartExport.h"
#include "drawing/ChartModel.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<int> Year(const std::optional<QString>& text) {
    // The command line has checked the numbers.
    return text ? std::optional<int>(text->trimmed().toInt()) : std::nullopt;
}

QPageSize::PageSizeId Paper(const std::optional<QString>& name) {
    if (name == u"a3"_s) {
        return QPageSize::A3;
    }
    if (name == u"letter"_s) {
        return QPageSize::Letter;
    }
    return QPageSize::A4;
}

}  // namespace

int RunDrawCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    WallChartOptions options;
    options.Paper = Paper(request.Paper);
    options.Landscape = request.Landscape;
    options.Packed = request.Packed;
    options.From = Year(request.From);
    options.To = Year(request.To);
    // The command line has checked the word.
    options.Years = YearStyleFromWord(request.Era.value_or(u"bc"_s)).value_or(YearStyle::Bc);
    const ChartKind kind = request.Kind == u"people"_s ? ChartKind::People : ChartKind::Events;
    const ChartModel model = BuildChartModel(db, kind, options.From, options.To);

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
        QString note;
        written = !request.Svg.isEmpty()
                      ? WriteChartSvg(request.Svg, model, layout, picture, &error)
                      : WriteChartPng(request.Png, model, layout, picture, 1.0, &error, &note);
        if (written && !note.isEmpty()) {
            BatchUserInterface().ShowMessage(note, QString());
        }
    }
    return written ? 0 : Failure(error);
}
