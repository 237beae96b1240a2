#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "printing/PdfLinePrinter.h"
#include "reports/ReportPrinting.h"
#include "reports/TimelineChart.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinting.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "ui/common/QtLinePrinter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <vector>

#include "printing/Fonts.h"

namespace {

TEST(PaintedLinePrinter, FitsTheTypeThenTurnsThePageThenSaysHowMuchFits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct {
        int columns;
        bool allFit;
        bool landscape;
        double smallest;
        double largest;
    } const cases[] = {
        {80, true, false, 9.0, 9.0},   // the usual size holds it
        {143, true, false, 6.0, 8.9},  // smaller type on an upright page
        {200, true, true, 6.0, 8.9},   // too small upright: the page is turned
        {300, false, true, 6.0, 6.0},  // not even the smallest type on a turned page
    };
    for (const auto& c : cases) {
        PdfLinePrinter printer(dir.filePath(QStringLiteral("fit.pdf")), QStringLiteral("fit"));
        const int fit = printer.FitColumns(c.columns);
        EXPECT_EQ(fit >= c.columns, c.allFit) << c.columns << " columns: " << fit;
        EXPECT_GE(printer.PointSize(), c.smallest) << c.columns;
        EXPECT_LE(printer.PointSize(), c.largest) << c.columns;
        EXPECT_EQ(printer.PageHeight() < 12000, c.landscape) << c.columns;
        ASSERT_TRUE(
            printer.PrintLine(QString(static_cast<qsizetype>(c.columns), QLatin1Char('M'))));
        ASSERT_TRUE(printer.EndDoc());
    }
}

TEST(PaintedLinePrinter, LinesPerPageAgreesWithThePositionWhilePrinting) {
    // Pages are planned from LinesPerPage; the painted position must reach the
    // bottom zone on exactly that line, in every type size and orientation.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int columns : {80, 143, 200, 300}) {
        PdfLinePrinter printer(dir.filePath(QStringLiteral("zone.pdf")), QStringLiteral("zone"));
        printer.FitColumns(columns);
        const int zone = 1500;
        const int perPage = printer.LinesPerPage(zone);
        ASSERT_GT(perPage, 40) << columns;
        ASSERT_TRUE(printer.NewPage());
        for (int k = 1; k <= perPage; ++k) {
            ASSERT_TRUE(printer.PrintLine(QStringLiteral("x")));
            ASSERT_EQ(printer.CurrentY() + zone > printer.PageHeight(), k == perPage)
                << columns << " columns, after " << k << " of " << perPage << " lines";
        }
        ASSERT_TRUE(printer.EndDoc());
    }
}

// One glyph drawn on a PDF page: its number in the file's font and where it stands.
struct PdfGlyph {
    QByteArray glyph;
    double x = 0;
    double y = 0;
};

// The text objects of the first page of a PDF file written by Qt, each as its
// glyphs: the page's content is deflated, and each glyph is moved to by Td.
std::vector<std::vector<PdfGlyph>> TextOnFirstPage(const QString& file) {
    const QByteArray pdf = ReadBytes(file);
    std::vector<std::vector<PdfGlyph>> texts;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0 && texts.empty();
         at = pdf.indexOf("stream\n", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            continue;
        }
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        QByteArray sized(4, '\0');
        sized[1] = 0x10;  // room for a megabyte: the size qUncompress expects first
        const QByteArray content = qUncompress(sized + pdf.mid(start, end - start));
        if (!content.contains("BT\n")) {
            continue;
        }
        const QList<QByteArray> words = content.simplified().split(' ');
        double x = 0;
        double y = 0;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (words[i] == "BT") {
                texts.emplace_back();
                x = y = 0;
            } else if (words[i] == "Td" && i >= 2) {
                x += words[i - 2].toDouble();
                y += words[i - 1].toDouble();
            } else if (words[i] == "Tj" && i >= 1 && !texts.empty()) {
                texts.back().push_back({words[i - 1], x, y});
            }
        }
    }
    return texts;
}

// Lines are drawn as glyphs a fixed advance apart, blanks left out, where the
// type allows: every mark must stand where drawText puts it, in every size the
// type is fitted to, and a line with a character shaping treats apart (a soft
// hyphen) is drawn by drawText itself.
TEST(PaintedLinePrinter, DrawsEveryGlyphWhereDrawTextDrawsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList lines = {
        QStringLiteral("Plain words"),
        QStringLiteral("        1809 [---Granite---] 1865"),
        QStringLiteral("x  two  gaps   and trailing blanks   "),
        QStringLiteral("  \u00DCn\u00EFc\u00F6d\u00E9 \u20AC \u2013 \u2030 \u0152uvre"),
        QStringLiteral("co\u00ADop with a soft hyphen"),
        QStringLiteral("-32768 ?--? R"),
    };
    const bool byDrawText[] = {false, false, false, false, true, false};
    for (const int columns : {80, 143, 200}) {
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        double pointSize = 0;
        bool landscape = false;
        {
            PdfLinePrinter printer(printed, QStringLiteral("glyphs"));
            printer.FitColumns(columns);
            pointSize = printer.PointSize();
            landscape = printer.PageHeight() < 12000;
            ASSERT_TRUE(printer.NewPage());
            for (const QString& line : lines) {
                ASSERT_TRUE(printer.PrintLine(line));
            }
            ASSERT_TRUE(printer.EndDoc());
        }
        const QString drawn = dir.filePath(QStringLiteral("drawn.pdf"));
        {
            QPdfWriter writer(drawn);
            writer.setPageSize(QPageSize(QPageSize::A4));
            if (landscape) {
                writer.setPageOrientation(QPageLayout::Landscape);
            }
            QPainter painter(&writer);
            const QFont font = FixedPitchFont(pointSize);
            painter.setFont(font);
            const QFontMetricsF metrics(font, &writer);
            double y = 0;
            for (const QString& line : lines) {
                painter.drawText(QPointF(0, y + metrics.ascent()), line);
                y += metrics.lineSpacing();
            }
        }
        const auto got = TextOnFirstPage(printed);
        const auto want = TextOnFirstPage(drawn);
        ASSERT_EQ(want.size(), lines.size()) << columns;
        ASSERT_GE(got.size(), lines.size()) << columns;  // the foot follows
        // The files number their glyphs in the order first used.
        QHash<QByteArray, QByteArray> same;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            std::vector<PdfGlyph> marks;
            for (size_t i = 0; i < want[k].size(); ++i) {
                if (byDrawText[k] || lines[k][static_cast<qsizetype>(i)] != QLatin1Char(' ')) {
                    marks.push_back(want[k][i]);
                }
            }
            ASSERT_EQ(got[k].size(), marks.size()) << columns << " line " << k;
            for (size_t i = 0; i < marks.size(); ++i) {
                EXPECT_EQ(got[k][i].x, marks[i].x) << columns << " line " << k << " glyph " << i;
                EXPECT_EQ(got[k][i].y, marks[i].y) << columns << " line " << k << " glyph " << i;
                const QByteArray glyph = same.value(marks[i].glyph, got[k][i].glyph);
                EXPECT_EQ(got[k][i].glyph, glyph) << columns << " line " << k << " glyph " << i;
                same.insert(marks[i].glyph, glyph);
            }
        }
    }
}

