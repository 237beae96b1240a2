/*
 * Turns a QPainter's calls into SVG text and writes it to a QIODevice, with SvgStream as the paint
 * device that hands out the engine and reports a 96-dpi size. begin writes the root element, title
 * and description. Each draw call first runs Prepare, which, after updateState has marked the pen,
 * brush, transform or opacity changed, builds the attributes of a <g> and opens a new group only
 * when they differ from the open one; shapes are then written bare inside it. Gradient and pattern
 * brushes become <defs> written where the stream stands, ahead of the group that uses them. Output
 * gathers in a buffer and goes to the device in pieces of about 64 KiB, and all of it at end;
 * after a short write nothing more is sent and end returns false.
 */
#include "SvgStream.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Pixels per inch the device reports, and the factor for millimetre and point sizes: 96 pixels are
// 25.4 mm, and a 9 pt font is 12 pixels.
constexpr int kDpi = 96;
// Output is handed on in pieces of about this size.
constexpr qsizetype kChunk = 64 * 1024;

// Writes value in fixed notation with three decimals, then drops trailing zeros and a bare dot:
// 2.5 gives "2.500" and then "2.5"; 3.0004 rounds to 3, giving "3.000" and then "3".
void AppendNumber(QByteArray& out, double value) {
    // Thousandths of a pixel are finer than any device shows.
    double rounded = std::round(value * 1000) / 1000;
    // Rounding can leave -0, for example from -0.0004, and NaN or infinity would not parse as an
    // SVG number, so all of these become 0.
    if (rounded == 0 || !std::isfinite(rounded)) {
        rounded = 0;  // no "-0", and nothing a reader cannot take
    }
    std::array<char, 64> text{};
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), rounded, std::chars_format::fixed, 3);
    // A value whose fixed digits do not fit in 64 characters is written as 0.
    if (error != std::errc()) {
        out += '0';
        return;
    }
    const char* last = end;
    // Fixed notation with precision 3 always writes a dot, so this loop stops at the dot at the
    // latest.
    while (last[-1] == '0') {
        --last;
    }
    if (last[-1] == '.') {
        --last;
    }
    out.append(text.data(), last - text.data());
}

// Writes "#rrggbb" in lower-case hex and drops alpha. Callers that need alpha add it as a separate
// opacity attribute. For example, a red part of 200 is written as "c8".
void AppendColour(QByteArray& out, const QColor& colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    const QColor rgb = colour.toRgb();
    out += '#';
    for (const int part : {rgb.red(), rgb.green(), rgb.blue()}) {
        out += kHex[(part >> 4) & 15];
        out += kHex[part & 15];
    }
}

// Escapes markup characters and writes UTF-8. It is used both for element text and for attribute
// values.
void AppendEscaped(QByteArray& out, const QString& text) {
    out += text.toHtmlEscaped().toUtf8();
}

// name="value" with a number, a colour or words.
void Attribute(QByteArray& out, const char* name, double value) {
    // Serves only attribute names that are plain literals, so the name itself is never escaped.
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

void Attribute(QByteArray& out, const char* name, const QByteArray& value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void ColourAttribute(QByteArray& out, const char* name, const QColor& colour) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendColour(out, colour);
    out += '"';
}

// Writes the "x,y x,y" pairs of an SVG points attribute. A count of 0 gives an empty list.
QByteArray PointList(const QPointF* points, int count) {
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            list += ' ';
        }
        AppendNumber(list, points[i].x());
        list += ',';
        AppendNumber(list, points[i].y());
    }
    return list;
}

// The cells of an 8 x 8 tile that a pattern brush (Qt::Dense1Pattern ..
// Qt::DiagCrossPattern) paints, as a path of unit squares: drawn by Qt itself,
// so the SVG shows the pattern every other device shows.
QByteArray PatternCells(Qt::BrushStyle style) {
    // Paints one 8 x 8 tile with Qt's own pattern. Any cell more than half opaque becomes a unit
    // square in the path, such as "M3,0h1v1h-1z". This path matches the 8-unit pattern tile that
    // PatternFill defines.
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter painter(&tile);
        painter.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, style));
    }
    QByteArray path;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (qAlpha(tile.pixel(x, y)) > 127) {
                path += 'M' + QByteArray::number(x) + ',' + QByteArray::number(y) + "h1v1h-1z";
            }
        }
    }
    return path;
}

