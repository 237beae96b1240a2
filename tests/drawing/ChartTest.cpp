#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/RecordBuilder.h"

#include "drawing/ChartExport.h"
#include "drawing/ChartModel.h"
#include "drawing/ChartPainter.h"
#include "drawing/XmlCharacterFilter.h"

namespace {

// Everyone drawn is selected, in faction 1 and occupation 1.
const PersonBuilder kDrawn = APerson().Faction(1).Occupation(1).Selected();

TimelineDatabase Database(std::vector<PersonRecord> people) {
    TimelineDatabase db = DatabaseWith(std::move(people));
    NameEntries(db.Factions, {QStringLiteral("Crown"), QStringLiteral("Guild")});
    return db;
}

// Many people in array (Date 1) order, each living 30 to 70 years.
TimelineDatabase Crowd(int count, int firstYear = 1000) {
    std::vector<PersonRecord> people;
    for (int i = 0; i < count; ++i) {
        const int start = firstYear + i / 3;
        people.push_back(kDrawn.Named(QStringLiteral("P%1").arg(i))
                             .Years(start, start + 30 + (i * 7) % 41)
                             .Qualifiers(i % 3, (i + 1) % 3)
                             .Faction(1 + i % 20));
    }
    return Database(std::move(people));
}

struct MappingCase {
    double origin;
    double pixelsPerYear;
    double year;
    double x;
};

class ChartMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ChartMapping, YearAndXMapBothWays) {
    const MappingCase c = GetParam();
    const ChartScale scale{c.origin, c.pixelsPerYear};
    EXPECT_DOUBLE_EQ(scale.XOfYear(c.year), c.x);
    EXPECT_DOUBLE_EQ(scale.YearAtX(c.x), c.year);
    // A pixel inside the year belongs to it, at every zoom and on both sides of zero.
    EXPECT_EQ(scale.WholeYearAtX(c.x + 0.25 * c.pixelsPerYear),
              static_cast<int>(std::floor(c.year)));
}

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
    EXPECT_EQ(ChartScale::RowAtY(-1), -1);
}

TEST(ChartAxis, StepGrowsWithTheSpanOnScreen) {
    const struct {
        double pixelsPerYear;
        int step;
    } cases[] = {{100, 1}, {56, 1},    {55, 5},     {11.2, 5},    {11, 10},      {2, 50},
                 {1, 100}, {0.2, 500}, {0.1, 1000}, {0.02, 5000}, {0.005, 50000}};
    for (const auto& c : cases) {
        EXPECT_EQ(AxisStep(c.pixelsPerYear), c.step) << c.pixelsPerYear;
    }
    EXPECT_EQ(FirstTick(1803, 5), 1805);
    EXPECT_EQ(FirstTick(-753, 100), -700);
    EXPECT_EQ(FirstTick(-800, 100), -800);
    EXPECT_EQ(AxisYearText(-44), QStringLiteral("-44"));
    EXPECT_EQ(AxisYearText(1650), QStringLiteral("1650"));
}

TEST(ChartModel, TakesSelectedRecordsAndCountsThoseSpanningAYear) {
    TimelineDatabase db = Database({kDrawn.Named(QStringLiteral("A")).Years(1600, 1650),
                                    kDrawn.Named(QStringLiteral("B")).Years(1640, 1700),
                                    kDrawn.Named(QStringLiteral("Hidden")).Years(1600, 1700),
                                    kDrawn.Named(QStringLiteral("Odd")).Years(1660, 1620)});
    db.People[2].Selected = false;
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    ASSERT_EQ(model.Bars.size(), 3u);
    EXPECT_EQ(model.Bars[2].Record, 3);
    EXPECT_EQ(model.FirstYear, 1600);
    EXPECT_EQ(model.EndYear, 1701);
    // Odd records count over the years between their dates.
    const struct {
        int year;
        int count;
    } cases[] = {{1599, 0}, {1600, 1}, {1620, 2}, {1645, 3}, {1650, 3},
                 {1651, 2}, {1660, 2}, {1661, 1}, {1700, 1}, {1701, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.CountAt(c.year), c.count) << c.year;
    }
    // A span keeps only records reaching into it.
    EXPECT_EQ(BuildChartModel(db, RecordKind::People, 1655, 1690).Bars.size(), 2u);
}

// Bars of one row never overlap, names included, and each bar sits in the
// first row where it fits.
void ExpectFirstFit(const ChartModel& model, const ChartLayout& layout, double ppy) {
    std::vector<std::vector<std::pair<double, double>>> rows(
        static_cast<size_t>(layout.RowCount()));
    std::vector<int> order(model.Bars.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return model.Bars[static_cast<size_t>(a)].First() <
               model.Bars[static_cast<size_t>(b)].First();
    });
    const double gap = ChartPackGap / ppy;
    for (int bar : order) {
        const double start = model.Bars[static_cast<size_t>(bar)].First();
        const double end = ExtentEnd(model, bar, ppy) + gap;
        int expected = 0;
        auto fits = [&](int row) {
            for (const auto& [s, e] : rows[static_cast<size_t>(row)]) {
                if (start < e && s < end) {
                    return false;
                }
            }
            return true;
        };
        while (!fits(expected)) {
            ++expected;
        }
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
    const ChartModel model = BuildChartModel(Crowd(600), RecordKind::People);
    for (double ppy : {0.5, 3.0, 20.0}) {
        const ChartLayout layout = ChartLayout::Packed(model, ppy);
        ExpectFirstFit(model, layout, ppy);
        EXPECT_LT(layout.RowCount(), 600);
    }
}

