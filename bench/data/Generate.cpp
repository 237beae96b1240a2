/*
 * Builds a reproducible synthetic TimelineDatabase from fixed word lists and one seeded
 * std::mt19937. GenerateDataSet first names the four category lists, then fills each person and
 * each event by drawing from the shared generator through Pick, Between, Dates and Describe, and
 * last sorts both vectors by Year1. Every random value comes from that one stream in a fixed
 * order. The same seed and counts therefore give the same data, while adding, removing or
 * reordering any draw changes every record after it.
 */
#include "Generate.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <random>

namespace {

// Each category list below holds 20 names. FillList puts them in slots 1 onward, which is why
// records draw their category indices with Between(rng, 1, 20).
constexpr std::array kFactions = {"Greek",   "Roman",     "Persian",  "Egyptian", "Chinese",
                                  "Indian",  "Byzantine", "Arab",     "Frankish", "Mongol",
                                  "English", "French",    "Italian",  "German",   "Spanish",
                                  "Ottoman", "Russian",   "American", "Dutch",    "Polish"};
constexpr std::array kOccupations = {
    "Ruler",         "Philosopher", "Scientist",       "Writer",     "Poet",
    "Painter",       "Composer",    "Military leader", "Explorer",   "Religious leader",
    "Mathematician", "Historian",   "Statesman",       "Inventor",   "Physician",
    "Astronomer",    "Architect",   "Sculptor",        "Playwright", "Economist"};
constexpr std::array kGroups = {"War",       "Battle",    "Treaty",        "Revolution",
                                "Founding",  "Discovery", "Invention",     "Voyage",
                                "Plague",    "Council",   "Coronation",    "Fall of a city",
                                "Rebellion", "Reform",    "Construction",  "Publication",
                                "Disaster",  "Migration", "Assassination", "Trade"};
constexpr std::array kNations = {"Greece",
                                 "Rome",
                                 "Persia",
                                 "Egypt",
                                 "China",
                                 "India",
                                 "Byzantium",
                                 "England",
                                 "France",
                                 "Spain",
                                 "Holy Roman Empire",
                                 "Ottoman Empire",
                                 "Russia",
                                 "United States",
                                 "Mongol Empire",
                                 "Carthage",
                                 "Portugal",
                                 "Netherlands",
                                 "Italy",
                                 "Japan"};

// A person's name joins a given name and a surname picked independently, so the same full name can
// recur.
constexpr std::array kGivenNames = {
    "Aurelia", "Marcus",  "Theodora", "Basil",   "Hypatia",   "Leonidas", "Li",       "Mei",
    "Omar",    "Fatima",  "Harald",   "Ingrid",  "Henri",     "Margot",   "Giovanni", "Lucrezia",
    "Jürgen",  "Hedwig",  "Diego",    "Isabel",  "Mehmet",    "Ayse",     "Ivan",     "Natalia",
    "Thomas",  "Eleanor", "Pieter",   "Johanna", "Kazimierz", "Jadwiga",  "Rama",     "Sita",
    "Cyrus",   "Roxana",  "Kenji",    "Akiko",   "Amara",     "Tariq",    "Wilhelm",  "Sophia"};
constexpr std::array kSurnames = {
    "of Tyre",   "of Antioch", "Brandt",   "Dubois",   "Rossi",     "Castillo",  "Novak",
    "Petrov",    "Ashdown",    "van Dijk", "Kowalski", "al-Rashid", "the Elder", "the Younger",
    "the Bold",  "the Wise",   "Zhang",    "Okafor",   "Haddad",    "Lindqvist", "Moreau",
    "Fontaine",  "Greenwood",  "Hartmann", "Ibáñez",   "Jovanovic", "Kaur",      "Larsen",
    "Mendes",    "Nakamura",   "Orsini",   "Pasha",    "Quintana",  "Sato",      "Tesfaye",
    "Underwood", "Valdez",     "Weiss",    "Yilmaz",   "Zeller"};
constexpr std::array kPlaces = {
    "Alesia",    "Carrhae",    "Nineveh",   "Thebes",    "Ctesiphon", "Lepanto",    "Poitiers",
    "Kosovo",    "Mohács",     "Breda",     "Narva",     "Pavia",     "Tannenberg", "Agincourt",
    "Nicopolis", "Samarkand",  "Kyoto",     "Malacca",   "Cuzco",     "Timbuktu",   "Zama",
    "Actium",    "Hattin",     "Manzikert", "Varna",     "Rocroi",    "Poltava",    "Plassey",
    "Saratoga",  "Austerlitz", "Borodino",  "Solferino", "Sedan",     "Tsushima",   "Gallipoli",
    "Smyrna",    "Edessa",     "Palmyra",   "Petra",     "Antioch"};
constexpr std::array kEventKinds = {"Battle of",   "Siege of",  "Treaty of", "Council of",
                                    "Founding of", "Sack of",   "Peace of",  "Fire of",
                                    "Plague of",   "Rising of", "Fall of",   "Congress of"};
constexpr std::array kDoings = {"ruled",     "wrote",    "taught",  "built",
                                "explored",  "fought",   "painted", "reformed",
                                "travelled", "composed", "founded", "studied"};
constexpr std::array kWhats = {
    "the northern provinces",     "a famous treatise",       "the royal court", "the great harbour",
    "the lands beyond the river", "a new calendar",          "the city walls",  "the old temples",
    "a school of followers",      "the eastern trade routes"};

template <typename Array>
QString Pick(std::mt19937& rng, const Array& words) {
    // The index is rng() modulo the list's size, so it is any value from 0 to size - 1. The
    // entries are decoded as UTF-8 because some hold non-ASCII letters.
    return QString::fromUtf8(words[rng() % words.size()]);
}

int Between(std::mt19937& rng, int low, int high) {
    // Returns a value in the closed range low..high and needs high >= low. For example,
    // Between(rng, 0, 19) takes rng() % 20, which gives one of 20 values.
    return low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 1));
}

