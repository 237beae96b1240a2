#pragma once

#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "ChartModel.h"
#include "ChartPainter.h"

class QPagedPaintDevice;
class QPainter;

// A wall chart on paper: the chart cut into pages, columns of years across and
// bands of rows down, each page with its own axis and its years, the top page
// of each column with the legend.
struct WallChartOptions {
    QPageSize::PageSizeId Paper = QPageSize::A4;
    bool Landscape = false;
    bool Packed = false;
    std::optional<int> From;  // first year shown
    std::optional<int> To;    // last year shown
    bool FitWidth = false;    // the span across one page width
    ColourBy Colours = ColourBy::First;
    double PixelsPerYear = 2.0;  // when not fitted; pixels are 1/96 inch
    YearStyle Years = YearStyle::Bc;
};

// The title block every file and print of the chart carries: the kind and the
// data file's name, then the span of years, what the selection chose and the
// day it was made.
QStringList ChartTitleLines(const ChartModel& model, int firstYear, int lastYear, YearStyle years);
inline constexpr double ChartTitleHeight = 40;
// Paints the title block at the top of area (ChartTitleHeight high).
void PaintTitleBlock(QPainter& painter, const QRectF& area, const QStringList& lines);

struct WallChartPage {
    int Column = 0;  // 0-based across
    int Band = 0;    // 0-based down
    double LeftYear = 0;
    int FirstRow = 0;
};

struct WallChartPlan {
    double PixelsPerYear = 2;
    double FromYear = 0;  // left edge of the first column
    double ToYear = 1;    // right edge of the chart
    int Columns = 1;
    int Bands = 1;
    int RowsPerPage = 1;
    QSizeF Page;  // printable area in pixels
    double HeaderHeight = 0;
    double LegendHeight = 0;
    ChartLayout Layout;
    // Pages that hold at least one bar or name, in reading order: down the
    // bands of a column, then the next column. Empty tiles are left out.
    std::vector<WallChartPage> Pages;

    double ColumnYears() const { return Page.width() / PixelsPerYear; }
    QRectF ChartArea() const;
    // The page (index into Pages) showing the start of bar, or -1.
    int PageOfBar(const ChartModel& model, int bar) const;
};

// page: the printable area in pixels of 1/96 inch.
WallChartPlan PlanWallChart(const ChartModel& model, const WallChartOptions& options, QSizeF page);
// The printable area of a paper in pixels, with the margins the chart uses.
QSizeF PrintableArea(QPageSize::PageSizeId paper, bool landscape);

// Called after each page; returning false stops the print.
using PageProgress = std::function<bool(int done, int total)>;

// Paints page index of the plan with its title block, axis and legend, in
// pixels of 1/96 inch from the printable area's top left corner.
void PaintWallChartPage(QPainter& painter, const ChartModel& model, const WallChartOptions& options,
                        const WallChartPlan& plan, int index);
// Paints the planned pages on device, scaling from 1/96 inch to its resolution.
// Returns false when the painter could not start on the device or the user stopped.
bool PaintWallChart(QPagedPaintDevice& device, const ChartModel& model,
                    const WallChartOptions& options, const WallChartPlan& plan,
                    const PageProgress& progress = {});
bool WriteWallChartPdf(const QString& path, const ChartModel& model,
                       const WallChartOptions& options, QString* error,
                       const PageProgress& progress = {});

// One picture of the chart (SVG or PNG): either the whole chart or what a
// window shows, with the legend below.
struct ChartPicture {
    ChartView View;
    QSizeF ChartSize;  // axis and rows
    double LegendHeight = 0;
    double Width = 0;  // the picture's: the chart's, or the title's when wider
    QStringList Title;
    QSizeF Size() const {
        return {std::max(Width, ChartSize.width()),
                ChartTitleHeight + ChartSize.height() + LegendHeight};
    }
};
ChartPicture WholeChartPicture(const ChartModel& model, const ChartLayout& layout,
                               double pixelsPerYear, ColourBy colours,
                               std::optional<int> from = std::nullopt,
                               std::optional<int> to = std::nullopt,
                               YearStyle years = YearStyle::Bc);
ChartPicture VisibleChartPicture(const ChartModel& model, const ChartView& view, QSizeF size);
void PaintPicture(QPainter& painter, const ChartModel& model, const ChartLayout& layout,
                  const ChartPicture& picture);

// The files the chart is written to; a format's name is the file's suffix and
// the batch option that writes it.
enum class ChartFileFormat { Pdf, Svg, Png };
QString ChartFileSuffix(ChartFileFormat format);  // "pdf", "svg", "png"

bool WriteChartSvg(const QString& path, const ChartModel& model, const ChartLayout& layout,
                   const ChartPicture& picture, QString* error);
// scale: device pixels per chart pixel (2 for 192 dpi). A picture beyond the
// limits below is drawn smaller to fit them, and note says so; one that would
// have to be drawn below MinLegibleScale is refused.
bool WriteChartPng(const QString& path, const ChartModel& model, const ChartLayout& layout,
                   const ChartPicture& picture, double scale, QString* error,
                   QString* note = nullptr);
// An SVG or PNG file of picture, by format; scale and note as for PNG (SVG has
// neither).
bool WriteChartPicture(ChartFileFormat format, const QString& path, const ChartModel& model,
                       const ChartLayout& layout, const ChartPicture& picture, double scale,
                       QString* error, QString* note = nullptr);
// The biggest side of a PNG, in pixels.
inline constexpr int MaxImageSide = 32000;
inline constexpr qint64 MaxImagePixels = 200'000'000;
// Below this many device pixels per chart pixel names cannot be read.
inline constexpr double MinLegibleScale = 0.3;
