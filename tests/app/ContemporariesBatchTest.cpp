// --contemporaries and --in-year, run as a script runs them.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "support/ProgramRun.h"
#include "support/RecordBuilder.h"

namespace {

// Saves one data file for the batch runs to read: five people and two events, with occupations and
// nations numbered so the include and exclude options below pick out known records.
class ContemporariesBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const PersonBuilder poet = APerson().Faction(1).Occupation(1);
        TimelineDatabase db = DatabaseWith(
            {poet.Named("Ada").Years(1600, 1650),
             // starts like a formula, and holds a comma
             poet.Named("=Sum").Years(1610, 1620).Occupation(2),
             poet.Named("Smith, John").Years(1640, 1700), poet.Named("ada").Years(1700, 1750),
             // no occupation: never selected
             poet.Named("Gil").Years(1620, 1630).Occupation(0)},
            {AnEvent("Siege", 1645, 1645).Group(1).Nations(1, 0),
             AnEvent("Raid", 1500, 1800).Group(1).Nations(2, 2)});
        // Names are given from entry 1 on, so Poet is occupation 1, Clerk is 2, Avren is nation 1
        // and Bel is nation 2. The Raid, with both nations 2, is what --exclude nations=Bel drops.
        NameEntries(db.Factions, {QStringLiteral("Crown")});
        NameEntries(db.Occupations, {QStringLiteral("Poet"), QStringLiteral("Clerk")});
        NameEntries(db.Groups, {QStringLiteral("War")});
        NameEntries(db.Nations, {QStringLiteral("Avren"), QStringLiteral("Bel")});
        file = dir.filePath(QStringLiteral("small.vd1"));
        QuietUserInterface ui;
        ASSERT_TRUE(SaveDataFile(db, file, ui, {.ShowSavingMessage = false}));
    }

    QTemporaryDir dir;
    QString file;
};

// Every successful run writes this CR LF ended header first, even when no row follows, as the -40
// case shows.
constexpr char kHeader[] = "kind,name,year1,year2,overlap_from,overlap_to,overlap_years\r\n";

TEST_F(ContemporariesBatchTest, WritesTheAnswerAsCsv) {
    struct Case {
        QStringList arguments;  // before the file
        QByteArray out;         // after the header
        QString err;
    };
    // The overlap columns give the shared span and its length counted inclusively: Ada's
    // 1600..1650 against the Raid's 1500..1800 shares 1600..1650, which is 51 years. Gil, with
    // occupation 0, never appears. With --filter-start 1600 and --filter-end 1700 only Smith, John
    // remains, because the lowercase ada ends in 1750 and the Raid starts in 1500.
    const Case cases[] = {
        // the first of two of that name, case ignored; ties in file order; a
        // name that starts like a formula gets its apostrophe
        {{"--contemporaries", "people", "ADA"},
         "person,'=Sum,1610,1620,1610,1620,11\r\n"
         "person,\"Smith, John\",1640,1700,1640,1650,11\r\n"
         "event,Raid,1500,1800,1600,1650,51\r\n"
         "event,Siege,1645,1645,1645,1645,1\r\n",
         "tessaline: " + file + ": 2 people named 'ADA': the first in the file is used\n"},
        // the selection applies to the contemporaries, not to the record asked about
        {{"--contemporaries", "people", "ada", "--include", "occupations=Clerk", "--exclude",
          "nations=Bel"},
         "person,'=Sum,1610,1620,1610,1620,11\r\n"
         "event,Siege,1645,1645,1645,1645,1\r\n",
         "tessaline: " + file + ": 2 people named 'ada': the first in the file is used\n"},
        {{"--contemporaries", "events", " siege "},
         "person,Ada,1600,1650,1645,1645,1\r\n"
         "person,\"Smith, John\",1640,1700,1645,1645,1\r\n"
         "event,Raid,1500,1800,1645,1645,1\r\n",
         ""},
        // everyone of a year in file order
        {{"--in-year", "1645"},
         "person,Ada,1600,1650,1645,1645,1\r\n"
         "person,\"Smith, John\",1640,1700,1645,1645,1\r\n"
         "event,Siege,1645,1645,1645,1645,1\r\n"
         "event,Raid,1500,1800,1645,1645,1\r\n",
         ""},
        {{"--in-year", "1700", "--filter-start", "1600", "--filter-end", "1700"},
         "person,\"Smith, John\",1640,1700,1700,1700,1\r\n",
         ""},
        {{"--in-year", "-40"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The data file always comes last, after the options under test.
        const ProgramRun run = RunTessaline(c.arguments + QStringList{file});
        EXPECT_EQ(run.status, 0);
        // The header is a plain character array, so prepending it gives the exact bytes expected
        // on standard output.
        EXPECT_EQ(run.outBytes, kHeader + c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(ContemporariesBatchTest, ErrorsNameWhatWasWrong) {
    struct Case {
        QStringList arguments;
        int status;
        QString err;
    };
    // Arguments that are refused end with status 2; a name that is not found or a file that cannot
    // be read ends with status 1.
    const Case cases[] = {
        {{"--contemporaries", "people", "Nobody", file},
         1,
         "tessaline: " + file + ": no person named 'Nobody'\n"},
        // an event's name is no person's
        {{"--contemporaries", "people", "Siege", file},
         1,
         "tessaline: " + file + ": no person named 'Siege'\n"},
        {{"--contemporaries", "persons", "Ada", file},
         2,
         "tessaline: --contemporaries takes people or events\n"},
        {{"--contemporaries", "people", file},
         2,
         "tessaline: --contemporaries needs NAME and FILE\n"},
        {{"--in-year", "1645x", file},
         2,
         "tessaline: --in-year '1645x': not a whole year from -32768 to 32767\n"},
        {{"--in-year", "40000", file},
         2,
         "tessaline: --in-year '40000': not a whole year from -32768 to 32767\n"},
        {{"--in-year", "1645", "--include", "occupations=Nobody", file},
         2,
         "tessaline: --include occupations=Nobody: no entry named 'Nobody' in occupations\n"},
        {{"--in-year", "1645", dir.filePath(QStringLiteral("missing.vd1"))}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = RunTessaline(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // A failing run writes nothing to standard output, not even the CSV header.
        EXPECT_TRUE(run.outBytes.isEmpty());
        // An empty expected message only asks for some message, because the missing-file case does
        // not fix its wording here. The other cases are matched by prefix.
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.toStdString();
        } else {
            EXPECT_FALSE(run.err.isEmpty());
        }
    }
}

}  // namespace
