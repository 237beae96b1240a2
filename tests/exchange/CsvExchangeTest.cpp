/*
 * These tests drive CSV import and export of a timeline data set, with GEDCOM import in a few
 * cases, through real files, the exact bytes written, and the records and list entries read back.
 * They check round trips and the apostrophe guard before formula-like text. They check errors that
 * name line and column and leave the data set unchanged. They also cover reading in pieces, the
 * rule that new list names take only blank unused entries, size and file-kind limits, and
 * selection after an import. Most tests start from Lists(), import through Import(), and compare
 * messages in which the file path reads FILE.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ExchangeTestSupport.h"
#include "core/DataFileTestSupport.h"
#include "exchange/Csv.h"
#include "exchange/Exchange.h"
#include "exchange/Import.h"
#include "exchange/ImportText.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"

namespace {

// Each list's first name sits at entry 1: the export writes faction 2 as Kings and occupation 1 as
// Poet. Entries past the given names are blank. With a capacity of 21 entries (numbers 0 to 20),
// Occupations has entries 3 to 20, eighteen in all, free for new names.
TimelineDatabase Lists() {
    // Entry 3 of Factions is blank between named ones; "Kings" appears twice.
    return MakeDataSet(
        {QStringLiteral("Romans"), QStringLiteral("Kings"), QString(), QStringLiteral("kings")},
        {QStringLiteral("Poet"), QStringLiteral("Ruler")},
        {QStringLiteral("Wars"), QStringLiteral("Science")},
        {QStringLiteral("France"), QStringLiteral("Côte d'Ivoire")});
}

// Imports bytes through a file, as the menu and the batch do.
struct ImportRun {
    bool Ok = false;
    QStringList Messages;
};
// The temporary folder and the file in it are removed when the function returns. Each message is
// copied, and the native form of the path is replaced by FILE, so expected texts do not depend on
// where the folder was made.
ImportRun Import(TimelineDatabase& db, RecordKind kind, const QByteArray& bytes,
                 const QString& name = QStringLiteral("in.csv")) {
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    EXPECT_TRUE(WriteBytes(path, bytes));
    ScriptedUserInterface ui;
    ImportRun run;
    run.Ok = ImportFile(db, kind, path, ui);
    for (QString m : ui.Messages()) {
        run.Messages.append(m.replace(QDir::toNativeSeparators(path), QStringLiteral("FILE")));
    }
    return run;
}

TEST(CsvExchange, PeopleComeBackAsTheyWentOut) {
    TimelineDatabase db = Lists();
    // The records probe edge cases: quotes and commas, the year limits -20000 and 10000, and
    // qualifiers 7 and -3 beyond the named ones. Others have an empty name, surrounding blanks, a
    // year2 before year1, a formula-like name, and faction 4 "kings", which differs from entry 2
    // only by case.
    db.People = {
        APerson(QStringLiteral("Quintus \"the Elder\", of Rome"), -20000, -19990)
            .Qualifiers(Known, Approx)
            .Description(QStringLiteral("Said \"veni\""), QStringLiteral(" "))
            .Faction(1)
            .Occupation(1),
        APerson(QStringLiteral("Zoë Müller"), -44, 10000)
            .Qualifiers(Reign, Reign)
            .Description(QStringLiteral("Première ligne, avec virgule"),
                         QStringLiteral("second; line"))
            .Faction(2)
            .Occupation(2),
        APerson(QString(), 0, 0)
            .Qualifiers(7, -3)
            .Description(QString(), QString())
            .Faction(3)
            .Occupation(1),  // blank entry, odd qualifiers
        APerson(QStringLiteral("  padded  "), 1000, 1000)
            .Qualifiers(Known, Known)
            .Description(QStringLiteral(" "), QStringLiteral("  "))
            .Faction(4)
            .Occupation(2),  // the second of two names alike
        APerson(QStringLiteral("=1+2"), 1500, 1400)
            .Qualifiers(Approx, Known)
            .Description(QStringLiteral("\"\""), QStringLiteral(","))
            .Faction(1)
            .Occupation(2),
    };
    const QByteArray csv = ExportCsv(db, RecordKind::People);

    TimelineDatabase into = Lists();
    const ImportRun run = Import(into, RecordKind::People, csv);
    ASSERT_TRUE(run.Ok) << run.Messages.join(QStringLiteral("\n")).toStdString();
    std::vector<PersonRecord> expected = db.People;
    // Date 1 order, the same years keeping file order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.Year1 < b.Year1; });
    EXPECT_EQ(Unselected(into.People), Unselected(expected));
    // The lists come back unchanged, so no entry was added: each record's faction and occupation
    // was matched to its existing entry, including entry 4 "kings" beside entry 2 "Kings".
    EXPECT_EQ(into.Factions, db.Factions);
    EXPECT_EQ(into.Occupations, db.Occupations);
    EXPECT_EQ(run.Messages, QStringList{QStringLiteral("Imported 5 people from FILE")});
}

TEST(CsvExchange, EventsComeBackAsTheyWentOut) {
    TimelineDatabase db = Lists();
    EventRecord a;
    a.Name = QStringLiteral("Treaty of \"Côte d'Ivoire\"");
    a.Year1 = -500;
    a.Year2 = -450;
    a.Qualifier1 = Approx;
    a.DescriptionFirst = QStringLiteral("line one");
    a.DescriptionRest = QStringLiteral("line two, with \"quotes\"");
    a.Group = 1;
    a.Nation1 = 2;
    a.Nation2 = 0;
    EventRecord b = a;
    b.Name = QString();
    b.Year1 = b.Year2 = 1789;
    b.DescriptionRest = QStringLiteral(" ");
    b.Group = 0;
    b.Nation1 = 5;  // unnamed entry: goes by number
    b.Nation2 = 1;
    db.Events = {a, b};

    TimelineDatabase into = Lists();
    ASSERT_TRUE(Import(into, RecordKind::Events, ExportCsv(db, RecordKind::Events)).Ok);
    EXPECT_EQ(Unselected(into.Events), Unselected(db.Events));
    EXPECT_EQ(into.Groups, db.Groups);
    EXPECT_EQ(into.Nations, db.Nations);
}

TEST(CsvExchange, ExportWritesHeaderWordsAndQuotedDescriptions) {
    TimelineDatabase db = Lists();
    db.People = {APerson(QStringLiteral("Nero"), 37, 68)
                     .Qualifiers(Known, Reign)
                     .Description(QStringLiteral("Emperor"), QStringLiteral("Fiddled, they say"))
                     .Faction(2)
                     .Occupation(2),
                 APerson(QStringLiteral("Ovid"), -43, 17)
                     .Qualifiers(Approx, 9)
                     .Description(QStringLiteral("Poet"), QStringLiteral(" "))
                     .Faction(1)
                     .Occupation(0)};
    // The output has ten columns in a fixed order, with CRLF row ends. The description joins its
    // first line and the rest with CRLF inside quotes. A rest of a single blank is written as the
    // first line alone ("Poet"). Qualifier 9 is written as a number, and occupation 0 gives an
    // empty name with number 0.
    EXPECT_EQ(ExportCsv(db, RecordKind::People),
              QByteArray("name,year1,qualifier1,year2,qualifier2,description,faction,faction_no,"
                         "occupation,occupation_no\r\n"
                         "Nero,37,known,68,reign,\"Emperor\r\nFiddled, they say\",Kings,2,Ruler,"
                         "2\r\n"
                         "Ovid,-43,approx,17,9,Poet,Romans,1,,0\r\n"));
}

// A spreadsheet opening the export must not run a text as a formula: every
// text field that starts like one gets an apostrophe in front, numbers stay
// numbers, and the import takes the apostrophe off again.
TEST(CsvExchange, TextsThatStartLikeFormulasAreWrittenAsText) {
    TimelineDatabase db = Lists();
    // List names are guarded as well as record texts. Entries 5 of Factions and 3 and 4 of
    // Occupations were blank before.
    db.Factions.Names[5] = QStringLiteral("=cmd|' /C calc'!A0");
    db.Occupations.Names[3] = QStringLiteral("@SUM(A1)");
    db.Occupations.Names[4] = QStringLiteral("'-quoted already");
    db.People = {
        APerson(QStringLiteral("=HYPERLINK(\"http://x.example\",\"go\")"), -44, -3)
            .Qualifiers(Known, -3)
            .Description(QStringLiteral("+1"), QStringLiteral("-2"))
            .Faction(5)
            .Occupation(3),
        APerson(QStringLiteral("\tTabbed"), -20, 10)
            .Description(QString(), QStringLiteral("=after a break"))
            .Faction(1)
            .Occupation(4),
        APerson(QStringLiteral("''+two apostrophes"), 0, 1)
            .Description(QStringLiteral("'plain, with \"quotes\""), QStringLiteral(" "))
            .Faction(2)
            .Occupation(1),
        APerson(QStringLiteral("a=1"), 5, 6)
            .Description(QStringLiteral("@"), QStringLiteral(" "))
            .Faction(1)
            .Occupation(2),
    };
    const QByteArray csv = ExportCsv(db, RecordKind::People);
    // A text that starts, after any apostrophes, with =, +, -, @ or a tab gets one more
    // apostrophe: "'-quoted already" becomes "''-quoted already". "'plain" and "a=1" stay as they
    // are. Only the start of the whole field counts: "+1" then "-2" gives "'+1" CRLF "-2". A
    // description whose first line is empty and whose second starts with "=" still gets the
    // apostrophe at the very front.
    EXPECT_EQ(csv,
              QByteArray("name,year1,qualifier1,year2,qualifier2,description,faction,faction_no,"
                         "occupation,occupation_no\r\n"
                         "\"'=HYPERLINK(\"\"http://x.example\"\",\"\"go\"\")\",-44,known,-3,-3,"
                         "\"'+1\r\n-2\",'=cmd|' /C calc'!A0,5,'@SUM(A1),3\r\n"
                         "'\tTabbed,-20,known,10,known,\"'\r\n=after a break\",Romans,1,"
                         "''-quoted already,4\r\n"
                         "'''+two apostrophes,0,known,1,known,\"'plain, with \"\"quotes\"\"\","
                         "Kings,2,Poet,1\r\n"
                         "a=1,5,known,6,known,'@,Romans,1,Ruler,2\r\n"));

    // Export, import, export: the same text.
    TimelineDatabase into = Lists();
    // The target needs the same altered list names, so that the imported faction 5 and occupations
    // 3 and 4 are matched and the second export can equal the first.
    into.Factions = db.Factions;
    into.Occupations = db.Occupations;
    const ImportRun run = Import(into, RecordKind::People, csv);
    ASSERT_TRUE(run.Ok) << run.Messages.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Unselected(into.People), Unselected(db.People));
    // A byte-equal second export shows the import took off exactly the one apostrophe the export
    // had added, no more.
    EXPECT_EQ(ExportCsv(into, RecordKind::People), csv);
}

TEST(CsvExchange, ImportTakesOffOneApostropheBeforeWhatLooksLikeAFormula) {
    const struct {
        QByteArray Field;
        QString Text;
    } cases[] = {
        {"'=1", QStringLiteral("=1")},        {"''-1", QStringLiteral("'-1")},
        {"\"'\tx\"", QStringLiteral("\tx")},  {"'@", QStringLiteral("@")},
        {"'abc", QStringLiteral("'abc")},  // not a formula: kept as written
        {"'", QStringLiteral("'")},           {"''", QStringLiteral("''")},
        {"=1", QStringLiteral("=1")},  // a file made by hand, without the apostrophe
        {"\" '=1\"", QStringLiteral(" '=1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field.toStdString());
        TimelineDatabase db = Lists();
        // The same field fills both the event name and its group column, so one row checks the
        // apostrophe rule for record texts and for list names together.
        const ImportRun run = Import(db, RecordKind::Events,
                                     "name,year1,group\r\n" + c.Field + ",1," + c.Field + "\r\n");
        ASSERT_TRUE(run.Ok) << run.Messages.join(QStringLiteral("\n")).toStdString();
        ASSERT_EQ(db.EventCount(), 1);
        EXPECT_EQ(db.Events[0].Name, c.Text);
        // The group list holds the name without surrounding blanks, so " '=1" stays as the event
        // name but becomes "'=1" as the group. Its apostrophe is kept because a blank, not the
        // apostrophe, starts the field. A lone "'" or "''" is kept, since no formula character
        // follows.
        EXPECT_EQ(db.Groups.Names[static_cast<size_t>(db.Events[0].Group)], c.Text.trimmed());
    }
}

TEST(CsvExchange, ImportFillsWhatTheFileLeavesOut) {
    TimelineDatabase db = Lists();
    // Columns in any order and case, blanks around the header names.
    const QByteArray csv =
        "\xEF\xBB\xBF YEAR1 ,Name,Occupation,faction_no,Description\r\n"
        "1500,Anne,  RULER ,0,\"First\nsecond\rthird\r\nfourth\"\r\n"
        "1510,Bert,Sculptor,2,\r\n"
        "1490,Cleo,,,one line\r\n";
    const ImportRun run = Import(db, RecordKind::People, csv);
    ASSERT_TRUE(run.Ok) << run.Messages.join(QStringLiteral("\n")).toStdString();
    ASSERT_EQ(db.PeopleCount(), 3);
    // The records are ordered by year1, 1490, 1500, 1510, and not in file order (Anne, Bert,
    // Cleo).
    const PersonRecord& cleo = db.People[0];
    const PersonRecord& anne = db.People[1];
    const PersonRecord& bert = db.People[2];
    EXPECT_EQ(cleo.Name, QStringLiteral("Cleo"));
    EXPECT_EQ(anne.Year2, 1500);  // no year2: year1
    EXPECT_EQ(anne.Qualifier1, Known);
    EXPECT_EQ(anne.Faction, 1);     // 0 becomes 1 as on loading
    EXPECT_EQ(anne.Occupation, 2);  // matched without case or blanks
    EXPECT_EQ(anne.DescriptionFirst, QStringLiteral("First"));
    // Each kind of break starts a new line. The first line goes to DescriptionFirst, and the
    // others are joined with single blanks.
    EXPECT_EQ(anne.DescriptionRest, QStringLiteral("second third fourth"));
    EXPECT_EQ(bert.Occupation, 3);  // a new name takes the first blank entry
    // An empty or one-line description gets a rest of one blank, the same form the export writes
    // back as a single line.
    EXPECT_EQ(bert.DescriptionRest, QStringLiteral(" "));
    EXPECT_EQ(db.Occupations.Names[3], QStringLiteral("Sculptor"));
    EXPECT_TRUE(db.Occupations.Included[3]);
    // New names are given entries in file order, not sorted order: Bert's row takes entry 3 for
    // Sculptor before Cleo's row takes entry 4 for Unknown.
    EXPECT_EQ(cleo.Occupation, 4);  // none given: "Unknown", created
    EXPECT_EQ(db.Occupations.Names[4], QStringLiteral("Unknown"));
    EXPECT_EQ(cleo.DescriptionRest, QStringLiteral(" "));
    // The filter covers the new records and all of them are selected.
    EXPECT_EQ(db.FilterStart, 1490);
    EXPECT_EQ(db.FilterEnd, 1510);
    EXPECT_EQ(db.SelectedPeopleCount, 3);
    EXPECT_TRUE(db.DataChanged);
    EXPECT_TRUE(db.PeopleChanged);
    EXPECT_FALSE(db.EventsChanged);
}

TEST(CsvExchange, TextThatIsNotUtf8IsReadAsWindows1252) {
    TimelineDatabase db = Lists();
    // Bytes 0xEB and 0x80 cannot stand in valid UTF-8, so the file is read as Windows-1252, where
    // they are ë and the euro sign.
    ASSERT_TRUE(Import(db, RecordKind::People, "name,year1\r\nZo\xEB \x80,1\r\n").Ok);
    EXPECT_EQ(db.People[0].Name, QStringLiteral("Zoë €"));
}

TEST(CsvExchange, OneStrayByteAnywhereMakesTheWholeFileWindows1252) {
    // Large enough that the check goes piece by piece, with letters of two
    // bytes falling across the ends of pieces.
    QByteArray csv = "name,year1\r\n";
    // Each row is 19 bytes, so 6000 rows make about 114,000 bytes. Every two-byte letter is UTF-8.
    for (int i = 0; i < 6000; ++i) {
        csv += "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m,1\r\n";
    }
    TimelineDatabase db = Lists();
    ASSERT_TRUE(Import(db, RecordKind::People, csv).Ok);
    EXPECT_EQ(db.People.back().Name, QStringLiteral("Zoë Ångström"));

    // A single Windows-1252 byte at the very end switches the whole file. Rows read long before it
    // are then decoded byte by byte, so "ë" (C3 AB) becomes "Ã«".
    csv += "Ren\xE9,2\r\n";
    TimelineDatabase other = Lists();
    ASSERT_TRUE(Import(other, RecordKind::People, csv).Ok);
    EXPECT_EQ(other.People.front().Name, QStringLiteral("ZoÃ« Ã…ngstrÃ¶m"));
    EXPECT_EQ(other.People.back().Name, QStringLiteral("René"));
}

TEST(CsvExchange, EveryErrorNamesLineAndColumnAndChangesNothing) {
    const struct {
        RecordKind Kind;
        QByteArray Csv;
        const char* Message;
    } cases[] = {
        {RecordKind::People, "name,year1,colour\r\n",
         "FILE: line 1: column 3: unknown column \"colour\""},
        {RecordKind::People, "name,year2\r\nA,1\r\n",
         "FILE: line 1: the header row has no year1 column"},
        {RecordKind::People, "name,year1,NAME\r\n", "FILE: line 1: column 3: the column name"},
        {RecordKind::People, "", "FILE: line 1: the file is empty"},
        {RecordKind::People, "name,year1\r\nA,1\r\nB,12.5\r\n",
         "FILE: line 3: column 2: year1 \"12.5\" is not a whole number"},
        {RecordKind::People, "name,year1\r\nA,\r\n", "FILE: line 2: column 2: year1 is empty"},
        {RecordKind::People, "name,year1,year2\r\nA,1,10001\r\n",
         "FILE: line 2: column 3: year2 10001 is outside -20000 .. 10000"},
        {RecordKind::People, "name,year1\r\nA,-20001\r\n",
         "FILE: line 2: column 2: year1 -20001 is outside"},
        {RecordKind::People, "name,year1,qualifier2\r\nA,1,maybe\r\n",
         "FILE: line 2: column 3: qualifier2 \"maybe\" is not known, approx, reign or a number"},
        {RecordKind::Events, "name,year1,nation2_no\r\nA,1,21\r\n",
         "FILE: line 2: column 3: nation2_no \"21\" is not a number from 0 to 20"},
        // A field over several lines: the next row's line is still right.
        {RecordKind::People, "name,year1\r\n\"A\r\nB\r\nC\",1\r\nD,x\r\n",
         "FILE: line 5: column 2: year1 \"x\" is not a whole number"},
        {RecordKind::People, "name,year1\r\nA,1,\r\n",
         "FILE: line 2: column 3: the row has more fields"},
        {RecordKind::People, "name,year1\r\nA\"b,1\r\n", "FILE: line 2: column 1: a quote"},
        {RecordKind::People, "name,year1\r\nA,1\r\n\"B,2\r\n",
         "FILE: line 3: column 1: a quoted field is not closed"},
        {RecordKind::People, "name,year1\r\nA\xC5\x81,1\r\n",
         "FILE: line 2: column 1: the character \xC5\x81 (U+0141) cannot be stored"},
        {RecordKind::Events, "name,year1,description\r\nA,1,\"x\r\n\xE2\x86\x92\"\r\n",
         "FILE: line 2: column 3: the character \xE2\x86\x92 (U+2192)"},
        {RecordKind::Events, "name,year1,nation1\r\nA,1,\xF0\x9F\x8C\x8D\r\n",
         "FILE: line 2: column 3: the character \xF0\x9F\x8C\x8D (U+1F30D) cannot be stored"},
        // Eighteen new names fill the blank entries; the nineteenth finds none.
        {RecordKind::People,
         "name,year1,occupation\r\n"
         "a,1,o1\r\na,1,o2\r\na,1,o3\r\na,1,o4\r\na,1,o5\r\na,1,o6\r\na,1,o7\r\na,1,o8\r\n"
         "a,1,o9\r\na,1,o10\r\na,1,o11\r\na,1,o12\r\na,1,o13\r\na,1,o14\r\na,1,o15\r\n"
         "a,1,o16\r\na,1,o17\r\na,1,o18\r\na,1,o19\r\n",
         "FILE: line 20: column 3: the Occupations list has no free entry left for \"o19\" (a "
         "new name takes an entry that is blank and used by no record); the list editor (Files "
         "> Lists) can free one"},
        // Lines end with CR alone.
        {RecordKind::People, "name,year1\rA,1\r\"B\rC\",2\rD,later\r",
         "FILE: line 5: column 2: year1 \"later\" is not a whole number"},
        {RecordKind::People, "name,year1\r\nA,1\r\n\rB,x\n", "FILE: line 4: column 2: year1 \"x\""},
        // Not a CSV file at all: told before the whole file is taken in as one row.
        {RecordKind::People, QByteArray(200 * 1024, '\0'),
         "FILE: line 1: the first row runs past 65536 bytes: a CSV file starts with a row of "
         "column names"},
    };
    // Each case starts from one selected person, so the unchanged check also covers the records
    // and the selection. Only a prefix of each message is compared, and exactly one message must
    // come.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Csv.toStdString());
        TimelineDatabase db = Lists();
        db.People = {APerson(QStringLiteral("Kept"), 100, 120).Faction(1).Occupation(1)};
        SelectPeople(db);
        const TimelineDatabase before = db;
        const ImportRun run = Import(db, c.Kind, c.Csv);
        EXPECT_FALSE(run.Ok);
        ASSERT_EQ(run.Messages.size(), 1);
        EXPECT_TRUE(run.Messages[0].startsWith(QString::fromUtf8(c.Message)))
            << run.Messages[0].toStdString();
        ExpectSameDataSet(db, before);
    }
}

// A file is read a piece at a time: wherever a piece ends (inside a line, a
// quoted field, a character or between CR and LF), the outcome is the same.
TEST(CsvExchange, PiecesGiveWhatTheWholeTextGives) {
    // The texts cover CRLF, CR-only and LF-only rows, an empty line, a UTF-8 letter, a CR inside a
    // quoted field, an unclosed quote that must fail, and apostrophe-guarded fields. Each is read
    // both as people and as events.
    const QByteArray texts[] = {
        "name,year1,occupation,description\r\nAnne,1500,Poet,\"one\r\ntwo\"\r\n\r\n"
        "Zo\xC3\xAB,1510,Mason,x\r\n",
        "name,year1\rA,1\r\rB,2\r",
        "name,year1\nA,1\n\"B\rC\",2\nD,later\n",
        "name,year1\r\nA,1\r\n\"B,2\r\n",
        "name,year1,group\r\n'=1,1,'@x\r",
    };
    for (const QByteArray& text : texts) {
        for (const RecordKind kind : {RecordKind::People, RecordKind::Events}) {
            SCOPED_TRACE(text.toStdString());
            const TimelineDatabase db = Lists();
            const ImportOutcome whole = ReadCsv(text, db, kind);
            // Every piece size from one byte to the whole text is tried, so every split position
            // between two bytes occurs at least once.
            for (qsizetype size = 1; size <= text.size(); ++size) {
                SCOPED_TRACE(size);
                // The UTF-8 verdict is taken over the whole text and given to the reader at the
                // start. As the stray-byte test shows, one byte anywhere decides the decoding of
                // every row.
                CsvPieceReader reader(db, kind, IsValidUtf8(text), 4);
                for (qsizetype at = 0; at < text.size(); at += size) {
                    // Add returning false ends the feeding, as the caller does after an error.
                    // Finish is still called, and its outcome must match the whole read, error
                    // text included.
                    if (!reader.Add(
                            QByteArrayView(text).sliced(at, std::min(size, text.size() - at)))) {
                        break;
                    }
                }
                const ImportOutcome pieces = reader.Finish();
                EXPECT_EQ(pieces.Error, whole.Error);
                ASSERT_EQ(pieces.Batch.has_value(), whole.Batch.has_value());
                if (whole.Batch) {
                    EXPECT_EQ(pieces.Batch->People, whole.Batch->People);
                    EXPECT_EQ(pieces.Batch->Events, whole.Batch->Events);
                    EXPECT_EQ(pieces.Batch->Occupations, whole.Batch->Occupations);
                    EXPECT_EQ(pieces.Batch->Groups, whole.Batch->Groups);
                }
            }
        }
    }
}

TEST(CsvExchange, PersonWithoutOccupationFailsWhenNoEntryIsLeft) {
    TimelineDatabase db = Lists();
    // Entries 1 to CategoryCapacity - 1 all get names, none of them "Unknown", so no blank entry
    // is left for a person without an occupation.
    for (int k = 1; k < CategoryCapacity; ++k) {
        db.Occupations.Names[static_cast<size_t>(k)] = QStringLiteral("O%1").arg(k);
    }
    const TimelineDatabase before = db;
    const ImportRun run = Import(db, RecordKind::People, "name,year1\r\nA,1\r\n");
    EXPECT_FALSE(run.Ok);
    // The file has two columns: the message names none.
    EXPECT_EQ(run.Messages.value(0),
              QStringLiteral("FILE: line 2: the person has no occupation and so goes to "
                             "\"Unknown\", but the Occupations list has no entry of that name "
                             "and no free entry left for it (an entry that is blank and used by "
                             "no record); the list editor (Files > Lists) can free one"));
    ExpectSameDataSet(db, before);
}

// New names and "Unknown" against the example data set, whose twenty
// occupations are all named and all used but Architect (17).
TEST(CsvExchange, NewNamesTakeOnlyEntriesThatAreBlankAndUnused) {
    const QByteArray banker = "name,year1,occupation\r\nBanker Bob,1500,Banker\r\n";
    const QByteArray noOccupation = "name,year1,year2\r\nNobody,1500,1510\r\n";
    const QByteArray gedcom =
        "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Nobody /Known/\r\n1 BIRT\r\n"
        "2 DATE 1500\r\n0 TRLR\r\n";
    const QByteArray gedcomBanker =
        "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Nobody /Known/\r\n1 OCCU Banker\r\n"
        "1 BIRT\r\n2 DATE 1500\r\n0 TRLR\r\n";
    const QString full = QStringLiteral(
        " (a new name takes an entry that is blank and used by no record); the list editor "
        "(Files > Lists) can free one");
    const QString unknown = QStringLiteral(
        "the person has no occupation and so goes to \"Unknown\", but the Occupations list has "
        "no entry of that name and no free entry left for it (an entry that is blank and used "
        "by no record); the list editor (Files > Lists) can free one");
    const struct {
        const char* What;
        std::vector<int> Blanked;  // occupations made blank first
        QString Renamed17;         // a new name for Architect, when given
        const char* File;
        QByteArray Bytes;
        QString Message;  // the error, or empty when the import succeeds
        int Entry;        // the imported person's occupation
        QString Name;     // and its name afterwards
    } cases[] = {
        {"Avicenna's entry is blank but used",
         {15},
         {},
         "in.csv",
         banker,
         QStringLiteral("FILE: line 2: column 3: the Occupations list has no free entry left "
                        "for \"Banker\"") +
             full,
         0,
         {}},
        {"an unused blank entry", {15, 17}, {}, "in.csv", banker, {}, 17, QStringLiteral("Banker")},
        {"a later row takes the unused entry by number",
         {15, 17},
         {},
         "in.csv",
         "name,year1,occupation,occupation_no\r\nBanker Bob,1500,Banker,\r\nAnon,1501,,17\r\n",
         QStringLiteral("FILE: line 2: column 3: the Occupations list has no free entry left "
                        "for \"Banker\"") +
             full,
         0,
         {}},
        {"a blank entry named by number",
         {15},
         {},
         "in.csv",
         "name,year1,occupation_no\r\nBanker Bob,1500,15\r\n",
         {},
         15,
         {}},
        {"no occupation column, no free entry",
         {},
         {},
         "in.csv",
         noOccupation,
         QStringLiteral("FILE: line 2: ") + unknown,
         0,
         {}},
        {"no occupation column, an entry named unknown",
         {},
         QStringLiteral("UNKNOWN"),
         "in.csv",
         noOccupation,
         {},
         17,
         QStringLiteral("UNKNOWN")},
        {"no occupation column, a free entry",
         {17},
         {},
         "in.csv",
         noOccupation,
         {},
         17,
         QStringLiteral("Unknown")},
        {"GEDCOM, no free entry",
         {},
         {},
         "in.ged",
         gedcom,
         QStringLiteral("FILE: line 3: ") + unknown,
         0,
         {}},
        {"GEDCOM, a free entry", {17}, {}, "in.ged", gedcom, {}, 17, QStringLiteral("Unknown")},
        {"GEDCOM, a new occupation",
         {15},
         {},
         "in.ged",
         gedcomBanker,
         QStringLiteral("FILE: line 5: the Occupations list has no free entry left for "
                        "\"Banker\"") +
             full,
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TimelineDatabase db;
        ScriptedUserInterface loading;
        // Each case loads the example data set afresh, so blanking and renaming from one case
        // never reach the next.
        ASSERT_TRUE(LoadDataFile(db, SourcePath(QStringLiteral("examples/history.vd1")), loading));
        for (const int entry : c.Blanked) {
            db.Occupations.Names[static_cast<size_t>(entry)].clear();
        }
        if (!c.Renamed17.isEmpty()) {
            db.Occupations.Names[17] = c.Renamed17;
        }
        const TimelineDatabase before = db;
        const ImportRun run = Import(db, RecordKind::People, c.Bytes, QString::fromLatin1(c.File));
        if (!c.Message.isEmpty()) {
            EXPECT_FALSE(run.Ok);
            EXPECT_EQ(run.Messages, QStringList{c.Message});
            ExpectSameDataSet(db, before);
            continue;
        }
        ASSERT_TRUE(run.Ok) << run.Messages.join(u'\n').toStdString();
        // Avicenna must keep entry 15 in every case. Renaming or taking entries must never move an
        // existing record.
        for (const PersonRecord& p : db.People) {
            if (p.Name == u"Avicenna") {
                EXPECT_EQ(p.Occupation, 15);
            }
            if (p.Name == u"Banker Bob" || p.Name == u"Nobody Known" || p.Name == u"Nobody") {
                EXPECT_EQ(p.Occupation, c.Entry);
            }
        }
        EXPECT_EQ(db.Occupations.Names[static_cast<size_t>(c.Entry)], c.Name);
        // Apart from the entry the person took, no occupation name may change, which shows no
        // other blank entry was filled.
        for (size_t k = 1; k < CategoryCapacity; ++k) {
            if (k != static_cast<size_t>(c.Entry)) {
                EXPECT_EQ(db.Occupations.Names[k], before.Occupations.Names[k]) << k;
            }
        }
    }
}

TEST(CsvExchange, MergingGivesWhatOneBackwardPassPerRecordGives) {
    // Years repeat within the existing records, within the new ones and across.
    std::vector<PersonRecord> existing;
    for (int i = 0; i < 40; ++i) {
        // Existing years are 0, 0, 0, 10, 10, 10, up to 130 for i = 39. New years from ((i * 37) %
        // 17) * 10 - 20 run from -20 to 140. New records therefore land before, among and after
        // the existing ones, often on equal years.
        existing.push_back(
            APerson(QStringLiteral("old %1").arg(i), (i / 3) * 10, 0).Faction(1).Occupation(1));
    }
    std::vector<PersonRecord> added;
    for (int i = 0; i < 60; ++i) {
        added.push_back(APerson(QStringLiteral("new %1").arg(i), ((i * 37) % 17) * 10 - 20, 0)
                            .Faction(1)
                            .Occupation(1));
    }
    TimelineDatabase merged;
    merged.People = existing;
    AppendPeopleInOrder(merged, added);
    TimelineDatabase literal;
    literal.People = existing;
    AppendPeopleOneByOne(literal, added);
    EXPECT_EQ(merged.People, literal.People);
    EXPECT_EQ(merged.SelectedPeopleCount, literal.SelectedPeopleCount);

    // Into an empty data set the new records are ordered where they stand.
    TimelineDatabase emptyMerged;
    AppendPeopleInOrder(emptyMerged, added);
    TimelineDatabase emptyLiteral;
    AppendPeopleOneByOne(emptyLiteral, added);
    EXPECT_EQ(emptyMerged.People, emptyLiteral.People);
    EXPECT_EQ(emptyMerged.SelectedPeopleCount, emptyLiteral.SelectedPeopleCount);

    // Out of order already (a hand-edited file): the records go in one by one.
    std::swap(existing[3], existing[30]);
    merged.People = existing;
    AppendPeopleInOrder(merged, added);
    literal.People = existing;
    AppendPeopleOneByOne(literal, added);
    EXPECT_EQ(merged.People, literal.People);
}

// An import must not make a data file the program then refuses to open.
TEST(CsvExchange, AnImportThatWouldMakeTheDataFileTooLargeIsRefused) {
    // Just below the largest data file: the records share one description,
    // so that the test needs little memory.
    const QString page(64 * 1024, QLatin1Char('x'));
    TimelineDatabase db = Lists();
    // The descriptions come to 8180 × 65,536 bytes, about 511.25 MiB, just below the 512 MiB
    // limit.
    db.People.assign(8180, APerson(QStringLiteral("Scribe"), 1500, 1550)
                               .Description(page, QStringLiteral(" "))
                               .Faction(1)
                               .Occupation(1));
    SelectPeople(db);
    const TimelineDatabase before = db;
    // An empty batch gives the saved size as it stands. It must be under the limit so that the
    // refusal below comes from the new record alone.
    ImportBatch nothing = StartBatch(db);
    ASSERT_LT(SavedSizeAfterImport(db, nothing), MaxDataFileSize);

    const QByteArray csv =
        "name,year1,description\r\nLast,1600," + QByteArray(512 * 1024, 'y') + "\r\n";
    const ImportRun run = Import(db, RecordKind::People, csv);
    EXPECT_FALSE(run.Ok);
    EXPECT_EQ(run.Messages, QStringList{QStringLiteral(
                                "FILE: with these records the data file would hold more than "
                                "the 512 MiB a data file can have; nothing was imported")});
    ExpectSameDataSet(db, before);

    // A small one still comes in.
    EXPECT_TRUE(Import(db, RecordKind::People, "name,year1\r\nLast,1600\r\n").Ok);
}

// The size counted before an import is the size of the file saved after it.
TEST(CsvExchange, TheSizeCountedIsTheSizeSaved) {
    TimelineDatabase db = Lists();
    for (int i = 0; i < 120; ++i) {
        db.People.push_back(APerson(QStringLiteral("Person %1").arg(i), 1000 + i % 7, 1100)
                                .Faction(1)
                                .Occupation(1));
    }
    QByteArray csv = "name,year1,occupation,description\r\n";
    for (int i = 0; i < 900; ++i) {
        csv += "New " + QByteArray::number(i) + "," + QByteArray::number(990 + i % 30) +
               ",Mason,\"First\r\nsecond\"\r\n";
    }
    ImportOutcome outcome = ReadCsv(csv, db, RecordKind::People);
    ASSERT_TRUE(outcome.Batch);
    const TimelineDatabase before = db;
    const qint64 counted = SavedSizeAfterImport(db, *outcome.Batch);
    // Counting the size must leave the records as they were, so the count can be taken before the
    // user confirms.
    EXPECT_EQ(db.People, before.People);  // as it was, once counted
    ApplyImport(db, std::move(*outcome.Batch));
    EXPECT_EQ(counted, EncodeDataFile(db).Bytes.size());
}

TEST(CsvExchange, AnImportTooLargeToNumberItsLinesIsRefusedUnread) {
    for (const QString& name : {QStringLiteral("huge.csv"), QStringLiteral("huge.ged")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit is reported as 1025 MiB against 1024 MiB, so the size in the
        // message is rounded up. The same refusal holds for .csv and .ged files.
        ASSERT_TRUE(file.resize(MaxImportFileSize + 1));  // sparse: no disk space taken
        file.close();
        TimelineDatabase db = Lists();
        const TimelineDatabase before = db;
        ScriptedUserInterface ui;
        EXPECT_FALSE(ImportFile(db, RecordKind::People, path, ui));
        EXPECT_EQ(ui.Messages(),
                  QStringList{QDir::toNativeSeparators(path) +
                              QStringLiteral(": the file holds 1025 MiB, more than the 1024 MiB "
                                             "an import can read")});
        ExpectSameDataSet(db, before);
    }
}

TEST(CsvExchange, AnImportFromWhatIsNotAFileIsRefusedUnopened) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    // A named pipe would block an open until something writes to it, and /dev/zero never ends.
    // Both must be recognised and refused before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* why;
    } cases[] = {{fifo, "not a file but a named pipe"},
                 {dir.path(), "not a file but a folder"},
                 {QStringLiteral("/dev/zero"), "not a file but a device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TimelineDatabase db = Lists();
        const TimelineDatabase before = db;
        ScriptedUserInterface ui;
        EXPECT_FALSE(ImportFile(db, RecordKind::People, c.path, ui));
        EXPECT_EQ(ui.Messages(), QStringList{QDir::toNativeSeparators(c.path) +
                                             QStringLiteral(": ") + QString::fromLatin1(c.why)});
        ExpectSameDataSet(db, before);
    }
}

TEST(CsvExchange, ExportFileFailsOnAFolderThatIsNotThere) {
    TimelineDatabase db = Lists();
    ScriptedUserInterface ui;
    EXPECT_FALSE(
        ExportCsvFile(db, RecordKind::People, QStringLiteral("/nonexistent/dir/x.csv"), ui));
    ASSERT_EQ(ui.Messages().size(), 1);
    // The message must start with the path as given, followed by a colon. The rest comes from the
    // system and is not compared.
    EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("/nonexistent/dir/x.csv: ")));
}

TEST(CsvExchange, AnImportSelectsByTheSpanRuleChosenBefore) {
    // The user chose "at any time within" 1600 .. 1700 in Select...: a person
    // and an event reaching into the span from outside are selected, one wholly
    // before it is not. The import selects again by the same rule, as the
    // Select window still shows it.
    TimelineDatabase db = Lists();
    db.People = {APerson(QStringLiteral("Before"), 1400, 1450).Faction(1).Occupation(1),
                 APerson(QStringLiteral("Reaching in"), 1590, 1610).Faction(1).Occupation(1)};
    db.Events = {AnEvent(QStringLiteral("Reaching out"), 1690, 1720).Group(1).Nations(1, 0)};
    SelectionChoice choice = CurrentChoice(db);
    choice.FilterStart = 1600;
    choice.FilterEnd = 1700;
    choice.Rule = SpanRule::AnyTimeWithin;
    ApplyChoice(db, choice);
    // With "at any time within", Reaching in (1590 to 1610) and the event (1690 to 1720) overlap
    // the span and are selected, while Before is not.
    ASSERT_EQ(db.SelectedPeopleCount, 1);
    ASSERT_EQ(db.SelectedEventCount, 1);

    const ImportRun run = Import(db, RecordKind::People,
                                 "Name,Year1,Year2,Occupation\r\nNewcomer,1650,1660,Poet\r\n");
    ASSERT_TRUE(run.Ok) << run.Messages.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(db.FilterRule, SpanRule::AnyTimeWithin);
    EXPECT_EQ(db.FilterStart, 1600);
    EXPECT_EQ(db.FilterEnd, 1700);
    ASSERT_EQ(db.PeopleCount(), 3);
    // After the import, people are ordered by year1: Before (1400), Reaching in (1590), Newcomer
    // (1650). Newcomer's 1650 to 1660 lies in the span, which makes two selected people.
    EXPECT_FALSE(db.People[0].Selected);
    EXPECT_TRUE(db.People[1].Selected) << "re-selected wholly within";
    EXPECT_TRUE(db.People[2].Selected);
    EXPECT_EQ(db.SelectedPeopleCount, 2);
    EXPECT_TRUE(db.Events[0].Selected) << "re-selected wholly within";
    EXPECT_EQ(db.SelectedEventCount, 1);
}

}  // namespace