TEST(PaintedLinePrinter, AbortLeavesNoFileBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("cut.pdf"));
    PdfLinePrinter printer(file, QStringLiteral("cut"));
    ASSERT_TRUE(printer.PrintLine(QStringLiteral("first line")));
    ASSERT_TRUE(printer.NewPage());
    printer.Abort();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(QtLinePrinter, AFailedJobSaysWhatToDoOnceAndTheNextJobWorks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = QStringLiteral("Granite 1809\r\nWeir 1803\r\nMill 1800");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString missing = dir.filePath(QStringLiteral("missing/chart.pdf"));
    printer.setOutputFileName(missing);
    ScriptedUserInterface ui;
    {
        QtLinePrinter lines(printer);
        EXPECT_FALSE(PrintChart(text, 80, 1790, 1880, lines, ui));
    }
    EXPECT_EQ(ui.Messages(), QStringList{missing + QStringLiteral(": No such file or directory. "
                                                                  "Choose another one in "
                                                                  "Reports ▸ Setup.")});
    // What Setup would do: another file. Chart and report both print now.
    for (const char* name : {"chart.pdf", "report.pdf"}) {
        const QString file = dir.filePath(QLatin1StringView(name));
        printer.setOutputFileName(file);
        QtLinePrinter lines(printer);
        if (QLatin1StringView(name) == QLatin1StringView("chart.pdf")) {
            EXPECT_TRUE(PrintChart(text, 300, 1790, 1880, lines, ui));
        } else {
            EXPECT_EQ(PrintReportText(text, lines, ui), 3);
        }
        EXPECT_TRUE(QFile::exists(file)) << name;
    }
    EXPECT_EQ(ui.Messages().size(), 2);  // the failure, then "Printed 3 lines"
    // The turned page of the 300-year chart is not kept for later jobs.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    QPrinter unset;
    unset.setPrinterName(QString());
    unset.setOutputFileName(QString());
    EXPECT_EQ(
        QtLinePrinter::SetupAdvice(unset),
        QStringLiteral("No printer is set up. Choose one, or a PDF file, in Reports ▸ Setup."));
}

}  // namespace

namespace {

// A print to a PDF file goes where every file of the program goes: an old file
// is replaced only by a whole new one, on a disk that fills up part way and
// when the job is given up, from the batch's printer and the desktop's alike.
TEST(PrintToAPdfFile, AnOldFileStaysWhenTheDiskFillsUpOrTheJobIsGivenUp) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    const QByteArray old = "an older chart\n";
    const QString text = QStringLiteral("Granite 1809\r\nWeir 1803\r\nMill 1800");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    for (const bool desktop : {false, true}) {
        ASSERT_TRUE(WriteBytes(file, old));
        ScriptedUserInterface ui;
        {
            const FileSizeLimit small(1000);
            ASSERT_TRUE(small.Set());
            if (desktop) {
                QtLinePrinter lines(printer);
                EXPECT_FALSE(PrintChart(text, 80, 1790, 1880, lines, ui));
            } else {
                PdfLinePrinter lines(file, QStringLiteral("chart"));
                EXPECT_FALSE(PrintChart(text, 80, 1790, 1880, lines, ui));
            }
        }
        ASSERT_EQ(ui.Messages().size(), 1) << desktop;
        EXPECT_TRUE(ui.Messages().first().startsWith(file + QStringLiteral(": File too large")))
            << ui.Messages().first().toStdString();
        EXPECT_EQ(ReadBytes(file), old) << desktop;

        if (desktop) {
            QtLinePrinter lines(printer);
            ASSERT_TRUE(lines.PrintLine(QStringLiteral("first line")));
            lines.Abort();
        } else {
            PdfLinePrinter lines(file, QStringLiteral("chart"));
            ASSERT_TRUE(lines.PrintLine(QStringLiteral("first line")));
            lines.Abort();
        }
        EXPECT_EQ(ReadBytes(file), old) << desktop;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("chart.pdf")})
            << desktop;
    }
}

}  // namespace
