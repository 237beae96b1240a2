// Draws Tessaline's pictures: the title picture of the main window, the name
// banner and the artwork of the About window, and the window icon.
//   draw-artwork RESOURCES_FOLDER
// writes title.bmp, name.bmp and icon.png into the folder and about-artwork.bmp
// into its artwork/ subfolder, and the desktop icons (PNG at the theme's sizes
// and SVG) into its icons/ subfolder. The BMP files are 256-colour pictures.

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSvgGenerator>
#include <QTextStream>

#include <cmath>

namespace {

const QColor kNavy(15, 27, 51);
const QColor kNavyLight(34, 52, 88);
const QColor kGold(230, 196, 112);
const QColor kGoldDeep(184, 134, 46);
const QColor kParchment(246, 236, 212);
const QColor kParchmentDeep(226, 206, 162);
const QColor kInk(74, 46, 18);

// Span colours: the same four families in every picture.
const QColor kSpans[] = {QColor(72, 160, 164), QColor(190, 72, 64), QColor(222, 164, 64),
                         QColor(132, 118, 184), QColor(104, 156, 92)};

QFont Font(const QString& family, double pixels, int weight = QFont::Normal, bool italic = false) {
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

bool Save(const QImage& image, const QString& path, bool indexed) {
    const QImage out = indexed ? image.convertToFormat(QImage::Format_RGB32)
                                     .convertToFormat(QImage::Format_Indexed8,
                                                      Qt::DiffuseDither | Qt::PreferDither)
                               : image;
    if (!out.save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << " " << out.width() << "x" << out.height() << "\n";
    return true;
}

// One span of a timeline: a bar with a bracket at a known end and a fading tip
// at an approximate one, as the timelines mark them.
void DrawSpan(QPainter& p, QRectF bar, const QColor& colour, bool approxStart, bool approxEnd) {
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    const double cap = bar.height() + 4;
    p.setPen(QPen(colour.lighter(160), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    auto bracket = [&](double x, int direction) {
        const double y0 = bar.center().y() - cap / 2;
        const double y1 = bar.center().y() + cap / 2;
        QPainterPath path;
        path.moveTo(x + 4 * direction, y0);
        path.lineTo(x, y0);
        path.lineTo(x, y1);
        path.lineTo(x + 4 * direction, y1);
        p.drawPath(path);
    };
    auto dots = [&](double x, int direction) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour.lighter(150));
        for (int i = 1; i <= 3; ++i) {
            p.drawEllipse(QPointF(x + direction * (4 + 5 * i), bar.center().y()), 1.6, 1.6);
        }
        p.setPen(QPen(colour.lighter(160), 2));
        p.setBrush(Qt::NoBrush);
    };
    if (approxStart) {
        dots(bar.left(), -1);
    } else {
        bracket(bar.left() - 3, 1);
    }
    if (approxEnd) {
        dots(bar.right(), 1);
    } else {
        bracket(bar.right() + 3, -1);
    }
}

QImage DrawTitle() {
    // 8655 x 6135 twips at 96 dots to the inch.
    QImage image(577, 409, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The sky gradient darkens towards a purplish tone at the bottom, and it fills the whole
    // picture, so none of the new image's uninitialised pixels are left showing.
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, kNavy);
    sky.setColorAt(0.65, kNavyLight);
    sky.setColorAt(1, QColor(48, 44, 70));
    p.fillRect(image.rect(), sky);

    // A soft glow behind the name.
    QRadialGradient glow(QPointF(288, 122), 260);
    // The glow fades from a weak warm colour at its centre, near the middle of the 577-pixel
    // width, to fully transparent 260 pixels out, so filling the whole rect only tints the area
    // around the name.
    glow.setColorAt(0, QColor(255, 220, 150, 60));
    glow.setColorAt(1, QColor(255, 220, 150, 0));
    p.fillRect(image.rect(), glow);

    // Faint year columns, as the timeline text has one column for every year.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    // Lines every 12 pixels, only between y 188 and 346, where the spans lie; the half-pixel
    // offset puts each 1-pixel line on a pixel's centre so it stays sharp instead of smearing over
    // two columns.
    for (int x = 12; x < image.width(); x += 12) {
        p.drawLine(QPointF(x + 0.5, 188), QPointF(x + 0.5, 346));
    }

    // The name, gilded, with a shadow.
    const QFont nameFont = Font(QStringLiteral("C059"), 78, QFont::Bold);
    const QString name = QStringLiteral("Tessaline");
    const QFontMetricsF nameMetrics(nameFont);
    // The name's advance width centres it: the pen starts at (577 - width) / 2, with the baseline
    // at y 130.
    const double nameWidth = nameMetrics.horizontalAdvance(name);
    const QPointF namePos((image.width() - nameWidth) / 2, 130);
    // Drawing the text as a path lets it take both a gradient fill and an outline pen.
    QPainterPath namePath;
    namePath.addText(namePos, nameFont, name);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The shadow is the same path moved 3 right and 4 down, painted before the gilt so the name
    // covers all but its lower right edge.
    p.drawPath(namePath.translated(3, 4));
    // The gilt gradient runs from the top of the letters (baseline minus ascent) down to the
    // baseline, so every letter shades alike whatever its shape.
    QLinearGradient gilt(0, namePos.y() - nameMetrics.ascent(), 0, namePos.y());
    gilt.setColorAt(0, QColor(255, 238, 180));
    gilt.setColorAt(0.55, kGold);
    gilt.setColorAt(1, kGoldDeep);
    p.setBrush(gilt);
    p.setPen(QPen(QColor(120, 84, 24), 1.2));
    p.drawPath(namePath);

    // Flourish rule below the name.
    p.setPen(QPen(kGold, 1.5));
    // The two rule segments stop at 262 and 315, leaving a gap around x 288 for the diamond and
    // for the two dots at 272 and 304.
    const double ruleY = 150;
    p.drawLine(QPointF(118, ruleY), QPointF(262, ruleY));
    p.drawLine(QPointF(315, ruleY), QPointF(459, ruleY));
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    QPainterPath diamond;
    diamond.moveTo(288, ruleY - 6);
    diamond.lineTo(294, ruleY);
    diamond.lineTo(288, ruleY + 6);
    diamond.lineTo(282, ruleY);
    diamond.closeSubpath();
    p.drawPath(diamond);
    p.drawEllipse(QPointF(272, ruleY), 2.2, 2.2);
    p.drawEllipse(QPointF(304, ruleY), 2.2, 2.2);

    // The italic subtitle is centred in a 26-pixel band starting at y 158, just below the rule at
    // 150.
    const QFont subFont = Font(QStringLiteral("P052"), 17, QFont::Normal, true);
    p.setFont(subFont);
    p.setPen(QColor(214, 222, 236));
    p.drawText(QRectF(0, 158, image.width(), 26), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("People and events through the centuries"));

    // Spans of people and events above the axis.
    struct Span {
        // Years of the span's two ends; negative years lie before year 0.
        double from, to;  // years
        // Row 0 is the highest; each further row is 31 pixels lower.
        int row;
        // Index into kSpans, from 0 to 4.
        int colour;
        bool approxStart, approxEnd;
    };
    const Span spans[] = {
        {-480, -90, 0, 0, true, false},   {-60, 420, 1, 1, false, true},
        {350, 820, 0, 2, false, false},   {700, 1180, 2, 3, true, false},
        {1050, 1460, 1, 4, false, false}, {1400, 1720, 0, 0, false, true},
        {1620, 1990, 2, 1, true, false},  {-300, 160, 3, 2, false, false},
        {980, 1300, 3, 1, false, true},   {1500, 1900, 3, 3, false, false},
        {-520, -350, 2, 4, false, true},  {190, 560, 2, 4, true, false},
    };
    const double axisY = 354;
    // The years -600 .. 2100 map onto x 48 .. 529, so the ticks from -500 to 2000 sit inside the
    // axis line and away from the frame.
    const double x0 = 48, x1 = 529;
    const double y0 = -600, y1 = 2100;
    // Linear map from a year to x: year 0 gives 48 + 600 × 481 / 2700 ≈ 154.9, and year 2000 gives
    // about 511.2.
    auto xOf = [&](double year) { return x0 + (year - y0) * (x1 - x0) / (y1 - y0); };
    for (const Span& s : spans) {
        // Rows start at y 216, so a row 3 bar spans y 309 .. 321 and stays above the axis at 354.
        const double top = 216 + s.row * 31;
        DrawSpan(p, QRectF(xOf(s.from), top, xOf(s.to) - xOf(s.from), 12), kSpans[s.colour],
                 s.approxStart, s.approxEnd);
    }

    // The axis with its years.
    p.setPen(QPen(kGold, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The line stops at 549 and the arrowhead runs from x 546 to its tip at 556, so the two
    // overlap and no gap shows.
    p.drawLine(QPointF(28, axisY), QPointF(549, axisY));
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    QPainterPath arrow;
    arrow.moveTo(556, axisY);
    arrow.lineTo(546, axisY - 5);
    arrow.lineTo(546, axisY + 5);
    arrow.closeSubpath();
    p.drawPath(arrow);
    const QFont yearFont = Font(QStringLiteral("Nimbus Sans"), 12, QFont::Bold);
    p.setFont(yearFont);
    for (int year = -500; year <= 2000; year += 100) {
        const double x = xOf(year);
        // Every fifth tick, where the year is a multiple of 500, is longer, thicker and labelled;
        // -500 and 0 count too, as their remainder is 0.
        const bool major = year % 500 == 0;
        p.setPen(QPen(kGold, major ? 2 : 1));
        p.drawLine(QPointF(x, axisY - (major ? 7 : 4)), QPointF(x, axisY + (major ? 7 : 4)));
        if (major) {
            p.setPen(QColor(236, 226, 196));
            // Each label is centred in a 60-pixel box on its tick, just below the tick's lower end
            // at axisY + 7.
            p.drawText(QRectF(x - 30, axisY + 9, 60, 16), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(year));
        }
    }

    // Frame.
    p.setBrush(Qt::NoBrush);
    // Two frames, inset 7 and 12.5 pixels; the half pixel keeps the inner 1-pixel line sharp.
    p.setPen(QPen(QColor(230, 196, 112, 160), 2));
    p.drawRect(QRectF(7, 7, image.width() - 14, image.height() - 14));
    p.setPen(QPen(QColor(230, 196, 112, 90), 1));
    p.drawRect(QRectF(12.5, 12.5, image.width() - 25, image.height() - 25));
    return image;
}

// Paints a parchment background of the given size: a diagonal gradient, faint specks, then a
// vignette darkening the edges. Each picture passes its own seed, so its specks differ from the
// others' but stay the same every run.
QImage DrawParchment(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient base(0, 0, size.width(), size.height());
    base.setColorAt(0, kParchment);
    base.setColorAt(1, kParchmentDeep);
    p.fillRect(image.rect(), base);
    // Fibres and specks, the same every run.
    QRandomGenerator random(seed);
    // One speck per 60 pixels: 355 × 288 gives 1704 specks. bounded(n) yields 0 .. n-1, so each
    // speck lands inside the image, and its alpha runs from 10 to 27.
    for (int i = 0; i < size.width() * size.height() / 60; ++i) {
        const QPointF at(random.bounded(size.width()), random.bounded(size.height()));
        p.setPen(QPen(QColor(150, 110, 60, 10 + random.bounded(18)), 1));
        p.drawPoint(at);
    }
    // The radius is the diagonal / 1.6, so the corners, half a diagonal out, lie at 0.8 of it:
    // clear inside 0.55, the tint there reaches about 50 of its full alpha of 90.
    QRadialGradient vignette(QPointF(size.width() / 2.0, size.height() / 2.0),
                             std::hypot(size.width(), size.height()) / 1.6);
    vignette.setColorAt(0.55, QColor(120, 80, 30, 0));
    vignette.setColorAt(1, QColor(120, 80, 30, 90));
    p.fillRect(image.rect(), vignette);
    return image;
}

// Paints the name banner: parchment, a double ink border, the name at the left and a small
// timeline with two spans at the right.
QImage DrawBanner() {
    // 3855 x 615 twips at 96 dots to the inch.
    QImage image = DrawParchment(QSize(257, 41), 7);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    // The outer border sits 1.5 pixels in, so its 1.5-pixel line lies wholly inside the image; the
    // inner one sits 4.5 pixels in.
    p.drawRect(QRectF(1.5, 1.5, image.width() - 3, image.height() - 3));
    p.setPen(QPen(QColor(150, 110, 60), 1));
    p.drawRect(QRectF(4.5, 4.5, image.width() - 9, image.height() - 9));

    const QFont font = Font(QStringLiteral("Z003"), 33);
    p.setFont(font);
    p.setPen(kInk);
    // The name is left-aligned in a box from x 14 to 184 and centred in the 41-pixel height.
    p.drawText(QRectF(14, 0, 170, image.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tessaline"));

    // A small timeline to the right of the name.
    const double y = 26;
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    // The small axis runs at y 26 from x 168 to 244, with five ticks at 172, 189, 206, 223 and
    // 240.
    p.drawLine(QPointF(168, y), QPointF(244, y));
    for (int i = 0; i < 5; ++i) {
        const double x = 172 + i * 17;
        p.drawLine(QPointF(x, y - 3), QPointF(x, y + 3));
    }
    // Two 5-pixel bars with brackets at both ends, at y 11 and 17; the lower one ends 4 pixels
    // above the axis.
    DrawSpan(p, QRectF(176, 11, 34, 5), kSpans[1], false, false);
    DrawSpan(p, QRectF(200, 17, 36, 5), kSpans[0], false, false);
    return image;
}

// Paints the About window's artwork: parchment with a double border, a dial with numerals, a sun
// and two hands, a little timeline and a plate.
QImage DrawAboutArtwork() {
    // 355 x 288 pixels. The banner covers the top 48 pixels from the left; the
    // buttons stand at the right from y 176 to 233; the version line at the
    // bottom left. Those places stay calm.
    QImage image = DrawParchment(QSize(355, 288), 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, image.width() - 4, image.height() - 4));
    p.setPen(QPen(QColor(150, 110, 60), 1));
    p.drawRect(QRectF(6.5, 6.5, image.width() - 13, image.height() - 13));

    // A dial of the ages: twelve hours for twelve centuries.
    const QPointF centre(128, 158);
    // With this radius the dial reaches x 220 at its right and y 250 at its bottom, above the
    // plate's top at 264.
    const double radius = 92;
    QRadialGradient face(centre, radius);
    face.setColorAt(0, QColor(255, 250, 236));
    face.setColorAt(0.85, QColor(240, 224, 186));
    face.setColorAt(1, QColor(214, 186, 130));
    p.setBrush(face);
    p.setPen(QPen(kInk, 2.2));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 110, 60), 1));
    // Two inner rings, 6 and 30 pixels inside the rim; the numerals stand between them, 25 pixels
    // in.
    p.drawEllipse(centre, radius - 6, radius - 6);
    p.drawEllipse(centre, radius - 30, radius - 30);

    static const char* const numerals[] = {"XII", "I",   "II",   "III", "IIII", "V",
                                           "VI",  "VII", "VIII", "IX",  "X",    "XI"};
    p.setFont(Font(QStringLiteral("C059"), 12, QFont::Bold));
    for (int i = 0; i < 60; ++i) {
        // Sixty ticks, 6 degrees apart; subtracting a quarter turn puts tick 0 at the top, since y
        // grows downward and sin(-π/2) = -1.
        const double angle = i * M_PI / 30 - M_PI / 2;
        const bool hour = i % 5 == 0;
        // Every tick ends 7 pixels inside the rim; hour ticks start 16 in and the others 11, so
        // hour ticks are 9 pixels long and the rest 4.
        const double inner = radius - (hour ? 16 : 11);
        p.setPen(QPen(kInk, hour ? 2 : 0.8));
        p.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * inner,
                   centre + QPointF(std::cos(angle), std::sin(angle)) * (radius - 7));
        if (hour) {
            // Each numeral is centred in a 32 × 18 box; i / 5 picks it, so tick 0 gets XII at the
            // top and tick 15 gets III at the right.
            const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * (radius - 25);
            p.drawText(QRectF(at.x() - 16, at.y() - 9, 32, 18), Qt::AlignCenter,
                       QString::fromLatin1(numerals[i / 5]));
        }
    }
    // A sun in the middle and two hands.
    p.setPen(Qt::NoPen);
    QRadialGradient sun(centre, 26);
    sun.setColorAt(0, QColor(255, 226, 140));
    sun.setColorAt(1, QColor(214, 150, 52));
    p.setBrush(sun);
    QPainterPath rays;
    // Sixteen ray points alternate between 28 pixels out (even i) and 20 (odd i); after each point
    // the path dips to 13 pixels halfway to the next, making a 16-pointed star that closeSubpath
    // joins back to the first point.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = i % 2 ? 20 : 28;
        const QPointF tip = centre + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0) {
            rays.moveTo(tip);
        } else {
            rays.lineTo(tip);
        }
        const double b = a + M_PI / 16;
        rays.lineTo(centre + QPointF(std::cos(b), std::sin(b)) * 13);
    }
    rays.closeSubpath();
    p.drawPath(rays);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    // The short, thick hand is 46 pixels long and the thin one 62; angles are in radians measured
    // clockwise from the right, since y grows downward.
    p.drawLine(centre, centre + QPointF(std::cos(-1.1), std::sin(-1.1)) * 46);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::cos(2.5), std::sin(2.5)) * 62);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    // A small ink hub covers the point where the hands meet.
    p.drawEllipse(centre, 4, 4);

    // Spans of a little timeline at the right, above the buttons.
    const double left = 240, right = 338;
    // The axis runs from x 240 to 338 at y 156, 20 pixels above the buttons' top at 176; its seven
    // ticks stand at 244, 259 .. 334.
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(left, 156), QPointF(right, 156));
    for (int i = 0; i <= 6; ++i) {
        const double x = left + 4 + i * 15;
        p.drawLine(QPointF(x, 153), QPointF(x, 159));
    }
    const struct {
        double from, to, y;
        int colour;
        bool approxStart, approxEnd;
    } spans[] = {{250, 300, 66, 1, false, false},
                 {272, 326, 82, 0, true, false},
                 {246, 286, 98, 2, false, true},
                 {290, 332, 114, 3, false, false},
                 {256, 312, 130, 4, false, false}};
    // Bars are 7 pixels tall at y 66 .. 130, so the lowest ends at 137, well above the axis.
    for (const auto& s : spans) {
        DrawSpan(p, QRectF(s.from, s.y, s.to - s.from, 7), kSpans[s.colour], s.approxStart,
                 s.approxEnd);
    }

    // Scroll work under the dial, and a plate at the bottom left that the
    // version line stands on.
    p.setPen(QPen(QColor(150, 110, 60), 1.2));
    QPainterPath scroll;
    scroll.moveTo(40, 258);
    // A shallow curve from x 40 to 216 that bows up to y 249 at its middle, x 128, the dial's
    // centre line.
    scroll.cubicTo(80, 246, 176, 246, 216, 258);
    p.drawPath(scroll);
    const QRectF plate(3, 264, 158, 40);  // open at the bottom: the window goes on below
    QLinearGradient plateFill(plate.topLeft(), plate.bottomLeft());
    plateFill.setColorAt(0, kParchment);
    plateFill.setColorAt(1, QColor(236, 222, 188));
    p.setBrush(plateFill);
    p.setPen(QPen(kInk, 1));
    p.drawRoundedRect(plate, 4, 4);
    return image;
}

