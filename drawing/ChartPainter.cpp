#include "ChartPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const QColor kInk(40, 40, 40);
const QColor kOddInk(200, 30, 30);
const QColor kGrid(225, 225, 225);
const QColor kAxisBand(245, 243, 236);

// Keeps far-off coordinates of very long bars within reach of every device.
double ClampX(double x, const QRectF& page) {
    return std::clamp(x, page.left() - 50.0, page.right() + 50.0);
}

// An approximate end fades out in steps towards the paper: plain fills that
// every device keeps small (a PDF shading per bar would dwarf the chart).
void PaintFade(QPainter& painter, const QColor& colour, double x, const QRectF& bar,
               double outward) {
    constexpr int kSteps = 5;
    const double step = std::min(bar.width() * 0.35, 30.0) / kSteps;
    const double inward = -outward;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kSteps; ++i) {
        const double white = (kSteps - i) / (kSteps + 1.0);
        auto mix = [white](int c) { return static_cast<int>(std::lround(c + (255 - c) * white)); };
        painter.setBrush(QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue())));
        const double from = x + inward * i * step;
        const double to = x + inward * (i + 1) * step;
        painter.drawPolygon(QPolygonF{QPointF(from, bar.top()), QPointF(to, bar.top()),
                                      QPointF(to, bar.bottom()), QPointF(from, bar.bottom())});
    }
}

// The edge mark of one end at x; outward is -1 at the start and +1 at the end.
void PaintEnd(QPainter& painter, EndStyle style, double x, const QRectF& bar, double outward) {
    if (style == EndStyle::Faded || style == EndStyle::Open) {
        return;
    }
    painter.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::FlatCap));
    const double edge = x - outward * 1.0;
    painter.drawLine(QPointF(edge, bar.top()), QPointF(edge, bar.bottom()));
    if (style == EndStyle::Reign) {
        // A small flag above the edge, pointing into the bar.
        const double inward = -outward;
        const QPolygonF flag{QPointF(edge, bar.top() - 4), QPointF(edge + inward * 5, bar.top()),
                             QPointF(edge, bar.top() + 4)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawPolygon(flag);
    }
}

struct LegendItem {
    enum Kind { Qualifier, Odd, Category } kind;
    int value;
    QString text;
};

std::vector<LegendItem> LegendItems(const ChartModel& model, ColourBy colours) {
    std::vector<LegendItem> items = {
        {LegendItem::Qualifier, Known, QStringLiteral("Known")},
        {LegendItem::Qualifier, Approx, QStringLiteral("Approximate")},
        {LegendItem::Qualifier, Reign, QStringLiteral("Reign")},
        {LegendItem::Odd, 0, QStringLiteral("Date 2 before Date 1")},
    };
    const auto& used = model.Used[colours == ColourBy::First ? 0 : 1];
    for (int i = 1; i < CategoryCapacity; ++i) {
        if (used[static_cast<size_t>(i)]) {
            const auto& names = colours == ColourBy::First ? model.Names1 : model.Names2;
            QString name = names[static_cast<size_t>(i)].trimmed();
            if (name.isEmpty()) {
                name = QStringLiteral("(entry %1)").arg(i);
            }
            items.push_back({LegendItem::Category, i, name});
        }
    }
    if (used[0]) {
        items.push_back({LegendItem::Category, 0, QStringLiteral("(none)")});
    }
    return items;
}

constexpr double kSwatchWidth = 26;
constexpr double kLegendLine = 18;

// Places the items in lines across width; calls place(item, x, y) for each.
template <typename Place>
double LayOutLegend(const std::vector<LegendItem>& items, const QFontMetricsF& metrics,
                    double width, Place place) {
    double x = 0;
    double y = 0;
    for (const LegendItem& item : items) {
        const double w = kSwatchWidth + 4 + metrics.horizontalAdvance(item.text) + 14;
        if (x > 0 && x + w > width) {
            x = 0;
            y += kLegendLine;
        }
        place(item, x, y);
        x += w;
    }
    return items.empty() ? 0 : y + kLegendLine;
}

}  // namespace

EndStyle EndStyleOf(int qualifier) {
    switch (qualifier) {
        case Known:
            return EndStyle::Solid;
        case Approx:
            return EndStyle::Faded;
        case Reign:
            return EndStyle::Reign;
        default:
            return EndStyle::Open;
    }
}

