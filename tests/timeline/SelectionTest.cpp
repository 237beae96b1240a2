#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "timeline/DateRangeText.h"
#include "timeline/Selection.h"
#include "timeline/SelectionTestData.h"
#include "timeline/TimelineText.h"

namespace {

// The timeline text the named records make, in array order, at rangeStart.
template <typename Record>
QString TextOf(const std::vector<Record>& records, const QStringList& names, int rangeStart) {
    QStringList lines;
    for (const Record& r : records) {
        if (names.contains(r.Name)) {
            lines << DateRangeText(r.Name, r.Year1, r.Qualifier1, r.Year2, r.Qualifier2,
                                   rangeStart);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

QStringList Words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

TEST(Selection, BatchWordsChooseTheRecordsTheTimelinesShow) {
    struct Case {
        const char* includes;  // values of --include, "|" between them
        const char* excludes;
        std::optional<int> start;
        std::optional<int> end;
        bool overlapping;
        const char* people;  // names expected, "|" between them
        const char* events;
        int rangeStart;
        int rangeEnd;
    };
    const Case cases[] = {
        // nothing asked: the loader's selection
        {"", "", {}, {}, false, "Ada|Bram|Cato|Dov|Eli", "Siege|Pact|Raid", 1490, 1730},
        // a name picks every entry of that name, whatever its case and blanks
        {"factions=crown", "", {}, {}, false, "Ada|Cato|Eli", "Siege|Pact|Raid", 1490, 1730},
        // the includes of one list add up; a blank entry is chosen by its number
        {"factions=2|factions= 4 ", "", {}, {}, false, "Bram|Dov", "Siege|Pact|Raid", 1490, 1710},
        {"", "occupations=Poet", {}, {}, false, "Bram|Dov|Eli", "Siege|Pact|Raid", 1490, 1730},
        // excludes come after includes, here in another list
        {"occupations=poet,SOLDIER",
         "factions=1",
         {},
         {},
         false,
         "Bram|Cato",
         "Siege|Pact|Raid",
         1490,
         1710},
        // excluding what was included leaves it out, whatever the order on the line
        {"occupations=1,2",
         "occupations=Poet",
         {},
         {},
         false,
         "Bram|Eli",
         "Siege|Pact|Raid",
         1490,
         1730},
        // a number outside 1 .. 20 that is an entry's name
        {"factions=1812", "", {}, {}, false, "", "Siege|Pact|Raid", 1490, 1710},
        // wholly within 1620 .. 1660: the reversed Dov fits, Ada began too early
        {"", "", 1620, 1660, false, "Dov", "Siege|Pact", 1630, 1658},
        // at any time within 1620 .. 1660: whoever lived during those years
        {"", "", 1620, 1660, true, "Ada|Bram|Dov", "Siege|Pact|Raid", 1490, 1710},
        {"", "", 1721, {}, true, "", "", 9989, -19990},
        // an event needs its group and at least one of its nations
        {"groups=War|nations=cor", "", {}, {}, false, "Ada|Bram|Cato|Dov|Eli", "Raid", 1490, 1730},
        {"", "nations=1,2", {}, {}, false, "Ada|Bram|Cato|Dov|Eli", "Raid", 1490, 1730},
        // nothing selected at all
        {"factions=20|groups=20", "", {}, {}, false, "", "", 9989, -19990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.includes) + " / " + c.excludes);
        TimelineDatabase db = LoadedDataSet();
        SelectionArguments arguments;
        arguments.Includes = Words(c.includes);
        arguments.Excludes = Words(c.excludes);
        if (c.start) {
            arguments.FilterStart = QString::number(*c.start);
        }
        if (c.end) {
            arguments.FilterEnd = QString::number(*c.end);
        }
        arguments.Overlapping = c.overlapping;
        const Parsed<SelectionRequest> request = ParseSelection(arguments);
        ASSERT_TRUE(request.Value) << request.Error.toStdString();
        const Parsed<SelectionChoice> choice = ResolveSelection(db, *request.Value);
        ASSERT_TRUE(choice.Value) << choice.Error.toStdString();
        ApplyChoice(db, *choice.Value);

        const QStringList people = Words(c.people);
        const QStringList events = Words(c.events);
        EXPECT_EQ(db.SelectedPeopleCount, people.size());
        EXPECT_EQ(db.SelectedEventCount, events.size());
        EXPECT_EQ(db.RangeStart, c.rangeStart);
        EXPECT_EQ(db.RangeEnd, c.rangeEnd);
        EXPECT_EQ(BuildTimelineText(db, RecordKind::People).Text,
                  TextOf(db.People, people, c.rangeStart));
        EXPECT_EQ(BuildTimelineText(db, RecordKind::Events).Text,
                  TextOf(db.Events, events, c.rangeStart));
        // What the windows count while the user clicks is what applying selects.
        EXPECT_EQ(CountMatching(db, RecordKind::People, *choice.Value), people.size());
        EXPECT_EQ(CountMatching(db, RecordKind::Events, *choice.Value), events.size());
        EXPECT_FALSE(db.Factions.Included[0]);
        EXPECT_EQ(db.Factions.Included, choice.Value->Factions);
        EXPECT_EQ(db.People[4].Faction, 1);
    }
}

TEST(Selection, EveryPatternSelectsByTheListsAndTheSpanRule) {
    // Every pattern of included entries, filter years and span rule selects
    // what the rule says, written out here on its own; under WhollyWithin that
    // is what loading a file has always selected. A faction below 1 becomes 1.
    const std::pair<int, int> spans[] = {{1500, 1720}, {1620, 1660}, {1700, 1500}, {0, 0}};
    for (int pattern = 0; pattern < 64; ++pattern) {
        for (const auto& [from, to] : spans) {
            for (SpanRule rule : {SpanRule::WhollyWithin, SpanRule::AnyTimeWithin}) {
                TimelineDatabase db = LoadedDataSet();
                db.People[3].Faction = -7;
                for (int i = 0; i < 3; ++i) {
                    auto bit = [pattern](int b) { return ((pattern >> b) & 1) != 0; };
                    db.Factions.Included[static_cast<size_t>(i + 1)] = bit(i);
                    db.Nations.Included[static_cast<size_t>(i + 1)] = bit(i + 3);
                    db.Occupations.Included[static_cast<size_t>(i + 1)] = bit(5 - i);
                    db.Groups.Included[static_cast<size_t>(i % 2 + 1)] = bit(i + 1);
                }
                db.FilterStart = from;
                db.FilterEnd = to;
                db.FilterRule = rule;
                SelectPeople(db);
                SelectEvents(db);

                auto inSpan = [&](const TimelineRecord& r) {
                    return rule == SpanRule::WhollyWithin ? r.Year1 >= from && r.Year2 <= to
                                                          : r.Year1 <= to && r.Year2 >= from;
                };
                int people = 0;
                for (const PersonRecord& p : db.People) {
                    EXPECT_GE(p.Faction, 1);
                    const bool expected = db.Factions.IsIncluded(p.Faction) &&
                                          db.Occupations.IsIncluded(p.Occupation) && inSpan(p);
                    ASSERT_EQ(p.Selected, expected) << pattern << " " << p.Name.toStdString();
                    people += expected ? 1 : 0;
                }
                int events = 0;
                for (const EventRecord& e : db.Events) {
                    const bool expected =
                        db.Groups.IsIncluded(e.Group) &&
                        (db.Nations.IsIncluded(e.Nation1) || db.Nations.IsIncluded(e.Nation2)) &&
                        inSpan(e);
                    ASSERT_EQ(e.Selected, expected) << pattern << " " << e.Name.toStdString();
                    events += expected ? 1 : 0;
                }
                ASSERT_EQ(db.SelectedPeopleCount, people);
                ASSERT_EQ(db.SelectedEventCount, events);
            }
        }
    }
}

TEST(Selection, AWindowsChoiceSelectsItsOwnKindAndRecomputesTheRange) {
    TimelineDatabase db = LoadedDataSet();
    SelectionChoice choice = CurrentChoice(db);
    choice.Factions.fill(false);
    choice.Factions[0] = true;  // asked for, but "none" is never included
    choice.Factions[2] = true;
    choice.Groups.fill(false);  // the people window does not touch the events' lists
    choice.FilterStart = 1690;
    choice.FilterEnd = 1695;
    choice.Rule = SpanRule::AnyTimeWithin;
    ApplyChoice(db, choice, RecordKind::People);
    EXPECT_EQ(db.SelectedPeopleCount, 1);  // Bram
    EXPECT_TRUE(db.People[1].Selected);
    EXPECT_FALSE(db.Factions.Included[0]);
    EXPECT_EQ(db.Groups.Included, LoadedDataSet().Groups.Included);
    // The events keep their selection until the events window applies one.
    EXPECT_EQ(db.SelectedEventCount, 3);
    EXPECT_EQ(db.FilterStart, 1690);
    EXPECT_EQ(db.FilterRule, SpanRule::AnyTimeWithin);
    EXPECT_EQ(db.RangeStart, 1490);  // Raid, still selected, starts in 1500
    EXPECT_EQ(db.RangeEnd, 1710);

    // What the data set now holds is what a window opens with.
    const SelectionChoice again = CurrentChoice(db);
    EXPECT_EQ(again.Factions, db.Factions.Included);
    EXPECT_EQ(again.FilterEnd, 1695);
    EXPECT_EQ(again.Rule, SpanRule::AnyTimeWithin);

    ApplyChoice(db, again, RecordKind::Events);
    EXPECT_EQ(db.SelectedEventCount, 1);  // only Raid lasted through 1690 .. 1695
    EXPECT_EQ(db.RangeStart, 1490);
    EXPECT_EQ(db.RangeEnd, 1710);
}

// Entry 0 stands for records without a category: a choice may include it (and
// finds them), loading never does, and factions never, as below 1 counts as 1.
TEST(Selection, AChoiceMayIncludeTheRecordsWithoutACategory) {
    TimelineDatabase db = LoadedDataSet();
    EXPECT_FALSE(db.People[5].Selected);  // Fen, no occupation
    EXPECT_FALSE(db.Events[3].Selected);  // Ghost, no group
    SelectionChoice choice = CurrentChoice(db);
    choice.Occupations[0] = true;
    choice.Groups[0] = true;
    choice.Factions[0] = true;
    EXPECT_EQ(CountMatching(db, RecordKind::People, choice), 6);
    EXPECT_EQ(CountMatching(db, RecordKind::Events, choice), 4);  // Void has no nation
    ApplyChoice(db, choice);
    EXPECT_TRUE(db.People[5].Selected);
    EXPECT_TRUE(db.Events[3].Selected);
    EXPECT_EQ(db.SelectedPeopleCount, 6);
    EXPECT_EQ(db.SelectedEventCount, 4);
    EXPECT_TRUE(db.Occupations.Included[0]);
    EXPECT_FALSE(db.Factions.Included[0]);
}

TEST(Selection, LoadingAFileStartsAfreshAndSavingKeepsNoChoice) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.vd1"));
    QuietUserInterface ui;
    TimelineDatabase db = LoadedDataSet();
    ASSERT_TRUE(SaveDataFile(db, path, ui, {.ShowSavingMessage = false}));
    SelectionChoice narrow = CurrentChoice(db);
    narrow.Factions.fill(false);
    narrow.Nations.fill(false);
    narrow.FilterStart = 1600;
    narrow.Rule = SpanRule::AnyTimeWithin;
    ApplyChoice(db, narrow);
    ASSERT_EQ(db.SelectedPeopleCount, 0);
    // The choice is not part of the file: what it writes is what it wrote before.
    const QString again = dir.filePath(QStringLiteral("again.vd1"));
    ASSERT_TRUE(SaveDataFile(db, again, ui, {.ShowSavingMessage = false}));
    QFile first(path);
    QFile second(again);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), second.readAll());

