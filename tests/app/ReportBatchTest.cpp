/*
 * Builds a three-person data set with every category entry named, saves it and loads it back as
 * the program would, then runs the batch report and list commands on that file. Standard output is
 * compared with BuildReportText and CategoryListLines applied to the loaded copy, after Printed
 * brings their line ends into the form batch mode writes.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/QtPrinting.h"

#include "core/DataFile.h"
#include "core/TimelineDatabase.h"
#include "reports/ReportText.h"
#include "support/ProgramRun.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"

namespace {

ProgramRun Tessaline(const QStringList& arguments) {
    return RunTessaline(arguments);
}

// What the batch mode prints for a program text.
QString Printed(QString text) {
    // CR LF becomes LF and a final line end is added when missing: "a\r\nb" prints as "a\nb\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
}

class ReportBatch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TimelineDatabase db;
        // Three people spanning 1809 to 1898, all in faction 1 and occupation 1, so every one is
        // selected after loading.
        const int years[][2] = {{1809, 1865}, {1815, 1898}, {1830, 1860}};
        for (const auto& y : years) {
            db.People.push_back(APerson(QStringLiteral("Person %1").arg(y[0]), y[0], y[1])
                                    .Faction(1)
                                    .Occupation(1)
                                    .Description(QStringLiteral("First"), QStringLiteral("Rest")));
        }
        // Every entry from 1 up to CategoryCapacity - 1 gets a name, while Count is set to 20 for
        // each list.
        for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
            for (int i = 1; i < CategoryCapacity; ++i) {
                list->Names[i] = QStringLiteral("Entry %1").arg(i);
            }
            list->Count = 20;
        }
        file = dir.filePath(QStringLiteral("people.vd1"));
        ScriptedUserInterface ui;
        ASSERT_TRUE(SaveDataFile(db, file, ui, {.ShowSavingMessage = false}));
        // The data set as the program sees it after loading the file.
        ASSERT_TRUE(LoadDataFile(loaded, file, ui));
    }
    QTemporaryDir dir;
    QString file;
    TimelineDatabase loaded;
};

TEST_F(ReportBatch, YearsDefaultToTheRangeAndAreClampedLikeTheYearBoxes) {
    // The people span 1809 to 1898; loading widens that by 10 years on each side, giving 1799 to
    // 1908.
    ASSERT_EQ(loaded.RangeStart, 1799);
    ASSERT_EQ(loaded.RangeEnd, 1908);
    const ReportOptions all{.Dates = true, .Groupings = true, .Descriptions = true};
    // Each case shows one rule: years outside the range clamp to it (1000..3000 gives 1799..1908),
    // an end below the start is raised to the start, text after a leading number is ignored, and
    // text with no number falls back to the range start.
    struct {
        QStringList arguments;
        double from;
        double to;
    } const cases[] = {
        {{}, 1799, 1908},
        {{"--from", "1810", "--to", "1870"}, 1810, 1870},
        {{"--from", "1000", "--to", "3000"}, 1799, 1908},
        {{"--from", "1850", "--to", "1820"}, 1850, 1850},  // the end never below the start
        // The number the text starts with, as the boxes read what is typed.
        {{"--from", "1820abc", "--to", "1870 or so"}, 1820, 1870},
        {{"--from", "abc", "--to", "1850"}, 1799, 1850},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Tessaline(
            QStringList{"--report", "people", "--dates", "--groupings", "--descriptions"} +
            c.arguments + QStringList{file});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, Printed(BuildReportText(loaded, RecordKind::People, c.from, c.to, all)))
            << c.arguments.join(' ').toStdString();
    }
}

TEST_F(ReportBatch, ListPrintsTheWindowLines) {
    const ProgramRun factions = Tessaline({"--list", "factions", file});
    EXPECT_EQ(factions.status, 0);
    EXPECT_EQ(
        factions.out,
        Printed(CategoryListLines(loaded, CategoryKind::Factions).join(QStringLiteral("\r\n"))));
    // The exact padding before the entry number is pinned, and it differs between lists, as the
    // nations line shows.
    EXPECT_TRUE(factions.out.startsWith(QStringLiteral("   1 Entry 1\n")));
    const ProgramRun nations = Tessaline({"--list", "nations", file});
    // The surrounding line feeds make the match cover the whole line.
    EXPECT_TRUE(nations.out.contains(QStringLiteral("\n 12 Entry 12\n")));

    // A data file that does not exist makes the report fail with status 1.
    EXPECT_EQ(Tessaline({"--report", "people", dir.filePath("missing.vd1")}).status, 1);
}

}  // namespace