QColor CategoryColour(int index) {
    // Twenty light colours that stay apart from each other and under black text.
    static const std::array<QColor, 20> palette = {
        QColor(141, 211, 199), QColor(255, 237, 111), QColor(190, 186, 218), QColor(251, 128, 114),
        QColor(128, 177, 211), QColor(253, 180, 98),  QColor(179, 222, 105), QColor(252, 205, 229),
        QColor(188, 128, 189), QColor(204, 235, 197), QColor(166, 206, 227), QColor(178, 223, 138),
        QColor(251, 154, 153), QColor(253, 191, 111), QColor(202, 178, 214), QColor(255, 255, 153),
        QColor(102, 194, 165), QColor(252, 141, 98),  QColor(141, 160, 203), QColor(231, 138, 195)};
    if (index < 1 || index > 20) {
        return QColor(200, 200, 200);
    }
    return palette[static_cast<size_t>(index - 1)];
}

QString ColourListCaption(RecordKind kind, ColourBy colours) {
    if (kind == RecordKind::People) {
        return colours == ColourBy::First ? QStringLiteral("Faction")
                                          : QStringLiteral("Occupation");
    }
    return colours == ColourBy::First ? QStringLiteral("Group") : QStringLiteral("Nation");
}

void PaintAxis(QPainter& painter, const QRectF& page, const ChartView& view) {
    const QRectF band(page.left(), page.top(), page.width(), ChartAxisHeight);
    QPainterPath background;
    background.addRect(band);
    painter.fillPath(background, kAxisBand);
    painter.setPen(QPen(kInk, 1.0));
    painter.drawLine(QPointF(band.left(), band.bottom()), QPointF(band.right(), band.bottom()));

    const int step = AxisStep(view.PixelsPerYear);
    const double lastYear = view.LeftYear + page.width() / view.PixelsPerYear;
    QFont font = ChartLabelFont();
    painter.setFont(font);
    for (double year = FirstTick(view.LeftYear, step); year <= lastYear; year += step) {
        const double x = page.left() + (year - view.LeftYear) * view.PixelsPerYear;
        painter.drawLine(QPointF(x, band.bottom() - 8), QPointF(x, band.bottom()));
        const QString text = AxisYearText(static_cast<int>(year));
        // A label at either edge is pulled in rather than cut.
        Qt::Alignment align = Qt::AlignHCenter;
        QRectF box(x - 60, band.top() + 2, 120, band.height() - 10);
        if (x - 30 < band.left()) {
            box.moveLeft(std::max(x, band.left()) + 2);
            align = Qt::AlignLeft;
        } else if (x + 30 > band.right()) {
            box.moveRight(std::min(x, band.right()) - 2);
            align = Qt::AlignRight;
        }
        painter.drawText(box, align | Qt::AlignVCenter, text);
    }
}

