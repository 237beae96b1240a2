/*
 * Tests ContemporariesIndex. For a record it gives the selected records whose year spans overlap
 * that record, each with the span they share; for a year it gives the selected records covering
 * that year. Fixture builds a small data set, and Listed renders each result as text to compare
 * with the table cases. A seeded random test checks the index against a plain scan, and a last
 * test checks RecordsNamed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "timeline/Contemporaries.h"
#include "timeline/Selection.h"

namespace {

// People and events meeting in every way the rules tell apart. Gil and Ghost
// are not selected.
TimelineDatabase Fixture() {
    // These prototypes carry Selected; Gil and Ghost are built without it and stay unselected.
    const PersonBuilder shown = APerson().Selected();
    const EventBuilder happened = AnEvent().Selected();
    return DatabaseWith(
        {
            shown.Named("Ada").Years(1600, 1650),
            shown.Named("Bram").Years(1650, 1700),  // touches Ada at 1650
            shown.Named("Cato").Years(1610, 1620),  // inside Ada
            shown.Named("Dov").Years(1660, 1640),   // Date 2 before Date 1
            shown.Named("Eli").Years(1700, 1700),   // one year, touches Bram
            shown.Named("Fen").Years(1500, 1550),   // before all other people
            APerson("Gil", 1620, 1630),
        },
        {
            happened.Named("Siege").Years(1645, 1645),
            happened.Named("Pact").Years(1640, 1660),
            happened.Named("Raid").Years(1500, 1800),
            AnEvent("Ghost", 1600, 1650),
        });
}

// "Name from-to|..." in the order given.
template <typename Record>
std::string Listed(const std::vector<Record>& records, const std::vector<Contemporary>& list) {
    // c.Record indexes into records, so the caller must pass the array the list came from:
    // db.People for list.People, db.Events for list.Events.
    QStringList parts;
    for (const Contemporary& c : list) {
        parts << QStringLiteral("%1 %2-%3")
                     .arg(records[static_cast<size_t>(c.Record)].Name)
                     .arg(c.Shared.From)
                     .arg(c.Shared.To);
    }
    return parts.join(u'|').toStdString();
}

TEST(Contemporaries, OfARecord) {
    struct Case {
        RecordKind kind;
        int record;
        const char* people;
        const char* events;
    };
    const auto P = RecordKind::People;
    const auto E = RecordKind::Events;
    // Contemporaries come longest shared span first. For Ada (1600-1650), Cato shares 1610-1620,
    // and Dov, read as 1640-1660, shares 1640-1650. That is 11 years each, ahead of Bram's single
    // year 1650.
    const Case cases[] = {
        // nested and touching spans; Cato and Dov tie at 11 years, in file order
        {P, 0, "Cato 1610-1620|Dov 1640-1650|Bram 1650-1650",
         "Raid 1600-1650|Pact 1640-1650|Siege 1645-1645"},
        // touching at either end: one year each, in file order
        {P, 1, "Dov 1650-1660|Ada 1650-1650|Eli 1700-1700", "Raid 1650-1700|Pact 1650-1660"},
        // a record whose Date 2 comes first spans from it to Date 1
        {P, 3, "Ada 1640-1650|Bram 1650-1660", "Pact 1640-1660|Raid 1640-1660|Siege 1645-1645"},
        {P, 4, "Bram 1700-1700", "Raid 1700-1700"},
        // disjoint from every other person
        {P, 5, "", "Raid 1500-1550"},
        // a record left out of the selection still has contemporaries; the
        // unselected Ghost is none
        {P, 6, "Ada 1620-1630|Cato 1620-1620", "Raid 1620-1630"},
        {E, 0, "Ada 1645-1645|Dov 1645-1645", "Pact 1645-1645|Raid 1645-1645"},
        {E, 1, "Dov 1640-1660|Ada 1640-1650|Bram 1650-1660", "Raid 1640-1660|Siege 1645-1645"},
        {E, 2,
         "Ada 1600-1650|Bram 1650-1700|Fen 1500-1550|Dov 1640-1660|Cato 1610-1620|Eli 1700-1700",
         "Pact 1640-1660|Siege 1645-1645"},
        // no such record
        {P, 7, "", ""},
        {E, -1, "", ""},
    };
    const TimelineDatabase db = Fixture();
    const ContemporariesIndex index(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(c.kind == P ? QStringLiteral("person") : QStringLiteral("event"))
                         .arg(c.record)
                         .toStdString());
        const ContemporaryList list = index.Of(db, c.kind, c.record);
        EXPECT_EQ(Listed(db.People, list.People), c.people);
        EXPECT_EQ(Listed(db.Events, list.Events), c.events);
    }
}

TEST(Contemporaries, InAYear) {
    struct Case {
        int year;
        const char* people;
        const char* events;
    };
    // Every shared span here is the one asked year, so length cannot order them. For 1645, Raid
    // comes after Siege and Pact although it spans far longer.
    const Case cases[] = {
        // in file order, whatever the spans
        {1650, "Ada 1650-1650|Bram 1650-1650|Dov 1650-1650", "Pact 1650-1650|Raid 1650-1650"},
        {1645, "Ada 1645-1645|Dov 1645-1645", "Siege 1645-1645|Pact 1645-1645|Raid 1645-1645"},
        {1700, "Bram 1700-1700|Eli 1700-1700", "Raid 1700-1700"},
        {1500, "Fen 1500-1500", "Raid 1500-1500"},
        {1499, "", ""},
        {1801, "", ""},
    };
    const TimelineDatabase db = Fixture();
    const ContemporariesIndex index(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const ContemporaryList list = index.InYear(c.year);
        EXPECT_EQ(Listed(db.People, list.People), c.people);
        EXPECT_EQ(Listed(db.Events, list.Events), c.events);
    }
}

// The record asked about is left out by its index, not by its contents.
TEST(Contemporaries, OnlyTheRecordItselfIsLeftOut) {
    // Two records alike in every way: each is the other's contemporary.
    const TimelineDatabase db = DatabaseWith(
        {APerson("Twin", 1700, 1750).Selected(), APerson("Twin", 1700, 1750).Selected()},
        {AnEvent("Twin", 1700, 1750).Selected()});
    const ContemporariesIndex index(db);
    // Person 1 still finds its identical twin at index 0.
    EXPECT_EQ(Listed(db.People, index.Of(db, RecordKind::People, 1).People), "Twin 1700-1750");
    EXPECT_EQ(index.Of(db, RecordKind::People, 1).People.front().Record, 0);
    // a person and an event of one name are different records
    EXPECT_EQ(index.Of(db, RecordKind::Events, 0).People.size(), 2u);
    // The only event is the one asked about.
    EXPECT_TRUE(index.Of(db, RecordKind::Events, 0).Events.empty());
}

TEST(Contemporaries, FollowTheSelectionOfTheTimelines) {
    TimelineDatabase db = Fixture();
    // Each record is put in entry 1 of every list, with every entry included, so that only the
    // year window and the nation choice below tell records apart.
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->IncludeEveryEntry();
    }
    for (PersonRecord& p : db.People) {
        p.Faction = 1;
        p.Occupation = 1;
    }
    for (EventRecord& e : db.Events) {
        e.Group = 1;
        e.Nation1 = 1;
    }
    // Only records wholly within 1600 .. 1650 (Gil now among them), and no
    // events of nation 1 alone.
    SelectionChoice choice = CurrentChoice(db);
    choice.FilterStart = 1600;
    choice.FilterEnd = 1650;
    choice.Rule = SpanRule::WhollyWithin;
    choice.Nations[1] = false;
    db.Events[0].Nation2 = 2;  // Siege stays through its second nation
    // ApplyChoice rewrites the Selected flags that the index is then built from.
    ApplyChoice(db, choice);

    const ContemporariesIndex index(db);
    const ContemporaryList ofAda = index.Of(db, RecordKind::People, 0);
    // Gil, unselected in the fixture, now counts, while Bram and Eli, outside the window, drop
    // out. Ghost, within the years but of nation 1 alone, drops out of the events.
    EXPECT_EQ(Listed(db.People, ofAda.People), "Cato 1610-1620|Dov 1640-1650|Gil 1620-1630");
    EXPECT_EQ(Listed(db.Events, ofAda.Events), "Siege 1645-1645");
    // The records covering 1620 come in file order.
    EXPECT_EQ(Listed(db.People, index.InYear(1620).People),
              "Ada 1620-1620|Cato 1620-1620|Gil 1620-1620");
}

// The index against a scan of every record, on spans of every shape: short,
// long, reversed, one year, at the ends of the years a file can hold.
TEST(Contemporaries, IndexAnswersAsAScanDoes) {
    // A fixed seed draws the same data on every run, so a failure repeats.
    std::mt19937 random(7);
    auto year = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    for (int round = 0; round < 20; ++round) {
        TimelineDatabase db;
        // The count may be zero, which checks an empty data set too.
        const int count = year(0, 300);
        for (int i = 0; i < count; ++i) {
            const int start = year(-200, 200);
            const int shape = year(0, 9);
            // Shape 0 gives one year, 1 a reversed span of 1 to 50 years, and 2 a long span of 100
            // to 400 years. Shape 3 runs to the largest or smallest number a file holds. The other
            // six of ten give a short span of 0 to 20 years.
            const int end = shape == 0   ? start
                            : shape == 1 ? start - year(1, 50)
                            : shape == 2 ? start + year(100, 400)
                            : shape == 3 ? (i % 2 ? MaxFileNumber : MinFileNumber)
                                         : start + year(0, 20);
            // When year(0, 4) gives 0, about one draw in five, the record is left unselected.
            db.People.push_back(APerson("p", start, end).Selected(year(0, 4) != 0));
            // Events take the same two years with Date 1 and Date 2 swapped.
            db.Events.push_back(AnEvent("e", end, start).Selected(year(0, 4) != 0));
        }
        const ContemporariesIndex index(db);
        // Every seventh person is asked about.
        for (int i = 0; i < count; i += 7) {
            const YearSpan span = SpanOf(db.People[static_cast<size_t>(i)]);
            // Every selected record but the one asked about, in array order.
            const auto scan = [&](const auto& records, int except) {
                std::vector<Contemporary> list;
                for (int j = 0; j < count; ++j) {
                    const auto& r = records[static_cast<size_t>(j)];
                    const YearSpan other = SpanOf(r);
                    if (j != except && r.Selected && other.From <= span.To &&
                        other.To >= span.From) {
                        list.push_back(
                            {j, {std::max(other.From, span.From), std::min(other.To, span.To)}});
                    }
                }
                return list;
            };
            std::vector<Contemporary> people = scan(db.People, i);
            // The record asked about is a person, so -1 leaves out no event.
            std::vector<Contemporary> events = scan(db.Events, -1);
            for (std::vector<Contemporary>* list : {&people, &events}) {
                // A stable sort keeps array order among equal lengths, the order the index must
                // also give.
                std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
                    return a.Shared.Years() > b.Shared.Years();
                });
            }
            const ContemporaryList found = index.Of(db, RecordKind::People, i);
            ASSERT_EQ(found.People, people) << "round " << round << ", person " << i;
            ASSERT_EQ(found.Events, events) << "round " << round << ", person " << i;

            // Years are asked from -250, the lowest a reversed span reaches (-200 - 50), up to
            // 650, past the 600 where a long span can end (200 + 400).
            const int asked = year(-250, 650);
            const ContemporaryList inYear = index.InYear(asked);
            std::vector<int> expected;
            for (int j = 0; j < count; ++j) {
                const YearSpan s = SpanOf(db.Events[static_cast<size_t>(j)]);
                if (db.Events[static_cast<size_t>(j)].Selected && s.From <= asked &&
                    asked <= s.To) {
                    expected.push_back(j);
                }
            }
            std::vector<int> got;
            for (const Contemporary& c : inYear.Events) {
                // In a year query the shared span is always that single year.
                EXPECT_EQ(c.Shared, (YearSpan{asked, asked}));
                got.push_back(c.Record);
            }
            ASSERT_EQ(got, expected) << "round " << round << ", year " << asked;
        }
    }
}

TEST(Contemporaries, RecordsByName) {
    TimelineDatabase db = Fixture();
    db.People.push_back(APerson(" ada  ", 1900, 1950));
    db.People.push_back(APerson("Adam", 1900, 1950));
    // Names match whole, ignoring case and surrounding spaces, so "ADA" finds Ada (0) and " ada  "
    // (7) but not Adam (8).
    EXPECT_EQ(RecordsNamed(db, RecordKind::People, QStringLiteral("ADA")),
              (std::vector<int>{0, 7}));
    EXPECT_EQ(RecordsNamed(db, RecordKind::People, QStringLiteral(" Ada ")),
              (std::vector<int>{0, 7}));
    EXPECT_TRUE(RecordsNamed(db, RecordKind::Events, QStringLiteral("Ada")).empty());
    // "Ad" is a prefix only, so it matches nothing.
    EXPECT_TRUE(RecordsNamed(db, RecordKind::People, QStringLiteral("Ad")).empty());
    // Ghost is unselected yet found, so the name lookup takes no account of the selection.
    EXPECT_EQ(RecordsNamed(db, RecordKind::Events, QStringLiteral("ghost")), (std::vector<int>{3}));
}

}  // namespace