// Encodes the image as PNG in a base64 data URI for xlink:href. If saving fails, the URI carries
// no data.
QByteArray PngDataUri(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

}  // namespace

// The paint engine behind SvgStream. The features it claims leave out perspective, conical
// gradients, composition and blend modes, raster operations and object-bounding gradients.
class SvgStreamEngine : public QPaintEngine {
public:
    SvgStreamEngine(QIODevice* out, QSizeF size, QString title, QString description)
        : QPaintEngine(PaintEngineFeatures(AllFeatures) &
                       ~(PerspectiveTransform | ConicalGradientFill | PorterDuff | BlendModes |
                         RasterOpModes | ObjectBoundingModeGradients)),
          m_out(out),
          m_size(size),
          m_title(std::move(title)),
          m_description(std::move(description)) {}

    bool begin(QPaintDevice*) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    Type type() const override { return QPaintEngine::User; }

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    // Only the floating-point overloads are written. The using declarations above keep the base
    // class's other overloads visible.
    void drawRects(const QRectF* rects, int count) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& at, const QTextItem& item) override;

private:
    // Makes the open group carry the painter's pen, brush and transform.
    void Prepare();
    // Returns the fill attribute's value for the current brush: a colour, "none", or a url() to a
    // definition it has just written.
    QByteArray FillPaint();
    QByteArray GradientFill();
    QByteArray PatternFill();
    // Closes the open group, if there is one, and passes on output once enough has gathered.
    void CloseGroup();
    // Writes the buffer to the device: with all set, whatever is there; otherwise only once it
    // holds at least kChunk bytes.
    void PassOn(bool all);

    QIODevice* m_out;
    QSizeF m_size;
    QString m_title;
    QString m_description;
    // Output not yet written to m_out.
    QByteArray m_buffer;
    // Set by the first short write. From then on, output is discarded and end returns false.
    bool m_failed = false;

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    double m_opacity = 1;
    // Set by updateState and cleared by Prepare, so the group attributes are rebuilt only when
    // needed.
    bool m_stale = true;  // the state changed since the group was opened

    QByteArray m_group;  // the attributes of the open group; empty when none is open
    // The gradient brush last written as a definition, with its id. The definition is reused while
    // the brush stays equal to it.
    QBrush m_gradientBrush;
    QByteArray m_gradientId;
    // One counter for both gradient ids ("g") and pattern ids ("p"), so the numbers never repeat
    // within a document.
    int m_ids = 0;
    // One definition per pattern style and ARGB colour, kept for the whole document.
    std::map<std::pair<int, QRgb>, QByteArray> m_patterns;  // style and colour
};

bool SvgStreamEngine::begin(QPaintDevice*) {
    m_buffer.reserve(kChunk + 4096);
    m_buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg";
    // toSize rounds to whole pixels for the millimetre size, while the view box keeps the
    // fractions.
    const QSize whole = m_size.toSize();
    // The size on paper at 96 pixels an inch, to six digits as it always was
    // (readers scale the view box to it).
    for (const auto& [name, pixels] :
         {std::pair{"width", whole.width()}, std::pair{"height", whole.height()}}) {
        m_buffer += ' ';
        m_buffer += name;
        // A width of 960 pixels is written as width="254mm".
        m_buffer += "=\"" + QByteArray::number(pixels * 25.4 / kDpi, 'g', 6) + "mm\"";
    }
    m_buffer += " viewBox=\"0 0 ";
    AppendNumber(m_buffer, m_size.width());
    m_buffer += ' ';
    AppendNumber(m_buffer, m_size.height());
    // The root sets the even-odd fill rule, square caps and bevel joins as defaults, so elements
    // write only when they differ from these.
    m_buffer +=
        "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "version=\"1.1\" fill-rule=\"evenodd\" stroke-linecap=\"square\" "
        "stroke-linejoin=\"bevel\">\n<title>";
    AppendEscaped(m_buffer, m_title);
    m_buffer += "</title>\n<desc>";
    AppendEscaped(m_buffer, m_description);
    m_buffer += "</desc>\n";
    setActive(true);
    return true;
}

