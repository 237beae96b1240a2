/*
 * Tests the timeline chart: mapping between years, rows and pixels, the model built from selected
 * records, packing bars into rows, hit testing, painting, colours, and export to PDF wall charts,
 * SVG and PNG. Most tests build a TimelineDatabase from PersonBuilder records and turn it into a
 * ChartModel with BuildChartModel. They lay it out with ChartLayout::Packed or Unpacked, then
 * paint it through a ChartView or write it to a file. A PaintCounter gathers what PaintChart drew,
 * so painting tests can compare counts with their own calculation. PDF checks run the poppler
 * tools pdftotext, pdfinfo and pdftoppm through RunProgram and read their output.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <set>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"

#include "core/DataFile.h"
#include "drawing/ChartExport.h"
#include "drawing/ChartModel.h"
#include "drawing/ChartPainter.h"
#include "drawing/XmlCharacterFilter.h"

namespace {

// Everyone drawn is selected, in faction 1 and occupation 1.
const PersonBuilder kDrawn = APerson().Faction(1).Occupation(1).Selected();

// Adds faction names to the records so that drawn bars have entries with names.
TimelineDatabase Database(std::vector<PersonRecord> people) {
    TimelineDatabase db = DatabaseWith(std::move(people));
    NameEntries(db.Factions, {QStringLiteral("Crown"), QStringLiteral("Guild")});
    return db;
}

// Many people in array (Date 1) order, each living 30 to 70 years.
TimelineDatabase Crowd(int count, int firstYear = 1000) {
    std::vector<PersonRecord> people;
    for (int i = 0; i < count; ++i) {
        // Three people start in each year, so start years rise with the index, as the array's Date
        // 1 order needs.
        const int start = firstYear + i / 3;
        // (i * 7) % 41 spreads lifetimes over 30 to 70 years. Qualifiers cycle through 0 to 2 and
        // factions through 1 to 20, giving every end style and many colours.
        people.push_back(kDrawn.Named(QStringLiteral("P%1").arg(i))
                             .Years(start, start + 30 + (i * 7) % 41)
                             .Qualifiers(i % 3, (i + 1) % 3)
                             .Faction(1 + i % 20));
    }
    return Database(std::move(people));
}

// A scale's origin and zoom, and a year with the x it maps to.
struct MappingCase {
    double origin;
    double pixelsPerYear;
    double year;
    double x;
};

class ChartMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ChartMapping, YearAndXMapBothWays) {
    const MappingCase c = GetParam();
    // x is (year - origin) times pixels per year: with origin -753 at 1 pixel a year, -44 maps to
    // 709, and 999 against origin 1000 at 200 maps to -200.
    const ChartScale scale{c.origin, c.pixelsPerYear};
    EXPECT_DOUBLE_EQ(scale.XOfYear(c.year), c.x);
    EXPECT_DOUBLE_EQ(scale.YearAtX(c.x), c.year);
    // A pixel inside the year belongs to it, at every zoom and on both sides of zero.
    EXPECT_EQ(scale.WholeYearAtX(c.x + 0.25 * c.pixelsPerYear),
              static_cast<int>(std::floor(c.year)));
}

// Zooms from 0.01 to 200 pixels a year, years before zero, and a year before the origin that maps
// to a negative x.
INSTANTIATE_TEST_SUITE_P(
    Zooms, ChartMapping,
    ::testing::Values(MappingCase{1800, 4, 1850, 200}, MappingCase{1800, 0.5, 1850, 25},
                      MappingCase{-753, 1, -44, 709}, MappingCase{-753, 40, -753, 0},
                      MappingCase{-100, 10, -1, 990}, MappingCase{0, 0.01, 1000, 10},
                      MappingCase{1000, 200, 999, -200}));

TEST(ChartMapping, RowsMapToBandsOfOneRowHeight) {
    EXPECT_EQ(ChartScale::YOfRow(0), 0);
    EXPECT_EQ(ChartScale::YOfRow(10), 10 * ChartRowHeight);
    EXPECT_EQ(ChartScale::RowAtY(0), 0);
    EXPECT_EQ(ChartScale::RowAtY(ChartRowHeight - 0.1), 0);
    EXPECT_EQ(ChartScale::RowAtY(ChartRowHeight), 1);
    // Rows are floored too: y -1 is row -1, above the first row.
    EXPECT_EQ(ChartScale::RowAtY(-1), -1);
}

TEST(ChartAxis, StepGrowsWithTheSpanOnScreen) {
    // A zoom and its tick step. The step grows through 1, 5, 10, 50, 100 and so on as a year gets
    // narrower on screen: 56 pixels a year still steps by 1, while 55 steps by 5.
    const struct {
        double pixelsPerYear;
        int step;
    } cases[] = {{100, 1}, {56, 1},    {55, 5},     {11.2, 5},    {11, 10},      {2, 50},
                 {1, 100}, {0.2, 500}, {0.1, 1000}, {0.02, 5000}, {0.005, 50000}};
    for (const auto& c : cases) {
        EXPECT_EQ(AxisStep(c.pixelsPerYear), c.step) << c.pixelsPerYear;
    }
    // FirstTick rounds up to the next multiple of the step: 1803 by 5 gives 1805, and -753 by 100
    // gives -700, toward zero. A year already on a multiple is kept.
    EXPECT_EQ(FirstTick(1803, 5), 1805);
    EXPECT_EQ(FirstTick(-753, 100), -700);
    EXPECT_EQ(FirstTick(-800, 100), -800);
}

TEST(ChartYears, WrittenAsAReaderExpectsInEachStyle) {
    // One year and its text in each of the three styles.
    const struct {
        int year;
        const char* bc;
        const char* bce;
        const char* plain;
    } cases[] = {{-500, "500 BC", "500 BCE", "-500"},
                 {-1, "1 BC", "1 BCE", "-1"},
                 {0, "0", "0", "0"},
                 {1, "AD 1", "1 CE", "1"},
                 {500, "AD 500", "500 CE", "500"},
                 {-32768, "32768 BC", "32768 BCE", "-32768"}};
    for (const auto& c : cases) {
        EXPECT_EQ(YearText(c.year, YearStyle::Bc), QLatin1StringView(c.bc));
        EXPECT_EQ(YearText(c.year, YearStyle::Bce), QLatin1StringView(c.bce));
        EXPECT_EQ(YearText(c.year, YearStyle::Plain), QLatin1StringView(c.plain));
    }
    // A chart with no year BC writes its years plainly.
    EXPECT_EQ(YearText(1850, YearStyle::Bc, false), QStringLiteral("1850"));
    // A year BC keeps its suffix even when the flag says the chart has no years BC.
    EXPECT_EQ(YearText(-44, YearStyle::Bce, false), QStringLiteral("44 BCE"));
    for (YearStyle style : {YearStyle::Bc, YearStyle::Bce, YearStyle::Plain}) {
        // Styles convert to words and back, ignoring case: each upper-cased word maps back to its
        // style.
        EXPECT_EQ(YearStyleFromWord(YearStyleWord(style).toUpper()), style);
    }
    // A word that names no style gives no value.
    EXPECT_EQ(YearStyleFromWord(QStringLiteral("ad")), std::nullopt);
}

TEST(ChartModel, MeasuresEveryNameAsTheTextLayoutDoes) {
    // Plain names are measured from their glyphs' advances; the rest by the
    // text layout. Either way a name is as wide as the chart draws it.
    const QString names[] = {
        QStringLiteral("Gaius Julius Caesar"),
        QStringLiteral("Cliff Office Affix"),
        QStringLiteral("\u0152uvre \u017Di\u017Eek \u00C9mile \u201Cq\u201D \u2026 \u20AC5"),
        QStringLiteral("AVA Tvo WAW"),
        QStringLiteral("Tab\there"),
        QStringLiteral("Bell\u0007ringer"),
        QStringLiteral("Soft\u00ADhyphen"),
        QStringLiteral("Non\u00A0breaking"),
        QStringLiteral("Private\uE000use"),
        QStringLiteral("\U0001F600 face"),
        QString(ChartLabelMaxChars + 40, u'w'),
        QString(),
    };
    // Every name gets the same years, so bar index, record index and name all line up.
    std::vector<PersonRecord> people;
    for (const QString& name : names) {
        people.push_back(kDrawn.Named(name).Years(1800, 1850));
    }
    const ChartModel model = BuildChartModel(Database(std::move(people)), RecordKind::People);
    // The expected width comes from QFontMetricsF on the label font. Model labels may already be
    // cut to ChartLabelMaxChars, and the cut form is what gets measured.
    const QFontMetricsF metrics(ChartLabelFont());
    for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
        const QString label = model.Label(bar);
        EXPECT_FLOAT_EQ(model.LabelWidth(bar), metrics.horizontalAdvance(label))
            << label.toStdString();
    }
}

TEST(ChartModel, TakesSelectedRecordsAndCountsThoseSpanningAYear) {
    TimelineDatabase db = Database({kDrawn.Named(QStringLiteral("A")).Years(1600, 1650),
                                    kDrawn.Named(QStringLiteral("B")).Years(1640, 1700),
                                    kDrawn.Named(QStringLiteral("Hidden")).Years(1600, 1700),
                                    kDrawn.Named(QStringLiteral("Odd")).Years(1660, 1620)});
    // Hidden is unselected and left out, so Odd, the fourth record, becomes the third bar and
    // keeps record index 3.
    db.People[2].Selected = false;
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    ASSERT_EQ(model.Bars.size(), 3u);
    EXPECT_EQ(model.Bars[2].Record, 3);
    EXPECT_EQ(model.FirstYear, 1600);
    // EndYear is one past the last year any bar reaches: 1700 + 1.
    EXPECT_EQ(model.EndYear, 1701);
    // Odd records count over the years between their dates.
    const struct {
        int year;
        int count;
    } cases[] = {{1599, 0}, {1600, 1}, {1620, 2}, {1645, 3}, {1650, 3},
                 {1651, 2}, {1660, 2}, {1661, 1}, {1700, 1}, {1701, 0}};
    // In 1645, A, B and Odd (counted from 1620 to 1660) all count. By 1651 A has ended, leaving 2.
    // Odd counts until 1660, so 1661 has only B.
    for (const auto& c : cases) {
        EXPECT_EQ(model.CountAt(c.year), c.count) << c.year;
    }
    // A span keeps only records reaching into it.
    EXPECT_EQ(BuildChartModel(db, RecordKind::People, 1655, 1690).Bars.size(), 2u);
}

// Bars of one row never overlap, names included, and each bar sits in the
// first row where it fits.
void ExpectFirstFit(const ChartModel& model, const ChartLayout& layout, double ppy) {
    // Spans already taken in each row, in years, built up as bars are placed.
    std::vector<std::vector<std::pair<double, double>>> rows(
        static_cast<size_t>(layout.RowCount()));
    std::vector<int> order(model.Bars.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // A stable sort by first year, so bars that start together keep model order, the order a
    // first-fit packer visits them.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return model.Bars[static_cast<size_t>(a)].First() <
               model.Bars[static_cast<size_t>(b)].First();
    });
    // ChartPackGap is in pixels; dividing by pixels per year turns it into years, so it can be
    // added to an extent in years.
    const double gap = ChartPackGap / ppy;
    for (int bar : order) {
        const double start = model.Bars[static_cast<size_t>(bar)].First();
        // ExtentEnd is where the bar or the name beside it ends, in years at this zoom, so a name
        // takes room in its row.
        const double end = ExtentEnd(model, bar, ppy) + gap;
        int expected = 0;
        auto fits = [&](int row) {
            for (const auto& [s, e] : rows[static_cast<size_t>(row)]) {
                // Half-open spans clash when each starts before the other ends, so spans that only
                // touch share a row.
                if (start < e && s < end) {
                    return false;
                }
            }
            return true;
        };
        while (!fits(expected)) {
            ++expected;
        }
        // The first misplaced bar stops the check, because the rows built after it would differ
        // anyway.
        ASSERT_EQ(layout.RowOf(bar), expected) << bar;
        rows[static_cast<size_t>(expected)].push_back({start, end});
    }
}

TEST(ChartPacking, NamesBesideBarsTakeRoomInTheirRow) {
    const TimelineDatabase db =
        Database({kDrawn.Named(QStringLiteral("A very long name indeed")).Years(1800, 1810),
                  kDrawn.Named(QStringLiteral("B")).Years(1815, 1830),
                  kDrawn.Named(QStringLiteral("C")).Years(1900, 1950)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    // Zoomed out, A's name stands beside its bar and reaches over B's years.
    const ChartLayout narrow = ChartLayout::Packed(model, 2);
    EXPECT_EQ(narrow.RowOf(0), 0);
    EXPECT_EQ(narrow.RowOf(1), 1);
    EXPECT_EQ(narrow.RowOf(2), 0);
    EXPECT_EQ(narrow.RowCount(), 2);
    // Zoomed in, every name fits in its bar and one row holds them all.
    const ChartLayout wide = ChartLayout::Packed(model, 40);
    EXPECT_EQ(wide.RowCount(), 1);
    // Unpacked, one record per row in the order of the text view.
    const ChartLayout plain = ChartLayout::Unpacked(model);
    EXPECT_EQ(plain.RowCount(), 3);
    EXPECT_EQ(plain.RowOf(2), 2);
}

TEST(ChartPacking, EveryBarTakesTheFirstRowWhereItFits) {
    // 600 heavily overlapping people. Three zooms change how far names reach past their bars.
    const ChartModel model = BuildChartModel(Crowd(600), RecordKind::People);
    for (double ppy : {0.5, 3.0, 20.0}) {
        const ChartLayout layout = ChartLayout::Packed(model, ppy);
        ExpectFirstFit(model, layout, ppy);
        // Packing must use fewer rows than one per record.
        EXPECT_LT(layout.RowCount(), 600);
    }
}

TEST(ChartHitTest, FindsTheBarOrItsNameUnderAPoint) {
    const TimelineDatabase db =
        Database({kDrawn.Named(QStringLiteral("Longer name")).Years(1800, 1803),
                  kDrawn.Named(QStringLiteral("B")).Years(1830, 1850),
                  kDrawn.Named(QStringLiteral("Odd")).Years(1870, 1860)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    // At 4 pixels a year all three bars share row 0, so every case below tests position within one
    // row.
    const ChartLayout layout = ChartLayout::Packed(model, 4);
    ASSERT_EQ(layout.RowCount(), 1);
    // The year where the first bar's name ends; just before it, the name still hits bar 0.
    const double nameEnd = ExtentEnd(model, 0, 4);
    const struct {
        double year;
        int row;
        int bar;
    } cases[] = {{1800, 0, 0},  {1803.9, 0, 0}, {nameEnd - 0.1, 0, 0}, {1829.9, 0, -1},
                 {1830, 0, 1},  {1850.5, 0, 1}, {1799.9, 0, -1},       {1865, 0, 2},
                 {1800, 1, -1}, {1800, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(layout.HitTest(model, 4, c.year, c.row), c.bar) << c.year << " row " << c.row;
    }
}

TEST(ChartPainting, OnlyBarsInTheVisibleRowsAndYearsArePainted) {
    const ChartModel model = BuildChartModel(Crowd(3000), RecordKind::People);
    for (bool packed : {false, true}) {
        // The same zoom for both layouts, so only the rows on screen differ.
        const double ppy = 6;
        const ChartLayout layout =
            packed ? ChartLayout::Packed(model, ppy) : ChartLayout::Unpacked(model);
        QImage image(400, 300, QImage::Format_RGB32);
        ChartView view;
        view.LeftYear = 1300;
        view.PixelsPerYear = ppy;
        // The packed view starts 40 pixels down. The unpacked view scrolls to 5 pixels into row
        // 900, deep in the list of 3000.
        view.TopY = packed ? 40 : 900 * ChartRowHeight + 5;
        PaintCounter counter;
        QPainter painter(&image);
        PaintChart(painter, QRectF(0, 0, 400, 300), model, layout, view, &counter);
        // The same question asked of every bar.
        const double toYear = view.LeftYear + 400 / ppy;
        const int firstRow = ChartScale::RowAtY(view.TopY);
        // The axis takes ChartAxisHeight at the top, so rows are visible down to TopY + 300 -
        // ChartAxisHeight.
        const int lastRow = ChartScale::RowAtY(view.TopY + 300 - ChartAxisHeight);
        int expected = 0;
        // A bar counts when its row is visible and its years, name included, overlap the span on
        // screen.
        for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
            const int row = layout.RowOf(bar);
            if (row >= firstRow && row <= lastRow &&
                model.Bars[static_cast<size_t>(bar)].First() < toYear &&
                ExtentEnd(model, bar, ppy) > view.LeftYear) {
                ++expected;
            }
        }
        EXPECT_GT(expected, 0);
        EXPECT_EQ(counter.Bars, expected) << (packed ? "packed" : "unpacked");
        // Far fewer than 3000: bars out of sight are never painted.
        EXPECT_LT(counter.Bars, 300);
    }
}

// Darkest and lightest grey level in a column of pixels.
std::pair<int, int> Levels(const QImage& image, int x, int top, int bottom) {
    // Starting at opposite ends of the grey scale lets the first pixel set both values.
    int dark = 255;
    int light = 0;
    for (int y = top; y <= bottom; ++y) {
        const int level = qGray(image.pixel(x, y));
        dark = std::min(dark, level);
        light = std::max(light, level);
    }
    return {dark, light};
}

TEST(ChartPainting, QualifiersAndOddRecordsLookDifferent) {
    EXPECT_EQ(EndStyleOf(Known), EndStyle::Solid);
    EXPECT_EQ(EndStyleOf(Approx), EndStyle::Faded);
    EXPECT_EQ(EndStyleOf(Reign), EndStyle::Reign);
    // Any qualifier other than the three known ones gets an open end.
    EXPECT_EQ(EndStyleOf(7), EndStyle::Open);

    // One nameless bar per row from 1810 to 1839 (x 100 .. 400), ends by qualifier.
    const TimelineDatabase db =
        Database({kDrawn.Named(QString()).Years(1810, 1839).Qualifiers(Known, Known),
                  kDrawn.Named(QString()).Years(1810, 1839).Qualifiers(Approx, Approx),
                  kDrawn.Named(QString()).Years(1810, 1839).Qualifiers(Reign, Reign),
                  kDrawn.Named(QString()).Years(1839, 1810).Qualifiers(Known, Known)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const ChartLayout layout = ChartLayout::Unpacked(model);
    // At 10 pixels a year from 1800, year 1810 is at x 100 and the end of 1839 at x 400.
    QImage image(500, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    ChartView view;
    view.LeftYear = 1800;
    view.PixelsPerYear = 10;
    {
        QPainter painter(&image);
        PaintChart(painter, QRectF(0, 0, 500, 120), model, layout, view);
    }
    auto barTop = [](int row) {
        // The bar is centred in its row below the axis. Adding one, and stopping three short of
        // its height at the bottom, keeps the sampled pixels inside the bar.
        return static_cast<int>(ChartAxisHeight + row * ChartRowHeight +
                                (ChartRowHeight - ChartBarHeight) / 2) +
               1;
    };
    auto barBottom = [&](int row) { return barTop(row) + static_cast<int>(ChartBarHeight) - 3; };
    // Grey level of the middle of the Known bar, the reference for the faded bar's middle.
    const int body = qGray(image.pixel(250, barTop(0) + 4));
    // Known: a dark edge at both ends.
    EXPECT_LT(Levels(image, 100, barTop(0), barBottom(0)).first, 80);
    EXPECT_LT(Levels(image, 399, barTop(0), barBottom(0)).first, 80);
    // Approx: no edge, the bar fades to white towards its ends.
    EXPECT_GT(Levels(image, 101, barTop(1), barBottom(1)).first, 230);
    EXPECT_GT(Levels(image, 398, barTop(1), barBottom(1)).first, 230);
    // In its middle the faded bar is within 40 grey levels of the solid one.
    EXPECT_NEAR(qGray(image.pixel(250, barTop(1) + 4)), body, 40);
    // Reign: an edge with a flag standing above the bar.
    EXPECT_LT(Levels(image, 100, barTop(2), barBottom(2)).first, 80);
    // Just above the Reign bar is dark. The same place above the Approx bar stays light, so the
    // mark belongs to the Reign end alone.
    EXPECT_LT(Levels(image, 101, barTop(2) - 4, barTop(2) - 2).first, 120);
    EXPECT_GT(Levels(image, 101, barTop(1) - 4, barTop(1) - 2).first, 200);
    // Date 2 before Date 1: drawn in red over the years between, not hidden.
    int red = 0;
    // Counts strongly red pixels across the years of the record whose dates run backwards.
    for (int x = 100; x < 400; ++x) {
        for (int y = barTop(3); y <= barBottom(3); ++y) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 300);
}

using Lab = std::array<double, 3>;

// CIE L*a*b* of an sRGB colour (D65).
Lab LabOf(const QColor& c) {
    {
        // Converts an 8-bit sRGB colour to CIE L*a*b* against the D65 white. It undoes the sRGB
        // curve, goes to XYZ, divides by the white point, then applies the cube root with its
        // linear piece near black.
        auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        const double r = linear(c.red());
        const double g = linear(c.green());
        const double b = linear(c.blue());
        const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
        const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
        const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
        auto f = [](double t) {
            // 216/24389 and 24389/27 are the exact CIE constants for where the cube root gives way
            // to the linear part.
            return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
        };
        return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    }
}

// The CIEDE2000 colour difference.
double Ciede2000(const Lab& one, const Lab& two) {
    // Colour difference by the CIEDE2000 formula. a* is stretched for colours of low chroma, and
    // hue differences wrap at 360 degrees. Lightness, chroma and hue are weighted, with a rotation
    // term that couples chroma and hue near blue.
    const auto [l1, a1, b1] = one;
    const auto [l2, a2, b2] = two;
    const double pi = std::acos(-1.0);
    auto rad = [pi](double d) { return d * pi / 180; };
    auto deg = [pi](double r) { return r * 180 / pi; };
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double g =
        0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25, 7))));
    const double a1p = (1 + g) * a1;
    const double a2p = (1 + g) * a2;
    const double c1p = std::hypot(a1p, b1);
    const double c2p = std::hypot(a2p, b2);
    auto hue = [&](double b, double ap) {
        return (b == 0 && ap == 0) ? 0.0 : std::fmod(deg(std::atan2(b, ap)) + 360, 360);
    };
    const double h1 = hue(b1, a1p);
    const double h2 = hue(b2, a2p);
    double dh = 0;
    // A hue difference is taken only when both chromas are non-zero, since a grey has no hue.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    }
    const double dL = l2 - l1;
    const double dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lBar = (l1 + l2) / 2;
    const double cBarP = (c1p + c2p) / 2;
    double hBar = h1 + h2;
    // The mean hue crosses the 0/360 seam correctly: 350 and 10 sum to 360, differ by more than
    // 180, and average to 0, not 180.
    if (c1p * c2p != 0) {
        hBar = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
               : h1 + h2 < 360          ? (h1 + h2 + 360) / 2
                                        : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rC = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25, 7)));
    const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sC = 1 + 0.045 * cBarP;
    const double sH = 1 + 0.015 * cBarP * t;
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) +
                     rT * (dC / sC) * (dH / sH));
}

TEST(ChartColours, TwentyEntriesStandApartAndCarryLegibleNames) {
    // Pairs from the published test data of the formula (Sharma, Wu and Dalal).
    EXPECT_NEAR(Ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(Ciede2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
    // Black against white spans the whole L* axis, a difference of 100.
    EXPECT_NEAR(Ciede2000(LabOf(Qt::black), LabOf(Qt::white)), 100.0, 0.01);
    double closest = 1e9;
    QString pair;
    // Entry 0 and the twenty colours: every pair is compared, and the closest is kept for the
    // failure message.
    for (int i = 0; i <= 20; ++i) {
        for (int j = i + 1; j <= 20; ++j) {
            const double d = Ciede2000(LabOf(CategoryColour(i)), LabOf(CategoryColour(j)));
            if (d < closest) {
                closest = d;
                pair = QStringLiteral("%1/%2").arg(i).arg(j);
            }
        }
    }
    // RecordProperty writes the closest distance into the test report even when the test passes.
    RecordProperty("closest_ciede2000", QString::number(closest, 'f', 2).toStdString());
    EXPECT_GE(closest, 10.0) << pair.toStdString();
    // Entry 0 (none) is grey; each colour takes its ink by its luminance.
    double lowest = 21;
    for (int i = 0; i <= 20; ++i) {
        const QColor fill = CategoryColour(i);
        // Contrast between each fill and the ink chosen for names on it; every entry must reach
        // 4.5.
        const double contrast = ContrastRatio(fill, LabelInkOn(fill));
        lowest = std::min(lowest, contrast);
        EXPECT_GE(contrast, 4.5) << i << " " << fill.name().toStdString();
    }
    RecordProperty("lowest_contrast", QString::number(lowest, 'f', 2).toStdString());
    // Black on white is the top of the ratio's scale, 21.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // Dark blue takes white ink; pale yellow takes dark ink.
    EXPECT_EQ(LabelInkOn(QColor(20, 20, 80)), QColor(Qt::white));
    EXPECT_EQ(LabelInkOn(QColor(250, 240, 120)).lightness() < 60, true);
}

TimelineDatabase Example() {
    // Loads the example data file from the source tree; ScriptedUserInterface is the interface the
    // loader is given.
    TimelineDatabase db;
    ScriptedUserInterface ui;
    db.CurrentFileName = SourcePath(QStringLiteral("examples/history.vd1"));
    EXPECT_TRUE(LoadDataFile(db, db.CurrentFileName, ui));
    return db;
}

// Paints the chart at Fit All across width pixels as the window does: a margin
// of 16 pixels at either end.
PaintCounter PaintFitAll(const ChartModel& model, const ChartLayout& layout, double ppy,
                         int width) {
    // 400 pixels high holds the axis and one pass of 20 rows.
    QImage image(width, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    ChartView view;
    view.PixelsPerYear = ppy;
    // The 16-pixel margin turned into years: at 2 pixels a year the view starts 8 years before the
    // first.
    view.LeftYear = model.FirstYear - 16 / ppy;
    PaintCounter counter;
    QPainter painter(&image);
    // Paints 20 rows at a time by moving TopY, into the same image and counter, so the counts
    // cover the whole chart.
    for (int top = 0; top < layout.RowCount(); top += 20) {
        view.TopY = ChartScale::YOfRow(top);
        PaintChart(painter, QRectF(0, 0, width, ChartAxisHeight + 20 * ChartRowHeight - 1), model,
                   layout, view, &counter);
    }
    return counter;
}

TEST(ChartFitAll, EveryRecordShowsItsColourAndEveryNameIsWhole) {
    const TimelineDatabase db = Example();
    for (RecordKind kind : {RecordKind::People, RecordKind::Events}) {
        SCOPED_TRACE(kind == RecordKind::People ? "people" : "events");
        const ChartModel model = BuildChartModel(db, kind);
        ASSERT_GT(model.Bars.size(), 10u);
        for (int width : {700, 1100}) {
            // The zoom that fits the chart, names included, into the width less a 16-pixel margin
            // at each end.
            const double ppy = FitPixelsPerYear(model, width, 16);
            // The right extent must lie within width - 32, both margins, allowing for rounding.
            EXPECT_LE(RightExtent(model, ppy), width - 32 + 1e-6);
            for (bool packed : {false, true}) {
                const ChartLayout layout =
                    packed ? ChartLayout::Packed(model, ppy) : ChartLayout::Unpacked(model);
                const PaintCounter counter = PaintFitAll(model, layout, ppy, width);
                // Across all passes, each bar is painted once and each name once, none of them
                // cut.
                EXPECT_EQ(counter.Bars, static_cast<int>(model.Bars.size()));
                EXPECT_EQ(counter.Labels, counter.Bars);
                EXPECT_EQ(counter.LabelsCut, 0);
                // Short records (most events) are markers big enough to show
                // their colour.
                if (kind == RecordKind::Events) {
                    EXPECT_GT(counter.Markers, 0);
                }
                // Markers at least 8 pixels across and bars at least 3 wide, so every record's
                // colour shows.
                EXPECT_GE(counter.SmallestMarker, 8.0);
                EXPECT_GE(counter.NarrowestBar, 3.0);
            }
        }
    }
}

TEST(ChartPainting, AShortRecordIsAColouredMarkerAtAnyZoom) {
    const TimelineDatabase db = Database({kDrawn.Named(QString()).Years(1800, 1800).Faction(5)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const ChartLayout layout = ChartLayout::Unpacked(model);
    const QColor colour = CategoryColour(5);
    for (double ppy : {0.01, 0.5, 2.0}) {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        ChartView view;
        view.PixelsPerYear = ppy;
        // Half a year past 1800 lands at x 100 when 100 / ppy years lie to its left.
        view.LeftYear = 1800.5 - 100 / ppy;  // the record in the middle
        PaintCounter counter;
        {
            QPainter painter(&image);
            PaintChart(painter, QRectF(0, 0, 200, 60), model, layout, view, &counter);
        }
        EXPECT_EQ(counter.Markers, 1) << ppy;
        // The colour of its entry across at least 6 pixels of the middle line.
        const int y = static_cast<int>(ChartAxisHeight + ChartRowHeight / 2);
        int coloured = 0;
        for (int x = 90; x < 110; ++x) {
            coloured += image.pixelColor(x, y) == colour ? 1 : 0;
        }
        EXPECT_GE(coloured, 6) << ppy;
    }
    // Wide enough, it is a bar again.
    EXPECT_FALSE(DrawnAsMarker(model.Bars[0], ChartMinBarWidth));
    EXPECT_TRUE(DrawnAsMarker(model.Bars[0], ChartMinBarWidth - 0.1));
}

TEST(ChartPainting, ANameStaysWithItsBarAtTheLeftEdgeAndIsCutOnlyWhenLong) {
    const QString longName = QString(300, u'x') + QStringLiteral("tail");
    const TimelineDatabase db =
        Database({kDrawn.Named(QStringLiteral("Gaius Julius Caesar Octavianus")).Years(-63, 14),
                  kDrawn.Named(longName).Years(1, 2)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    // A long label is cut to ChartLabelMaxChars and ends in one ellipsis character, one longer.
    EXPECT_EQ(model.Label(1).size(), ChartLabelMaxChars + 1);
    EXPECT_TRUE(model.Label(1).endsWith(QChar(0x2026)));
    EXPECT_EQ(model.Bars[1].Name, longName);  // whole for the tooltip
    const ChartLayout layout = ChartLayout::Unpacked(model);
    // The bar starts far left of the page and ends just inside it: the name
    // is written whole from the page's left edge.
    for (double left : {-60.0, -20.0, 10.0}) {
        ChartView view;
        view.PixelsPerYear = 10;
        view.LeftYear = left;
        QImage image(400, 80, QImage::Format_RGB32);
        PaintCounter counter;
        QPainter painter(&image);
        PaintChart(painter, QRectF(0, 0, 400, 80), model, layout, view, &counter);
        EXPECT_GE(counter.Labels, 1) << left;
        EXPECT_EQ(counter.LabelsCut, 0) << left;
    }
}

// The text of one page, laid out as on paper, read from pdftotext's output.
QString PdfText(const QString& pdf, int page) {
    return RunProgram(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .out;
}

// Reads the page count from pdfinfo's "Pages:" line, or -1 when there is no such line.
int PdfPages(const QString& pdf) {
    for (const QString& line : RunProgram(QStringLiteral("pdfinfo"), {pdf}).out.split(u'\n')) {
        if (line.startsWith(QLatin1StringView("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return -1;
}

TEST(ChartPdf, EveryNameStandsOnThePageThePlanGivesIt) {
    // Three eras far apart and more rows than a page holds: pages down and
    // across, and the empty tiles between the eras are left out.
    std::vector<PersonRecord> people;
    for (int i = 0; i < 70; ++i) {
        // Three eras: 30 people from -500, 20 from 600 and 20 from 1700, each offset by its index
        // so starts keep rising.
        const int start = (i < 30 ? -500 : i < 50 ? 600 : 1700) + i;
        people.push_back(kDrawn.Named(QStringLiteral("Name%1x").arg(i)).Years(start, start + 40));
    }
    const ChartModel model = BuildChartModel(Database(std::move(people)), RecordKind::People);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wall.pdf"));
    WallChartOptions options;
    options.Paper = QPageSize::A4;
    options.Landscape = true;
    QString error;
    ASSERT_TRUE(WriteWallChartPdf(pdf, model, options, &error)) << error.toStdString();
    // The same plan the writer used, computed again here so each bar's page can be checked against
    // the file.
    const WallChartPlan plan =
        PlanWallChart(model, options, PrintableArea(options.Paper, options.Landscape));
    ASSERT_GT(plan.Bands, 1);
    ASSERT_GT(plan.Columns, 2);
    // Fewer pages than columns times bands, because empty tiles are left out.
    EXPECT_LT(static_cast<int>(plan.Pages.size()), plan.Columns * plan.Bands);
    ASSERT_EQ(PdfPages(pdf), static_cast<int>(plan.Pages.size()));
    std::vector<QString> pages;
    for (int page = 1; page <= PdfPages(pdf); ++page) {
        pages.push_back(PdfText(pdf, page));
        // The axis and the page's years on every page, the legend atop each column.
        EXPECT_TRUE(pages.back().contains(QLatin1StringView("years "))) << page;
        // A page heads a column when it is the first page or its column differs from the page
        // before. plan.Pages is zero-based while page is one-based, hence the -2 and -1.
        const bool columnTop = page == 1 || plan.Pages[static_cast<size_t>(page) - 2].Column !=
                                                plan.Pages[static_cast<size_t>(page) - 1].Column;
        EXPECT_EQ(pages.back().contains(QLatin1StringView("Known")), columnTop) << page;
    }
    for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
        // The page index comes from the plan, zero-based, matching the pages vector.
        const int page = plan.PageOfBar(model, bar);
        ASSERT_GE(page, 0);
        EXPECT_TRUE(
            pages[static_cast<size_t>(page)].contains(model.Bars[static_cast<size_t>(bar)].Name))
            << model.Bars[static_cast<size_t>(bar)].Name.toStdString() << " on page " << page + 1;
    }
}

TEST(ChartPdf, ASpanFittedToThePageWidthIsOneColumn) {
    // The model holds only records reaching into 1010 to 1040.
    const ChartModel model = BuildChartModel(Crowd(200), RecordKind::People, 1010, 1040);
    WallChartOptions options;
    options.From = 1010;
    options.To = 1040;
    options.FitWidth = true;
    options.Paper = QPageSize::A3;
    const WallChartPlan plan = PlanWallChart(model, options, PrintableArea(QPageSize::A3, false));
    EXPECT_EQ(plan.Columns, 1);
    EXPECT_DOUBLE_EQ(plan.FromYear, 1010);
    // 31 years, 1010 to 1040 inclusive, exactly fill the page width.
    EXPECT_NEAR(plan.PixelsPerYear * 31, plan.Page.width(), 1e-6);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("span.pdf"));
    QString error;
    ASSERT_TRUE(WriteWallChartPdf(pdf, model, options, &error));
    EXPECT_TRUE(PdfText(pdf, 1).contains(QLatin1StringView("years 1010 to 1040")));
}

TEST(ChartPdf, ANameIsWholeOnEveryPageWhereItsBarIsSeen) {
    // Long bars at 2 pixels a year cross the edges of narrow portrait pages.
    std::vector<PersonRecord> people;
    const QString names[] = {QStringLiteral("Gaius Julius Caesar Octavianus"),
                             QStringLiteral("Marcus Vipsanius Agrippa the Elder"),
                             QStringLiteral("Cliff Office Affix Waffle"), QStringLiteral("Ann")};
    const int years[][2] = {{-63, 900}, {-250, 20}, {-30, 2}, {300, 302}};
    for (int i = 0; i < 4; ++i) {
        // Factions step by 7, so the four bars get different colours.
        people.push_back(kDrawn.Named(names[i]).Years(years[i][0], years[i][1]).Faction(1 + 7 * i));
    }
    TimelineDatabase db = Database(std::move(people));
    // Only the file's name appears in the title, without its folder.
    db.CurrentFileName = QStringLiteral("/data/rome.vd1");
    ChartModel model = BuildChartModel(db, RecordKind::People);
    // A fixed printed date makes the title line predictable.
    model.Printed = QDate(2024, 3, 15);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("edges.pdf"));
    WallChartOptions options;
    options.Years = YearStyle::Bce;
    QString error;
    ASSERT_TRUE(WriteWallChartPdf(pdf, model, options, &error)) << error.toStdString();
    const WallChartPlan plan =
        PlanWallChart(model, options, PrintableArea(options.Paper, options.Landscape));
    ASSERT_GE(plan.Columns, 2);
    ASSERT_EQ(PdfPages(pdf), static_cast<int>(plan.Pages.size()));
    for (int page = 1; page <= PdfPages(pdf); ++page) {
        SCOPED_TRACE(page);
        const QString text = PdfText(pdf, page);
        // The title block on every page: kind, file, span, selection, date.
        EXPECT_TRUE(text.contains(QStringLiteral("People Chart: rome.vd1")));
        EXPECT_TRUE(text.contains(QStringLiteral("250 BCE to 900 CE")));
        EXPECT_TRUE(text.contains(QStringLiteral("all records")));
        EXPECT_TRUE(text.contains(QStringLiteral("printed 15 March 2024")));
        const WallChartPage& tile = plan.Pages[static_cast<size_t>(page) - 1];
        const double left = tile.LeftYear;
        const double right = left + plan.ColumnYears();
        for (int bar = 0; bar < 4; ++bar) {
            const ChartBar& b = model.Bars[static_cast<size_t>(bar)];
            // A bar is seen on a tile when its years overlap the tile's span.
            const bool seen = b.First() < right && b.EndYear() > left;
            // Names come out as typed, no ligature in place of "ff" or "ffi".
            EXPECT_EQ(text.contains(b.Name), seen) << b.Name.toStdString();
        }
    }
}

TEST(ChartPdf, ALongNameCostsNoMorePagesThanAShortOne) {
    // Builds 40 people a decade apart, with the given name on the 21st. It writes the default wall
    // chart, stores the text of its first two pages and returns its page count.
    auto plan = [](const QString& name, QString* text) {
        std::vector<PersonRecord> people;
        for (int i = 0; i < 40; ++i) {
            people.push_back(kDrawn.Named(i == 20 ? name : QStringLiteral("P%1").arg(i))
                                 .Years(1500 + 10 * i, 1530 + 10 * i));
        }
        const ChartModel model = BuildChartModel(Database(std::move(people)), RecordKind::People);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        QString error;
        EXPECT_TRUE(WriteWallChartPdf(pdf, model, WallChartOptions{}, &error));
        *text = PdfText(pdf, 1) + PdfText(pdf, 2);
        return PdfPages(pdf);
    };
    QString shortText;
    QString longText;
    // A name of 90 K characters.
    const QString huge = QString(90 * 1024, u'n');
    const int shortPages = plan(QStringLiteral("Short"), &shortText);
    const int longPages = plan(huge, &longText);
    EXPECT_GT(shortPages, 0);
    // At most one page more: the long name is cut, not given the room it would need.
    EXPECT_LE(longPages, shortPages + 1);
    EXPECT_TRUE(longText.contains(QChar(0x2026)));
    // The cut name keeps the text of two pages short.
    EXPECT_LT(longText.size(), 20000);
}

// Every word pdftotext reads from a PDF file, with its box.
QString PdfWordBoxes(const QString& pdf) {
    // pdftotext -bbox writes each word as a word element with its box. The lines are kept whole so
    // two files can be compared word for word.
    QStringList words;
    for (const QString& line : RunProgram(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                                   .out.split(u'\n')) {
        if (line.contains(QLatin1StringView("<word "))) {
            words.append(line.trimmed());
        }
    }
    return words.join(u'\n');
}

// A page rendered by poppler, as pdftoppm draws it at 96 dots per inch.
QImage PdfPageImage(const QString& pdf) {
    // With -singlefile, pdftoppm writes the first page to stem.png without a page number.
    const QString stem = pdf + QStringLiteral("-page");
    RunProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

TEST(ChartPdf, GatheredBarsAndPlacedGlyphsLookAndReadAsThePaintOfAScreen) {
    // A PDF page gathers its bars into a few long calls and writes names as
    // glyphs placed by the font's advances; a screen paints each bar as it
    // comes and each name with drawText. Both ways onto a PDF must give the
    // same words in the same boxes, and the same picture. The names are plain,
    // or carry what drawText must lay out itself.
    const QString names[] = {
        QStringLiteral("Gaius Julius Caesar"),
        QStringLiteral("\u0152uvre \u017Di\u017Eek \u00C9mile \u00E6\u00F8\u00E5 \u20AC5"),
        QStringLiteral("Cliff Office Affix"),
        QStringLiteral("Tab\there"),
        QStringLiteral("Bell\u0007ringer"),
        QStringLiteral("Non\u00A0breaking"),
        QStringLiteral("Soft\u00ADhyphen"),
        QStringLiteral("Private\uE000use"),
        QString(ChartLabelMaxChars + 40, u'w'),
        QStringLiteral("Ann"),
        QString(),
    };
    std::vector<PersonRecord> people;
    int i = 0;
    for (const QString& name : names) {
        // Long and short bars, bars running off either edge, every end style.
        const int start = 1790 + 13 * (i % 4) - (i == 2 ? 40 : 0);
        // Every third record lasts 2 years; the others last 25 + 9i years.
        const int length = i % 3 == 0 ? 2 : 25 + 9 * i;
        people.push_back(kDrawn.Named(name)
                             .Years(start, start + length)
                             .Qualifiers(i % 3, (i + 1) % 3)
                             .Faction(1 + 3 * i));
        ++i;
    }
    // A record with its dates backwards, drawn in the odd style.
    people.push_back(kDrawn.Named(QStringLiteral("Odd")).Years(1860, 1840));
    const ChartModel model = BuildChartModel(Database(std::move(people)), RecordKind::People);
    // 700 pixels wide and tall enough for the axis and 14 rows.
    const QRectF page(0, 0, 700, ChartAxisHeight + 14 * ChartRowHeight);
    QTemporaryDir dir;
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "unpacked");
        const ChartLayout layout =
            packed ? ChartLayout::Packed(model, 4) : ChartLayout::Unpacked(model);
        auto write = [&](bool gathered) {
            const QString path = dir.filePath(QStringLiteral("%1%2.pdf").arg(packed).arg(gathered));
            QPdfWriter writer(path);
            writer.setResolution(96);
            writer.setPageSize(QPageSize(page.size().toSize() + QSize(20, 20), QPageSize::Point));
            writer.setPageMargins(QMarginsF());
            QPainter painter(&writer);
            ChartView view;
            view.LeftYear = 1780;
            view.PixelsPerYear = 4;
            // The only difference between the two files.
            view.Gathered = gathered;
            PaintChart(painter, page, model, layout, view);
            return path;
        };
        const QString gathered = write(true);
        const QString painted = write(false);
        const QString words = PdfWordBoxes(gathered);
        for (const QString& word : {QStringLiteral("Caesar"), QStringLiteral("\u0152uvre"),
                                    QStringLiteral("Affix"), QStringLiteral("Ann")}) {
            EXPECT_TRUE(words.contains(word)) << word.toStdString();
        }
        // Word lists with their boxes compared as whole strings, so any shifted glyph shows.
        EXPECT_EQ(words.toStdString(), PdfWordBoxes(painted).toStdString());
        const QImage image = PdfPageImage(gathered);
        ASSERT_FALSE(image.isNull());
        // Rendered at 96 dpi, the two pages must match pixel for pixel.
        EXPECT_TRUE(image == PdfPageImage(painted));
    }
}

// rect elements outside the definitions (patterns draw little rects of their own).
int BarsInSvg(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    // Zero outside defs. Every start element inside defs raises it and every end element lowers
    // it, so the closing tag of defs brings it back to zero.
    int depthInDefs = 0;
    int rects = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1StringView("defs") || depthInDefs > 0) {
                ++depthInDefs;
            } else if (xml.name() == QLatin1StringView("rect")) {
                ++rects;
            }
        } else if (xml.isEndElement() && depthInDefs > 0) {
            --depthInDefs;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rects;
}

TEST(ChartFiles, SvgHoldsOneBarPerRecordAndPngHasTheChartsSize) {
    TimelineDatabase db = Crowd(120);
    db.People[5].Year2 = db.People[5].Year1 - 10;  // odd ones are bars too
    // Markup and an entity inside a name, to check escaping.
    db.People[6].Name = QStringLiteral("<b>&amp;</b>");
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const ChartLayout layout = ChartLayout::Packed(model, 5);
    const ChartPicture picture = WholeChartPicture(model, layout, 5, ColourBy::First);
    EXPECT_EQ(picture.ChartSize.height(), ChartAxisHeight + layout.RowCount() * ChartRowHeight);
    QTemporaryDir dir;
    QString error;
    const QString svg = dir.filePath(QStringLiteral("c.svg"));
    ASSERT_TRUE(WriteChartSvg(svg, model, layout, picture, &error));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(BarsInSvg(bytes), 120);
    // Escaped once: the angle brackets become entities and the ampersand of &amp; becomes
    // &amp;amp;.
    EXPECT_TRUE(bytes.contains("&lt;b&gt;&amp;amp;&lt;/b&gt;"));

    const QString png = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(WriteChartPng(png, model, layout, picture, 2, &error));
    const QImage image(png);
    // Scale 2 doubles the picture's size, rounded up to whole pixels.
    EXPECT_EQ(image.width(), static_cast<int>(std::ceil(picture.Size().width() * 2)));
    EXPECT_EQ(image.height(), static_cast<int>(std::ceil(picture.Size().height() * 2)));
}

// Names may hold control characters (an import takes them, old data files
// have them); the SVG writer copies text as it is, and XML forbids them.
TEST(ChartFiles, SvgOfNamesWithControlCharactersIsXml) {
    TimelineDatabase db = Crowd(4);
    db.People[0].Name = QStringLiteral("Start\u0001of heading");
    db.People[1].Name = QStringLiteral("End of file\u001A");
    db.People[2].Name = QStringLiteral("Bell\u0007 and escape\u001B[2J");
    // U+FFFE and U+FFFF are noncharacters, which XML forbids too.
    db.People[3].Name = QString::fromUtf16(u"Not a character \uFFFE\uFFFF");
    // A control character in a faction name as well as in record names.
    db.Factions.Names[1] = QStringLiteral("Crown\u0008");
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const ChartLayout layout = ChartLayout::Unpacked(model);
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("c.svg"));
    QString error;
    ASSERT_TRUE(WriteChartSvg(svg, model, layout,
                              WholeChartPicture(model, layout, 4, ColourBy::First), &error));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(BarsInSvg(bytes), 4);  // parses to the end without an error
    // Each forbidden character comes out as the same three bytes the filter test below calls r.
    EXPECT_TRUE(bytes.contains("Start\xEF\xBF\xBDof heading"));
    EXPECT_TRUE(bytes.contains("End of file\xEF\xBF\xBD"));
    EXPECT_FALSE(bytes.contains('\x1B'));
}

// The filter sees the text in whatever pieces the writer hands it.
TEST(XmlCharacterFilterTest, ReplacesForbiddenCharactersWhereverTheTextIsCut) {
    constexpr char kIn[] =
        "a\tb\r\nc\x01\x1F\x7F\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD\xED\xA0\x80\xED\x9F\xBF"
        "\xF0\x9F\x8C\x8D\xC3\xA9\xEF\xBB\xBF\x00z";
    // sizeof counts the final terminator, so one is taken off; the NUL inside kIn is kept because
    // the length is given.
    const QByteArray in(kIn, sizeof kIn - 1);
    const QByteArray r = "\xEF\xBF\xBD";
    // The input with each forbidden character swapped in turn for r, and every other byte kept as
    // it is.
    const QByteArray expected = "a\tb\r\nc" + r + r + "\x7F" + r + r + "\xEF\xBF\xBD" + r +
                                "\xED\x9F\xBF\xF0\x9F\x8C\x8D\xC3\xA9\xEF\xBB\xBF" + r + "z";
    // Every piece size from 1 to the whole input, so each multibyte character is split at every
    // possible place across writes.
    for (qsizetype piece = 1; piece <= in.size(); ++piece) {
        SCOPED_TRACE(piece);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        XmlCharacterFilter filter(&out);
        ASSERT_TRUE(filter.open(QIODevice::WriteOnly));
        for (qsizetype at = 0; at < in.size(); at += piece) {
            const QByteArray part = in.mid(at, piece);
            // The filter reports every byte as written, even those it replaces.
            ASSERT_EQ(filter.write(part), part.size());
        }
        // Closing writes out anything still held between writes, as the unfinished character below
        // shows.
        filter.close();
        EXPECT_EQ(out.data(), expected);
    }
    // A character the text never finishes.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    XmlCharacterFilter filter(&out);
    ASSERT_TRUE(filter.open(QIODevice::WriteOnly));
    filter.write("x\xEF\xBF");
    filter.close();
    EXPECT_EQ(out.data(), "x" + r);
}

TEST(ChartFiles, FailuresNameTheFileAndLeaveNothingBehind) {
    const ChartModel model = BuildChartModel(Crowd(10), RecordKind::People);
    const ChartLayout layout = ChartLayout::Unpacked(model);
    QTemporaryDir dir;
    QString error;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/c.pdf"));
    // A folder that does not exist makes the write fail with a message that begins with the path.
    EXPECT_FALSE(WriteWallChartPdf(missing, model, WallChartOptions{}, &error));
    EXPECT_TRUE(error.startsWith(missing));
    const QString svg = dir.filePath(QStringLiteral("no/c.svg"));
    EXPECT_FALSE(WriteChartSvg(svg, model, layout,
                               WholeChartPicture(model, layout, 4, ColourBy::First), &error));
    EXPECT_TRUE(error.startsWith(svg));
    // A picture too large to draw legibly is refused before any memory is taken.
    const QString png = dir.filePath(QStringLiteral("huge.png"));
    ChartPicture wide;
    // Far too wide: the refusal must come before any image is made, and its message gives the full
    // size.
    wide.ChartSize = QSizeF(1154480, 300);
    wide.LegendHeight = 20;
    EXPECT_FALSE(WriteChartPng(png, model, layout, wide, 1, &error));
    EXPECT_EQ(error, png + QStringLiteral(": the picture would be 1154480 x 360 pixels; choose a "
                                          "span of years, a smaller zoom or the visible part"));
}

TEST(ChartFiles, APictureTooLargeIsDrawnSmallerAndSaysSo) {
    const ChartModel model = BuildChartModel(Crowd(10), RecordKind::People);
    const ChartLayout layout = ChartLayout::Unpacked(model);
    // At 400 pixels a year, the picture scaled by 4 is wider than MaxImageSide.
    const ChartPicture picture = WholeChartPicture(model, layout, 400, ColourBy::First);
    ASSERT_GT(picture.Size().width() * 4, MaxImageSide);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("wide.png"));
    QString error;
    QString note;
    ASSERT_TRUE(WriteChartPng(png, model, layout, picture, 4, &error, &note))
        << error.toStdString();
    const QImage image(png);
    EXPECT_EQ(image.width(), MaxImageSide);
    // The height shrinks by the same ratio as the width, to within one pixel.
    EXPECT_NEAR(image.height(),
                picture.Size().height() * 4 * MaxImageSide / std::ceil(picture.Size().width() * 4),
                1.0);
    EXPECT_TRUE(note.startsWith(png + QStringLiteral(": the picture would be ")));
    EXPECT_TRUE(note.contains(QStringLiteral("it is drawn at 32000 x ")));
}

TEST(ChartFiles, EveryPictureCarriesItsTitleBlock) {
    TimelineDatabase db = Crowd(30);
    db.CurrentFileName = QStringLiteral("/data/crowd.vd1");
    // One unselected person, so the count reads 29 of 30.
    db.People[3].Selected = false;
    ChartModel model = BuildChartModel(db, RecordKind::People);
    model.Printed = QDate(2025, 1, 2);
    const ChartLayout layout = ChartLayout::Unpacked(model);
    const ChartPicture picture =
        WholeChartPicture(model, layout, 4, ColourBy::First, std::nullopt, std::nullopt);
    // Two title lines: kind and file name, then span, count and printed date.
    ASSERT_EQ(picture.Title.size(), 2);
    EXPECT_EQ(picture.Title[0], QStringLiteral("People Chart: crowd.vd1"));
    // EndYear is one past the last year, so the span text ends at EndYear - 1.
    EXPECT_TRUE(picture.Title[1].startsWith(QStringLiteral("1000 to %1").arg(model.EndYear - 1)));
    EXPECT_TRUE(picture.Title[1].contains(QStringLiteral("29 of 30 people")));
    EXPECT_TRUE(picture.Title[1].endsWith(QStringLiteral("printed 2 January 2025")));
    QTemporaryDir dir;
    QString error;
    const QString svg = dir.filePath(QStringLiteral("t.svg"));
    ASSERT_TRUE(WriteChartSvg(svg, model, layout, picture, &error));
    const QByteArray bytes = ReadBytes(svg);
    EXPECT_TRUE(bytes.contains("<title>People Chart: crowd.vd1</title>"));
    EXPECT_TRUE(bytes.contains(">People Chart: crowd.vd1<"));  // drawn, not only named
    EXPECT_TRUE(bytes.contains("29 of 30 people"));
    const QString png = dir.filePath(QStringLiteral("t.png"));
    ASSERT_TRUE(WriteChartPng(png, model, layout, picture, 1, &error));
    const QImage image(png);
    // The PNG's Title and Description text entries carry the two title lines.
    EXPECT_EQ(image.text(QStringLiteral("Title")), picture.Title[0]);
    EXPECT_EQ(image.text(QStringLiteral("Description")), picture.Title[1]);
    int ink = 0;  // the block is drawn above the axis
    // Dark pixels in the top-left area, 200 wide and ChartTitleHeight high.
    for (int y = 0; y < ChartTitleHeight; ++y) {
        for (int x = 0; x < 200; ++x) {
            ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 100);
}

TEST(ChartFiles, AnEmptySelectionDrawsTheAxisAndSaysSo) {
    for (RecordKind kind : {RecordKind::People, RecordKind::Events}) {
        TimelineDatabase db = Crowd(5);
        // The one event is not selected either, as the empty model asserted below shows for
        // events.
        db.Events = {AnEvent(QStringLiteral("Flood"), 1820, 1822)};
        for (auto& person : db.People) {
            person.Selected = false;
        }
        const ChartModel model = BuildChartModel(db, kind);
        ASSERT_TRUE(model.Bars.empty());
        const ChartLayout layout = ChartLayout::Unpacked(model);
        const ChartPicture picture = WholeChartPicture(model, layout, 2, ColourBy::First);
        // Even with no bars, the picture is at least 400 wide and two rows tall.
        EXPECT_GE(picture.Size().width(), 400);
        EXPECT_GE(picture.ChartSize.height(), ChartAxisHeight + 2 * ChartRowHeight);
        QTemporaryDir dir;
        QString error;
        const QString svg = dir.filePath(QStringLiteral("e.svg"));
        ASSERT_TRUE(WriteChartSvg(svg, model, layout, picture, &error));
        const QByteArray bytes = ReadBytes(svg);
        EXPECT_TRUE(bytes.contains(kind == RecordKind::People ? "No people selected"
                                                              : "No events selected"));
        // The axis shows the years of the data set.
        EXPECT_TRUE(bytes.contains(kind == RecordKind::People ? ">1000<" : ">1850<"));
    }
}

TEST(ChartPainting, AnApproximateEndFadesSmoothly) {
    const TimelineDatabase db =
        Database({kDrawn.Named(QString()).Years(1800, 1889).Qualifiers(Known, Approx)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const ChartLayout layout = ChartLayout::Unpacked(model);
    // At 300 dpi: about 94 device pixels of fade.
    const double scale = 300.0 / 96;
    QImage image(static_cast<int>(320 * scale), static_cast<int>(60 * scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    ChartView view;
    view.LeftYear = 1790;
    view.PixelsPerYear = 3;
    {
        QPainter painter(&image);
        PaintChart(painter, QRectF(0, 0, 320, 60), model, layout, view);
    }
    const int y = static_cast<int>((ChartAxisHeight + ChartRowHeight / 2) * scale);
    // The bar ends at 1890, x 300: 100 years at 3 pixels a year from 1790.
    const int end = static_cast<int>(300 * scale);
    std::set<QRgb> levels;
    int previous = 0;
    int biggestStep = 0;
    // Samples the last 30 logical pixels before the end, skipping the final 2.
    for (int x = end - static_cast<int>(30 * scale); x < end - 2; ++x) {
        const int level = qGray(image.pixel(x, y));
        levels.insert(image.pixel(x, y));
        if (previous > 0) {
            biggestStep = std::max(biggestStep, std::abs(level - previous));
        }
        previous = level;
    }
    // More than 40 distinct colours and no jump above 4 grey levels: a smooth ramp, not a few
    // bands.
    EXPECT_GT(levels.size(), 40u);
    EXPECT_LE(biggestStep, 4);
}

}  // namespace
