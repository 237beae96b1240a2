/*
 * Tests how selected people and events become a date range, one text line each, and window labels.
 * ComputeDateRange widens the range ten years around each selected record. PersonAtLine and
 * EventAtLine turn a line number back into an array index. BuildTimelineText joins lines with
 * CRLF, and TimelineLines must rebuild the same lines one at a time. StatisticsTexts gives the
 * file name and three counting labels. Each test builds a TimelineDatabase by hand, so none
 * depends on another.
 */
#include <gtest/gtest.h>

#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "timeline/DateRange.h"
#include "timeline/Statistics.h"
#include "timeline/TimelineText.h"

namespace {

TEST(ComputeDateRange, SelectedRecordsWithTenYearsEachSide) {
    struct Case {
        std::vector<PersonRecord> people;
        std::vector<EventRecord> events;
        int start;
        int end;
    };
    // Year1 minus ten can only lower RangeStart and Year2 plus ten can only raise RangeEnd:
    // Granite, 1809 .. 1865, gives 1799 .. 1875, and the reversed 1900 .. 1800 gives 1890 .. 1810,
    // a start above the end.
    const Case cases[] = {
        {{APerson("Granite", 1809, 1865).Selected(true)}, {}, 1799, 1875},
        // nothing selected: the start stays above the end
        {{}, {}, 9989, -19990},
        {{APerson("far", -30000, 30000).Selected(false)},
         {AnEvent("far", -30000, 30000).Selected(false)},
         9989,
         -19990},
        // Year1 moves only the start, Year2 only the end, each on its own
        {{APerson("backwards", 1900, 1800).Selected(true)}, {}, 1890, 1810},
        // unselected records never move it; events count as people do
        {{APerson("a", 1800, 1850).Selected(true), APerson("b", -500, 3000).Selected(false)},
         {AnEvent("e", 1700, 1900).Selected(true)},
         1690,
         1910},
        {{}, {AnEvent("e", -32768, 32767).Selected(true)}, -32778, 32777},
        // years beyond the start values still move the range
        {{APerson("late", 12000, 12005).Selected(true)}, {}, 9989, 12015},
        {{APerson("early", -25000, -24000).Selected(true)}, {}, -25010, -19990},
    };
    for (const Case& c : cases) {
        // A fresh database per case keeps one case's range from leaking into the next.
        TimelineDatabase db;
        db.People = c.people;
        db.Events = c.events;
        ComputeDateRange(db);
        EXPECT_EQ(db.RangeStart, c.start);
        EXPECT_EQ(db.RangeEnd, c.end);
    }
}

TEST(TimelineLines, MapToTheSelectedRecordsInArrayOrder) {
    TimelineDatabase db;
    const bool selected[] = {true, false, true, true, false};
    for (bool s : selected) {
        db.People.push_back(APerson("p", 1800, 1801).Selected(s));
        db.Events.push_back(AnEvent("e", 1800, 1801).Selected(s));
    }
    const std::pair<int, int> lines[] = {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {99, 5}, {-1, 5}};
    for (const auto& [line, index] : lines) {
        EXPECT_EQ(PersonAtLine(db, line), index) << line;
        EXPECT_EQ(EventAtLine(db, line), index) << line;
    }
    // With no records the answer is still the array size, here 0.
    TimelineDatabase empty;
    EXPECT_EQ(PersonAtLine(empty, 0), 0);
}

TEST(TimelineText, OneLinePerSelectedRecordWithCrLfBetween) {
    TimelineDatabase db;
    db.People = {APerson("Mill", 1800, 1801).Selected(true),
                 APerson("hidden", 1800, 1900).Selected(false),
                 APerson("Weir", 1803, 1805).Selected(true)};
    // Reign as the second qualifier turns the end marker into the R that closes "[R Mill".
    db.People[0].Qualifier2 = Reign;
    db.Events = {AnEvent("Treaty", 1815, 1815).Selected(true)};
    db.RangeStart = 1790;
    const TimelineText people = BuildTimelineText(db, RecordKind::People);
    EXPECT_EQ(people.Text, QStringLiteral("    1800 [R Mill  1801\r\n       1803 [-] Weir  1805"));
    EXPECT_EQ(people.Shown, 2);
    EXPECT_EQ(people.Selected, 2);
    // A one-year event is drawn with a single "*" and no second year.
    EXPECT_EQ(BuildTimelineText(db, RecordKind::Events).Text,
              QStringLiteral("                   1815 * Treaty"));

    // The limit stops adding lines once the text has reached it.
    const TimelineText cut = BuildTimelineText(db, RecordKind::People, 5);
    // The first line is already longer than the limit of 5, so the second is never added.
    EXPECT_EQ(cut.Text, QStringLiteral("    1800 [R Mill  1801"));
    EXPECT_EQ(cut.Shown, 1);
    // Shown counts lines written while Selected still counts every selected record, so the two
    // differ once the limit cuts in.
    EXPECT_EQ(cut.Selected, 2);

    db.People[0].Selected = db.People[2].Selected = false;
    // With nothing selected the text is empty, with no stray CRLF.
    EXPECT_EQ(BuildTimelineText(db, RecordKind::People).Text, QString());
}

// Printing makes the lines one at a time, cut where their blanks end: put back
// together they must be the lines of the text, whatever the span, the name, the
// markers or how far left of the range start a record begins.
TEST(TimelineText, LinesMadeOneAtATimeAreTheLinesOfTheText) {
    TimelineDatabase db;
    const struct {
        int year1;
        int year2;
        int qualifier1;
        int qualifier2;
        const char* name;
    } records[] = {
        {1800, 1800, 0, 0, "One year"},        {1800, 1803, 1, 2, "Short"},
        {1800, 1850, 0, 1, "Fits in the bar"}, {1800, 1806, 2, 0, "Too long for the bar"},
        {1790, 1795, 3, 3, "At the start"},  // fewer than 8 columns in: one blank
        {-4, 12, 0, 0, "Across year 0"},       {-32768, 32767, 1, 1, "Everything"},
        {1850, 1820, 0, 0, "Backwards"},       {1801, 1801, 0, 0, ""},
    };
    for (size_t i = 0; i < std::size(records); ++i) {
        const auto& r = records[i];
        // Record 2 is unselected, so its line must be missing from both the text and the lines.
        const bool selected = i != 2;  // an unselected record has no line
        PersonRecord p = APerson(r.name, r.year1, r.year2).Selected(selected);
        EventRecord e = AnEvent(r.name, r.year1, r.year2).Selected(selected);
        p.Qualifier1 = e.Qualifier1 = r.qualifier1;
        p.Qualifier2 = e.Qualifier2 = r.qualifier2;
        db.People.push_back(p);
        // Events are inserted at the front, so their array runs in reverse and the line order is
        // checked against a second ordering.
        db.Events.insert(db.Events.begin(), e);
    }
    db.RangeStart = 1790;
    for (const RecordKind kind : {RecordKind::People, RecordKind::Events}) {
        // The text is split on CRLF to get the reference lines for each kind.
        const QStringList text = BuildTimelineText(db, kind).Text.split(QStringLiteral("\r\n"));
        const TimelineLines lines(db, kind);
        ASSERT_EQ(lines.Count(), text.size());
        for (qsizetype n = 0; n < lines.Count(); ++n) {
            const DateRangeLine line = lines.Line(n);
            // Blanks(n) must agree with the blank count that Line(n) returns.
            EXPECT_EQ(lines.Blanks(n), line.blanks) << n;
            // Blanks rebuilt as spaces plus the rest must equal the text line, whether the span is
            // one year, reversed, the full short range or starts left of RangeStart.
            EXPECT_EQ(QString(line.blanks, QLatin1Char(' ')) + line.rest, text[n]) << n;
            // The leading blanks must go into the count, not into rest as a run of five or more.
            EXPECT_FALSE(line.rest.startsWith(QString(5, QLatin1Char(' ')))) << n;
        }
    }
    db.People.clear();
    // With no people left there are no lines.
    EXPECT_EQ(TimelineLines(db, RecordKind::People).Count(), 0);
}

TEST(StatisticsTexts, FourLabelsOfTheWindow) {
    struct Case {
        int people, selectedPeople, events, selectedEvents, start, end;
        QStringList texts;  // without the file name
    };
    // A label shows "x of y" only when the selected count is below the total; an equal or larger
    // selected count shows the total alone. A total of 1 uses "person". Years of 0 and above get a
    // leading blank, while negative years start with their minus sign.
    const Case cases[] = {
        {40,
         40,
         7,
         3,
         1790,
         1960,
         {QStringLiteral("40 people"), QStringLiteral("3 of 7 events"),
          QStringLiteral("Current date range  1790 to  1960")}},
        {0,
         0,
         0,
         0,
         9989,
         -19990,
         {QStringLiteral("0 people"), QStringLiteral("0 events"),
          QStringLiteral("Current date range  9989 to -19990")}},
        {5,
         0,
         2,
         2,
         -500,
         0,
         {QStringLiteral("0 of 5 people"), QStringLiteral("2 events"),
          QStringLiteral("Current date range -500 to  0")}},
        // after a deletion the selected count may exceed the records
        {3,
         4,
         1,
         1,
         1,
         2,
         {QStringLiteral("3 people"), QStringLiteral("1 events"),
          QStringLiteral("Current date range  1 to  2")}},
        // one person is a person, whether or not selected
        {1,
         0,
         2,
         2,
         1,
         2,
         {QStringLiteral("0 of 1 person"), QStringLiteral("2 events"),
          QStringLiteral("Current date range  1 to  2")}},
        {1,
         1,
         2,
         2,
         1,
         2,
         {QStringLiteral("1 person"), QStringLiteral("2 events"),
          QStringLiteral("Current date range  1 to  2")}},
    };
    for (const Case& c : cases) {
        TimelineDatabase db;
        // Default records are enough, since the labels use only the array sizes and the stored
        // counts.
        db.People.resize(static_cast<size_t>(c.people));
        db.Events.resize(static_cast<size_t>(c.events));
        db.SelectedPeopleCount = c.selectedPeople;
        db.SelectedEventCount = c.selectedEvents;
        db.RangeStart = c.start;
        db.RangeEnd = c.end;
        db.CurrentFileName = QStringLiteral("/data/HIST.VD1");
        // The file name is the first of the four texts, followed by the case's three labels in
        // order.
        EXPECT_EQ(StatisticsTexts(db), QStringList{QStringLiteral("/data/HIST.VD1")} + c.texts);
    }
}

}  // namespace
