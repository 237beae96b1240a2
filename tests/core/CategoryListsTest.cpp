/*
 * Checks the helpers behind the category list editor: validation of a typed entry name and value,
 * counts of the records that use each entry number, the wording of such a count, writing an edited
 * copy of the four lists back into a data set, and the choice of a default entry. Sample builds
 * the data set shared by the counting and applying tests, entry numbers outside the lists
 * included.
 */
#include <gtest/gtest.h>

#include "core/CategoryLists.h"
#include "core/DataFile.h"
#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"

// Lets failure messages show a QString as quoted text instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

TEST(CategoryListsTest, NamesMustBeOneLineOfTheFilesCodePage) {
    const struct {
        const char* name;     // UTF-8
        const char* refusal;  // empty: accepted; otherwise a part of the message
    } cases[] = {
        {"Poet", ""},
        {"", ""},
        {"  Caf\xc3\xa9 \xe2\x82\xac 1 ",
         ""},  // accented letters and the euro sign are in the code page
        {"Poet\nLaureate", "one line"},
        {"Poet\r", "one line"},
        {"\xce\xa9mega", "\xe2\x80\x9c\xce\xa9\xe2\x80\x9d (U+03A9)"},
        {"Smile \xf0\x9f\x98\x80", "(U+1F600)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = CheckEntryName(QString::fromUtf8(c.name));
        // An empty refusal means the name must be accepted; otherwise the problem text must
        // contain it, so the message names the offending character and its code point.
        if (*c.refusal == '\0') {
            EXPECT_FALSE(problem.has_value());
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_TRUE(problem->contains(QString::fromUtf8(c.refusal))) << problem->toStdString();
        }
    }
}

// Accepted values span -32768 to 32767 with surrounding blanks allowed; 32768, fractions, empty
// text and letters are refused.
TEST(CategoryListsTest, ValuesAreWholeSixteenBitNumbers) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},    {" -5 ", -5}, {"32767", 32767}, {"-32768", -32768},
        {"32768", {}}, {"1.5", {}},  {"", {}},         {"x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The 99 shows that a refused value leaves the output untouched, while an accepted one
        // overwrites it.
        int value = 99;
        const auto problem = CheckEntryValue(QString::fromLatin1(c.text), &value);
        EXPECT_EQ(!problem.has_value(), c.value.has_value());
        EXPECT_EQ(value, c.value.value_or(99));
    }
}

// Every entry of the four lists is included, six people all use faction 1, four events all use
// group 4, and only occupation 3 and nation 2 carry names.
TimelineDatabase Sample() {
    TimelineDatabase db;
    db.Occupations.Names[3] = QStringLiteral("Poet");
    db.Nations.Names[2] = QStringLiteral("Gaul");
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->IncludeEveryEntry();
    }
    const int occupations[] = {3, 3, 0, 20, 25, -1};  // the last two only a hand-made file has
    for (const int o : occupations) {
        db.People.push_back(APerson().Occupation(o).Faction(1));
    }
    // The pairs cover one nation named twice, each order of two different nations, and none.
    const struct { int n1, n2; } nations[] = {{2, 2}, {2, 5}, {5, 2}, {0, 0}};
    for (const auto& n : nations) {
        db.Events.push_back(AnEvent().Nations(n.n1, n.n2).Group(4));
    }
    return db;
}

