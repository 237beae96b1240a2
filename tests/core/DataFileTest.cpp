/*
 * Tests the data file reader and writer from both ends: the exact bytes EncodeDataFile and
 * SaveDataFile produce, what LoadDataFile puts into the data set and shows through the scripted
 * interface, the line-numbered messages for hand-edited or cut files, code page conversion, and
 * how saving fails on a full disk or a target that is not a regular file while the old file stays.
 * kRecords plus ListSections give the reference bytes, SmallDataSet builds the same data in
 * memory, and WithLine swaps one line to make a variant.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#include "DataFileTestSupport.h"
#include "core/Codepage1252.h"
#include "core/DataFile.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"
#include "timeline/Statistics.h"

namespace {

// Two people and one event; Oaks has a two-line description and BCE years.
const QByteArray kRecords =
    "2 -- Number of people in file\r\n"
    "1 -- Number of events in file\r\n"
    "==== PEOPLE\r\n"
    "-0\r\n"
    "Granite\r\n"
    " 1809  0 \r\n"
    " 1865  0 \r\n"
    "Sixteenth president\r\n"
    " \r\n"
    " 2 \r\n"
    " 1 \r\n"
    "-1\r\n"
    "Oaks\r\n"
    "-500  1 \r\n"
    "-450  2 \r\n"
    "First line\r\n"
    "Second line\r\n"
    " 1 \r\n"
    " 3 \r\n"
    "=== EVENTS\r\n"
    "-0\r\n"
    "Treaty\r\n"
    " 1815  0 \r\n"
    " 1815  0 \r\n"
    "\r\n"
    "\r\n"
    " 1 \r\n"
    " 2 \r\n"
    " 0 \r\n";

QByteArray SmallFile() {
    return kRecords +
           ListSections(
               {QStringLiteral("North"), QStringLiteral("South")},
               {QStringLiteral("Ruler"), QStringLiteral("Writer"), QStringLiteral("Soldier")},
               {QStringLiteral("Wars")}, {QStringLiteral("Britain"), QStringLiteral("France")});
}

// The same data set built in memory.
TimelineDatabase SmallDataSet() {
    TimelineDatabase db;
    db.People = {APerson(QStringLiteral("Granite"), 1809, 1865)
                     .Description(QStringLiteral("Sixteenth president"))
                     .Faction(2)
                     .Occupation(1),
                 APerson(QStringLiteral("Oaks"), -500, -450)
                     .Qualifiers(Approx, Reign)
                     .Description(QStringLiteral("First line"), QStringLiteral("Second line"))
                     .Faction(1)
                     .Occupation(3)};
    db.Events = {AnEvent(QStringLiteral("Treaty"), 1815, 1815)
                     .Description(QString(), QString())
                     .Group(1)
                     .Nations(2, 0)};
    db.Factions.Names[1] = QStringLiteral("North");
    db.Factions.Names[2] = QStringLiteral("South");
    db.Occupations.Names[1] = QStringLiteral("Ruler");
    db.Occupations.Names[2] = QStringLiteral("Writer");
    db.Occupations.Names[3] = QStringLiteral("Soldier");
    db.Groups.Names[1] = QStringLiteral("Wars");
    db.Nations.Names[1] = QStringLiteral("Britain");
    db.Nations.Names[2] = QStringLiteral("France");
    return db;
}

// The small file with line `number` (from 1) replaced.
QByteArray WithLine(int number, const QByteArray& text) {
    // Splitting on LF leaves each CR on its piece, so the new text gets one back: WithLine(10, " 0
    // ") turns Granite's faction line into " 0 \r\n". Lines count from 1 and the number must name
    // an existing line.
    QList<QByteArray> lines = SmallFile().split('\n');
    lines[number - 1] = text + '\r';
    return lines.join('\n');
}

class DataFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // EXPECT rather than ASSERT, so a failed write is reported but the caller still gets the path.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("in.vd1")) {
        const QString path = Path(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // Loads bytes into db; the messages shown are in ui.
    bool Load(TimelineDatabase& db, const QByteArray& bytes) {
        // Messages and statistics pile up in ui across every load within one test.
        return LoadDataFile(db, Write(bytes), ui);
    }

    QTemporaryDir m_dir;
    // Records every message and statistics window shown, in order.
    ScriptedUserInterface ui;
};

TEST_F(DataFileTest, WritesTheFormatByteForByte) {
    const QString path = Path(QStringLiteral("out.vd1"));
    ASSERT_TRUE(SaveDataFile(SmallDataSet(), path, ui));
    EXPECT_EQ(ReadBytes(path), SmallFile());
    // The saving message uses native separators and says "events" even for a count of 1.
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("Saving ") + QDir::toNativeSeparators(path) +
                          QStringLiteral(" 2 people, 1 events")});
}

// Each value goes into a year, into the qualifier on the same line with the opposite sign, and
// into the faction line. The print form is a leading blank or minus, the digits, then a trailing
// blank, so for -10 the date line reads "-10  10 ".
TEST_F(DataFileTest, NumbersOfEveryWidthAreWrittenInThePrintForm) {
    const int values[] = {0,  9,  10,  99,  100,  999,   1000,  9999,   10000, 32767,
                          -1, -9, -10, -99, -100, -1000, -9999, -10000, -32767};
    TimelineDatabase db = SmallDataSet();
    for (int v : values) {
        db.People[0].Year1 = v;
        db.People[0].Qualifier1 = -v;
        db.People[0].Faction = v;
        const QByteArray bytes = EncodeDataFile(db).Bytes;
        const QByteArray year = (v < 0 ? "-" : " ") + QByteArray::number(std::abs(v)) + " ";
        const QByteArray qualifier = (-v < 0 ? "-" : " ") + QByteArray::number(std::abs(v)) + " ";
        EXPECT_TRUE(bytes.contains("Granite\r\n" + year + qualifier + "\r\n")) << v;
        // The faction line follows Granite's two description lines.
        EXPECT_TRUE(bytes.contains("president\r\n \r\n" + year + "\r\n")) << v;
        // and read back, the fast way and (with a tab before the line end) the full way
        for (const QByteArray& file :
             {bytes, QByteArray(bytes).replace("Granite\r\n" + year + qualifier + "\r\n",
                                               "Granite\r\n" + year + qualifier + "\t\r\n")}) {
            TimelineDatabase again;
            ASSERT_EQ(ParseDataFile(file, again), std::nullopt) << v;
            EXPECT_EQ(again.People[0].Year1, v);
            EXPECT_EQ(again.People[0].Qualifier1, -v);
            EXPECT_EQ(again.People[0].Faction, v);
        }
    }
}

// With nothing to save, the counts are 0, the two headings stand next to each other, and all four
// lists are still written in full.
TEST_F(DataFileTest, EmptyDataSetWritesCountsHeadingsAndFullLists) {
    const QString path = Path(QStringLiteral("empty.vd1"));
    ASSERT_TRUE(SaveDataFile(TimelineDatabase(), path, ui, {.ShowSavingMessage = false}));
    const QByteArray expected =
        "0 -- Number of people in file\r\n0 -- Number of events in file\r\n"
        "==== PEOPLE\r\n=== EVENTS\r\n" +
        ListSections({}, {}, {}, {});
    EXPECT_EQ(ReadBytes(path), expected);
    // ShowSavingMessage false keeps the saving message out of ui.
    EXPECT_TRUE(ui.Messages().isEmpty());

    TimelineDatabase db;
    ASSERT_TRUE(LoadDataFile(db, path, ui));
    EXPECT_TRUE(db.People.empty());
    EXPECT_TRUE(db.Events.empty());
    // Count is 20 after loading even when no entry has a name.
    EXPECT_EQ(db.Nations.Count, 20);
    // Nothing selected: the start stays above the end.
    EXPECT_EQ(ui.Statistics.at(0).at(3), QStringLiteral("Current date range  9999 to -32000"));
    EXPECT_EQ(db.RangeStart, 9989);
    EXPECT_EQ(db.RangeEnd, -19990);
}

// The data set is prefilled with values a load must reset (current person and event) and values it
// must leave (the change flag and the file name).
TEST_F(DataFileTest, LoadReadsRecordsListsSelectionAndRange) {
    TimelineDatabase db;
    db.DataChanged = true;
    db.CurrentFileName = QStringLiteral("kept.vd1");
    db.CurrentPerson = 1;
    db.CurrentEvent = 1;
    std::vector<int> rangeWhileShown;
    // The callback copies the range and counts while the statistics window is shown;
    // Factions.Count is still 0 there and reaches 20 only after the window.
    ui.OnStatistics = [&](const TimelineDatabase& shown) {
        rangeWhileShown = {shown.RangeStart, shown.RangeEnd, shown.SelectedPeopleCount,
                           shown.SelectedEventCount, shown.Factions.Count};
    };
    ASSERT_TRUE(Load(db, SmallFile()));

    TimelineDatabase expected = SmallDataSet();
    for (auto& p : expected.People) {
        p.Selected = true;
    }
    expected.Events[0].Selected = true;
    EXPECT_EQ(db.People, expected.People);
    EXPECT_EQ(db.Events, expected.Events);
    EXPECT_EQ(db.Occupations.Names, expected.Occupations.Names);
    for (const CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        // Entry 0 is never included; entries 1 to 20 always are after a load.
        EXPECT_FALSE(list->Included[0]);
        for (int k = 1; k <= 20; ++k) {
            EXPECT_TRUE(list->Included[k]);
        }
        EXPECT_EQ(list->Count, 20);
    }
    // The statistics window sees the span of the file without margins.
    EXPECT_EQ(rangeWhileShown, (std::vector<int>{-500, 1865, 2, 1, 0}));
    // The filter takes the span as it is; the range adds 10 years on each side, so -500 becomes
    // -510 and 1865 becomes 1875.
    EXPECT_EQ(db.FilterStart, -500);
    EXPECT_EQ(db.FilterEnd, 1865);
    EXPECT_EQ(db.RangeStart, -510);
    EXPECT_EQ(db.RangeEnd, 1875);
    EXPECT_TRUE(db.DataLoaded);
    EXPECT_EQ(db.CurrentPerson, 0);
    EXPECT_EQ(db.CurrentEvent, 0);
    // The open and save flows own these.
    EXPECT_TRUE(db.DataChanged);
    EXPECT_EQ(db.CurrentFileName, QStringLiteral("kept.vd1"));
    EXPECT_TRUE(ui.Messages().isEmpty());
}

// Loaded strings must own their storage: the terminating zero, in-place edits that touch one
// record only, and a copy that outlives the data set.
TEST_F(DataFileTest, LoadedTextsBehaveAsStringsOfTheirOwn) {
    QString kept;
    {
        TimelineDatabase db;
        ASSERT_TRUE(Load(db, SmallFile()));
        PersonRecord& granite = db.People[0];
        // Every text ends with a zero, as QString promises.
        for (const QString* text : {&granite.Name, &granite.DescriptionFirst,
                                    &db.People[1].DescriptionRest, &db.Nations.Names[2]}) {
            // utf16()[size()] reads the terminator QString keeps after its last character.
            EXPECT_EQ(text->utf16()[text->size()], 0) << text->toStdString();
        }
        granite.Name += QStringLiteral(" the Younger");
        granite.DescriptionFirst[0] = QLatin1Char('s');
        granite.DescriptionFirst.prepend(QStringLiteral(">> "));
        EXPECT_EQ(granite.Name, QStringLiteral("Granite the Younger"));
        EXPECT_EQ(granite.DescriptionFirst, QStringLiteral(">> sixteenth president"));
        EXPECT_EQ(db.People[1].Name, QStringLiteral("Oaks"));
        EXPECT_EQ(db.People[1].DescriptionFirst, QStringLiteral("First line"));
        kept = db.People[1].DescriptionRest;
        db.People.clear();
        db.Events.clear();
    }
    // The data set is gone; a text taken from it lives on.
    EXPECT_EQ(kept, QStringLiteral("Second line"));
    kept.append(QStringLiteral("!"));
    EXPECT_EQ(kept, QStringLiteral("Second line!"));
}

TEST_F(DataFileTest, SecondLoadStartsTheSpanAfresh) {
    TimelineDatabase db;
    ASSERT_TRUE(Load(db, SmallFile()));
    // Cut just before Oaks's index line "-1", so only Granite remains; the counts are then set to
    // 1 and 0, and an empty events section and lists holding only occupation "Ruler" are added.
    QByteArray one = kRecords.first(kRecords.indexOf("-1\r\n"));
    one.replace("2 -- Number of people", "1 -- Number of people");
    one.replace("1 -- Number of events", "0 -- Number of events");
    one += "=== EVENTS\r\n" + ListSections({}, {QStringLiteral("Ruler")}, {}, {});
    ASSERT_TRUE(Load(db, one));
    // Entry 1 holds the second load's statistics; the range 1809 to 1865 shows nothing of the
    // first file's -500 remains, and "1 person" is singular. The double blanks come from the print
    // form's leading blank.
    EXPECT_EQ(ui.Statistics.at(1),
              (QStringList{QString(), QStringLiteral("1 person"), QStringLiteral("0 events"),
                           QStringLiteral("Current date range  1809 to  1865")}));
    EXPECT_EQ(db.People.size(), 1u);
    EXPECT_TRUE(db.Events.empty());
    // The second file names no group, so the first file's "Wars" is gone.
    EXPECT_EQ(db.Groups.Names[1], QString());
}

TEST_F(DataFileTest, SelectionFollowsTheCategoryRules) {
    struct Case {
        int line;
        const char* text;
        int selectedPeople;
        int selectedEvents;
    };
    const Case cases[] = {
        {11, " 0 ", 1, 1},   // occupation 0: Granite unselected
        {11, " 21 ", 1, 1},  // occupation beyond the list
        {10, " 25 ", 1, 1},  // faction beyond the list
        {11, "-3 ", 1, 1},   // negative occupation
        {10, " 0 ", 2, 1},   // faction 0 becomes 1: still selected
        {10, "-7 ", 2, 1},   // and so does any faction below 1
        {27, " 0 ", 2, 0},   // group 0
        {27, " 21 ", 2, 0},  // group beyond the list
        {28, " 0 ", 2, 0},   // both nations 0
        {28, "-3 ", 2, 0},   // nation 1 out of range, nation 2 is 0
    };
    for (const Case& c : cases) {
        TimelineDatabase db;
        ASSERT_TRUE(Load(db, WithLine(c.line, c.text))) << c.line << c.text;
        EXPECT_EQ(db.SelectedPeopleCount, c.selectedPeople) << c.line << c.text;
        EXPECT_EQ(db.SelectedEventCount, c.selectedEvents) << c.line << c.text;
    }
}

TEST_F(DataFileTest, OutOfRangeIndexesAreKeptAndWrittenBackUnchanged) {
    TimelineDatabase db;
    QByteArray bytes = WithLine(11, " 25 ");
    // The replacement sets Treaty's nations to -3 and 2 on its last two lines.
    bytes.replace("Treaty\r\n 1815  0 \r\n 1815  0 \r\n\r\n\r\n 1 \r\n 2 \r\n 0 \r\n",
                  "Treaty\r\n 1815  0 \r\n 1815  0 \r\n\r\n\r\n 1 \r\n-3 \r\n 2 \r\n");
    ASSERT_TRUE(Load(db, bytes));
    EXPECT_EQ(db.People[0].Occupation, 25);
    EXPECT_FALSE(db.People[0].Selected);
    // Name() of an entry beyond the list gives an empty text.
    EXPECT_EQ(db.Occupations.Name(25), QString());
    EXPECT_EQ(db.Events[0].Nation1, -3);
    EXPECT_TRUE(db.Events[0].Selected);  // nation 2 is included
    const QString out = Path(QStringLiteral("out.vd1"));
    ASSERT_TRUE(SaveDataFile(db, out, ui, {.ShowSavingMessage = false}));
    // Saving writes the stored numbers, so 25 and -3 come back as read.
    EXPECT_EQ(ReadBytes(out), bytes);
}

TEST_F(DataFileTest, FactionBelowOneBecomesOneAndIsSavedSo) {
    TimelineDatabase db;
    ASSERT_TRUE(Load(db, WithLine(18, " 0 ")));
    EXPECT_EQ(db.People[1].Faction, 1);
    const QString out = Path(QStringLiteral("out.vd1"));
    ASSERT_TRUE(SaveDataFile(db, out, ui, {.ShowSavingMessage = false}));
    EXPECT_EQ(ReadBytes(out), SmallFile());
}

TEST_F(DataFileTest, HandEditedSpacingsAndLineEndsLoad) {
    // Each text replaces one line of the small file and must still give Granite's first date 1809
    // with a Known qualifier and two people. The cases cover commas, tabs, a plus sign, leading
    // zeros, words after a count and missing or extra blanks.
    const std::pair<int, const char*> cases[] = {
        {6, " 1809         0 "},  // second number at the next print zone
        {6, "1809,0"},           {6, " 1809 , 0 "}, {6, "\t1809\t0"},  {6, "+1809 0"},
        {6, " 1809 0,"},         {1, "2"},          {1, "  2 people"}, {2, "1"},
        {6, " 001809  0 "},  // more digits than the program writes
        {6, " 1809  0  "},       {6, " 1809  0"},
    };
    for (const auto& [line, text] : cases) {
        TimelineDatabase db;
        ASSERT_TRUE(Load(db, WithLine(line, text)))
            << text << ui.Messages().join(u'\n').toStdString();
        EXPECT_EQ(db.People[0].Year1, 1809) << text;
        EXPECT_EQ(db.People[0].Qualifier1, Known) << text;
        EXPECT_EQ(db.People.size(), 2u) << text;
    }
    // Line feeds alone, and no line end after the last line.
    QByteArray unix = SmallFile();
    // CR LF becomes LF alone, and chop(1) drops the final LF.
    unix.replace("\r\n", "\n");
    unix.chop(1);
    TimelineDatabase db;
    ASSERT_TRUE(Load(db, unix));
    EXPECT_EQ(db.People[1].DescriptionRest, QStringLiteral("Second line"));
    EXPECT_EQ(db.Nations.Names[2], QStringLiteral("France"));
}

struct ErrorCase {
    int line;          // the line replaced (0: none)
    const char* text;  // its new text
    int reportedLine;  // the line the message names
    const char* message;
};

class DataFileErrorTest : public DataFileTest, public ::testing::WithParamInterface<ErrorCase> {};

// The data set starts with values a load would change (file name, range start, DataLoaded), so any
// partial load shows up against the copy.
TEST_P(DataFileErrorTest, NamesLineAndWhatAndLeavesTheDataSetAlone) {
    const ErrorCase& c = GetParam();
    TimelineDatabase db = SmallDataSet();
    db.CurrentFileName = QStringLiteral("before.vd1");
    db.RangeStart = 1;
    db.DataLoaded = true;
    const TimelineDatabase before = db;

    const QString path = Write(c.line > 0 ? WithLine(c.line, c.text) : QByteArray(c.text));
    EXPECT_FALSE(LoadDataFile(db, path, ui));
    // Each message reads "<native path>: line N: what"; no statistics window is shown on failure.
    EXPECT_EQ(ui.Messages(), QStringList{QDir::toNativeSeparators(path) +
                                         QStringLiteral(": line %1: ").arg(c.reportedLine) +
                                         QString::fromUtf8(c.message)});
    EXPECT_TRUE(ui.Statistics.empty());
    ExpectSameDataSet(db, before);
}

INSTANTIATE_TEST_SUITE_P(
    HandEdited, DataFileErrorTest,
    ::testing::Values(
        ErrorCase{0, "", 1, "the file ends early; expected the number of people"},
        ErrorCase{1, "abc -- Number of people in file", 1,
                  "expected the number of people, found \"abc -- Number of people in file\""},
        ErrorCase{1, "-1 -- Number", 1,
                  "the number of people cannot be negative, found \"-1 -- Number\""},
        ErrorCase{2, "2.5", 2, "the number of events must be a whole number, found \"2.5\""},
        ErrorCase{1, "99999999999", 1, "the number of people is too large, found \"99999999999\""},
        // One person more than the file holds: the events heading is taken for
        // the index line of a third person, and the event's name for a date.
        ErrorCase{1, "3", 22,
                  "expected Date 1 and its qualifier of person 3 (two numbers), found \"Treaty\""},
        ErrorCase{6, " 40000  0 ", 6,
                  "expected Date 1 and its qualifier of person 1 (two numbers), found 40000, which "
                  "is outside -32768 .. 32767"},
        // Digits past any machine word still read as a number out of range.
        ErrorCase{6, " 99999999999999999999999  0 ", 6,
                  "expected Date 1 and its qualifier of person 1 (two numbers), found "
                  "99999999999999999999999, which is outside -32768 .. 32767"},
        ErrorCase{6, " 32768  0 ", 6,
                  "expected Date 1 and its qualifier of person 1 (two numbers), found 32768, which "
                  "is outside -32768 .. 32767"},
        ErrorCase{6, " 1809  0 \rX", 6,
                  "expected Date 1 and its qualifier of person 1 (two numbers), found more on the "
                  "line: \" 1809  0 \rX\""},
        ErrorCase{15, "-450  -32769 ", 15,
                  "expected Date 2 and its qualifier of person 2 (two numbers), found -32769, "
                  "which is outside -32768 .. 32767"},
        ErrorCase{6, " 1809 ", 6,
                  "expected Date 1 and its qualifier of person 1 (two numbers), found \" 1809 \""},
        ErrorCase{
            14, "-500.5  1", 14,
            "expected Date 1 and its qualifier of person 2 (two numbers), found \"-500.5  1\""},
        ErrorCase{10, "", 10, "expected the faction of person 1 (a number), found \"\""},
        ErrorCase{
            11, " 3 4 ", 11,
            "expected the occupation of person 1 (a number), found more on the line: \" 3 4 \""},
        ErrorCase{29, " x ", 29, "expected nation 2 of event 1 (a number), found \" x \""},
        ErrorCase{33, " 1e3 ", 33,
                  "expected the value of entry 1 of the factions list (a number), found \" 1e3 \""},
        ErrorCase{273, "", 273,
                  "expected the value of entry 20 of the nations list (a number), found \"\""}));

TEST_F(DataFileTest, ErrorMessagesNameTheFileAsGivenAndCutLongLines) {
    // The file name holds "%2", which arg() formatting would take as a placeholder; the message
    // must show it as written. A 100-character line is quoted as its first 40 characters and
    // "...".
    const QString path = Write(WithLine(6, QByteArray(100, 'x')), QStringLiteral("a%2b.vd1"));
    TimelineDatabase db;
    EXPECT_FALSE(LoadDataFile(db, path, ui));
    EXPECT_EQ(ui.Messages().value(0),
              QDir::toNativeSeparators(path) +
                  QStringLiteral(": line 6: expected Date 1 and its qualifier of person 1 (two "
                                 "numbers), found \"") +
                  QString(40, QLatin1Char('x')) + QStringLiteral("...\""));
}

TEST_F(DataFileTest, MissingFileIsReportedAndChangesNothing) {
    TimelineDatabase db = SmallDataSet();
    const QString path = Path(QStringLiteral("missing.vd1"));
    EXPECT_FALSE(LoadDataFile(db, path, ui));
    ASSERT_EQ(ui.Messages().size(), 1);
    // Only the path prefix is checked; the rest is the system's own text.
    EXPECT_TRUE(ui.Messages()[0].startsWith(QDir::toNativeSeparators(path) + QStringLiteral(": ")));
    ExpectSameDataSet(db, SmallDataSet());
}

TEST_F(DataFileTest, HugeCountInASmallFileFailsWithoutReservingIt) {
    TimelineDatabase db;
    // The count claims two thousand million people, but the file ends after the second, and the
    // failure comes at the third, as for a count of 3.
    EXPECT_FALSE(Load(db, WithLine(1, "2000000000 -- Number of people in file")));
    EXPECT_TRUE(ui.Messages().value(0).contains(QStringLiteral("of person 3 (two numbers)")));
}

// Every prefix of the example, from empty to one byte short, either loads the whole data set or
// fails with one line-numbered message and an untouched data set.
TEST_F(DataFileTest, EveryTruncationOfTheExampleLoadsWholeOrFailsCleanly) {
    const QByteArray example = ReadBytes(SourcePath(QStringLiteral("examples/history.vd1")));
    ASSERT_GT(example.size(), 1000);
    TimelineDatabase whole;
    ASSERT_TRUE(Load(whole, example));

    // A data set unlike the empty default, so a partial load would show.
    TimelineDatabase before = SmallDataSet();
    before.DataLoaded = true;
    // One message of the form "<path>: line N: what".
    const QRegularExpression clearError(QStringLiteral("^.+: line \\d+: .+$"));
    int loaded = 0;
    for (qsizetype size = 0; size < example.size(); ++size) {
        TimelineDatabase db = before;
        ScriptedUserInterface quiet;
        // A new file each time: rewriting one file makes the file system flush it.
        const QString path = Write(example.first(size), QStringLiteral("cut%1.vd1").arg(size));
        const bool ok = LoadDataFile(db, path, quiet);
        // Removed at once so the folder does not fill with one file per byte of the example.
        QFile::remove(path);
        if (ok) {
            // Only the last value line may be cut: the records and names are all there.
            ++loaded;
            EXPECT_EQ(db.People, whole.People) << size;
            EXPECT_EQ(db.Events, whole.Events) << size;
            EXPECT_EQ(db.Nations.Names, whole.Nations.Names) << size;
            continue;
        }
        // One message per failed load, wherever the cut falls.
        ASSERT_EQ(quiet.Messages().size(), 1) << size;
        ASSERT_TRUE(clearError.match(quiet.Messages()[0]).hasMatch())
            << size << quiet.Messages()[0].toStdString();
        EXPECT_EQ(db.People, before.People) << size;
        EXPECT_EQ(db.Factions, before.Factions) << size;
        EXPECT_EQ(db.RangeStart, before.RangeStart) << size;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_LE(loaded, 4);
}

TEST_F(DataFileTest, ExampleRoundTripsByteForByte) {
    const QByteArray example = ReadBytes(SourcePath(QStringLiteral("examples/history.vd1")));
    TimelineDatabase db;
    ASSERT_TRUE(Load(db, example));
    const QString out = Path(QStringLiteral("again.vd1"));
    ASSERT_TRUE(SaveDataFile(db, out, ui, {.ShowSavingMessage = false}));
    // Loading and saving the example must give back its exact bytes.
    EXPECT_EQ(ReadBytes(out), example);
}

TEST_F(DataFileTest, UnusualValuesRoundTrip) {
    // Extremes of every 16-bit field, qualifier numbers such as 7 and -1, code page characters,
    // and blank and padded texts.
    TimelineDatabase db = SmallDataSet();
    PersonRecord odd;
    odd.Name = QString();
    odd.Year1 = -32768;
    odd.Year2 = 32767;
    odd.Qualifier1 = 7;
    odd.Qualifier2 = -1;
    odd.DescriptionFirst = QStringLiteral("\u20ac \u0081 \u00ff \u201c\u201d \u0160");
    odd.DescriptionRest = QString();
    odd.Faction = 32767;
    odd.Occupation = -32768;
    db.People.push_back(odd);
    db.Groups.Values[20] = -5;
    db.Nations.Values[1] = 32767;
    db.Nations.Names[20] = QStringLiteral("  padded  ");

    const QString first = Path(QStringLiteral("first.vd1"));
    ASSERT_TRUE(SaveDataFile(db, first, ui, {.ShowSavingMessage = false}));
    TimelineDatabase again;
    ASSERT_TRUE(LoadDataFile(again, first, ui));
    // Loading sets the selection flags, which db never had, so they are cleared before comparing.
    for (auto& p : again.People) {
        p.Selected = false;
    }
    again.Events[0].Selected = false;
    EXPECT_EQ(again.People, db.People);
    EXPECT_EQ(again.Events, db.Events);
    EXPECT_EQ(again.Groups.Values, db.Groups.Values);
    EXPECT_EQ(again.Nations.Names, db.Nations.Names);
    const QString second = Path(QStringLiteral("second.vd1"));
    ASSERT_TRUE(SaveDataFile(again, second, ui, {.ShowSavingMessage = false}));
    // A second save of what was loaded must match the first byte for byte.
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

TEST_F(DataFileTest, TextsOfEveryLengthRoundTrip) {
    TimelineDatabase db = SmallDataSet();
    // Lengths around 16, 32 and 4096 and beyond 65535, with short ones after the long ones, so a
    // record read after a long one must still come back at its own length.
    const int lengths[] = {0, 1, 7, 15, 16, 17, 31, 32, 33, 4095, 4096, 4097, 40000, 3, 70000, 2};
    for (int length : lengths) {
        PersonRecord p;
        p.Name = QString(length, QLatin1Char('n'));
        p.DescriptionFirst = QString(length, QLatin1Char('d'));
        if (length > 0) {
            // The euro sign inside the name and é at the end of the description put a byte above
            // 0x7F at different places.
            p.Name[length / 2] = QChar(0x20AC);  // a byte above 0x7F somewhere inside
            p.DescriptionFirst[length - 1] = QChar(0x00E9);
        }
        p.Faction = 1;
        p.Occupation = 1;
        db.People.push_back(p);
    }
    const QString first = Path(QStringLiteral("first.vd1"));
    ASSERT_TRUE(SaveDataFile(db, first, ui, {.ShowSavingMessage = false}));
    TimelineDatabase again;
    ASSERT_TRUE(LoadDataFile(again, first, ui));
    ASSERT_EQ(again.People.size(), db.People.size());
    for (size_t i = 0; i < db.People.size(); ++i) {
        EXPECT_EQ(again.People[i].Name, db.People[i].Name) << i;
        EXPECT_EQ(again.People[i].DescriptionFirst, db.People[i].DescriptionFirst) << i;
        EXPECT_EQ(again.People[i].DescriptionRest, db.People[i].DescriptionRest) << i;
    }
    const QString second = Path(QStringLiteral("second.vd1"));
    ASSERT_TRUE(SaveDataFile(again, second, ui, {.ShowSavingMessage = false}));
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

// A byte where the code page differs from Latin-1 (0x80 is the euro sign)
// read right at every place of short lines, and on the line after one.
TEST_F(DataFileTest, CodePageBytesReadRightWhereverTheyStand) {
    TimelineDatabase db = SmallDataSet();
    db.People.clear();
    const QChar euro(0x20AC);
    // 190 people: every length from 1 to 19 with the euro sign at every position, each with a
    // description that starts with it.
    for (int length = 1; length <= 19; ++length) {
        for (int at = 0; at < length; ++at) {
            PersonRecord p;
            p.Name = QString(length, QLatin1Char('n'));
            p.Name[at] = euro;
            p.DescriptionFirst = QString(euro) + QString(at, QLatin1Char('d'));
            p.Faction = 1;
            p.Occupation = 1;
            db.People.push_back(p);
        }
    }
    const QString path = Path(QStringLiteral("euro.vd1"));
    ASSERT_TRUE(SaveDataFile(db, path, ui, {.ShowSavingMessage = false}));
    TimelineDatabase again;
    ASSERT_TRUE(LoadDataFile(again, path, ui));
    ASSERT_EQ(again.People.size(), db.People.size());
    for (size_t i = 0; i < db.People.size(); ++i) {
        EXPECT_EQ(again.People[i].Name, db.People[i].Name) << i;
        EXPECT_EQ(again.People[i].DescriptionFirst, db.People[i].DescriptionFirst) << i;
    }
}

TEST_F(DataFileTest, EveryByteOfTheCodePageComesBackUnchanged) {
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            all += static_cast<char>(b);
        }
    }
    const QByteArray bytes = WithLine(5, all);
    TimelineDatabase db;
    ASSERT_TRUE(Load(db, bytes));
    const QString name = db.People[0].Name;
    EXPECT_EQ(name[0x80 - 3], QChar(0x20AC));  // 0x80 is the euro sign (minus \0, CR, LF)
    EXPECT_EQ(name[0x93 - 3], QChar(0x201C));
    EXPECT_EQ(name[0x81 - 3], QChar(0x0081));  // unassigned: kept as itself
    const QString out = Path(QStringLiteral("out.vd1"));
    ASSERT_TRUE(SaveDataFile(db, out, ui, {.ShowSavingMessage = false}));
    // Saving writes back each byte as read, unassigned ones included.
    EXPECT_EQ(ReadBytes(out), bytes);
}

TEST_F(DataFileTest, LineBreaksInsideFieldsAreFoldedIntoOneBlank) {
    TimelineDatabase db = SmallDataSet();
    // Each CR, LF or CR LF becomes one blank: "Two\r\nlines" gives "Two lines" and "a\rb\n\nc"
    // gives "a b  c".
    db.People[0].Name = QStringLiteral("Two\r\nlines");
    db.People[0].DescriptionFirst = QStringLiteral("a\rb\n\nc");
    db.People[0].DescriptionRest = QStringLiteral("end\r\n");
    db.Groups.Names[1] = QStringLiteral("x\ny");
    const QString out = Path(QStringLiteral("out.vd1"));
    ASSERT_TRUE(SaveDataFile(db, out, ui, {.ShowSavingMessage = false}));
    QByteArray expected = SmallFile();
    expected.replace("Granite\r\n", "Two lines\r\n");
    expected.replace("Sixteenth president\r\n \r\n", "a b  c\r\nend \r\n");
    expected.replace("Wars\r\n", "x y\r\n");
    EXPECT_EQ(ReadBytes(out), expected);
}

TEST_F(DataFileTest, CharacterOutsideTheCodePageRefusesBeforeTouchingTheFile) {
    struct Case {
        std::function<void(TimelineDatabase&)> change;
        const char* message;
    };
    // Each case puts a character the code page lacks into one field; the message names the record
    // or entry and its field, then the character and its code point.
    const Case cases[] = {
        {[](TimelineDatabase& db) { db.People[1].Name = QStringLiteral("\u03a9mega"); },
         "the name of person 2 (\"\u03a9mega\") holds the character \"\u03a9\" (U+03A9)"},
        {[](TimelineDatabase& db) {
             db.Events[0].DescriptionRest = QStringLiteral("smile \U0001F600");
         },
         "the description of event 1 (\"Treaty\") holds the character \"\U0001F600\" (U+1F600)"},
        {[](TimelineDatabase& db) { db.Groups.Names[3] = QStringLiteral("\u0100"); },
         "the name of entry 3 of the groups list holds the character \"\u0100\" (U+0100)"},
    };
    const QString path = Write(QByteArray("the old file\r\n"), QStringLiteral("old.vd1"));
    for (const Case& c : cases) {
        TimelineDatabase db = SmallDataSet();
        c.change(db);
        ScriptedUserInterface quiet;
        EXPECT_FALSE(SaveDataFile(db, path, quiet));
        EXPECT_EQ(
            quiet.Messages(),
            QStringList{QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                        QString::fromUtf8(c.message) +
                        QStringLiteral(", which a data file cannot hold; nothing was saved")});
        EXPECT_EQ(ReadBytes(path), QByteArray("the old file\r\n"));
    }
    // Only the old file is in the folder, so no partial or side file was left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.vd1")});
}

TEST_F(DataFileTest, SaveReplacesAWholeFileOrReportsWhyNot) {
    const QString path = Write(QByteArray(100000, 'x'), QStringLiteral("big.vd1"));
    // A 100000-byte file replaced by a much shorter one must not keep the old tail.
    ASSERT_TRUE(SaveDataFile(SmallDataSet(), path, ui, {.ShowSavingMessage = false}));
    EXPECT_EQ(ReadBytes(path), SmallFile());

    const QString nowhere = Path(QStringLiteral("no/such/folder/out.vd1"));
    // A path under folders that do not exist fails with one message naming it.
    EXPECT_FALSE(SaveDataFile(SmallDataSet(), nowhere, ui, {.ShowSavingMessage = false}));
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(
        ui.Messages()[0].startsWith(QDir::toNativeSeparators(nowhere) + QStringLiteral(": ")))
        << ui.Messages()[0].toStdString();
}

TEST(SavingMessage, ReadsAsTheProgramShowsIt) {
    TimelineDatabase db;
    db.People.resize(12);
    db.Events.resize(5);
    // The path is shown as given, without native separators.
    EXPECT_EQ(SavingMessage(db, QStringLiteral("/data/HIST.VD1")),
              QStringLiteral("Saving /data/HIST.VD1 12 people, 5 events"));
}

// Takes `room` bytes and then fails as a full disk does: a short write first,
// then an error with the system's words.
class FullDevice : public QIODevice {
public:
    // Opens itself write-only at once, so it can be handed straight to WriteDataFile.
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    QByteArray Written;

protected:
    // Write-only device; reading always fails.
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts what fits in the room left and returns that count, so a write crossing the limit is
    // short; once no room is left the next write fails with the system's words. With room 5, a
    // 12-byte write takes 5 and the next returns -1.
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 room = m_room - Written.size();
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = std::min(length, room);
        Written.append(data, static_cast<qsizetype>(taken));
        return taken;
    }

private:
    // Total bytes the device accepts over its life.
    qint64 m_room;
};

TEST(WriteDataFile, EveryWriteIsCheckedAndFailsInTheDevicesWords) {
    TimelineDatabase db;
    ASSERT_TRUE(ParseDataFile(ReadBytes(SourcePath(QStringLiteral("examples/history.vd1"))), db) ==
                std::nullopt);
    const QByteArray whole = EncodeDataFile(db).Bytes;
    const qint64 size = whole.size();
    // Rooms of 0, 5, half the file and one byte short; each must fail, and the device must hold
    // exactly the first room bytes.
    for (const qint64 room : {qint64{0}, qint64{5}, size / 2, size - 1}) {
        FullDevice device(room);
        QString error;
        EXPECT_FALSE(WriteDataFile(db, device, error)) << room;
        EXPECT_EQ(error, QStringLiteral("No space left on device")) << room;
        EXPECT_EQ(device.Written, whole.first(room)) << room;
    }
    // A device of exactly the file's size takes it all and leaves the error empty.
    FullDevice roomy(size);
    QString error;
    EXPECT_TRUE(WriteDataFile(db, roomy, error));
    EXPECT_EQ(roomy.Written, whole);
    EXPECT_EQ(error, QString());
}

TEST(SaveDataFile, FullDiskFailsWithTheSystemsWordsAndKeepsTheOldFile) {
    SmallFileSystem disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const QByteArray old = ReadBytes(SourcePath(QStringLiteral("examples/history.vd1")));
    const QString path = disk.FilePath(QStringLiteral("out.vd1"));
    ASSERT_TRUE(WriteBytes(path, old));
    // A data set larger than any space left below, yet fitting the empty disk.
    TimelineDatabase db;
    ASSERT_TRUE(ParseDataFile(old, db) == std::nullopt);
    const std::vector<PersonRecord> people = db.People;
    // Copies of the example's people are appended until the encoding reaches 400 KiB, more than
    // the largest space left below.
    while (EncodeDataFile(db).Bytes.size() < 400 * 1024) {
        db.People.insert(db.People.end(), people.begin(), people.end());
    }
    // Each pass fills the disk to leave that many bytes; the save must fail with the system's
    // words, keep the old bytes and leave only the filler and the data file.
    for (const qint64 left : {0, 4096, 64 * 1024, 264 * 1024}) {
        ASSERT_TRUE(disk.Fill(left));
        ScriptedUserInterface ui;
        EXPECT_FALSE(SaveDataFile(db, path, ui)) << left;
        EXPECT_EQ(ui.Messages(), QStringList{QDir::toNativeSeparators(path) +
                                             QStringLiteral(": No space left on device")})
            << left;
        EXPECT_EQ(ReadBytes(path), old) << left;
        EXPECT_EQ(disk.Files(), (QStringList{QStringLiteral("filler"), QStringLiteral("out.vd1")}));
    }
    // With room again the same save goes through.
    ASSERT_TRUE(disk.Fill(-1));
    ScriptedUserInterface ui;
    ASSERT_TRUE(SaveDataFile(db, path, ui, {.ShowSavingMessage = false}));
    EXPECT_EQ(ReadBytes(path), EncodeDataFile(db).Bytes);
}

TEST_F(DataFileTest, TextAfterTheLastEntryLoadsWithAWarningAndIsNotSaved) {
    const struct {
        QByteArray after;
        int line;  // where the ignored text starts; 0: no warning
    } cases[] = {
        {"", 0},
        {"\r\n \r\n\t\r\n", 0},
        {"extra\r\n", 274},
        {"\r\n  \r\n-21\r\nMore\r\n 0 \r\n", 276},
        {"<b>x</b>", 274},
    };
    for (const auto& c : cases) {
        ScriptedUserInterface quiet;
        TimelineDatabase db;
        const QString path = Write(SmallFile() + c.after);
        ASSERT_TRUE(LoadDataFile(db, path, quiet)) << c.after.constData();
        const QStringList expected =
            c.line == 0 ? QStringList()
                        : QStringList{QDir::toNativeSeparators(path) +
                                      QStringLiteral(": line %1: warning: text after the last list "
                                                     "entry starts here; it was not loaded and "
                                                     "will not be saved")
                                          .arg(c.line)};
        EXPECT_EQ(quiet.Messages(), expected) << c.after.constData();
        // The statistics window is shown once, warning or not.
        EXPECT_EQ(quiet.Statistics.size(), 1u);
        EXPECT_EQ(db.Nations.Names[2], QStringLiteral("France"));
        const QString out = Path(QStringLiteral("out.vd1"));
        ASSERT_TRUE(SaveDataFile(db, out, quiet, {.ShowSavingMessage = false}));
        EXPECT_EQ(ReadBytes(out), SmallFile());
    }
}

// Folders, a named pipe, devices and symbolic links to them; a link is judged by what it points
// to.
TEST_F(DataFileTest, OnlyRegularFilesAreOpened) {
    const QString folder = Path(QStringLiteral("folder.vd1"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = Path(QStringLiteral("fifo.vd1"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = Path(QStringLiteral("zero.vd1"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString toFolder = Path(QStringLiteral("to-folder.vd1"));
    ASSERT_TRUE(QFile::link(folder, toFolder));
    const std::pair<QString, const char*> cases[] = {
        {folder, "not a file but a folder"},
        {fifo, "not a file but a named pipe"},
        {QStringLiteral("/dev/null"), "not a file but a device"},
        {zero, "not a file but a device"},
        {toFolder, "not a file but a folder"},
    };
    for (const auto& [path, why] : cases) {
        const QString expected =
            QDir::toNativeSeparators(path) + QStringLiteral(": ") + QString::fromLatin1(why);
        TimelineDatabase db = SmallDataSet();
        ScriptedUserInterface quiet;
        EXPECT_FALSE(LoadDataFile(db, path, quiet)) << why;
        EXPECT_EQ(quiet.Messages(), QStringList{expected});
        ExpectSameDataSet(db, SmallDataSet());
        // /dev/null is left out of the save check.
        if (path != QStringLiteral("/dev/null")) {
            ScriptedUserInterface saving;
            EXPECT_FALSE(SaveDataFile(db, path, saving)) << why;
            EXPECT_EQ(saving.Messages(), QStringList{expected});
        }
    }
    // The refused save leaves the pipe in place rather than a regular file.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

TEST_F(DataFileTest, OversizedFileIsRefusedBeforeItIsRead) {
    const QString path = Path(QStringLiteral("huge.vd1"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is one byte over MaxDataFileSize, which the message gives as 512 MiB; the size is
    // rounded up, so it reads 513 MiB.
    ASSERT_TRUE(file.resize(MaxDataFileSize + 1));  // sparse: no disk space taken
    file.close();
    TimelineDatabase db;
    EXPECT_FALSE(LoadDataFile(db, path, ui));
    EXPECT_EQ(ui.Messages(),
              QStringList{QDir::toNativeSeparators(path) +
                          QStringLiteral(": the file holds 513 MiB, more than the 512 MiB a data "
                                         "file can have")});
}

TEST(FileText, DecodesEveryByteOfTheCodePage) {
    // Latin-1 but for 0x80 .. 0x9F; the five bytes the code page leaves
    // unassigned stand for themselves.
    const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QByteArray all;
    QString expected;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        // Bytes outside 0x80..0x9F decode to the code point of the same number.
        expected += QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : static_cast<char16_t>(b));
    }
    EXPECT_EQ(DecodeCp1252(all), expected);
    // and each byte on its own, as a field of its own
    for (int b = 0; b < 256; ++b) {
        // Decoding one byte at a time must give the same characters, so no byte's meaning depends
        // on its neighbours.
        EXPECT_EQ(DecodeCp1252(all.sliced(b, 1)), expected.sliced(b, 1)) << b;
    }
}

}  // namespace
