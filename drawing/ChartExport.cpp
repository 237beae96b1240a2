#include "ChartExport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "XmlCharacterFilter.h"
#include "core/OutputFile.h"

namespace {

constexpr double kHeaderHeight = 22;
constexpr double kMarginMm = 10;
constexpr double kChartDpi = 96;

QString ChartTitle(const ChartModel& model) {
    return model.Kind == RecordKind::People ? QStringLiteral("People Chart")
                                            : QStringLiteral("Events Chart");
}

void FillWhite(QPainter& painter, const QRectF& area) {
    QPainterPath path;
    path.addRect(area);
    painter.fillPath(path, Qt::white);
}

// Puts the file in place, or says why not.
bool Finish(OutputFile& file, QString* error) {
    if (file.Commit()) {
        return true;
    }
    if (error) {
        *error = file.Error();
    }
    return false;
}

bool NotStarted(OutputFile& file, QString* error) {
    if (error) {
        *error = file.Error();
    }
    return false;
}

}  // namespace

QRectF WallChartPlan::ChartArea() const {
    return {0, HeaderHeight, Page.width(), ChartAxisHeight + RowsPerPage * ChartRowHeight};
}

int WallChartPlan::PageOfBar(const ChartModel& model, int bar) const {
    const ChartBar& b = model.Bars[static_cast<size_t>(bar)];
    const double start = std::max<double>(b.First(), FromYear);
    const int column = static_cast<int>(std::floor((start - FromYear) / ColumnYears()));
    const int band = Layout.RowOf(bar) / RowsPerPage;
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (Pages[i].Column == column && Pages[i].Band == band) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QSizeF PrintableArea(QPageSize::PageSizeId paper, bool landscape) {
    const QPageLayout layout(
        QPageSize(paper), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    return layout.paintRect(QPageLayout::Point).size() * (kChartDpi / 72.0);
}

WallChartPlan PlanWallChart(const ChartModel& model, const WallChartOptions& options, QSizeF page) {
    WallChartPlan plan;
    plan.Page = page;
    plan.FromYear = options.From ? *options.From : model.FirstYear;
    const double lastYear = options.To ? *options.To + 1 : model.EndYear;
    plan.ToYear = std::max(lastYear, plan.FromYear + 1);
    plan.PixelsPerYear =
        options.FitWidth ? page.width() / (plan.ToYear - plan.FromYear) : options.PixelsPerYear;
    plan.PixelsPerYear =
        std::clamp(plan.PixelsPerYear, ChartMinPixelsPerYear, ChartMaxPixelsPerYear);
    plan.Layout = options.Packed ? ChartLayout::Packed(model, plan.PixelsPerYear)
                                 : ChartLayout::Unpacked(model);
    if (!options.To && !options.FitWidth) {
        // Names written beside the last bars get their page too.
        for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
            plan.ToYear = std::max(plan.ToYear, ExtentEnd(model, bar, plan.PixelsPerYear));
        }
    }
    plan.HeaderHeight = kHeaderHeight;
    plan.LegendHeight = LegendHeight(model, options.Colours, page.width()) + 6;
    const double rowsHeight = page.height() - kHeaderHeight - plan.LegendHeight - ChartAxisHeight;
    plan.RowsPerPage = std::max(1, static_cast<int>(std::floor(rowsHeight / ChartRowHeight)));
    plan.Columns = std::max(
        1, static_cast<int>(std::ceil((plan.ToYear - plan.FromYear) / plan.ColumnYears() - 1e-9)));
    plan.Bands = std::max(1, (plan.Layout.RowCount() + plan.RowsPerPage - 1) / plan.RowsPerPage);
    for (int column = 0; column < plan.Columns; ++column) {
        const double left = plan.FromYear + column * plan.ColumnYears();
        const double right = std::min(left + plan.ColumnYears(), plan.ToYear);
        for (int band = 0; band < plan.Bands; ++band) {
            const int firstRow = band * plan.RowsPerPage;
            bool any = false;
            plan.Layout.ForVisible(model, plan.PixelsPerYear, firstRow,
                                   firstRow + plan.RowsPerPage - 1, left, right,
                                   [&](int, int) { any = true; });
            if (any) {
                plan.Pages.push_back({column, band, left, firstRow});
            }
        }
    }
    if (plan.Pages.empty()) {
        plan.Pages.push_back({0, 0, plan.FromYear, 0});
    }
    return plan;
}

bool PaintWallChart(QPagedPaintDevice& device, const ChartModel& model,
                    const WallChartOptions& options, const WallChartPlan& plan,
                    const PageProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const double scale = device.logicalDpiX() / kChartDpi;
    const QString title = ChartTitle(model);
    const int total = static_cast<int>(plan.Pages.size());
    const QFont font = ChartLabelFont();
    QFont headerFont = font;
    headerFont.setBold(true);
    for (int i = 0; i < total; ++i) {
        const WallChartPage& page = plan.Pages[static_cast<size_t>(i)];
        if (i > 0) {
            device.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        const QRectF chart = plan.ChartArea();
        const int lastYear = static_cast<int>(
            std::ceil(std::min(page.LeftYear + plan.ColumnYears(), plan.ToYear)) - 1);
        const int lastRow = std::min(page.FirstRow + plan.RowsPerPage, plan.Layout.RowCount());
        const QString header =
            QStringLiteral(
                "%1   years %2 to %3   rows %4 to %5   page %6 of %7 (column %8, band %9)")
                .arg(title, AxisYearText(static_cast<int>(std::floor(page.LeftYear))),
                     AxisYearText(lastYear))
                .arg(page.FirstRow + 1)
                .arg(std::max(lastRow, page.FirstRow + 1))
                .arg(i + 1)
                .arg(total)
                .arg(page.Column + 1)
                .arg(page.Band + 1);
        painter.setFont(headerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, plan.Page.width(), kHeaderHeight - 4),
                         Qt::AlignLeft | Qt::AlignVCenter, header);
        ChartView view;
        view.LeftYear = page.LeftYear;
        view.PixelsPerYear = plan.PixelsPerYear;
        view.TopY = ChartScale::YOfRow(page.FirstRow);
        view.Colours = options.Colours;
        PaintChart(painter, chart, model, plan.Layout, view);
        // The legend on the top page of each column: enough to read any strip,
        // and a fraction of the file and the time of one on every page.
        const bool columnTop =
            i == 0 || plan.Pages[static_cast<size_t>(i) - 1].Column != page.Column;
        if (columnTop) {
            PaintLegend(painter,
                        QRectF(0, plan.Page.height() - plan.LegendHeight + 6, plan.Page.width(),
                               plan.LegendHeight - 6),
                        model, options.Colours);
        }
        painter.restore();
        if (progress && !progress(i + 1, total)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

bool WriteWallChartPdf(const QString& path, const ChartModel& model,
                       const WallChartOptions& options, QString* error,
                       const PageProgress& progress) {
    OutputFile file(path);
    if (!file.Open()) {
        return NotStarted(file, error);
    }
    bool painted = false;
    {
        QPdfWriter writer(&file.Device());
        writer.setResolution(static_cast<int>(kChartDpi));
        writer.setTitle(ChartTitle(model));
        writer.setCreator(QStringLiteral("Tessaline"));
        writer.setPageLayout(QPageLayout(
            QPageSize(options.Paper),
            options.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
        const WallChartPlan plan =
            PlanWallChart(model, options, PrintableArea(options.Paper, options.Landscape));
        painted = PaintWallChart(writer, model, options, plan, progress);
    }
    if (!painted) {
        file.Fail(QStringLiteral("the chart was not written"));
        return NotStarted(file, error);
    }
    return Finish(file, error);
}

ChartPicture WholeChartPicture(const ChartModel& model, const ChartLayout& layout,
                               double pixelsPerYear, ColourBy colours, std::optional<int> from,
                               std::optional<int> to) {
    ChartPicture picture;
    picture.View.PixelsPerYear = pixelsPerYear;
    picture.View.Colours = colours;
    picture.View.LeftYear = from ? *from : model.FirstYear;
    double end = to ? *to + 1 : model.EndYear;
    if (!to) {
        for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
            end = std::max(end, ExtentEnd(model, bar, pixelsPerYear));
        }
    }
    end = std::max(end, picture.View.LeftYear + 1);
    const double width = std::ceil((end - picture.View.LeftYear) * pixelsPerYear);
    picture.ChartSize = QSizeF(width, ChartAxisHeight + layout.RowCount() * ChartRowHeight);
    picture.LegendHeight = LegendHeight(model, colours, width) + 6;
    return picture;
}

ChartPicture VisibleChartPicture(const ChartModel& model, const ChartView& view, QSizeF size) {
    ChartPicture picture;
    picture.View = view;
    picture.View.Highlight = -1;
    picture.ChartSize = size;
    picture.LegendHeight = LegendHeight(model, view.Colours, size.width()) + 6;
    return picture;
}

void PaintPicture(QPainter& painter, const ChartModel& model, const ChartLayout& layout,
                  const ChartPicture& picture) {
    FillWhite(painter, QRectF(QPointF(0, 0), picture.Size()));
    PaintChart(painter, QRectF(QPointF(0, 0), picture.ChartSize), model, layout, picture.View);
    PaintLegend(painter,
                QRectF(0, picture.ChartSize.height() + 6, picture.ChartSize.width(),
                       picture.LegendHeight - 6),
                model, picture.View.Colours);
}

bool WriteChartSvg(const QString& path, const ChartModel& model, const ChartLayout& layout,
                   const ChartPicture& picture, QString* error) {
    OutputFile file(path);
    if (!file.Open()) {
        return NotStarted(file, error);
    }
    XmlCharacterFilter filter(&file.Device());
    filter.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&filter);
        generator.setResolution(static_cast<int>(kChartDpi));
        generator.setSize(picture.Size().toSize());
        generator.setViewBox(QRectF(QPointF(0, 0), picture.Size()));
        generator.setTitle(ChartTitle(model));
        QPainter painter(&generator);
        PaintPicture(painter, model, layout, picture);
    }
    filter.close();
    return Finish(file, error);
}

bool WriteChartPng(const QString& path, const ChartModel& model, const ChartLayout& layout,
                   const ChartPicture& picture, double scale, QString* error) {
    const QSizeF size = picture.Size() * scale;
    const double width = std::ceil(size.width());
    const double height = std::ceil(size.height());
    if (width > MaxImageSide || height > MaxImageSide || width * height > MaxImagePixels) {
        if (error) {
            *error = path + QStringLiteral(
                                ": the picture would be %1 x %2 pixels; choose a span "
                                "of years, a smaller zoom or the visible part")
                                .arg(static_cast<qint64>(width))
                                .arg(static_cast<qint64>(height));
        }
        return false;
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) {
        if (error) {
            *error = path + QStringLiteral(": not enough memory for the picture");
        }
        return false;
    }
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintPicture(painter, model, layout, picture);
    }
    OutputFile file(path);
    if (!file.Open()) {
        return NotStarted(file, error);
    }
    if (!image.save(&file.Device(), "PNG")) {
        file.Fail(QStringLiteral("the picture could not be written"));
        return NotStarted(file, error);
    }
    return Finish(file, error);
}

QString ChartFileSuffix(ChartFileFormat format) {
    switch (format) {
        case ChartFileFormat::Pdf:
            return QStringLiteral("pdf");
        case ChartFileFormat::Svg:
            return QStringLiteral("svg");
        case ChartFileFormat::Png:
            break;
    }
    return QStringLiteral("png");
}

bool WriteChartPicture(ChartFileFormat format, const QString& path, const ChartModel& model,
                       const ChartLayout& layout, const ChartPicture& picture, double scale,
                       QString* error) {
    return format == ChartFileFormat::Svg
               ? WriteChartSvg(path, model, layout, picture, error)
               : WriteChartPng(path, model, layout, picture, scale, error);
}