bool SvgStreamEngine::end() {
    // The group must close before </svg>. Then everything left is passed on, and the result
    // reports whether any write fell short.
    CloseGroup();
    m_buffer += "</svg>\n";
    PassOn(true);
    setActive(false);
    return !m_failed;
}

void SvgStreamEngine::PassOn(bool all) {
    // After a failure, dropping the buffer keeps memory from growing while painting goes on.
    if (m_failed) {
        m_buffer.clear();
        return;
    }
    if (!all && m_buffer.size() < kChunk) {
        return;
    }
    if (!m_buffer.isEmpty() && m_out->write(m_buffer) != m_buffer.size()) {
        // The device keeps its reason; nothing more is written.
        m_failed = true;
    }
    m_buffer.clear();
}

// The font comes with each text item. Clipping is not written, as the chart's
// SVG files never carried it.
void SvgStreamEngine::updateState(const QPaintEngineState& changed) {
    // Only records the new state. Nothing is written until the next draw call, so state changes
    // with no drawing between them cost no output.
    const DirtyFlags dirty = changed.state();
    if (dirty & DirtyPen) {
        m_pen = changed.pen();
        m_stale = true;
    }
    if (dirty & DirtyBrush) {
        m_brush = changed.brush();
        m_stale = true;
    }
    if (dirty & DirtyTransform) {
        m_transform = changed.transform();
        m_stale = true;
    }
    if (dirty & DirtyOpacity) {
        m_opacity = changed.opacity();
        m_stale = true;
    }
}

QByteArray SvgStreamEngine::GradientFill() {
    // A new definition is written only when the brush differs from the last gradient written.
    // Switching back and forth between two gradients writes a fresh one each time: g1, g2, g3, and
    // so on.
    if (m_gradientId.isEmpty() || !(m_brush == m_gradientBrush)) {
        const QGradient& gradient = *m_brush.gradient();
        m_gradientId = "g" + QByteArray::number(++m_ids);
        m_gradientBrush = m_brush;
        QByteArray def = "<defs>";
        // Any gradient that is not radial is read as linear. Conical brushes are sent by FillPaint
        // to a plain colour instead.
        if (gradient.type() == QGradient::RadialGradient) {
            const auto& radial = static_cast<const QRadialGradient&>(gradient);
            def += "<radialGradient";
            Attribute(def, "cx", radial.center().x());
            Attribute(def, "cy", radial.center().y());
            Attribute(def, "r", radial.radius());
            Attribute(def, "fx", radial.focalPoint().x());
            Attribute(def, "fy", radial.focalPoint().y());
        } else {
            const auto& linear = static_cast<const QLinearGradient&>(gradient);
            def += "<linearGradient";
            Attribute(def, "x1", linear.start().x());
            Attribute(def, "y1", linear.start().y());
            Attribute(def, "x2", linear.finalStop().x());
            Attribute(def, "y2", linear.finalStop().y());
        }
        Attribute(def, "id", m_gradientId);
        // The coordinates are those of the group's user space, under its transform. The brush's
        // own transform goes into gradientTransform.
        def += " gradientUnits=\"userSpaceOnUse\"";
        if (gradient.spread() == QGradient::ReflectSpread) {
            def += " spreadMethod=\"reflect\"";
        } else if (gradient.spread() == QGradient::RepeatSpread) {
            def += " spreadMethod=\"repeat\"";
        }
        const QTransform& t = m_brush.transform();
        if (!t.isIdentity()) {
            def += " gradientTransform=\"matrix(";
            AppendNumber(def, t.m11());
            def += ',';
            AppendNumber(def, t.m12());
            def += ',';
            AppendNumber(def, t.m21());
            def += ',';
            AppendNumber(def, t.m22());
            def += ',';
            AppendNumber(def, t.dx());
            def += ',';
            AppendNumber(def, t.dy());
            def += ")\"";
        }
        def += '>';
        for (const auto& [offset, colour] : gradient.stops()) {
            def += "<stop";
            Attribute(def, "offset", offset);
            ColourAttribute(def, "stop-color", colour);
            // Stop alpha is not part of the hex colour, so it becomes stop-opacity, such as 0.5
            // for alpha 128.
            if (colour.alpha() != 255) {
                Attribute(def, "stop-opacity", colour.alphaF());
            }
            def += "/>";
        }
        def += gradient.type() == QGradient::RadialGradient ? "</radialGradient></defs>\n"
                                                            : "</linearGradient></defs>\n";
        // Written into the buffer at once, so the definition comes before the group Prepare is
        // about to open.
        m_buffer += def;
    }
    return "url(#" + m_gradientId + ')';
}

