// The SVG writer beside Qt's own painting: what it writes must draw what a
// raster image of the same painting shows, reach the device while painting
// goes on, and stop at the device's first refusal.
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

#include "drawing/SvgStream.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;

using Painting = std::function<void(QPainter&)>;

QImage Raster(const Painting& paint) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

QByteArray Svg(const Painting& paint) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SvgStream svg(&out, QSizeF(kWidth, kHeight), QStringLiteral("T"), QStringLiteral("D"));
    QPainter painter(&svg);
    paint(painter);
    EXPECT_TRUE(painter.end());
    return out.data();
}

QImage Rendered(const QByteArray& svg) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid()) << svg.toStdString();
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Pixels that differ clearly in any channel; edges smoothed a little
// differently differ by less.
int Differing(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 60 || std::abs(qGreen(p) - qGreen(q)) > 60 ||
                std::abs(qBlue(p) - qBlue(q)) > 60) {
                ++count;
            }
        }
    }
    return count;
}

int Inked(const QImage& image) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            count += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return count;
}

// Each case is painted three ways: onto a raster image, into SVG through SvgStream, and from that
// SVG back onto a raster image. The test passes when the two raster images agree nearly pixel for
// pixel.
TEST(SvgStream, DrawsWhatTheRasterPainterDraws) {
    const struct {
        const char* name;
        Painting paint;
    } cases[] = {
        {"rectangles moved by the painter",
         [](QPainter& p) {
             // The third rectangle is drawn after restore(), so it must land at the outer
             // translation (10,20) and not at (40,45). That checks that the nested translate is
             // undone in the written SVG as well.
             p.translate(10, 20);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0, 103, 165));
             p.drawRect(QRectF(0, 0, 50, 13));
             p.save();
             p.translate(30, 25);
             p.setBrush(QColor(202, 10, 44));
             p.drawRect(QRectF(5, 5, 40, 20));
             p.restore();
             p.drawRect(QRectF(60, 0, 20, 10));
         }},
        {"scaled and turned",
         [](QPainter& p) {
             // The transforms compose: the 30 by 20 rectangle becomes 60 by 20, turned 30 degrees
             // about (60,40). The 1.5 pen is stretched with it, so the stroke is thicker along x
             // than along y.
             p.translate(60, 40);
             p.rotate(30);
             p.scale(2, 1);
             p.setPen(QPen(Qt::black, 1.5));
             p.setBrush(QColor(226, 193, 2));
             p.drawRect(QRectF(-15, -10, 30, 20));
         }},
        {"a polygon fading out",
         [](QPainter& p) {
             // The gradient runs across the same x range, 20 to 100, as the polygon. The fill
             // therefore goes from the dark colour at the left edge to the pale one at the right.
             QLinearGradient fade(QPointF(20, 0), QPointF(100, 0));
             fade.setColorAt(0, QColor(129, 98, 127));
             fade.setColorAt(1, QColor(240, 235, 240));
             p.setPen(Qt::NoPen);
             p.setBrush(fade);
             p.drawPolygon(
                 QPolygonF{QPointF(20, 10), QPointF(100, 10), QPointF(100, 60), QPointF(20, 60)});
         }},
        {"thick lines, dashed and flat-ended",
         [](QPainter& p) {
             // A dashed 4-pixel pen checks that dash lengths scale with the width. Flat caps check
             // that the line ends stop at the end points instead of reaching past them.
             p.setPen(QPen(QColor(40, 40, 40), 4, Qt::DashLine, Qt::FlatCap));
             p.drawLine(QPointF(10, 20), QPointF(110, 20));
             p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(QPointF(30, 30), QPointF(30, 75));
             p.drawPolyline(QPolygonF{QPointF(50, 70), QPointF(70, 40), QPointF(90, 70)});
         }},
        {"a path filled half through",
         [](QPainter& p) {
             // The left 60 columns are black, and the half-transparent white rounded rectangle
             // crosses x = 60. Over black it must show grey and over white it must stay white, so
             // the alpha has to survive into the SVG.
             p.fillRect(QRectF(0, 0, 60, 80), QColor(0, 0, 0));
             QPainterPath rounded;
             rounded.addRoundedRect(QRectF(20, 15, 80, 50), 10, 10);
             p.fillPath(rounded, QColor(255, 255, 255, 128));
             p.setPen(QPen(Qt::blue, 2));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(70, 5, 40, 30));
         }},
        {"a half-transparent painter",
         [](QPainter& p) {
             // Opacity here is set on the painter, not in the colour, so the black rectangle must
             // come out mid-grey.
             p.setOpacity(0.5);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::black);
             p.drawRect(QRectF(10, 10, 100, 60));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = Raster(c.paint);
        const QByteArray svg = Svg(c.paint);
        const QImage drawn = Rendered(svg);
        // This guard stops a case that paints almost nothing from passing trivially against a
        // blank rendering.
        ASSERT_GT(Inked(expected), 100);
        // The tolerance is one clearly differing pixel per fifty inked ones. For example, 3000
        // inked pixels allow 60 differing pixels.
        EXPECT_LE(Differing(expected, drawn), Inked(expected) / 50) << svg.toStdString();
    }
}

