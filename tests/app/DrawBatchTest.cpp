// The drawn chart from the command line: the real executable, its files, its
// exit status and its messages.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/DataFile.h"
#include "support/ProgramRun.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"

namespace {

// Extracts the text of a PDF by running pdftotext with - as its output, so the text arrives on
// standard output. No -layout option is passed, so only the words are relied on.
QString PdfText(const QString& pdf) {
    return RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out;
}

// Saves a data file of four people, spanning 300 BC to AD 1865, and one event. Each record points
// at entry 1 of the lists it uses, and entry 1 of every list is given a name.
class DrawBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimelineDatabase db;
        const PersonBuilder person = APerson().Faction(1).Occupation(1);
        db.People = {person.Named(QStringLiteral("Granite")).Years(1809, 1865),
                     person.Named(QStringLiteral("Mill")).Years(1700, 1701),
                     person.Named(QStringLiteral("Weir")).Years(1803, 1805),
                     person.Named(QStringLiteral("Ancient")).Years(-300, -250)};
        db.Events = {AnEvent(QStringLiteral("Flood"), 1820, 1822).Group(1).Nations(1, 0)};
        for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
            list->Names[1] = QStringLiteral("First");
        }
        data = dir.filePath(QStringLiteral("small.vd1"));
        ScriptedUserInterface ui;
        ASSERT_TRUE(SaveDataFile(db, data, ui, {.ShowSavingMessage = false}));
    }

    // Output paths live in the temporary directory, so each test starts without them and they
    // vanish with the fixture.
    QString Out(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString data;
};

TEST_F(DrawBatchTest, WritesEachFormat) {
    const QString pdf = Out(QStringLiteral("people.pdf"));
    ProgramRun run = RunTessaline({QStringLiteral("--draw"), QStringLiteral("people"),
                                   QStringLiteral("--pdf"), pdf, QStringLiteral("--paper"),
                                   QStringLiteral("A3"), QStringLiteral("--landscape"), data});
    // The status is checked first, so a failed run reports its messages instead of a missing PDF.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString text = PdfText(pdf);
    // The PDF text must hold every person's name and the chart title, so with no span given all
    // four records are drawn.
    for (const char* name : {"Granite", "Mill", "Weir", "Ancient", "People Chart"}) {
        EXPECT_TRUE(text.contains(QLatin1StringView(name))) << name;
    }

    // A span leaves out the records outside it; SVG bars are rect elements.
    const QString svg = Out(QStringLiteral("people.svg"));
    // The span 1750 to 1900 keeps Granite (1809..1865) and drops Mill (1700..1701) and Ancient
    // (-300..-250). The names are searched for in the raw SVG bytes.
    run =
        RunTessaline({QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--svg"),
                      svg, QStringLiteral("--from"), QStringLiteral("1750"), QStringLiteral("--to"),
                      QStringLiteral("1900"), QStringLiteral("--packed"), data});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("Granite"));
    EXPECT_FALSE(bytes.contains("Ancient"));
    EXPECT_FALSE(bytes.contains("Mill"));

    const QString png = Out(QStringLiteral("events.png"));
    run = RunTessaline(
        {QStringLiteral("--draw"), QStringLiteral("events"), QStringLiteral("--png"), png, data});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The PNG only has to load as a non-empty image; its content is not checked.
    const QImage image(png);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 0);
}

TEST_F(DrawBatchTest, YearsAreWrittenInTheEraChosen) {
    // The expected span runs from Ancient's start, 300 years before year 1, to Granite's end in
    // 1865. The default era writes it the same way as bc.
    const struct {
        const char* era;  // nullptr: the default
        const char* span;
    } cases[] = {{nullptr, "300 BC to AD 1865"},
                 {"bc", "300 BC to AD 1865"},
                 {"BCE", "300 BCE to 1865 CE"},
                 {"plain", "-300 to 1865"}};
    for (const auto& c : cases) {
        // Every case reuses one file name, so each run overwrites the last PDF before it is read.
        const QString pdf = Out(QStringLiteral("era.pdf"));
        QStringList arguments = {QStringLiteral("--draw"), QStringLiteral("people"),
                                 QStringLiteral("--pdf"), pdf};
        // With no era the option is left off entirely, so the default is tested.
        if (c.era) {
            arguments << QStringLiteral("--era") << QLatin1StringView(c.era);
        }
        const ProgramRun run = RunTessaline(arguments << data);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // The title block gives the span in the era chosen; stored years stay.
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QLatin1StringView(c.span))) << (c.era ? c.era : "default") << "\n"
                                                              << text.toStdString();
    }
}

