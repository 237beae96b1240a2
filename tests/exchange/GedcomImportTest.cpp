/*
 * Tests GEDCOM people import at two levels. ReadGedcomYear turns a single DATE value into a year
 * with an approximate flag. ImportFile reads a whole file into a data set built by MakeDataSet,
 * and each run's messages are collected by a ScriptedUserInterface and checked word for word. The
 * end-to-end case checks the merged records, the new occupations, the widened filter and the
 * report. The refusal cases check that a rejected file leaves the data set exactly as it was.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExchangeTestSupport.h"
#include "core/DataFileTestSupport.h"
#include "exchange/Exchange.h"
#include "exchange/Gedcom.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"

namespace {

// The expected results set these rules. ABT, EST, CAL, BEF, AFT, BET, FROM and TO mark the year
// approximate, while INT does not. A range gives its first year unless only TO is present. A dual
// year such as 1749/50 gives the first part. BC and B.C. make the year negative. Julian and
// Gregorian calendar escapes are accepted, and other calendars give nothing. Out-of-range numbers
// give nothing. Digits from other scripts are read as digits, giving 1749 and -1700.
TEST(GedcomImport, DatesGiveTheirYear) {
    const struct {
        const char* Date;
        int Year;  // 0: no usable year
        bool Approx;
    } cases[] = {
        {"21 MAR 1685", 1685, false},
        {"MAR 1685", 1685, false},
        {"1685", 1685, false},
        {"abt 1700", 1700, true},
        {"EST 1700", 1700, true},
        {"CAL 1700", 1700, true},
        {"BEF 3 JAN 1700", 1700, true},
        {"AFT 1700", 1700, true},
        {"BET 1700 AND 1710", 1700, true},
        {"FROM 1700 TO 1710", 1700, true},
        {"FROM 1700", 1700, true},
        {"TO 1710", 1710, true},
        {"INT 1700 (about the time of the flood)", 1700, false},
        {"11 FEB 1749/50", 1749, false},
        {"44 B.C.", -44, false},
        {"1 BC", -1, false},
        {"ABT 500 B.C.", -500, true},
        {"@#DJULIAN@ 1 JAN 1600", 1600, false},
        {"BET @#DJULIAN@ 1600 AND @#DGREGORIAN@ 1610", 1600, true},
        {"@#DHEBREW@ 5445", 0, false},
        {"@#DFRENCH R@ 1 VEND 3", 0, false},
        {"(unknown)", 0, false},
        {"", 0, false},
        {"MAR", 0, false},
        {"1 JAN", 0, false},  // a day and a month: no year
        {"ABT 12 DEC", 0, false},
        {"BET 1 JAN AND 1700", 0, false},
        {"12000", 0, false},
        {"20001 BC", 0, false},
        {"1234567890123", 0, false},
        {"1 JAN \u0661\u0667\u0664\u0669", 1749, false},
        {"ABT \uFF11\uFF17\uFF10\uFF10 BC", -1700, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Date);
        const auto year = ReadGedcomYear(QString::fromUtf8(c.Date));
        if (c.Year == 0) {
            EXPECT_FALSE(year.has_value());
            continue;
        }
        ASSERT_TRUE(year.has_value());
        EXPECT_EQ(year->Year, c.Year);
        EXPECT_EQ(year->Approx, c.Approx);
    }
}

// The data set starts with one person in faction 1 and occupation 1, and a filter of 1700 to 1760
// already applied. The expected list shows the five imported people merged with that person in
// order of first year. New occupation names fill the empty slots 2 and 3. The filter start widens
// to -63, the earliest year, and all six people end up selected.
TEST(GedcomImport, FamilyFileEndToEnd) {
    TimelineDatabase db =
        MakeDataSet({QStringLiteral("Europe")}, {QStringLiteral("Organist")}, {}, {});
    db.People = {APerson("Already here", 1700, 1760).Faction(1).Occupation(1)};
    db.FilterStart = 1700;
    db.FilterEnd = 1760;
    SelectPeople(db);
    ScriptedUserInterface ui;
    const QString path = SourcePath(QStringLiteral("tests/exchange/data/family.ged"));
    ASSERT_TRUE(ImportFile(db, RecordKind::People, path, ui));

    const std::vector<PersonRecord> expected = {
        APerson("Old Ruler", -63, 14)
            .Description(QStringLiteral("Rome, Latium"), QStringLiteral(" "))
            .Faction(1)
            .Occupation(3),
        APerson("Maria Barbara Marlowe", 1684, 1720)
            .Qualifiers(Approx, Approx)
            .Description(QStringLiteral("Gehren"), QStringLiteral(" "))
            .Faction(1)
            .Occupation(1),
        APerson("Johann Sebastian Marlowe", 1685, 1750)
            .Description(QStringLiteral("Eisenach, Thuringia"), QStringLiteral("Leipzig, Sax"))
            .Faction(1)
            .Occupation(1),
        APerson("Already here", 1700, 1760).Faction(1).Occupation(1),
        APerson("Wilhelm Friedemann Marlowe", 1710, 1710)
            .Qualifiers(Known, Approx)
            .Faction(1)
            .Occupation(2),
        APerson("Carl Philipp Emanuel Marlowe", 1788, 1788)
            .Qualifiers(Approx, Approx)
            .Description(QString(), QStringLiteral("Hamburg"))
            .Faction(1)
            .Occupation(3),
    };
    // Unselected clears the Selected flag on both sides, so the records are compared without it,
    // while the selection count is checked on its own line.
    EXPECT_EQ(Unselected(db.People), Unselected(expected));
    EXPECT_EQ(db.Occupations.Names[2], QStringLiteral("Composer and teacher"));
    EXPECT_EQ(db.Occupations.Names[3], QStringLiteral("Unknown"));
    EXPECT_EQ(db.SelectedPeopleCount, 6);
    EXPECT_EQ(db.FilterStart, -63);
    EXPECT_TRUE(db.DataChanged);
    // A single message carries the imported count, the native path and every skipped person with
    // the line of their record.
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(ui.Messages()[0],
              QDir::toNativeSeparators(path).prepend(QStringLiteral("Imported 5 people from ")) +
                  QStringLiteral("\nSkipped 2 (no usable birth, christening, death or burial "
                                 "date): line 50: Anonymous Child; line 54: Nobody"));
}

// Each case writes its bytes to a fresh file, and the import must fail with one message. That
// message starts with the native path, then the line where the problem was found.
// ExpectSameDataSet compares the result with the copy taken before the import, so a refusal
// partway through the file must leave no records, names or flags behind. In the last case the
// quoted name has its surname slashes removed.
TEST(GedcomImport, RefusalsNameTheLineAndChangeNothing) {
    const struct {
        QByteArray Bytes;
        const char* Message;
    } cases[] = {
        {"0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 BIRT\r\n2 DATE 1700\r\n0 TRLR\r\n",
         "line 2: the file is in the ANSEL character set"},
        {QByteArray("\xFF\xFE"
                    "0\0 \0H\0E\0A\0D\0",
                    14),
         "line 1: the file is in UTF-16"},
        {"0 HEAD\r\n1 CHAR UNICODE\r\n", "line 2: the file is in UTF-16"},
        {"0 HEAD\r\n1 CHAR IBMPC\r\n", "line 2: the character set \"IBMPC\" cannot be read"},
        {"0 HEAD\r\n0 @I1@ INDI\r\nNAME without a level\r\n",
         "line 3: \"NAME without a level\" is not a GEDCOM line"},
        {"0 HEAD\r\n12345678901234 NAME x\r\n",
         "line 2: \"12345678901234 NAME x\" is not a GEDCOM line"},
        {"0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Bad \xC3\r\n", "line 3: the text is not valid UTF-8"},
        {"0 HEAD\n0 @I1@ INDI\n1 NAME \xE7\x8E\x8B /Wei/\n1 BIRT\n2 DATE 1700\n0 TRLR\n",
         "line 2: \"\xE7\x8E\x8B Wei\": the character \xE7\x8E\x8B (U+738B) cannot be stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        TimelineDatabase db = MakeDataSet({}, {QStringLiteral("Poet")}, {}, {});
        const TimelineDatabase before = db;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tree.ged"));
        ASSERT_TRUE(WriteBytes(path, c.Bytes));
        ScriptedUserInterface ui;
        EXPECT_FALSE(ImportFile(db, RecordKind::People, path, ui));
        ASSERT_EQ(ui.Messages().size(), 1);
        const QString prefix = QDir::toNativeSeparators(path) + QStringLiteral(": ");
        EXPECT_TRUE(ui.Messages()[0].startsWith(prefix + QString::fromUtf8(c.Message)))
            << ui.Messages()[0].toStdString();
        ExpectSameDataSet(db, before);
    }
}

// Only the outcome is checked here: the import returns false and no event is added. The message
// text is not examined.
TEST(GedcomImport, AGedcomFileCannotBeImportedAsEvents) {
    TimelineDatabase db = MakeDataSet({}, {}, {}, {});
    ScriptedUserInterface ui;
    EXPECT_FALSE(ImportFile(db, RecordKind::Events,
                            SourcePath(QStringLiteral("tests/exchange/data/family.ged")), ui));
    EXPECT_TRUE(db.Events.empty());
}

}  // namespace
