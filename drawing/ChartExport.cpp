/*
 * Turns a chart model into files: a wall chart cut into paper pages for PDF, and single pictures
 * written as SVG or PNG. For paper, PlanWallChart first fixes the scale, the row layout and the
 * tiles that hold a bar. PaintWallChart then walks those tiles, and PaintWallChartPage draws each
 * one with a title block, a header line, its slice of the chart and, on a column's top page, the
 * legend. For pictures, WholeChartPicture or VisibleChartPicture measures a ChartPicture, and
 * PaintPicture draws it onto an SVG stream or an image. Each writer opens an OutputFile, paints,
 * then commits it, or fails it with a reason; all geometry is in pixels of 1/96 inch.
 */
#include "ChartExport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

#include "SvgStream.h"
#include "XmlCharacterFilter.h"
#include "core/OutputFile.h"

namespace {

constexpr double kPageLineHeight = 22;
// The space above the chart on each page: the 40-pixel title block plus one 22-pixel header line,
// 62 pixels in all.
constexpr double kHeaderHeight = ChartTitleHeight + kPageLineHeight;
constexpr double kMarginMm = 10;
// Chart pixels per inch. The PDF writer is set to this resolution, so there one chart pixel is one
// device pixel.
constexpr double kChartDpi = 96;
// A picture is never narrower than this, so that its title block reads.
constexpr double kMinPictureWidth = 480;

QString ChartTitle(const ChartModel& model) {
    return model.Title();
}

QFont TitleFont() {
    QFont font = ChartLabelFont();
    font.setPixelSize(15);
    font.setBold(true);
    return font;
}

// Whether a bar's own years (not its name) meet [left, right).
bool BarSeen(const ChartBar& bar, double left, double right) {
    // A half-open overlap test. With left 1900, a bar whose EndYear is 1900 is not seen, even when
    // its name runs on past 1900.
    return bar.First() < right && bar.EndYear() > left;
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

// Used for every failure once the file exists, and after Fail: it hands back the file's own error
// text, then false.
bool NotStarted(OutputFile& file, QString* error) {
    if (error) {
        *error = file.Error();
    }
    return false;
}

}  // namespace

QRectF WallChartPlan::ChartArea() const {
    // The chart sits below the header, across the full page width, high enough for the axis and
    // RowsPerPage rows; the legend lies below this rect.
    return {0, HeaderHeight, Page.width(), ChartAxisHeight + RowsPerPage * ChartRowHeight};
}

int WallChartPlan::PageOfBar(const ChartModel& model, int bar) const {
    const ChartBar& b = model.Bars[static_cast<size_t>(bar)];
    // A bar starting before the chart's left edge is placed in the first column.
    const double start = std::max<double>(b.First(), FromYear);
    // Example: FromYear 1500, ColumnYears 359, bar starting 1900: floor(400 / 359) gives column 1.
    const int column = static_cast<int>(std::floor((start - FromYear) / ColumnYears()));
    const int band = Layout.RowOf(bar) / RowsPerPage;
    // Tiles with no bar were left out of Pages, so the column and band are searched for, and -1
    // comes back when no page has them.
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (Pages[i].Column == column && Pages[i].Band == band) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QStringList ChartTitleLines(const ChartModel& model, int firstYear, int lastYear, YearStyle years) {
    // Years are marked AD or CE when the span reaches year 0 or earlier, or when MarksCommonEra
    // says so for the model.
    const bool marked = firstYear <= 0 || MarksCommonEra(model);
    const QString span = firstYear == lastYear
                             ? YearText(firstYear, years, marked)
                             : YearText(firstYear, years, marked) + QStringLiteral(" to ") +
                                   YearText(lastYear, years, marked);
    // A model with no valid print date takes today's.
    const QDate printed = model.Printed.isValid() ? model.Printed : QDate::currentDate();
    // The C locale keeps month names the same whatever the system's language.
    return {model.Title() + QStringLiteral(": ") + model.FileName,
            span + QStringLiteral("  \u00B7  ") + model.Chosen +
                QStringLiteral("  \u00B7  printed ") +
                QLocale::c().toString(printed, QStringLiteral("d MMMM yyyy"))};
}

void PaintTitleBlock(QPainter& painter, const QRectF& area, const QStringList& lines) {
    painter.save();
    painter.setPen(Qt::black);
    const QFont title = TitleFont();
    painter.setFont(title);
    // The metrics are taken on the painter's device, so ascent and elision match the resolution
    // the text is drawn at.
    const QFontMetricsF titleMetrics(title, painter.device());
    // The first baseline sits one pixel below the font's ascent. A line wider than the area is cut
    // with an ellipsis, not wrapped, and a missing line reads as empty.
    painter.drawText(QPointF(area.left(), area.top() + titleMetrics.ascent() + 1),
                     titleMetrics.elidedText(lines.value(0), Qt::ElideRight, area.width()));
    const QFont text = ChartLabelFont();
    painter.setFont(text);
    const QFontMetricsF textMetrics(text, painter.device());
    // The second line starts 22 pixels below the top, under the 15-pixel bold title.
    painter.drawText(QPointF(area.left(), area.top() + 22 + textMetrics.ascent()),
                     textMetrics.elidedText(lines.value(1), Qt::ElideRight, area.width()));
    painter.restore();
}

QSizeF PrintableArea(QPageSize::PageSizeId paper, bool landscape) {
    const QPageLayout layout(
        QPageSize(paper), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    // Points are 1/72 inch, so 96/72 turns them into chart pixels. On A4 portrait, 210 mm less two
    // 10 mm margins is about 538.6 pt, or 718 pixels wide; 297 mm gives about 1047 pixels high.
    return layout.paintRect(QPageLayout::Point).size() * (kChartDpi / 72.0);
}

WallChartPlan PlanWallChart(const ChartModel& model, const WallChartOptions& options, QSizeF page) {
    WallChartPlan plan;
    plan.Page = page;
    plan.FromYear = options.From ? *options.From : model.FirstYear;
    // To is inclusive, so one is added to get the exclusive right edge.
    const double lastYear = options.To ? *options.To + 1 : model.EndYear;
    // The span is at least one year, so the divisions below never meet a zero or negative span.
    plan.ToYear = std::max(lastYear, plan.FromYear + 1);
    plan.PixelsPerYear =
        options.FitWidth ? page.width() / (plan.ToYear - plan.FromYear) : options.PixelsPerYear;
    plan.PixelsPerYear =
        std::clamp(plan.PixelsPerYear, ChartMinPixelsPerYear, ChartMaxPixelsPerYear);
    // The layout is built after the clamp, since packed rows depend on label widths in pixels at
    // the final scale.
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
    // This is the height left for rows once the header, legend and axis are taken. A page gets at
    // least one row even when nothing is left.
    const double rowsHeight = page.height() - kHeaderHeight - plan.LegendHeight - ChartAxisHeight;
    plan.RowsPerPage = std::max(1, static_cast<int>(std::floor(rowsHeight / ChartRowHeight)));
    plan.Columns = std::max(
        1, static_cast<int>(std::ceil((plan.ToYear - plan.FromYear) / plan.ColumnYears() - 1e-9)));
    // Rounds up: 25 rows at 10 a page make 3 bands.
    plan.Bands = std::max(1, (plan.Layout.RowCount() + plan.RowsPerPage - 1) / plan.RowsPerPage);
    for (int column = 0; column < plan.Columns; ++column) {
        const double left = plan.FromYear + column * plan.ColumnYears();
        // The last column is cut at ToYear, so its tile only looks at years the chart has.
        const double right = std::min(left + plan.ColumnYears(), plan.ToYear);
        for (int band = 0; band < plan.Bands; ++band) {
            const int firstRow = band * plan.RowsPerPage;
            // A page holds a bar, not only the end of a name: names are
            // written whole where their bars are.
            bool any = false;
            // The row range passed is inclusive at both ends, which covers exactly the band's
            // RowsPerPage rows.
            plan.Layout.ForVisible(model, plan.PixelsPerYear, firstRow,
                                   firstRow + plan.RowsPerPage - 1, left, right, [&](int bar, int) {
                                       any = any || BarSeen(model.Bars[static_cast<size_t>(bar)],
                                                            left, right);
                                   });
            if (any) {
                // Columns form the outer loop and bands the inner one, which gives the reading
                // order down a column first.
                plan.Pages.push_back({column, band, left, firstRow});
            }
        }
    }
    if (plan.Pages.empty()) {
        // An empty chart still prints one page, with its title, axis and legend.
        plan.Pages.push_back({0, 0, plan.FromYear, 0});
    }
    return plan;
}

void PaintWallChartPage(QPainter& painter, const ChartModel& model, const WallChartOptions& options,
                        const WallChartPlan& plan, int index) {
    const WallChartPage& page = plan.Pages[static_cast<size_t>(index)];
    const int total = static_cast<int>(plan.Pages.size());
    const bool marked = MarksCommonEra(model) || plan.FromYear <= 0;
    painter.save();
    const QRectF chart = plan.ChartArea();
    // The last whole year on this page. The right edge is exclusive, so it is ceil minus one: an
    // edge at 1859 gives 1858, and one at 1858.4 also gives 1858.
    const int lastYear =
        static_cast<int>(std::ceil(std::min(page.LeftYear + plan.ColumnYears(), plan.ToYear)) - 1);
    // The one-based number of the page's last row; the max below keeps "rows 1 to 1" when the
    // layout has no rows.
    const int lastRow = std::min(page.FirstRow + plan.RowsPerPage, plan.Layout.RowCount());
    // The title block carries the whole chart's span, and the header line below it carries this
    // page's.
    PaintTitleBlock(painter, QRectF(0, 0, plan.Page.width(), ChartTitleHeight),
                    ChartTitleLines(model, static_cast<int>(std::floor(plan.FromYear)),
                                    options.To ? *options.To : model.EndYear - 1, options.Years));
    const QString header =
        QStringLiteral("%1   years %2 to %3   rows %4 to %5   page %6 of %7 (column %8, band %9)")
            .arg(ChartTitle(model),
                 YearText(static_cast<int>(std::floor(page.LeftYear)), options.Years, marked),
                 YearText(lastYear, options.Years, marked))
            .arg(page.FirstRow + 1)
            .arg(std::max(lastRow, page.FirstRow + 1))
            .arg(index + 1)
            .arg(total)
            .arg(page.Column + 1)
            .arg(page.Band + 1);
    QFont headerFont = ChartLabelFont();
    headerFont.setBold(true);
    painter.setFont(headerFont);
    painter.setPen(Qt::black);
    // The header line sits under the title block, in its 22-pixel band less 4 pixels.
    painter.drawText(QRectF(0, ChartTitleHeight, plan.Page.width(), kPageLineHeight - 4),
                     Qt::AlignLeft | Qt::AlignVCenter, header);
    ChartView view;
    view.LeftYear = page.LeftYear;
    view.PixelsPerYear = plan.PixelsPerYear;
    // TopY scrolls the chart down to this band's first row, and LeftYear scrolls it across to this
    // column.
    view.TopY = ChartScale::YOfRow(page.FirstRow);
    view.Colours = options.Colours;
    view.Years = options.Years;
    PaintChart(painter, chart, model, plan.Layout, view);
    // The legend on the top page of each column: enough to read any strip,
    // and a fraction of the file and the time of one on every page.
    const bool columnTop =
        index == 0 || plan.Pages[static_cast<size_t>(index) - 1].Column != page.Column;
    if (columnTop) {
        // The legend sits at the foot of the printable area; the 6 pixels added in planning are
        // the gap above it.
        PaintLegend(painter,
                    QRectF(0, plan.Page.height() - plan.LegendHeight + 6, plan.Page.width(),
                           plan.LegendHeight - 6),
                    model, options.Colours);
    }
    painter.restore();
}

bool PaintWallChart(QPagedPaintDevice& device, const ChartModel& model,
                    const WallChartOptions& options, const WallChartPlan& plan,
                    const PageProgress& progress) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // Pages are drawn in 96-dpi pixels, and this factor maps them to the device. At the PDF
    // writer's 96 dpi it is 1; a 600-dpi device gets 6.25.
    const double scale = device.logicalDpiX() / kChartDpi;
    const int total = static_cast<int>(plan.Pages.size());
    for (int i = 0; i < total; ++i) {
        // The device starts on its first page, so a new page is asked for before each page but the
        // first.
        if (i > 0) {
            device.newPage();
        }
        // Each page gets a fresh scale that is restored afterwards, so transforms do not build up
        // from page to page.
        painter.save();
        painter.scale(scale, scale);
        PaintWallChartPage(painter, model, options, plan, i);
        painter.restore();
        // Progress is reported after each page. A false answer ends the painter and returns false,
        // and WriteWallChartPdf then fails the file.
        if (progress && !progress(i + 1, total)) {
            painter.end();
            return false;
        }
    }
    // The result of end() decides success once every page is painted.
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
        // The paper and 10 mm margins match PrintableArea, so the plan's page is the writer's
        // paint area.
        writer.setPageLayout(QPageLayout(
            QPageSize(options.Paper),
            options.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
        const WallChartPlan plan =
            PlanWallChart(model, options, PrintableArea(options.Paper, options.Landscape));
        painted = PaintWallChart(writer, model, options, plan, progress);
    }
    if (!painted) {
        // Fail sets the file's error, so NotStarted hands back this text.
        file.Fail(QStringLiteral("the chart was not written"));
        return NotStarted(file, error);
    }
    return Finish(file, error);
}

ChartPicture WholeChartPicture(const ChartModel& model, const ChartLayout& layout,
                               double pixelsPerYear, ColourBy colours, std::optional<int> from,
                               std::optional<int> to, YearStyle years) {
    ChartPicture picture;
    picture.View.PixelsPerYear = pixelsPerYear;
    picture.View.Colours = colours;
    picture.View.Years = years;
    picture.View.LeftYear = from ? *from : model.FirstYear;
    // The end is exclusive, as in the wall chart plan.
    double end = to ? *to + 1 : model.EndYear;
    // Without To, names written beside the last bars widen the picture.
    if (!to) {
        for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
            end = std::max(end, ExtentEnd(model, bar, pixelsPerYear));
        }
    }
    end = std::max(end, picture.View.LeftYear + 1);
    // Example: 200 years at 2 pixels a year make a 400-pixel chart.
    const double width = std::ceil((end - picture.View.LeftYear) * pixelsPerYear);
    // An empty chart keeps room for its axis and the line saying so.
    const int rows = model.Bars.empty() ? 3 : layout.RowCount();
    picture.Title = ChartTitleLines(model, static_cast<int>(picture.View.LeftYear),
                                    to ? *to : model.EndYear - 1, years);
    // With that 400-pixel chart, the picture is 480 wide; Size() takes the larger of the two
    // widths.
    picture.Width = std::max(width, kMinPictureWidth);
    // An empty chart's axis is stretched to the full picture width.
    picture.ChartSize =
        QSizeF(model.Bars.empty() ? picture.Width : width, ChartAxisHeight + rows * ChartRowHeight);
    // The legend is laid out to the picture's width; the extra 6 pixels are the gap above it.
    picture.LegendHeight = LegendHeight(model, colours, picture.Width) + 6;
    return picture;
}

ChartPicture VisibleChartPicture(const ChartModel& model, const ChartView& view, QSizeF size) {
    ChartPicture picture;
    picture.View = view;
    // The copy's Highlight is set to -1 rather than carrying the window's value into the file.
    picture.View.Highlight = -1;
    picture.ChartSize = size;
    picture.Width = size.width();
    // The year at the right edge. Example: left 1500.5, 800 pixels at 2 a year gives 1900.5, so
    // the title reads 1500 to 1900.
    const double last = view.LeftYear + size.width() / view.PixelsPerYear;
    picture.Title = ChartTitleLines(model, static_cast<int>(std::floor(view.LeftYear)),
                                    static_cast<int>(std::ceil(last)) - 1, view.Years);
    picture.LegendHeight = LegendHeight(model, view.Colours, size.width()) + 6;
    return picture;
}

void PaintPicture(QPainter& painter, const ChartModel& model, const ChartLayout& layout,
                  const ChartPicture& picture) {
    const QSizeF size = picture.Size();
    // The whole picture is filled white first, so no part of it is left without a background.
    FillWhite(painter, QRectF(QPointF(0, 0), size));
    // The title block is inset 6 pixels at each side and 2 from the top.
    PaintTitleBlock(painter, QRectF(6, 2, size.width() - 12, ChartTitleHeight), picture.Title);
    painter.save();
    // Moving the origin puts the chart and legend below the title; the restore undoes it.
    painter.translate(0, ChartTitleHeight);
    PaintChart(painter, QRectF(QPointF(0, 0), picture.ChartSize), model, layout, picture.View);
    // The legend lies 6 pixels below the chart and spans the picture's width, which may exceed the
    // chart's.
    PaintLegend(painter,
                QRectF(0, picture.ChartSize.height() + 6, size.width(), picture.LegendHeight - 6),
                model, picture.View.Colours);
    painter.restore();
}

bool WriteChartSvg(const QString& path, const ChartModel& model, const ChartLayout& layout,
                   const ChartPicture& picture, QString* error) {
    OutputFile file(path);
    if (!file.Open()) {
        return NotStarted(file, error);
    }
    // Written as it is drawn: the document is never held whole in memory.
    XmlCharacterFilter filter(&file.Device());
    filter.open(QIODevice::WriteOnly);
    {
        // The stream and its painter live in this block, so painting is finished before the filter
        // is closed and the file is committed.
        SvgStream svg(&filter, picture.Size(), picture.Title.value(0), picture.Title.value(1));
        QPainter painter(&svg);
        PaintPicture(painter, model, layout, picture);
    }
    filter.close();
    return Finish(file, error);
}

bool WriteChartPng(const QString& path, const ChartModel& model, const ChartLayout& layout,
                   const ChartPicture& picture, double scale, QString* error, QString* note) {
    // The size is in device pixels, rounded up for the image's whole pixels.
    const QSizeF size = picture.Size() * scale;
    double width = std::ceil(size.width());
    double height = std::ceil(size.height());
    // Too large for an image: drawn smaller when the names can still be read.
    const double fit =
        std::min({1.0, MaxImageSide / width, MaxImageSide / height,
                  std::sqrt(static_cast<double>(MaxImagePixels) / (width * height))});
    if (fit < 1) {
        // A picture is refused when its reduced scale would fall below MinLegibleScale, for
        // example scale 1 with fit 0.25.
        if (scale * fit < MinLegibleScale) {
            if (error) {
                *error = path + QStringLiteral(
                                    ": the picture would be %1 x %2 pixels; choose a span "
                                    "of years, a smaller zoom or the visible part")
                                    .arg(static_cast<qint64>(width))
                                    .arg(static_cast<qint64>(height));
            }
            return false;
        }
        // The fitted sides are rounded from the unrounded size and kept within 1 to MaxImageSide.
        // The example above gives 32000 x 4800.
        const double fittedWidth =
            std::clamp(std::round(size.width() * fit), 1.0, double{MaxImageSide});
        const double fittedHeight =
            std::clamp(std::round(size.height() * fit), 1.0, double{MaxImageSide});
        if (note) {
            *note = path + QStringLiteral(
                               ": the picture would be %1 x %2 pixels, more than a picture "
                               "holds; it is drawn at %3 x %4 (%5% of the size asked for)")
                               .arg(static_cast<qint64>(width))
                               .arg(static_cast<qint64>(height))
                               .arg(static_cast<qint64>(fittedWidth))
                               .arg(static_cast<qint64>(fittedHeight))
                               .arg(static_cast<int>(std::floor(fit * 100)));
        }
        // The image's pixel ratio becomes the reduced scale, so PaintPicture, working in chart
        // pixels, fills the smaller image.
        scale *= fit;
        width = fittedWidth;
        height = fittedHeight;
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    // Allocating a very large image can fail, and QImage is then null.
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
    // The title block also as the picture's text, for catalogues and searches.
    image.setText(QStringLiteral("Title"), picture.Title.value(0));
    image.setText(QStringLiteral("Description"), picture.Title.value(1));
    // The file is opened only after the image is drawn, so a refused or unallocated picture
    // returns before the output file is opened.
    OutputFile file(path);
    if (!file.Open()) {
        return NotStarted(file, error);
    }
    if (!image.save(&file.Device(), "PNG")) {
        // Fail sets the reason that NotStarted hands back.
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
    // Png, and any value outside the three, gives "png".
    return QStringLiteral("png");
}

bool WriteChartPicture(ChartFileFormat format, const QString& path, const ChartModel& model,
                       const ChartLayout& layout, const ChartPicture& picture, double scale,
                       QString* error, QString* note) {
    // Only Svg goes to the SVG writer; every other format value is passed to the PNG writer, along
    // with scale and note.
    return format == ChartFileFormat::Svg
               ? WriteChartSvg(path, model, layout, picture, error)
               : WriteChartPng(path, model, layout, picture, scale, error, note);
}
