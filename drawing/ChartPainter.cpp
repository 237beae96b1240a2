#include "ChartPainter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>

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

// An approximate end fades out towards the paper in one smooth gradient.
void PaintFade(QPainter& painter, const QColor& colour, double x, const QRectF& bar,
               double outward) {
    const double length = std::min(bar.width() * 0.35, 30.0);
    const double inner = x - outward * length;
    auto mix = [](int c) { return static_cast<int>(std::lround(c + (255 - c) * 0.85)); };
    QLinearGradient gradient(QPointF(inner, 0), QPointF(x, 0));
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue())));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // A polygon, not a rectangle: in an SVG every rect element is a bar.
    painter.drawPolygon(QPolygonF{QPointF(inner, bar.top()), QPointF(x, bar.top()),
                                  QPointF(x, bar.bottom()), QPointF(inner, bar.bottom())});
}

// Relative luminance of a colour (sRGB).
double Luminance(const QColor& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// Axis labels stand this far apart at least, room for "10000 BCE".
constexpr double kAxisSpacing = 64;
// Bars narrower than this show their colour only, no end marks.
constexpr double kEndMarksFrom = 12;

// Where a name is written in its row.
struct LabelSpot {
    double X = 0;
    bool OnFill = false;  // inside its bar, in the ink of the fill
    bool Boxed = false;   // moved off its usual place, on white of its own
    double Elide = 0;     // cut to this width when above zero
};

// A name inside its bar starts at the bar's start, or at the left edge of the
// page while the start is scrolled away, and ends before the page's right
// edge. A name beside its bar follows the bar. When the usual place would cut
// the name at either edge, it is moved to lie whole on the page, as close to
// its usual place as it can, on white of its own so that it reads over
// whatever it covers; a name wider than the page is cut with an ellipsis.
LabelSpot PlaceLabel(bool inside, double x1, double x2, double besideX, double width, double left,
                     double right) {
    LabelSpot spot;
    if (inside) {
        const double shownLeft = std::max(x1, left) + ChartLabelPad;
        const double shownRight = std::min(x2, right) - ChartLabelPad;
        if (shownRight - shownLeft >= width) {
            spot.X = shownLeft;
            spot.OnFill = true;
            return spot;
        }
    } else if (besideX >= left && besideX + width <= right) {
        spot.X = besideX;
        return spot;
    }
    spot.Boxed = true;
    const double room = right - left - 2 * ChartLabelPad;
    if (width > room) {
        spot.X = left + ChartLabelPad;
        spot.Elide = std::max(room, 1.0);
        return spot;
    }
    // After the bar's end, or pulled in from the page's right edge.
    spot.X = std::clamp(besideX, left + ChartLabelPad, right - ChartLabelPad - width);
    return spot;
}

// A name waiting to be written once the bars are painted.
struct PendingLabel {
    QPointF At;
    QString Text;
    QColor Ink;
    QRectF Box;  // white behind it, when it was moved
};

const QColor kDarkText(20, 20, 20);
const QColor kLightText(255, 255, 255);

// The dark edge of a marked end at x; outward is -1 at the start and +1 at the end.
QLineF EndEdge(double x, const QRectF& bar, double outward) {
    const double edge = x - outward * 1.0;
    return {QPointF(edge, bar.top()), QPointF(edge, bar.bottom())};
}

// The small flag of a reign above its edge, pointing into the bar.
QPolygonF EndFlag(double x, const QRectF& bar, double outward) {
    const double edge = x - outward * 1.0;
    const double inward = -outward;
    return {QPointF(edge, bar.top() - 4), QPointF(edge + inward * 5, bar.top()),
            QPointF(edge, bar.top() + 4)};
}

QPen EdgePen() {
    return QPen(kInk, 2.0, Qt::SolidLine, Qt::FlatCap);
}

// The edge mark of one end at x; outward is -1 at the start and +1 at the end.
void PaintEnd(QPainter& painter, EndStyle style, double x, const QRectF& bar, double outward) {
    if (style == EndStyle::Faded || style == EndStyle::Open) {
        return;
    }
    painter.setPen(EdgePen());
    painter.drawLine(EndEdge(x, bar, outward));
    if (style == EndStyle::Reign) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawPolygon(EndFlag(x, bar, outward));
    }
}