QByteArray SvgStreamEngine::PatternFill() {
    const QColor colour = m_brush.color();
    // The map entry is created empty on first sight of a style and colour pair, and the empty id
    // marks that the definition is still to be written.
    QByteArray& id = m_patterns[{static_cast<int>(m_brush.style()), colour.rgba()}];
    if (id.isEmpty()) {
        id = "p" + QByteArray::number(++m_ids);
        m_buffer += "<defs><pattern id=\"" + id +
                    "\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">"
                    "<path stroke=\"none\"";
        ColourAttribute(m_buffer, "fill", colour);
        if (colour.alpha() != 255) {
            Attribute(m_buffer, "fill-opacity", colour.alphaF());
        }
        m_buffer += " d=\"" + PatternCells(m_brush.style()) + "\"/></pattern></defs>\n";
    }
    return "url(#" + id + ')';
}

QByteArray SvgStreamEngine::FillPaint() {
    // The default case covers the pattern styles, which PatternFill draws cell by cell.
    switch (m_brush.style()) {
        case Qt::NoBrush:
            return "none";
        case Qt::SolidPattern:
        case Qt::TexturePattern:  // (no chart paints one: its colour stands for it)
        case Qt::ConicalGradientPattern: {
            QByteArray colour;
            AppendColour(colour, m_brush.color());
            return colour;
        }
        case Qt::LinearGradientPattern:
        case Qt::RadialGradientPattern:
            return GradientFill();
        default:
            return PatternFill();
    }
}

