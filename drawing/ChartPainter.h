#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "ChartModel.h"

class QPainter;

// What one painting shows: the year at the left edge of the page rectangle, the
// zoom, and the content y at the top of the rows (just below the axis).
struct ChartView {
    double LeftYear = 0;
    double PixelsPerYear = 4;
    double TopY = 0;
    ColourBy Colours = ColourBy::First;
    int Highlight = -1;  // a bar drawn as chosen (found, or under the caret)
    YearStyle Years = YearStyle::Bc;
    // For a page description such as a PDF file, where every call to the
    // painter is written out: the bars gathered into a few long calls and the
    // names written as glyphs placed by the font's advances. The same picture
    // and text; screens and pictures paint each bar and name as it comes.
    bool Gathered = false;
};

// Filled in by a painting so that tests and benchmarks see what was drawn.
struct PaintCounter {
    int Bars = 0;
    int Labels = 0;
    int Markers = 0;
    double NarrowestBar = 1e9;    // pixels across, of bars drawn as bars
    double SmallestMarker = 1e9;  // pixels across
    int LabelsCut = 0;            // names running past the page's left or right edge
};

// How one end of a bar shows its qualifier.
enum class EndStyle {
    Solid,  // Known: a dark edge
    Faded,  // Approx: the bar fades out towards the end
    Reign,  // Reign: a dark edge under a small flag
    Open,   // any other stored value: no mark
};
EndStyle EndStyleOf(int qualifier);

// The colour of a list entry; entry 0 and unknown entries are grey.
QColor CategoryColour(int index);
// The ink of a name written on fill: dark or light, whichever stands out more.
QColor LabelInkOn(const QColor& fill);
// The contrast ratio of two colours as the web's accessibility rules define it
// (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

// Paints the axis and the rows that fall into page on any device: the screen,
// a printer, a PDF or SVG file or an image. Only bars in visible rows whose
// years meet the page are touched.
void PaintChart(QPainter& painter, const QRectF& page, const ChartModel& model,
                const ChartLayout& layout, const ChartView& view, PaintCounter* counter = nullptr);

// Draws only the axis band at the top of page; markCommonEra as YearText takes it.
void PaintAxis(QPainter& painter, const QRectF& page, const ChartView& view, bool markCommonEra);
// Whether a chart's years need AD or CE written: it reaches back before year 1.
bool MarksCommonEra(const ChartModel& model);

// The legend: the qualifier styles, the odd mark and the list names in use.
// Laid out in lines across width; returns the height it needs.
double LegendHeight(const ChartModel& model, ColourBy colours, double width);
void PaintLegend(QPainter& painter, const QRectF& area, const ChartModel& model, ColourBy colours);

// Caption of the list the colours come from, e.g. "Faction".
QString ColourListCaption(RecordKind kind, ColourBy colours);