// A page description such as a PDF file writes the state each call to the
// painter needs (its colours, pen and a pattern object for every gradient)
// unless the call before left it so, and compresses all of it: there the
// bars of a page are gathered and drawn one colour and kind of mark after
// another, once every bar is known. Each shape is still a call of its own, as
// viewers draw a lone rectangle crisper than rectangles sharing one fill.
// Bars never overlap one another, so what each shows is unchanged.
class GatheredBars {
public:
    void Fill(const QRectF& shape, const QColor& colour) {
        const QRgb rgb = colour.rgb();
        auto found = std::find_if(m_fills.begin(), m_fills.end(),
                                  [rgb](const auto& fills) { return fills.first == rgb; });
        if (found == m_fills.end()) {
            m_fills.emplace_back(rgb, std::vector<QRectF>());
            found = std::prev(m_fills.end());
        }
        found->second.push_back(shape);
    }
    void Fade(const QColor& colour, double x, const QRectF& bar, double outward) {
        m_fades.push_back({colour, x, bar, outward});
    }
    void End(EndStyle style, double x, const QRectF& bar, double outward) {
        if (style == EndStyle::Faded || style == EndStyle::Open) {
            return;
        }
        m_edges.push_back(EndEdge(x, bar, outward));
        if (style == EndStyle::Reign) {
            m_flags.push_back(EndFlag(x, bar, outward));
        }
    }
    void Highlight(const QRectF& shape) { m_highlights.push_back(shape); }

    // Fills first, then the fades over them, then the marks of the ends.
    void Paint(QPainter& painter) const;

private:
    struct FadeMark {
        QColor Colour;
        double X;
        QRectF Bar;
        double Outward;
    };
    std::vector<std::pair<QRgb, std::vector<QRectF>>> m_fills;  // by colour, in order of first use
    std::vector<FadeMark> m_fades;
    std::vector<QLineF> m_edges;
    std::vector<QPolygonF> m_flags;
    std::vector<QRectF> m_highlights;
};

void GatheredBars::Paint(QPainter& painter) const {
    painter.setPen(Qt::NoPen);
    for (const auto& [rgb, shapes] : m_fills) {
        painter.setBrush(QColor(rgb));
        for (const QRectF& shape : shapes) {
            painter.drawRect(shape);
        }
    }
    for (const FadeMark& fade : m_fades) {
        PaintFade(painter, fade.Colour, fade.X, fade.Bar, fade.Outward);
    }
    // No brush while stroking: the last fade's would be written out again.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(EdgePen());
    for (const QLineF& edge : m_edges) {
        painter.drawLine(edge);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    for (const QPolygonF& flag : m_flags) {
        painter.drawPolygon(flag);
    }
    painter.setPen(QPen(QColor(20, 90, 200), 2.5));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& shape : m_highlights) {
        painter.drawRect(shape.adjusted(-2, -2, 2, 2));
    }
}

// Writes text with its baseline starting at at, as glyphs placed by the
// font's advances: where drawText would place them, without laying the text
// out again for every name, and still one text object per name. Returns false,
// having drawn nothing, for text that is not plain (see PlainGlyphs).
bool DrawPlainText(QPainter& painter, const QRawFont& font, const QPointF& at,
                   const QString& text) {
    const QList<quint32> glyphs = PlainGlyphs(font, text);
    if (glyphs.isEmpty()) {
        return false;
    }
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double x = at.x();
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, at.y()));
        x += advance.x();
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
    return true;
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
    // Twenty colours at least 15 apart in CIEDE2000 from each other and from
    // the grey of no entry, each under dark or light text at 5:1 or better.
    static const std::array<QColor, 20> palette = {
        QColor(226, 193, 2),   QColor(129, 98, 127),  QColor(221, 115, 4),   QColor(161, 202, 241),
        QColor(202, 10, 44),   QColor(194, 178, 128), QColor(137, 137, 131), QColor(2, 125, 79),
        QColor(230, 143, 172), QColor(0, 103, 165),   QColor(249, 147, 121), QColor(83, 75, 144),
        QColor(255, 166, 6),   QColor(189, 59, 109),  QColor(231, 250, 15),  QColor(127, 43, 17),
        QColor(141, 182, 0),   QColor(94, 75, 30),    QColor(254, 56, 16),   QColor(43, 61, 38)};
    if (index < 1 || index > 20) {
        return QColor(200, 200, 200);
    }
    return palette[static_cast<size_t>(index - 1)];
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LabelInkOn(const QColor& fill) {
    return ContrastRatio(fill, kDarkText) >= ContrastRatio(fill, kLightText) ? kDarkText
                                                                             : kLightText;
}