void SvgStreamEngine::Prepare() {
    // Runs before each shape. When nothing changed, the open group still fits.
    if (!m_stale) {
        return;
    }
    m_stale = false;
    QByteArray group;
    group.reserve(200);
    Attribute(group, "fill", FillPaint());
    // A solid brush's alpha is multiplied by the painter's opacity; an alpha of 0.5 at opacity 0.5
    // gives fill-opacity 0.25. Gradient and pattern colours carry their own alpha.
    const double fillAlpha = m_brush.style() == Qt::SolidPattern ? m_brush.color().alphaF() : 1.0;
    if (fillAlpha * m_opacity < 1) {
        Attribute(group, "fill-opacity", fillAlpha * m_opacity);
    }
    if (m_pen.style() == Qt::NoPen) {
        group += " stroke=\"none\"";
    } else {
        const QColor ink = m_pen.color();
        ColourAttribute(group, "stroke", ink);
        if (ink.alphaF() * m_opacity < 1) {
            Attribute(group, "stroke-opacity", ink.alphaF() * m_opacity);
        }
        // A cosmetic pen (width 0) is one pixel wide.
        const double width = m_pen.widthF() > 0 ? m_pen.widthF() : 1.0;
        Attribute(group, "stroke-width", width);
        // Square caps and bevel joins are the root's defaults, so only the other styles are
        // written.
        if (m_pen.capStyle() == Qt::FlatCap) {
            group += " stroke-linecap=\"butt\"";
        } else if (m_pen.capStyle() == Qt::RoundCap) {
            group += " stroke-linecap=\"round\"";
        }
        if (m_pen.joinStyle() == Qt::MiterJoin || m_pen.joinStyle() == Qt::SvgMiterJoin) {
            group += " stroke-linejoin=\"miter\"";
            Attribute(group, "stroke-miterlimit", m_pen.miterLimit());
        } else if (m_pen.joinStyle() == Qt::RoundJoin) {
            group += " stroke-linejoin=\"round\"";
        }
        if (m_pen.style() != Qt::SolidLine) {
            // Dashes are in pen widths; a thin pen's are in pixels.
            const double unit = std::max(width, 1.0);
            QByteArray dashes;
            const QList<qreal> pattern = m_pen.dashPattern();
            for (qsizetype i = 0; i < pattern.size(); ++i) {
                if (i > 0) {
                    dashes += ',';
                }
                AppendNumber(dashes, pattern[i] * unit);
            }
            Attribute(group, "stroke-dasharray", dashes);
            if (m_pen.dashOffset() != 0) {
                Attribute(group, "stroke-dashoffset", m_pen.dashOffset() * unit);
            }
        }
    }
    const QTransform& t = m_transform;
    // A pure translation is written in short form, any other transform as a full matrix, and the
    // identity not at all.
    if (t.type() == QTransform::TxTranslate) {
        group += " transform=\"translate(";
        AppendNumber(group, t.dx());
        group += ',';
        AppendNumber(group, t.dy());
        group += ")\"";
    } else if (t.type() != QTransform::TxNone) {
        group += " transform=\"matrix(";
        AppendNumber(group, t.m11());
        group += ',';
        AppendNumber(group, t.m12());
        group += ',';
        AppendNumber(group, t.m21());
        group += ',';
        AppendNumber(group, t.m22());
        group += ',';
        AppendNumber(group, t.dx());
        group += ',';
        AppendNumber(group, t.dy());
        group += ")\"";
    }
    // A state change that leaves every attribute the same, such as setting the same pen again,
    // keeps the open group.
    if (group == m_group) {
        return;
    }
    // Closing the old group may pass output on before the new group opens.
    CloseGroup();
    m_buffer += "<g" + group + ">\n";
    m_group = std::move(group);
}

void SvgStreamEngine::CloseGroup() {
    if (!m_group.isEmpty()) {
        m_buffer += "</g>\n";
        m_group.clear();
    }
    PassOn(false);
}

void SvgStreamEngine::drawRects(const QRectF* rects, int count) {
    Prepare();
    for (int i = 0; i < count; ++i) {
        // normalized turns negative widths and heights positive, as SVG rectangles need.
        const QRectF r = rects[i].normalized();
        m_buffer += "<rect";
        Attribute(m_buffer, "x", r.x());
        Attribute(m_buffer, "y", r.y());
        Attribute(m_buffer, "width", r.width());
        Attribute(m_buffer, "height", r.height());
        m_buffer += "/>\n";
    }
    PassOn(false);
}

void SvgStreamEngine::drawLines(const QLineF* lines, int count) {
    Prepare();
    for (int i = 0; i < count; ++i) {
        m_buffer += "<line";
        Attribute(m_buffer, "x1", lines[i].x1());
        Attribute(m_buffer, "y1", lines[i].y1());
        Attribute(m_buffer, "x2", lines[i].x2());
        Attribute(m_buffer, "y2", lines[i].y2());
        m_buffer += "/>\n";
    }
    PassOn(false);
}

void SvgStreamEngine::drawEllipse(const QRectF& rect) {
    Prepare();
    m_buffer += "<ellipse";
    Attribute(m_buffer, "cx", rect.center().x());
    Attribute(m_buffer, "cy", rect.center().y());
    Attribute(m_buffer, "rx", rect.width() / 2);
    Attribute(m_buffer, "ry", rect.height() / 2);
    m_buffer += "/>\n";
    PassOn(false);
}