    ASSERT_TRUE(LoadDataFile(db, path, ui));
    EXPECT_EQ(db.FilterRule, SpanRule::WhollyWithin);
    EXPECT_EQ(db.FilterStart, 1500);
    EXPECT_TRUE(db.Factions.Included[1] && db.Nations.Included[20]);
    EXPECT_FALSE(db.Factions.Included[0]);
    EXPECT_EQ(db.SelectedPeopleCount, 5);
    EXPECT_EQ(db.SelectedEventCount, 3);
}

TEST(Selection, UsageErrorsNameTheBadWord) {
    struct Case {
        const char* include;
        const char* exclude;
        const char* start;
        const char* end;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"armies=1", nullptr, nullptr, nullptr, "unknown list 'armies'"},
        {nullptr, "factions", nullptr, nullptr, "--exclude factions: no entries given"},
        {"factions=", nullptr, nullptr, nullptr, "--include factions=: no entries given"},
        {"factions= , ", nullptr, nullptr, nullptr, "an empty entry"},
        {"factions=1,,2", nullptr, nullptr, nullptr, "--include factions=1,,2: an empty entry"},
        {"factions=21", nullptr, nullptr, nullptr, "no entry '21' in factions"},
        {nullptr, "factions=0", nullptr, nullptr, "--exclude factions=0: no entry '0'"},
        {"occupations=1,Pirate", nullptr, nullptr, nullptr,
         "no entry named 'Pirate' in occupations"},
        // a blank entry has no name to be found by
        {"factions=Crown Church", nullptr, nullptr, nullptr, "'Crown Church'"},
        {nullptr, nullptr, "16.5", nullptr, "--filter-start '16.5': not a whole year"},
        {nullptr, nullptr, nullptr, "", "--filter-end '': not a whole year"},
        {nullptr, nullptr, nullptr, "1600s", "--filter-end '1600s'"},
        {nullptr, nullptr, "40000", nullptr, "--filter-start '40000'"},
    };
    const TimelineDatabase db = LoadedDataSet();
    for (const Case& c : cases) {
        SelectionArguments arguments;
        if (c.include) {
            arguments.Includes << QString::fromLatin1(c.include);
        }
        if (c.exclude) {
            arguments.Excludes << QString::fromLatin1(c.exclude);
        }
        if (c.start) {
            arguments.FilterStart = QString::fromLatin1(c.start);
        }
        if (c.end) {
            arguments.FilterEnd = QString::fromLatin1(c.end);
        }
        QString error;
        const Parsed<SelectionRequest> request = ParseSelection(arguments);
        if (request.Value) {
            const Parsed<SelectionChoice> choice = ResolveSelection(db, *request.Value);
            EXPECT_FALSE(choice.Value) << c.expected;
            error = choice.Error;
        } else {
            error = request.Error;
        }
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.expected)))
            << c.expected << " in " << error.toStdString();
    }
}

}  // namespace