bool MarksCommonEra(const ChartModel& model) {
    return model.FirstYear <= 0;
}

QString ColourListCaption(RecordKind kind, ColourBy colours) {
    if (kind == RecordKind::People) {
        return colours == ColourBy::First ? QStringLiteral("Faction")
                                          : QStringLiteral("Occupation");
    }
    return colours == ColourBy::First ? QStringLiteral("Group") : QStringLiteral("Nation");
}

void PaintAxis(QPainter& painter, const QRectF& page, const ChartView& view, bool markCommonEra) {
    const QRectF band(page.left(), page.top(), page.width(), ChartAxisHeight);
    QPainterPath background;
    background.addRect(band);
    painter.fillPath(background, kAxisBand);
    painter.setPen(QPen(kInk, 1.0));
    painter.drawLine(QPointF(band.left(), band.bottom()), QPointF(band.right(), band.bottom()));

    const int step = AxisStep(view.PixelsPerYear, kAxisSpacing);
    const double lastYear = view.LeftYear + page.width() / view.PixelsPerYear;
    QFont font = ChartLabelFont();
    painter.setFont(font);
    for (double year = FirstTick(view.LeftYear, step); year <= lastYear; year += step) {
        const double x = page.left() + (year - view.LeftYear) * view.PixelsPerYear;
        painter.drawLine(QPointF(x, band.bottom() - 8), QPointF(x, band.bottom()));
        const QString text = YearText(static_cast<int>(year), view.Years, markCommonEra);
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
    const int step = AxisStep(ppy, kAxisSpacing);
    painter.setPen(QPen(kGrid, 1.0));
    for (double year = FirstTick(fromYear, step); year <= toYear; year += step) {
        const double x = rows.left() + (year - fromYear) * ppy;
        painter.drawLine(QPointF(x, rows.top()), QPointF(x, rows.bottom()));
    }

    const QFont font = model.LabelFont;
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    if (model.Bars.empty()) {
        painter.setPen(kInk);
        painter.drawText(QRectF(rows.left(), rows.top(), rows.width(), 3 * ChartRowHeight),
                         Qt::AlignCenter, QStringLiteral("No %1 selected").arg(model.Noun()));
    }
    const int firstRow = ChartScale::RowAtY(view.TopY);
    const int lastRow = ChartScale::RowAtY(view.TopY + rows.height());
    const double textOffset = (ChartRowHeight + metrics.ascent() - metrics.descent()) / 2;
    const double barInset = (ChartRowHeight - ChartBarHeight) / 2;

    const bool gather = view.Gathered;
    GatheredBars bars;
    std::vector<PendingLabel> labels;
    layout.ForVisible(model, ppy, firstRow, lastRow, fromYear, toYear, [&](int index, int row) {
        const ChartBar& bar = model.Bars[static_cast<size_t>(index)];
        const double rowTop = rows.top() + ChartScale::YOfRow(row) - view.TopY;
        const double x1 = rows.left() + (bar.First() - fromYear) * ppy;
        const double x2 = rows.left() + (bar.EndYear() - fromYear) * ppy;
        const QColor colour = CategoryColour(model.Category(bar, view.Colours));
        const bool marker = DrawnAsMarker(bar, ppy);
        QRectF shape;
        if (marker) {
            // Too short to see as a bar: a diamond in its colour, centred on its years.
            const QPointF centre((x1 + x2) / 2, rowTop + ChartRowHeight / 2);
            const double half = ChartMarkerSize / 2;
            shape = QRectF(centre.x() - half, centre.y() - half, ChartMarkerSize, ChartMarkerSize);
            const QPolygonF diamond{
                QPointF(centre.x(), centre.y() - half), QPointF(centre.x() + half, centre.y()),
                QPointF(centre.x(), centre.y() + half), QPointF(centre.x() - half, centre.y())};
            if (bar.Odd()) {
                painter.setPen(QPen(kOddInk, 1.0));
                painter.setBrush(QBrush(kOddInk, Qt::BDiagPattern));
            } else {
                painter.setPen(QPen(colour.darker(170), 1.0));
                painter.setBrush(colour);
            }
            painter.drawPolygon(diamond);
            if (counter) {
                ++counter->Markers;
                counter->SmallestMarker = std::min(counter->SmallestMarker, shape.width());
            }
        } else {
            shape = QRectF(ClampX(x1, page), rowTop + barInset,
                           std::max(ClampX(x2, page) - ClampX(x1, page), ChartMinBarWidth),
                           ChartBarHeight);
            if (counter) {
                counter->NarrowestBar = std::min(counter->NarrowestBar, shape.width());
            }
            if (bar.Odd()) {
                painter.setPen(QPen(kOddInk, 1.5, Qt::DashLine));
                painter.setBrush(QBrush(kOddInk, Qt::BDiagPattern));
                painter.drawRect(shape);
            } else {
                if (gather) {
                    bars.Fill(shape, colour);
                } else {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(colour);
                    painter.drawRect(shape);
                }
                // Ends are marked where there is room; a narrow bar shows its colour.
                if (x2 - x1 >= kEndMarksFrom) {
                    const QRectF edges(x1, shape.top(), x2 - x1, shape.height());
                    auto mark = [&](int qualifier, double x, double outward) {
                        const EndStyle style = EndStyleOf(qualifier);
                        if (gather) {
                            if (style == EndStyle::Faded) {
                                bars.Fade(colour, x, edges, outward);
                            }
                            bars.End(style, x, edges, outward);
                            return;
                        }
                        if (style == EndStyle::Faded) {
                            PaintFade(painter, colour, x, edges, outward);
                        }
                        PaintEnd(painter, style, x, edges, outward);
                    };
                    if (x1 >= page.left() - 40) {
                        mark(bar.Qualifier1, x1, -1);
                    }
                    if (x2 <= page.right() + 40) {
                        mark(bar.Qualifier2, x2, +1);
                    }
                }
            }
        }
        if (index == view.Highlight && gather) {
            bars.Highlight(shape);
        } else if (index == view.Highlight) {
            painter.setPen(QPen(QColor(20, 90, 200), 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(shape.adjusted(-2, -2, 2, 2));
        }
        if (counter) {
            ++counter->Bars;
        }
        // A name goes with its bar: written only where the bar is seen, and
        // then whole.
        if (bar.Name.isEmpty() || shape.right() <= rows.left() || shape.left() >= rows.right()) {
            return;
        }
        const double width = model.LabelWidth(index);
        const LabelSpot spot =
            PlaceLabel(LabelInside(model, index, ppy), x1, x2,
                       rows.left() + (bar.First() - fromYear) * ppy + BesideOffset(bar, ppy), width,
                       rows.left(), rows.right());
        QString text = model.Label(index);
        double drawn = width;
        if (spot.Elide > 0) {
            text = metrics.elidedText(text, Qt::ElideRight, spot.Elide);
            drawn = metrics.horizontalAdvance(text);
        }
        QColor ink = bar.Odd() ? kOddInk : kInk;
        QRectF box;
        if (spot.Boxed) {
            box = QRectF(spot.X - 2, rowTop + barInset, drawn + 4, ChartBarHeight);
        } else if (spot.OnFill && !bar.Odd()) {
            ink = LabelInkOn(colour);
        }
        labels.push_back({QPointF(spot.X, rowTop + textOffset), std::move(text), ink, box});
        if (counter) {
            ++counter->Labels;
            if (spot.X < rows.left() - 0.5 || spot.X + drawn > rows.right() + 0.5) {
                ++counter->LabelsCut;
            }
        }
    });
    if (gather) {
        bars.Paint(painter);
    }
    // Names after every bar, and those moved off their place last: they stay
    // on top of the bars and names they cover. Gathered, the font's glyphs
    // are read once for all names of the page.
    const QRawFont plain = gather ? QRawFont::fromFont(font) : QRawFont();
    for (bool moved : {false, true}) {
        for (const PendingLabel& label : labels) {
            if (label.Box.isEmpty() == moved) {
                continue;
            }
            if (moved) {
                QPainterPath box;
                box.addRect(label.Box);
                painter.fillPath(box, Qt::white);
            }
            painter.setPen(label.Ink);
            if (!gather || !DrawPlainText(painter, plain, label.At, label.Text)) {
                painter.drawText(label.At, label.Text);
            }
        }
    }
    painter.restore();
    PaintAxis(painter, page, view, MarksCommonEra(model));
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