TEST(ChartHitTest, FindsTheBarOrItsNameUnderAPoint) {
    const TimelineDatabase db =
        Database({kDrawn.Named(QStringLiteral("Longer name")).Years(1800, 1803),
                  kDrawn.Named(QStringLiteral("B")).Years(1830, 1850),
                  kDrawn.Named(QStringLiteral("Odd")).Years(1870, 1860)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const ChartLayout layout = ChartLayout::Packed(model, 4);
    ASSERT_EQ(layout.RowCount(), 1);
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
        const double ppy = 6;
        const ChartLayout layout =
            packed ? ChartLayout::Packed(model, ppy) : ChartLayout::Unpacked(model);
        QImage image(400, 300, QImage::Format_RGB32);
        ChartView view;
        view.LeftYear = 1300;
        view.PixelsPerYear = ppy;
        view.TopY = packed ? 40 : 900 * ChartRowHeight + 5;
        PaintCounter counter;
        QPainter painter(&image);
        PaintChart(painter, QRectF(0, 0, 400, 300), model, layout, view, &counter);
        // The same question asked of every bar.
        const double toYear = view.LeftYear + 400 / ppy;
        const int firstRow = ChartScale::RowAtY(view.TopY);
        const int lastRow = ChartScale::RowAtY(view.TopY + 300 - ChartAxisHeight);
        int expected = 0;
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
        EXPECT_LT(counter.Bars, 300);
    }
}

// Darkest and lightest grey level in a column of pixels.
std::pair<int, int> Levels(const QImage& image, int x, int top, int bottom) {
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
    EXPECT_EQ(EndStyleOf(7), EndStyle::Open);

    // One nameless bar per row from 1810 to 1839 (x 100 .. 400), ends by qualifier.
    const TimelineDatabase db =
        Database({kDrawn.Named(QString()).Years(1810, 1839).Qualifiers(Known, Known),
                  kDrawn.Named(QString()).Years(1810, 1839).Qualifiers(Approx, Approx),
                  kDrawn.Named(QString()).Years(1810, 1839).Qualifiers(Reign, Reign),
                  kDrawn.Named(QString()).Years(1839, 1810).Qualifiers(Known, Known)});
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const ChartLayout layout = ChartLayout::Unpacked(model);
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
        return static_cast<int>(ChartAxisHeight + row * ChartRowHeight +
                                (ChartRowHeight - ChartBarHeight) / 2) +
               1;
    };
    auto barBottom = [&](int row) { return barTop(row) + static_cast<int>(ChartBarHeight) - 3; };
    const int body = qGray(image.pixel(250, barTop(0) + 4));
    // Known: a dark edge at both ends.
    EXPECT_LT(Levels(image, 100, barTop(0), barBottom(0)).first, 80);
    EXPECT_LT(Levels(image, 399, barTop(0), barBottom(0)).first, 80);
    // Approx: no edge, the bar fades to white towards its ends.
    EXPECT_GT(Levels(image, 101, barTop(1), barBottom(1)).first, 230);
    EXPECT_GT(Levels(image, 398, barTop(1), barBottom(1)).first, 230);
    EXPECT_NEAR(qGray(image.pixel(250, barTop(1) + 4)), body, 40);
    // Reign: an edge with a flag standing above the bar.
    EXPECT_LT(Levels(image, 100, barTop(2), barBottom(2)).first, 80);
    EXPECT_LT(Levels(image, 101, barTop(2) - 4, barTop(2) - 2).first, 120);
    EXPECT_GT(Levels(image, 101, barTop(1) - 4, barTop(1) - 2).first, 200);
    // Date 2 before Date 1: drawn in red over the years between, not hidden.
    int red = 0;
    for (int x = 100; x < 400; ++x) {
        for (int y = barTop(3); y <= barBottom(3); ++y) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 300);
}

