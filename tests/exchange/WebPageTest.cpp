// The web page export: the data block, what reaches the page from the data
// set, the page's policy and the file it writes.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExchangeTestSupport.h"
#include "exchange/WebPage.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"

using namespace Qt::StringLiterals;

namespace {

// Tests of the page export. A small data set from Lists goes through WebPageHtml, or
// ExportWebPageFile for the file, and the page's embedded JSON is pulled back out with DataOf and
// checked field by field. Other checks read the Content-Security-Policy meta element and match its
// hashes against the exact script and style text, test the year wording of EraYearText and
// SelectionSummary, and confirm that a failed export reports its target through
// ScriptedUserInterface.
constexpr QByteArrayView kDataStart = R"(<script type="application/json" id="timeline-data">)";

// The cases below show the first two names here filling slots 1 and 2 of the people's first list,
// after an empty slot 0, and the single third name filling slot 1 of the events' first list.
TimelineDatabase Lists() {
    return MakeDataSet({u"Greek"_s, u"Roman"_s}, {u"Poet"_s, u"Soldier"_s}, {u"War"_s},
                       {u"Rome"_s, u"Gaul"_s});
}

// A fixed name and date make the block's "file" and "date" predictable; the date comes back as
// "2024-03-15".
WebPageOptions Options() {
    WebPageOptions options;
    options.FileName = u"history.vd1"_s;
    options.Date = QDate(2024, 3, 15);
    return options;
}

// The page's data block, read as JSON.
QJsonObject DataOf(const QByteArray& page) {
    // The block is taken to end at the first "</script>" after its opening tag. That holds only
    // while the export escapes that text inside the data, which the hostile-text test checks.
    const qsizetype start = page.indexOf(kDataStart);
    EXPECT_GE(start, 0);
    const qsizetype from = start + kDataStart.size();
    const qsizetype end = page.indexOf("</script>", from);
    QJsonParseError error;
    // On a parse failure the error text is printed and an empty object is returned, so the checks
    // that follow fail instead of crashing.
    const QJsonDocument doc = QJsonDocument::fromJson(page.mid(from, end - from), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// The text of the element that starts with open, up to its end tag.
QByteArray ElementText(const QByteArray& page, QByteArrayView open, QByteArrayView close) {
    // The last match is used, and the element ends at the first close after it. "<script>" with no
    // attributes cannot match the data block's tag, so it finds the viewer script.
    const qsizetype start = page.lastIndexOf(open);
    EXPECT_GE(start, 0) << open.toByteArray().toStdString();
    const qsizetype from = start + open.size();
    return page.mid(from, page.indexOf(close, from) - from);
}

// A value that is not an array gives an empty list, and any entry that is not a string gives an
// empty string.
QStringList Strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray()) {
        out << v.toString();
    }
    return out;
}

// As in Strings, a value that is not an array gives an empty list; entries that are not numbers
// read as 0.
QList<int> Numbers(const QJsonValue& value) {
    QList<int> out;
    for (const QJsonValue& v : value.toArray()) {
        out << v.toInt();
    }
    return out;
}

// The names cover a closing script tag, an event-handler attribute, an HTML comment with entities
// and backslashes, the two Unicode line and paragraph separators, and control characters beside
// accented and astral text.
TEST(WebPage, HostileTextStaysInsideTheDataBlockAndComesBackWhole) {
    const QStringList names = {
        u"</script><script>document.documentElement.dataset.pwned='1'</script>"_s,
        u"<img src=x onerror=\"document.documentElement.dataset.pwned='2'\">"_s,
        u"<!-- Tom & Jerry \"quoted\" \\ back -->"_s,
        u"Line\u2028separator and paragraph\u2029separator"_s,
        u"Tab\tand\u0001control, \u00e9t\u00e9 \U0001F600"_s,
    };
    TimelineDatabase db = Lists();
    for (const QString& name : names) {
        db.People.push_back(APerson(name, -100, -44).Faction(1).Occupation(1).Selected());
    }
    db.People[0].DescriptionFirst = u"<b>bold</b>"_s;
    db.People[0].DescriptionRest = u"second </SCRIPT> line"_s;
    const QByteArray page = WebPageHtml(db, RecordKind::People, Options());

    // Only the page's own two script elements, and none of the markup above.
    EXPECT_EQ(page.count("<script"), 2);
    EXPECT_EQ(page.count("</script>"), 2);
    // The last two entries are U+2028 and U+2029 in UTF-8. They must reach the page only in
    // escaped form.
    for (const char* raw :
         {"<img", "<!-- Tom", "<b>", "</SCRIPT>", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        EXPECT_FALSE(page.contains(raw)) << raw;
    }
    const QJsonObject data = DataOf(page);
    EXPECT_EQ(Strings(data[u"names"_s]), names);
    // A description is DescriptionFirst and DescriptionRest joined by a newline, returned
    // untouched once the JSON is read.
    EXPECT_EQ(Strings(data[u"descriptions"_s]).value(0), u"<b>bold</b>\nsecond </SCRIPT> line"_s);
}

// "Left out" is not selected, so it never appears. "Odd" keeps its end year before its start year
// and its zero categories.
TEST(WebPage, HoldsTheSelectedRecordsInOrderWithTheirYearsAndCategories) {
    TimelineDatabase db = Lists();
    db.People = {
        APerson("Homer", -750, -700)
            .Qualifiers(Approx, Approx)
            .Faction(1)
            .Occupation(1)
            .Description(u"Epic poet"_s)
            .Selected(),
        APerson("Left out", 10, 20).Faction(2).Occupation(2),
        APerson("Caesar", -100, -44).Qualifiers(Known, Reign).Faction(2).Occupation(2).Selected()};
    db.Events = {AnEvent("Alesia", -52, -52).Group(1).Nations(1, 2).Selected(),
                 AnEvent("Odd", 30, 20).Group(0).Nations(0, 0).Selected()};
    const struct {
        RecordKind kind;
        const char* word;
        QStringList names;
        // A person gives six numbers: start, its qualifier, end, its qualifier, faction,
        // occupation. An event gives seven: start, qualifier, end, qualifier, group, then two
        // nations. Records given no Qualifiers carry Known.
        QList<int> numbers;
        QStringList firstList;
    } cases[] = {
        {RecordKind::People,
         "people",
         {u"Homer"_s, u"Caesar"_s},
         {-750, Approx, -700, Approx, 1, 1, -100, Known, -44, Reign, 2, 2},
         {QString(), u"Greek"_s, u"Roman"_s}},
        {RecordKind::Events,
         "events",
         {u"Alesia"_s, u"Odd"_s},
         {-52, Known, -52, Known, 1, 1, 2, 30, Known, 20, Known, 0, 0, 0},
         {QString(), u"War"_s, QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const QJsonObject data = DataOf(WebPageHtml(db, c.kind, Options()));
        EXPECT_EQ(data[u"kind"_s].toString(), QString::fromLatin1(c.word));
        EXPECT_EQ(Strings(data[u"names"_s]), c.names);
        EXPECT_EQ(Numbers(data[u"numbers"_s]), c.numbers);
        const QJsonArray lists = data[u"lists"_s].toArray();
        ASSERT_EQ(lists.size(), 2);
        // Each list is padded to CategoryCapacity entries, so only its first three are compared.
        EXPECT_EQ(lists[0].toArray().size(), CategoryCapacity);
        EXPECT_EQ(Strings(lists[0]).mid(0, 3), c.firstList);
        EXPECT_EQ(data[u"file"_s].toString(), u"history.vd1"_s);
        EXPECT_EQ(data[u"date"_s].toString(), u"2024-03-15"_s);
        // Default options give the "bc" era and an unpacked page.
        EXPECT_EQ(data[u"era"_s].toString(), u"bc"_s);
        EXPECT_EQ(data[u"packed"_s].toBool(), false);
    }
    // Caesar has no description and gets an empty string, so the array stays aligned with names.
    EXPECT_EQ(Strings(DataOf(WebPageHtml(db, RecordKind::People, Options()))[u"descriptions"_s]),
              QStringList({u"Epic poet"_s, QString()}));

    WebPageOptions other = Options();
    other.Era = EraStyle::BceCe;
    other.Packed = true;
    const QJsonObject data = DataOf(WebPageHtml(db, RecordKind::People, other));
    EXPECT_EQ(data[u"era"_s].toString(), u"bce"_s);
    EXPECT_EQ(data[u"packed"_s].toBool(), true);
}

TEST(WebPage, TheTitleSaysWhatTheSelectionChose) {
    TimelineDatabase db = Lists();
    db.People = {APerson("Homer", -750, -700).Faction(1).Occupation(1),
                 APerson("Caesar", -100, -44).Faction(2).Occupation(2)};
    db.FilterStart = -800;
    db.FilterEnd = 2000;
    SelectPeople(db);
    // With every faction included and the years covering both people, the summary is just "all
    // records".
    EXPECT_EQ(SelectionSummary(db, RecordKind::People, EraStyle::BcAd), u"all records"_s);

    // Only index 2, Roman, stays included, so one of the two people is selected. The summary then
    // names the faction, the years in the chosen era and the span rule.
    db.Factions.Included.fill(false);
    db.Factions.Included[2] = true;
    db.FilterRule = SpanRule::AnyTimeWithin;
    SelectPeople(db);
    EXPECT_EQ(SelectionSummary(db, RecordKind::People, EraStyle::BcAd),
              u"1 of 2 people; Factions: Roman; years 800 BC to AD 2000, at any time within"_s);
    EXPECT_EQ(SelectionSummary(db, RecordKind::People, EraStyle::Plain),
              u"1 of 2 people; Factions: Roman; years -800 to 2000, at any time within"_s);
    EXPECT_EQ(DataOf(WebPageHtml(db, RecordKind::People, Options()))[u"selection"_s].toString(),
              SelectionSummary(db, RecordKind::People, EraStyle::BcAd));
}

TEST(WebPage, ThePolicyLetsOnlyThePagesOwnScriptAndStyleRunAndFetchesNothing) {
    TimelineDatabase db = Lists();
    db.People = {APerson("Homer", -750, -700).Faction(1).Occupation(1).Selected()};
    const QByteArray page = WebPageHtml(db, RecordKind::People, Options());

    const QByteArray policy =
        ElementText(page, R"(<meta http-equiv="Content-Security-Policy" content=")", "\"");
    // The policy form is a single-quoted 'sha256-' plus the base64 digest of the element's exact
    // text, so any byte change in the script or style breaks the match.
    auto hash = [](const QByteArray& text) {
        return "'sha256-" + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() +
               "'";
    };
    const QByteArray script = ElementText(page, "<script>", "</script>");
    const QByteArray style = ElementText(page, "<style>", "</style>");
    // The size check proves ElementText found the real viewer and not an empty match.
    EXPECT_GT(script.size(), 1000);
    EXPECT_TRUE(policy.startsWith("default-src 'none'; ")) << policy.toStdString();
    EXPECT_TRUE(policy.contains("script-src " + hash(script) + ";")) << policy.toStdString();
    EXPECT_TRUE(policy.contains("style-src " + hash(style) + ";")) << policy.toStdString();
    EXPECT_FALSE(policy.contains("unsafe")) << policy.toStdString();
    // Nothing that would load from anywhere, and every place filled in.
    for (const char* fetching :
         {"src=", "href=", "url(", "@import", "http:", "https:", "fetch(", "XMLHttpRequest",
          "WebSocket", "@POLICY@", "@STYLE@", "@DATA@", "@SCRIPT@", "innerHTML",
          "insertAdjacentHTML", "document.write", "eval("}) {
        EXPECT_FALSE(page.contains(fetching)) << fetching;
    }
    // The viewer is well under the budget it has beside the records.
    EXPECT_LT(page.size() - ElementText(page, kDataStart, "</script>").size(), 100 * 1024);
}

TEST(WebPage, YearsAreWrittenInTheChosenEra) {
    const struct {
        int year;
        const char* bc;
        const char* bce;
        const char* plain;
    } cases[] = {
        {-500, "500 BC", "500 BCE", "-500"},
        {-1, "1 BC", "1 BCE", "-1"},
        {0, "0", "0", "0"},
        {1, "AD 1", "1 CE", "1"},
        {500, "AD 500", "500 CE", "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // Year 0 is written bare in every style, and -1 reads "1 BC", with no shift between the
        // two.
        EXPECT_EQ(EraYearText(c.year, EraStyle::BcAd), QString::fromLatin1(c.bc));
        EXPECT_EQ(EraYearText(c.year, EraStyle::BceCe), QString::fromLatin1(c.bce));
        EXPECT_EQ(EraYearText(c.year, EraStyle::Plain), QString::fromLatin1(c.plain));
    }
}

TEST(WebPage, ExportWritesTheFileOrLeavesTheOldOneAndSaysWhy) {
    QTemporaryDir dir;
    TimelineDatabase db = Lists();
    db.CurrentFileName = dir.filePath(u"class.vd1"_s);
    db.People = {APerson("Homer", -750, -700).Faction(1).Occupation(1).Selected(),
                 APerson("Left out", 10, 20).Faction(1).Occupation(1)};
    const QString path = dir.filePath(u"class.html"_s);
    ScriptedUserInterface ui;
    // Empty options: the block's file is the base name of CurrentFileName and its date is today.
    // The message counts only the selected person.
    ASSERT_TRUE(ExportWebPageFile(db, RecordKind::People, path, {}, ui));
    EXPECT_EQ(ui.Messages(), QStringList({u"Exported 1 person to "_s + path}));
    const QJsonObject data = DataOf(ReadBytes(path));
    EXPECT_EQ(data[u"file"_s].toString(), u"class.vd1"_s);
    EXPECT_EQ(data[u"date"_s].toString(), QDate::currentDate().toString(Qt::ISODate));

    // A folder in the way: nothing is written, and the message names the target.
    const QString folder = dir.filePath(u"folder.html"_s);
    // A directory at the target path makes the write fail. The single message starts with that
    // path and ": ".
    ASSERT_TRUE(QDir().mkdir(folder));
    ScriptedUserInterface failing;
    EXPECT_FALSE(ExportWebPageFile(db, RecordKind::People, folder, {}, failing));
    ASSERT_EQ(failing.Messages().size(), 1);
    EXPECT_TRUE(failing.Messages()[0].startsWith(folder + u": "_s))
        << failing.Messages()[0].toStdString();
}

}  // namespace