// Most dates are known; some approximate; reigns come in pairs.
void Dates(std::mt19937& rng, int& year1, int& q1, int& year2, int& q2, int longest) {
    // Start years run from -3000 to 2000. The end year is never before the start and at most
    // longest years after it.
    year1 = Between(rng, -3000, 2000);
    year2 = year1 + Between(rng, 0, longest);
    // kind splits the qualifiers into 20 equal cases: 0 to 2 make both dates Reign (3 in 20), 3 to
    // 5 make the first Approx, and 7 or 8 make the second Approx. For example, kind 4 gives Approx
    // then Known, kind 7 gives Known then Approx, and kind 12 gives Known twice.
    const int kind = Between(rng, 0, 19);
    if (kind < 3) {
        q1 = q2 = Reign;
    } else {
        q1 = kind < 6 ? Approx : Known;
        q2 = kind == 7 || kind == 8 ? Approx : Known;
    }
}

void Describe(std::mt19937& rng, QString& first, QString& rest) {
    // The first description line is always filled. rest gets a second line one time in five and a
    // single space otherwise.
    first = QStringLiteral("Remembered as the one who %1 %2")
                .arg(Pick(rng, kDoings), Pick(rng, kWhats));
    rest = Between(rng, 0, 4) == 0
               ? QStringLiteral("Later %1 %2").arg(Pick(rng, kDoings), Pick(rng, kWhats))
               : QStringLiteral(" ");
}

template <typename Names>
void FillList(CategoryList& list, const Names& names) {
    // Slot 0 is left as it is, and slots 1 to CategoryCapacity - 1 take names[0] onward, so names
    // must hold at least CategoryCapacity - 1 entries.
    for (size_t k = 1; k < CategoryCapacity; ++k) {
        list.Names[k] = QString::fromUtf8(names[k - 1]);
    }
}

}  // namespace

TimelineDatabase GenerateDataSet(int people, int events, std::uint32_t seed) {
    std::mt19937 rng(seed);
    TimelineDatabase db;
    // Naming the lists draws nothing, so only the record loops below consume the stream.
    FillList(db.Factions, kFactions);
    FillList(db.Occupations, kOccupations);
    FillList(db.Groups, kGroups);
    FillList(db.Nations, kNations);

    // Negative counts are clamped to zero records. Resizing first lets the loop fill the records
    // in place.
    db.People.resize(static_cast<size_t>(std::max(people, 0)));
    for (PersonRecord& p : db.People) {
        p.Name = Pick(rng, kGivenNames) + QLatin1Char(' ') + Pick(rng, kSurnames);
        // One person in ten gets the suffix II.
        if (Between(rng, 0, 9) == 0) {
            p.Name += QStringLiteral(" II");
        }
        // A person's span is up to 90 years.
        Dates(rng, p.Year1, p.Qualifier1, p.Year2, p.Qualifier2, 90);
        Describe(rng, p.DescriptionFirst, p.DescriptionRest);
        p.Faction = Between(rng, 1, 20);
        // One person in 50 gets occupation 0, meaning none. Otherwise a second draw picks 1 to 20,
        // so this line consumes one or two values.
        p.Occupation = Between(rng, 0, 49) == 0 ? 0 : Between(rng, 1, 20);
    }
    db.Events.resize(static_cast<size_t>(std::max(events, 0)));
    for (EventRecord& e : db.Events) {
        e.Name = Pick(rng, kEventKinds) + QLatin1Char(' ') + Pick(rng, kPlaces);
        // The span limit is drawn before Dates runs, because every argument is evaluated before
        // the call. One event in four may last up to 100 years; the rest last up to 3.
        Dates(rng, e.Year1, e.Qualifier1, e.Year2, e.Qualifier2, Between(rng, 0, 3) == 0 ? 100 : 3);
        Describe(rng, e.DescriptionFirst, e.DescriptionRest);
        // As with occupation, one event in 50 gets group 0.
        e.Group = Between(rng, 0, 49) == 0 ? 0 : Between(rng, 1, 20);
        e.Nation1 = Between(rng, 1, 20);
        // One event in three names a second nation, and the others keep 0. The second nation may
        // equal the first.
        e.Nation2 = Between(rng, 0, 2) == 0 ? Between(rng, 1, 20) : 0;
    }
    // A generic lambda serves both record types. stable_sort keeps records with equal Year1 in
    // their generated order, so the order still depends only on the seed.
    auto byYear = [](const auto& a, const auto& b) { return a.Year1 < b.Year1; };
    std::stable_sort(db.People.begin(), db.People.end(), byYear);
    std::stable_sort(db.Events.begin(), db.Events.end(), byYear);
    return db;
}