QString PdfText(const QString& pdf, int page) {
    return RunProgram(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .out;
}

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
    const WallChartPlan plan =
        PlanWallChart(model, options, PrintableArea(options.Paper, options.Landscape));
    ASSERT_GT(plan.Bands, 1);
    ASSERT_GT(plan.Columns, 2);
    EXPECT_LT(static_cast<int>(plan.Pages.size()), plan.Columns * plan.Bands);
    ASSERT_EQ(PdfPages(pdf), static_cast<int>(plan.Pages.size()));
    std::vector<QString> pages;
    for (int page = 1; page <= PdfPages(pdf); ++page) {
        pages.push_back(PdfText(pdf, page));
        // The axis and the page's years on every page, the legend atop each column.
        EXPECT_TRUE(pages.back().contains(QLatin1StringView("years "))) << page;
        const bool columnTop = page == 1 || plan.Pages[static_cast<size_t>(page) - 2].Column !=
                                                plan.Pages[static_cast<size_t>(page) - 1].Column;
        EXPECT_EQ(pages.back().contains(QLatin1StringView("Known")), columnTop) << page;
    }
    for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
        const int page = plan.PageOfBar(model, bar);
        ASSERT_GE(page, 0);
        EXPECT_TRUE(
            pages[static_cast<size_t>(page)].contains(model.Bars[static_cast<size_t>(bar)].Name))
            << model.Bars[static_cast<size_t>(bar)].Name.toStdString() << " on page " << page + 1;
    }
}

TEST(ChartPdf, ASpanFittedToThePageWidthIsOneColumn) {
    const ChartModel model = BuildChartModel(Crowd(200), RecordKind::People, 1010, 1040);
    WallChartOptions options;
    options.From = 1010;
    options.To = 1040;
    options.FitWidth = true;
    options.Paper = QPageSize::A3;
    const WallChartPlan plan = PlanWallChart(model, options, PrintableArea(QPageSize::A3, false));
    EXPECT_EQ(plan.Columns, 1);
    EXPECT_DOUBLE_EQ(plan.FromYear, 1010);
    EXPECT_NEAR(plan.PixelsPerYear * 31, plan.Page.width(), 1e-6);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("span.pdf"));
    QString error;
    ASSERT_TRUE(WriteWallChartPdf(pdf, model, options, &error));
    EXPECT_TRUE(PdfText(pdf, 1).contains(QLatin1StringView("years 1010 to 1040")));
}

// rect elements outside the definitions (patterns draw little rects of their own).
int BarsInSvg(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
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
    EXPECT_TRUE(bytes.contains("&lt;b&gt;&amp;amp;&lt;/b&gt;"));

    const QString png = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(WriteChartPng(png, model, layout, picture, 2, &error));
    const QImage image(png);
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
    db.People[3].Name = QString::fromUtf16(u"Not a character \uFFFE\uFFFF");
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
    EXPECT_TRUE(bytes.contains("Start\xEF\xBF\xBDof heading"));
    EXPECT_TRUE(bytes.contains("End of file\xEF\xBF\xBD"));
    EXPECT_FALSE(bytes.contains('\x1B'));
}

// The filter sees the text in whatever pieces the writer hands it.
TEST(XmlCharacterFilterTest, ReplacesForbiddenCharactersWhereverTheTextIsCut) {
    constexpr char kIn[] =
        "a\tb\r\nc\x01\x1F\x7F\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD\xED\xA0\x80\xED\x9F\xBF"
        "\xF0\x9F\x8C\x8D\xC3\xA9\xEF\xBB\xBF\x00z";
    const QByteArray in(kIn, sizeof kIn - 1);
    const QByteArray r = "\xEF\xBF\xBD";
    const QByteArray expected = "a\tb\r\nc" + r + r + "\x7F" + r + r + "\xEF\xBF\xBD" + r +
                                "\xED\x9F\xBF\xF0\x9F\x8C\x8D\xC3\xA9\xEF\xBB\xBF" + r + "z";
    for (qsizetype piece = 1; piece <= in.size(); ++piece) {
        SCOPED_TRACE(piece);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        XmlCharacterFilter filter(&out);
        ASSERT_TRUE(filter.open(QIODevice::WriteOnly));
        for (qsizetype at = 0; at < in.size(); at += piece) {
            const QByteArray part = in.mid(at, piece);
            ASSERT_EQ(filter.write(part), part.size());
        }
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
    EXPECT_FALSE(WriteWallChartPdf(missing, model, WallChartOptions{}, &error));
    EXPECT_TRUE(error.startsWith(missing));
    const QString svg = dir.filePath(QStringLiteral("no/c.svg"));
    EXPECT_FALSE(WriteChartSvg(svg, model, layout,
                               WholeChartPicture(model, layout, 4, ColourBy::First), &error));
    EXPECT_TRUE(error.startsWith(svg));
    // A picture too large for an image is refused before any memory is taken.
    const QString png = dir.filePath(QStringLiteral("huge.png"));
    EXPECT_FALSE(WriteChartPng(png, model, layout,
                               WholeChartPicture(model, layout, 400, ColourBy::First), 4, &error));
    EXPECT_TRUE(error.contains(QLatin1StringView("pixels")));
    EXPECT_FALSE(QFile::exists(png));
    // Sizes are whole numbers, however large.
    ChartPicture wide;
    wide.ChartSize = QSizeF(1154480, 300);
    wide.LegendHeight = 20;
    EXPECT_FALSE(WriteChartPng(png, model, layout, wide, 1, &error));
    EXPECT_EQ(error, png + QStringLiteral(": the picture would be 1154480 x 320 pixels; choose a "
                                          "span of years, a smaller zoom or the visible part"));
}

}  // namespace