TEST(CategoryListsTest, CountsTheRecordsUsingEachEntry) {
    const TimelineDatabase db = Sample();
    const auto occupations = CountUses(db, CategoryKind::Occupations);
    EXPECT_EQ(occupations[0], 1);
    EXPECT_EQ(occupations[3], 2);
    EXPECT_EQ(occupations[20], 1);
    // All six people use faction 1 and all four events use group 4, whatever their other numbers.
    EXPECT_EQ(CountUses(db, CategoryKind::Factions)[1], 6);
    EXPECT_EQ(CountUses(db, CategoryKind::Groups)[4], 4);
    // Nation 2 appears in the first three events, nation 5 in the second and third, and nation 0
    // only in the fourth, counted once though named twice.
    const auto nations = CountUses(db, CategoryKind::Nations);
    EXPECT_EQ(nations[2], 3);  // an event naming Gaul twice counts once
    EXPECT_EQ(nations[5], 2);
    EXPECT_EQ(nations[0], 1);

    // The second argument is the count and the third the entry number; the noun follows the list
    // kind and the count, so 1 with a faction gives "1 person uses", and a blank name falls back
    // to "entry 7".
    EXPECT_EQ(UsesText(CategoryKind::Occupations, 12, 3, QStringLiteral("Poet")),
              QStringLiteral("12 people use Poet"));
    EXPECT_EQ(UsesText(CategoryKind::Factions, 1, 3, QStringLiteral("Whig")),
              QStringLiteral("1 person uses Whig"));
    EXPECT_EQ(UsesText(CategoryKind::Nations, 3, 2, QStringLiteral("Gaul")),
              QStringLiteral("3 events use Gaul"));
    EXPECT_EQ(UsesText(CategoryKind::Groups, 1, 7, QString()),
              QStringLiteral("1 event uses entry 7"));
}

TEST(CategoryListsTest, ApplyingChangesNamesAndValuesOnlyAndMarksWhatIsStale) {
    TimelineDatabase db = Sample();
    db.Nations.Included[2] = false;
    const TimelineDatabase before = db;

    // ListsOf orders the lists so that index 1 is occupations and index 3 nations, as the edits
    // below show.
    CategoryLists edited = ListsOf(db);
    // An unchanged copy returns false and raises no change flag.
    EXPECT_FALSE(ApplyCategoryLists(db, edited));
    EXPECT_FALSE(db.DataChanged || db.PeopleChanged || db.EventsChanged);

    edited[1].Names[3] = QStringLiteral("Bard");
    edited[1].Values[3] = -7;
    edited[1].Included[3] = false;  // not the editor's to change
    // Occupations belong to people, so only PeopleChanged is raised along with DataChanged.
    EXPECT_TRUE(ApplyCategoryLists(db, edited));
    EXPECT_TRUE(db.DataChanged);
    EXPECT_TRUE(db.PeopleChanged);
    EXPECT_FALSE(db.EventsChanged);
    EXPECT_EQ(db.Occupations.Names[3], QStringLiteral("Bard"));
    EXPECT_EQ(db.Occupations.Values[3], -7);
    EXPECT_EQ(db.Occupations.Included, before.Occupations.Included);
    EXPECT_EQ(db.People, before.People);  // records keep their entry numbers

    // Clearing a nation's name counts as a change and marks events, because nations belong to
    // events.
    edited[3].Names[2].clear();
    EXPECT_TRUE(ApplyCategoryLists(db, edited));
    EXPECT_TRUE(db.EventsChanged);
    // Included[2] was set false on db before copying, and it stays so after applying.
    EXPECT_EQ(db.Nations.Included, before.Nations.Included);

    // The file holds the new lists in the same layout as ever.
    TimelineDatabase back;
    // No error value means the bytes parsed.
    ASSERT_FALSE(ParseDataFile(EncodeDataFile(db).Bytes, back).has_value());
    EXPECT_EQ(back.Occupations.Names, db.Occupations.Names);
    EXPECT_EQ(back.Occupations.Values, db.Occupations.Values);
    EXPECT_EQ(back.Nations.Names[2], QString());
}

// Blank and all-space names are skipped: with names at 7 ("Poet") and 4 (spaces) the default is 7,
// and naming entry 2 moves it to 2.
TEST(CategoryLists, TheDefaultEntryIsTheFirstWithAName) {
    CategoryList list;
    EXPECT_EQ(DefaultEntry(list), 1);  // all blank: entry 1 is still included on loading
    list.Names[7] = QStringLiteral("Poet");
    list.Names[4] = QStringLiteral("  ");
    EXPECT_EQ(DefaultEntry(list), 7);
    list.Names[2] = QStringLiteral("Unknown");
    EXPECT_EQ(DefaultEntry(list), 2);
}

}  // namespace