// The icon's shapes on a 32 x 32 grid; the painter scales them to any size.
void PaintIcon(QPainter& p) {
    // A rounded navy tile with a gold rim fills nearly the whole grid; three coloured bars and a
    // gold axis with ticks at x 8, 16 and 24 are drawn over it.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGold, 1.5));
    p.setBrush(kNavy);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kSpans[1]);
    p.drawRect(QRectF(5, 7, 13, 4));
    p.setBrush(kSpans[0]);
    p.drawRect(QRectF(11, 13, 15, 4));
    p.setBrush(kSpans[2]);
    p.drawRect(QRectF(7, 19, 11, 4));
    p.setPen(QPen(kGold, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4, 26), QPointF(28, 26));
    for (int x = 8; x <= 24; x += 8) {
        p.drawLine(QPointF(x, 24), QPointF(x, 28));
    }
}

QImage DrawIconAt(int size) {
    // A new image is uninitialised, so it is cleared to transparent to keep the area outside the
    // tile's round corners clear.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Scaling by size / 32 maps the 32-unit grid onto the image: 256 gives a factor of 8, and 22 a
    // factor of 0.6875.
    p.scale(size / 32.0, size / 32.0);
    PaintIcon(p);
    // The painter must finish before the image is converted, since it is drawing on the image
    // until then.
    p.end();
    // The result is straight, non-premultiplied ARGB for saving.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The window icon is the 32-pixel icon put through an 8-bit palette by plain thresholding instead
// of dithering, then taken back to 32 bits for the PNG writer.
QImage DrawIcon() {
    // The window's own icon: sixteen colours are plenty.
    return DrawIconAt(32)
        .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
        .convertToFormat(QImage::Format_ARGB32);
}

// The desktop's icon theme wants the icon at several sizes and as a drawing.
bool SaveDesktopIcons(const QDir& folder) {
    // mkpath(".") creates the icons folder itself along with any missing parents; its result joins
    // ok without stopping the writes.
    bool ok = folder.mkpath(QStringLiteral("."));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Save runs before the &&, so every size is written even after an earlier failure; ok only
        // remembers that one failed.
        ok = Save(DrawIconAt(size), folder.filePath(QStringLiteral("tessaline-%1.png").arg(size)),
                  false) &&
             ok;
    }
    const QString svg = folder.filePath(QStringLiteral("tessaline.svg"));
    QSvgGenerator generator;
    generator.setFileName(svg);
    // Size and view box are both 32 × 32, so PaintIcon's grid coordinates go into the drawing
    // unscaled.
    generator.setSize(QSize(32, 32));
    generator.setViewBox(QRectF(0, 0, 32, 32));
    generator.setTitle(QStringLiteral("Tessaline"));
    QPainter p;
    // If the generator cannot be opened the function fails at once, whatever the PNG writes gave.
    if (!p.begin(&generator)) {
        QTextStream(stderr) << "cannot write " << svg << "\n";
        return false;
    }
    PaintIcon(p);
    p.end();
    // Unlike Save's report, the SVG line carries no pixel size.
    QTextStream(stdout) << svg << "\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // QFont, font metrics and text painting need a QGuiApplication, so it is made before any
    // drawing.
    QGuiApplication app(argc, argv);
    // Exit status: 2 for wrong usage, 1 when any file could not be written, 0 otherwise.
    if (argc != 2) {
        QTextStream(stderr) << "usage: draw-artwork RESOURCES_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Each Save comes before the &&, so one failure does not skip the files after it. The artwork
    // subfolder is not created here, so about-artwork.bmp is only written if it already exists.
    bool ok = Save(DrawTitle(), folder.filePath(QStringLiteral("title.bmp")), true);
    ok = Save(DrawBanner(), folder.filePath(QStringLiteral("name.bmp")), true) && ok;
    ok = Save(DrawAboutArtwork(), folder.filePath(QStringLiteral("artwork/about-artwork.bmp")),
              true) &&
         ok;
    ok = Save(DrawIcon(), folder.filePath(QStringLiteral("icon.png")), false) && ok;
    // The icons subfolder, unlike artwork, is created by SaveDesktopIcons.
    ok = SaveDesktopIcons(QDir(folder.filePath(QStringLiteral("icons")))) && ok;
    return ok ? 0 : 1;
}