void PaintChart(QPainter& painter, const QRectF& page, const ChartModel& model,
                const ChartLayout& layout, const ChartView& view, PaintCounter* counter) {
    painter.save();
    const QRectF rows(page.left(), page.top() + ChartAxisHeight, page.width(),
                      std::max(0.0, page.height() - ChartAxisHeight));
    painter.setClipRect(rows);
    const double ppy = view.PixelsPerYear;
    const double fromYear = view.LeftYear;
    const double toYear = view.LeftYear + page.width() / ppy;

    // Grid lines at the axis steps.
    const int step = AxisStep(ppy);
    painter.setPen(QPen(kGrid, 1.0));
    for (double year = FirstTick(fromYear, step); year <= toYear; year += step) {
        const double x = rows.left() + (year - fromYear) * ppy;
        painter.drawLine(QPointF(x, rows.top()), QPointF(x, rows.bottom()));
    }

    const int firstRow = ChartScale::RowAtY(view.TopY);
    const int lastRow = ChartScale::RowAtY(view.TopY + rows.height());
    const QFont font = model.LabelFont;
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double textOffset = (ChartRowHeight + metrics.ascent() - metrics.descent()) / 2;
    const double barInset = (ChartRowHeight - ChartBarHeight) / 2;

    layout.ForVisible(model, ppy, firstRow, lastRow, fromYear, toYear, [&](int index, int row) {
        const ChartBar& bar = model.Bars[static_cast<size_t>(index)];
        const double rowTop = rows.top() + ChartScale::YOfRow(row) - view.TopY;
        const double x1 = rows.left() + (bar.First() - fromYear) * ppy;
        const double x2 = rows.left() + (bar.EndYear() - fromYear) * ppy;
        const QRectF shape(ClampX(x1, page), rowTop + barInset,
                           std::max(ClampX(x2, page) - ClampX(x1, page), 1.0), ChartBarHeight);
        if (bar.Odd()) {
            painter.setPen(QPen(kOddInk, 1.5, Qt::DashLine));
            painter.setBrush(QBrush(kOddInk, Qt::BDiagPattern));
            painter.drawRect(shape);
        } else {
            const EndStyle start = EndStyleOf(bar.Qualifier1);
            const EndStyle end = EndStyleOf(bar.Qualifier2);
            const QColor colour = CategoryColour(model.Category(bar, view.Colours));
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRect(shape);
            const QRectF edges(x1, shape.top(), x2 - x1, shape.height());
            if (x1 >= page.left() - 40) {
                if (start == EndStyle::Faded) {
                    PaintFade(painter, colour, x1, edges, -1);
                }
                PaintEnd(painter, start, x1, edges, -1);
            }
            if (x2 <= page.right() + 40) {
                if (end == EndStyle::Faded) {
                    PaintFade(painter, colour, x2, edges, +1);
                }
                PaintEnd(painter, end, x2, edges, +1);
            }
        }
        if (index == view.Highlight) {
            painter.setPen(QPen(QColor(20, 90, 200), 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(shape.adjusted(-2, -2, 2, 2));
        }
        if (counter) {
            ++counter->Bars;
        }
        if (!bar.Name.isEmpty()) {
            const bool inside = LabelInside(model, index, ppy);
            double textX = inside ? x1 + ChartLabelPad : x2 + ChartLabelGap;
            if (inside && textX < rows.left() + ChartLabelPad) {
                // The start is scrolled away: keep the name readable inside the bar.
                textX = std::min(rows.left() + ChartLabelPad,
                                 x2 - ChartLabelPad - model.LabelWidth(index));
            }
            if (textX < rows.right() && textX + model.LabelWidth(index) > rows.left()) {
                painter.setPen(bar.Odd() ? kOddInk : kInk);
                painter.drawText(QPointF(textX, rowTop + textOffset), bar.Name);
                if (counter) {
                    ++counter->Labels;
                }
            }
        }
    });
    painter.restore();
    PaintAxis(painter, page, view);
}

double LegendHeight(const ChartModel& model, ColourBy colours, double width) {
    const QFontMetricsF metrics(ChartLabelFont());
    return LayOutLegend(LegendItems(model, colours), metrics, width,
                        [](const LegendItem&, double, double) {});
}

void PaintLegend(QPainter& painter, const QRectF& area, const ChartModel& model, ColourBy colours) {
    painter.save();
    painter.setFont(ChartLabelFont());
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double textOffset = (kLegendLine + metrics.ascent() - metrics.descent()) / 2;
    LayOutLegend(LegendItems(model, colours), metrics, area.width(),
                 [&](const LegendItem& item, double x, double y) {
                     const double left = area.left() + x;
                     const double top = area.top() + y;
                     const QRectF swatch(left, top + 4, kSwatchWidth, kLegendLine - 8);
                     // Rounded swatches keep the legend apart from the bars in an SVG.
                     QPainterPath shape;
                     shape.addRoundedRect(swatch, 2, 2);
                     if (item.kind == LegendItem::Odd) {
                         painter.setPen(QPen(kOddInk, 1.5, Qt::DashLine));
                         painter.setBrush(QBrush(kOddInk, Qt::BDiagPattern));
                         painter.drawPath(shape);
                     } else if (item.kind == LegendItem::Qualifier) {
                         const EndStyle style = EndStyleOf(item.value);
                         const QColor colour(200, 200, 200);
                         painter.setPen(Qt::NoPen);
                         painter.setBrush(colour);
                         painter.drawPath(shape);
                         if (style == EndStyle::Faded) {
                             PaintFade(painter, colour, swatch.right(), swatch, +1);
                         }
                         PaintEnd(painter, style, swatch.right(), swatch, +1);
                     } else {
                         painter.setPen(Qt::NoPen);
                         painter.setBrush(CategoryColour(item.value));
                         painter.drawPath(shape);
                     }
                     painter.setPen(kInk);
                     painter.drawText(QPointF(swatch.right() + 4, top + textOffset), item.text);
                 });
    painter.restore();
}