void SvgStreamEngine::drawPath(const QPainterPath& path) {
    Prepare();
    m_buffer += "<path";
    // The root's rule is even-odd, so only winding fill needs its own attribute.
    if (path.fillRule() == Qt::WindingFill) {
        m_buffer += " fill-rule=\"nonzero\"";
    }
    m_buffer += " d=\"";
    // A cubic curve is stored as a CurveToElement followed by two data elements. The data points
    // are joined by spaces, giving "C1,2 3,4 5,6".
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                m_buffer += 'M';
                break;
            case QPainterPath::LineToElement:
                m_buffer += 'L';
                break;
            case QPainterPath::CurveToElement:
                m_buffer += 'C';
                break;
            case QPainterPath::CurveToDataElement:
                m_buffer += ' ';
                break;
        }
        AppendNumber(m_buffer, e.x);
        m_buffer += ',';
        AppendNumber(m_buffer, e.y);
    }
    m_buffer += "\"/>\n";
    PassOn(false);
}

void SvgStreamEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    Prepare();
    if (mode == PolylineMode) {
        // fill="none" overrides the group's fill, since an open line is stroked only.
        m_buffer += "<polyline fill=\"none\" points=\"" + PointList(points, count) + "\"/>\n";
    } else {
        m_buffer += "<polygon";
        // Winding and convex modes are both written as nonzero.
        if (mode != OddEvenMode) {
            m_buffer += " fill-rule=\"nonzero\"";
        }
        m_buffer += " points=\"" + PointList(points, count) + "\"/>\n";
    }
    PassOn(false);
}

void SvgStreamEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                                Qt::ImageConversionFlags) {
    // Only the source part is encoded, and a fractional source is rounded by toRect.
    // preserveAspectRatio="none" stretches it to rect.
    Prepare();
    m_buffer += "<image";
    Attribute(m_buffer, "x", rect.x());
    Attribute(m_buffer, "y", rect.y());
    Attribute(m_buffer, "width", rect.width());
    Attribute(m_buffer, "height", rect.height());
    m_buffer += " preserveAspectRatio=\"none\" xlink:href=\"" +
                PngDataUri(source == QRectF(image.rect()) ? image : image.copy(source.toRect())) +
                "\"/>\n";
    PassOn(false);
}

void SvgStreamEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) {
    // Converted to an image and embedded the same way as drawImage.
    drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
}

void SvgStreamEngine::drawTextItem(const QPointF& at, const QTextItem& item) {
    Prepare();
    const QFont& font = item.font();
    m_buffer += "<text";
    Attribute(m_buffer, "x", at.x());
    Attribute(m_buffer, "y", at.y());
    // Text is filled with the pen's colour, never outlined.
    ColourAttribute(m_buffer, "fill", m_pen.color());
    if (m_pen.color().alphaF() * m_opacity < 1) {
        Attribute(m_buffer, "fill-opacity", m_pen.color().alphaF() * m_opacity);
    }
    m_buffer += " stroke=\"none\" font-family=\"";
    AppendEscaped(m_buffer, font.family());
    m_buffer += '"';
    // The font's pixel size is used when it is set; otherwise points become pixels, so 9 pt is 12
    // pixels.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDpi / 72.0;
    Attribute(m_buffer, "font-size", size);
    if (font.weight() != QFont::Normal) {
        // The numeric weight is written as QFont reports it.
        Attribute(m_buffer, "font-weight", font.weight());
    }
    if (font.style() != QFont::StyleNormal) {
        m_buffer += " font-style=\"italic\"";
    }
    // Keeps runs of spaces in the name, which SVG would otherwise collapse.
    m_buffer += " xml:space=\"preserve\">";
    AppendEscaped(m_buffer, item.text());
    m_buffer += "</text>\n";
    PassOn(false);
}

SvgStream::SvgStream(QIODevice* out, QSizeF size, const QString& title, const QString& description)
    : m_size(size), m_engine(std::make_unique<SvgStreamEngine>(out, size, title, description)) {}

SvgStream::~SvgStream() = default;

QPaintEngine* SvgStream::paintEngine() const {
    return m_engine.get();
}

// The width and height are rounded to whole pixels. The millimetre sizes come from the unrounded
// size: 800 pixels is 211.67 mm, reported as 212.
int SvgStream::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return m_size.toSize().width();
        case PdmHeight:
            return m_size.toSize().height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / kDpi);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / kDpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDpi;
        case PdmNumColors:
            // The largest int, for a device with no palette limit.
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
    }
}