// Text must reach the SVG as text elements carrying the font's family, size, weight and style,
// rather than as outlines.
TEST(SvgStream, TextStaysTextInItsFont) {
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPixelSize(15);
    bold.setBold(true);
    QFont points(QStringLiteral("DejaVu Sans"));
    points.setPointSizeF(12);
    points.setItalic(true);
    // The text holds XML markup characters, quotes, and two trailing blanks that an unescaped or
    // whitespace-collapsing writer would lose.
    const QString tricky = QStringLiteral("Ada <Byron> & \"Lovelace\"  ");
    const QByteArray svg = Svg([&](QPainter& p) {
        p.translate(3, 4);
        p.setPen(QColor(20, 20, 20));
        p.setFont(bold);
        p.drawText(QPointF(6, 17), tricky);
        p.setPen(QColor(255, 255, 255));
        p.setFont(points);
        p.drawText(QPointF(8, 40), QStringLiteral("Ordinary"));
    });
    struct Text {
        QString content, x, y, fill, family, size, weight, style;
    };
    std::vector<Text> texts;
    // The attributes are read before readElementText(), because that call moves the reader past
    // the element. readElementText() resolves entity references, so a correct round trip shows the
    // escaping worked.
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            const auto a = xml.attributes();
            Text t{QString(),
                   a.value(QLatin1StringView("x")).toString(),
                   a.value(QLatin1StringView("y")).toString(),
                   a.value(QLatin1StringView("fill")).toString(),
                   a.value(QLatin1StringView("font-family")).toString(),
                   a.value(QLatin1StringView("font-size")).toString(),
                   a.value(QLatin1StringView("font-weight")).toString(),
                   a.value(QLatin1StringView("font-style")).toString()};
            t.content = xml.readElementText();
            texts.push_back(t);
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(texts.size(), 2u) << svg.toStdString();
    // Blanks kept, marks escaped and read back whole; the painter's move is on
    // the group around the text.
    EXPECT_EQ(texts[0].content, tricky);
    EXPECT_EQ(texts[0].x, QStringLiteral("6"));
    EXPECT_EQ(texts[0].y, QStringLiteral("17"));
    // The hex value #141414 is the pen colour (20,20,20).
    EXPECT_EQ(texts[0].fill, QStringLiteral("#141414"));
    EXPECT_EQ(texts[0].family, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(texts[0].size, QStringLiteral("15"));
    EXPECT_EQ(texts[0].weight, QStringLiteral("700"));
    // value() gives an empty string for a missing attribute. So a normal style here means the
    // writer leaves out font-style rather than writing a default.
    EXPECT_EQ(texts[0].style, QString());
    EXPECT_TRUE(svg.contains("transform=\"translate(3,4)\""));
    // 12 points at 96 pixels an inch.
    EXPECT_EQ(texts[1].content, QStringLiteral("Ordinary"));
    EXPECT_EQ(texts[1].fill, QStringLiteral("#ffffff"));
    // The size is 12 × 96 / 72 = 16.
    EXPECT_EQ(texts[1].size, QStringLiteral("16"));
    EXPECT_EQ(texts[1].weight, QString());
    EXPECT_EQ(texts[1].style, QStringLiteral("italic"));
}

// Takes bytes until it has taken limit of them, then refuses every write.
class LimitedDevice : public QIODevice {
public:
    // The device opens itself write-only, so a writer can use it at once. Reading always fails
    // with -1.
    explicit LimitedDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    qint64 taken = 0;
    int refused = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Each write is taken whole or refused whole. A refused write adds nothing to taken, so taken
    // can never pass the limit, and refused counts every refused attempt.
    qint64 writeData(const char*, qint64 size) override {
        if (taken + size > m_limit) {
            ++refused;
            return -1;
        }
        taken += size;
        return size;
    }

private:
    qint64 m_limit;
};

// Bars step one pixel right per index and wrap every 500 into rows 18 pixels apart. 20000 bars
// give 40 rows, the last at y = 702, inside the 800-pixel page. Each bar gets a hue from i % 360,
// so fills change from bar to bar.
void ManyBars(QPainter& painter, int count) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        painter.setBrush(QColor::fromHsv(i % 360, 200, 200));
        painter.drawRect(QRectF(i % 500, (i / 500) * 18, 40, 13));
    }
}

TEST(SvgStream, WritesWhilePaintingAndStopsAtTheFirstRefusal) {
    // Bytes reach the device as the painting goes on: at most a small piece
    // waits in the writer, whatever the size of the picture.
    LimitedDevice roomy(qint64{1} << 40);
    qint64 beforeEnd = 0;
    {
        SvgStream svg(&roomy, QSizeF(600, 800), QStringLiteral("T"), QString());
        QPainter painter(&svg);
        ManyBars(painter, 20000);
        // taken is read before end(), so it counts only the bytes written while painting went on.
        beforeEnd = roomy.taken;
        EXPECT_TRUE(painter.end());
    }
    EXPECT_GT(roomy.taken, 1'000'000);
    // At most 256 KiB may arrive at end(). Since the whole output passes 1,000,000 bytes, most of
    // it must have been written during painting.
    EXPECT_GE(beforeEnd, roomy.taken - 256 * 1024);

    // A device that fills up: painter.end() says so, and nothing more is tried.
    LimitedDevice small(300'000);
    {
        // The device takes 300,000 bytes, well short of the more than 1,000,000 bytes the same
        // painting produces, so a refusal comes partway through.
        SvgStream svg(&small, QSizeF(600, 800), QStringLiteral("T"), QString());
        QPainter painter(&svg);
        ManyBars(painter, 20000);
        EXPECT_FALSE(painter.end());
    }
    // Exactly one refusal means the writer made no further write attempts after the first failure.
    EXPECT_EQ(small.refused, 1);
    EXPECT_LE(small.taken, 300'000);
}

}  // namespace