TEST_F(DrawBatchTest, APngTooLargeIsDrawnSmallerAndAnEmptyOneSaysSo) {
    TimelineDatabase db;
    // Two people about 20000 years apart make the picture wider than the program will draw. The
    // program shrinks it and warns on standard error naming the PNG, yet it still exits with 0.
    db.People = {APerson().Faction(1).Named(QStringLiteral("Early")).Years(-15000, -14990),
                 APerson().Faction(1).Named(QStringLiteral("Late")).Years(5000, 5010)};
    const QString wide = Out(QStringLiteral("wide.vd1"));
    ScriptedUserInterface ui;
    ASSERT_TRUE(SaveDataFile(db, wide, ui, {.ShowSavingMessage = false}));
    const QString png = Out(QStringLiteral("wide.png"));
    ProgramRun run = RunTessaline(
        {QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--png"), png, wide});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("tessaline: ") + png +
                                 QStringLiteral(": the picture would be ")))
        << run.err.toStdString();
    // The shrunken picture is checked for exactly 32000 pixels of width.
    EXPECT_EQ(QImage(png).width(), 32000);

    // Nothing in the years asked for: the axis and a line saying so.
    const QString svg = Out(QStringLiteral("empty.svg"));
    // The fixture's only event, the Flood of 1820..1822, lies outside 1500..1600. The SVG must
    // still show the axis, with its 1550 mark as element text, and a line saying no events were
    // selected.
    run = RunTessaline({QStringLiteral("--draw"), QStringLiteral("events"), QStringLiteral("--svg"),
                        svg, QStringLiteral("--from"), QStringLiteral("1500"),
                        QStringLiteral("--to"), QStringLiteral("1600"), data});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("No events selected"));
    EXPECT_TRUE(bytes.contains(">1550<"));
}

// The cases cover option clashes (two outputs, options that belong only to other modes), values
// outside a fixed set, years with trailing junk, a reversed span, an empty output name, and paths
// that do not exist.
TEST_F(DrawBatchTest, ErrorsAreUsageOrFailuresAndLeaveNoFile) {
    // Every case names this same output path and none of them may succeed, so a file left here by
    // any case fails the check at the end of the loop.
    const QString out = Out(QStringLiteral("chart.pdf"));
    // Status 2 marks arguments refused before any work; status 1 marks a failure with valid
    // arguments, such as an output directory or data file that does not exist. The message only
    // has to appear somewhere in standard error.
    const struct {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--draw"), QStringLiteral("people"), data}, 2, "one of --pdf"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          QStringLiteral("--png"), out, data},
         2,
         "one of --pdf"},
        {{QStringLiteral("--draw"), QStringLiteral("planets"), QStringLiteral("--pdf"), out, data},
         2,
         "people or events"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          QStringLiteral("--paper"), QStringLiteral("a5"), data},
         2,
         "a4, a3 or letter"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--svg"), out,
          QStringLiteral("--landscape"), data},
         2,
         "go with --pdf"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          QStringLiteral("--from"), QStringLiteral("soon"), data},
         2,
         "--from takes a year"},
        // No window box to follow: what is not a whole year is refused, naming the option.
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--svg"), out,
          QStringLiteral("--to"), QStringLiteral("12abc"), data},
         2,
         "--to takes a year"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--png"), out,
          QStringLiteral("--filter-start"), QStringLiteral("abc"), data},
         2,
         "--filter-start 'abc'"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--png"), out,
          QStringLiteral("--filter-end"), QStringLiteral("1800x"), data},
         2,
         "--filter-end '1800x'"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          QStringLiteral("--paper"), QStringLiteral("a4x"), data},
         2,
         "--paper takes a4, a3 or letter"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          QStringLiteral("--from"), QStringLiteral("1900"), QStringLiteral("--to"),
          QStringLiteral("1800"), data},
         2,
         "after --to"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), QString(),
          data},
         2,
         "output file name is empty"},
        {{QStringLiteral("--chart"), QStringLiteral("people"), QStringLiteral("--packed"), data},
         2,
         "--packed goes with --draw or --html"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          QStringLiteral("--years"), QStringLiteral("50"), data},
         2,
         "--years goes with --chart"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"),
          Out(QStringLiteral("missing/chart.pdf")), data},
         1,
         "missing/chart.pdf: "},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          Out(QStringLiteral("absent.vd1"))},
         1,
         "absent.vd1"},
        {{QStringLiteral("--draw"), QStringLiteral("people"), QStringLiteral("--pdf"), out,
          QStringLiteral("--era"), QStringLiteral("ad"), data},
         2,
         "--era takes bc, bce or plain"},
        {{QStringLiteral("--chart"), QStringLiteral("people"), QStringLiteral("--era"),
          QStringLiteral("bc"), data},
         2,
         "--era goes with --draw or --html"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunTessaline(c.arguments);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.status, c.status) << what;
        // Every error, whether a usage error or a failure, carries the program-name prefix.
        EXPECT_TRUE(run.err.contains(QStringLiteral("tessaline: "))) << what;
        EXPECT_TRUE(run.err.contains(QLatin1StringView(c.message))) << what << "\n"
                                                                    << run.err.toStdString();
        // Neither a usage error nor a failure may leave a file at the output path.
        EXPECT_FALSE(QFile::exists(out)) << what;
    }
}

}  // namespace
