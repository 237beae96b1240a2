// Import and export against the data file's own speed, on the largest data
// sets a 16-bit count allows: a GEDCOM file of 32,767 people (dates spread over
// 1500 .. 1900), and 32,767 people plus 32,767 events written to CSV and read
// back, beside the same records saved to a data file and loaded again.
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "Generate.h"
#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "exchange/Exchange.h"

namespace {

constexpr int kPeople = 32767;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// A family tree as a genealogy program writes it: names with surnames between
// slashes, birth or christening and death or burial with exact, approximate
// and ranged dates, places, occupations from a short list, continued lines,
// families, and now and then a person with no date at all.
QByteArray FamilyTree(int people) {
    static const char* const kGiven[] = {"Anna",   "Johann",    "Maria", "Peter",      "Elisabeth",
                                         "Thomas", "Catharina", "Georg", "Margaretha", "Jakob"};
    static const char* const kSurnames[] = {"Weber", "Schmidt", "Brook",  "Martin", "Dubois",
                                            "Rossi", "Novak",   "Larsen", "Moreau", "Keller"};
    static const char* const kPlaces[] = {"Lyon, France", "Bremen, Germany", "York, England",
                                          "Parma, Italy", "Brno, Moravia",   "Aarhus, Denmark"};
    static const char* const kOccupations[] = {"Farmer", "Weaver",    "Smith",    "Miller",
                                               "Baker",  "Carpenter", "Merchant", "Teacher",
                                               "Priest", "Soldier",   "Tailor",   "Cooper"};
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::mt19937 rng(7);
    auto pick = [&rng](const auto& items) {
        return items[std::uniform_int_distribution<size_t>(0, std::size(items) - 1)(rng)];
    };
    auto between = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    auto date = [&](int year) -> QByteArray {
        switch (between(0, 5)) {
            case 0:
                return QByteArray("ABT ") + QByteArray::number(year);
            case 1:
                return QByteArray("BET ") + QByteArray::number(year) + " AND " +
                       QByteArray::number(year + 2);
            case 2:
                return QByteArray(pick(kMonths)) + ' ' + QByteArray::number(year);
            default:
                return QByteArray::number(between(1, 28)) + ' ' + pick(kMonths) + ' ' +
                       QByteArray::number(year);
        }
    };

    QByteArray out =
        "0 HEAD\r\n1 SOUR GENERATOR\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n"
        "1 CHAR UTF-8\r\n";
    out.reserve(people * 200);
    for (int i = 1; i <= people; ++i) {
        const int born = between(1500, 1850);
        out += "0 @I" + QByteArray::number(i) + "@ INDI\r\n";
        out += QByteArray("1 NAME ") + pick(kGiven) + " /" + pick(kSurnames) + "/\r\n";
        out += between(0, 1) ? "1 SEX M\r\n" : "1 SEX F\r\n";
        if (between(0, 99) == 0) {
            out += "1 NOTE Nothing is known of the dates\r\n2 CONT of this person.\r\n";
            continue;
        }
        out += between(0, 9) == 0 ? "1 CHR\r\n" : "1 BIRT\r\n";
        out += "2 DATE " + date(born) + "\r\n";
        out += QByteArray("2 PLAC ") + pick(kPlaces) + "\r\n";
        if (between(0, 3) != 0) {
            out += between(0, 9) == 0 ? "1 BURI\r\n" : "1 DEAT\r\n";
            out += "2 DATE " + date(std::min(1900, born + between(0, 90))) + "\r\n";
            out += QByteArray("2 PLAC ") + pick(kPlaces) + "\r\n";
        }
        if (between(0, 4) != 0) {
            out += QByteArray("1 OCCU ") + pick(kOccupations) + "\r\n";
        }
        out += "1 FAMS @F" + QByteArray::number(i / 2 + 1) + "@\r\n";
    }
    out += "0 TRLR\r\n";
    return out;
}

const QString& TreePath() {
    static const QString path = [] {
        const QString p = Folder().filePath(QStringLiteral("tree.ged"));
        WriteFile(p, FamilyTree(kPeople));
        return p;
    }();
    return path;
}

// The generated data set, every person with an occupation so that the round
// trip brings back exactly what went out.
const TimelineDatabase& Records() {
    static const TimelineDatabase db = [] {
        TimelineDatabase d = GenerateDataSet(kPeople, kPeople);
        for (PersonRecord& p : d.People) {
            p.Occupation = p.Occupation == 0 ? 1 : p.Occupation;
            p.Faction = p.Faction == 0 ? 1 : p.Faction;
        }
        return d;
    }();
    return db;
}

// The data set with its lists and no records, to import into.
std::unique_ptr<TimelineDatabase> ListsOnly() {
    auto db = std::make_unique<TimelineDatabase>();
    db->Factions = Records().Factions;
    db->Occupations = Records().Occupations;
    db->Groups = Records().Groups;
    db->Nations = Records().Nations;
    return db;
}

// Into a new, empty data set, as a genealogy program imports into a new tree.
void BM_GedcomImport(benchmark::State& state) {
    const QString& path = TreePath();
    QuietUserInterface ui;
    for (auto _ : state) {
        auto db = std::make_unique<TimelineDatabase>();
        if (!ImportFile(*db, RecordKind::People, path, ui)) {
            state.SkipWithError(qPrintable(ui.Messages.constLast()));
            break;
        }
        state.PauseTiming();
        db.reset();
        ui.Messages.clear();
        state.ResumeTiming();
    }
    state.counters["people"] = kPeople;
}
BENCHMARK(BM_GedcomImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The data file's own round trip of all 65,534 records.
void BM_DataFileSaveThenLoad(benchmark::State& state) {
    const QString path = Folder().filePath(QStringLiteral("records.vd1"));
    const TimelineDatabase& records = Records();
    QuietUserInterface ui;
    for (auto _ : state) {
        auto db = std::make_unique<TimelineDatabase>();
        if (!SaveDataFile(records, path, ui, {.ShowSavingMessage = false}) ||
            !LoadDataFile(*db, path, ui)) {
            state.SkipWithError(qPrintable(ui.Messages.constLast()));
            break;
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = 2 * kPeople;
}
BENCHMARK(BM_DataFileSaveThenLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same records out to two CSV files and back into a data set holding the lists.
void BM_CsvExportThenImport(benchmark::State& state) {
    const QString people = Folder().filePath(QStringLiteral("people.csv"));
    const QString events = Folder().filePath(QStringLiteral("events.csv"));
    const TimelineDatabase& records = Records();
    QuietUserInterface ui;
    for (auto _ : state) {
        auto db = ListsOnly();
        if (!ExportCsvFile(records, RecordKind::People, people, ui) ||
            !ExportCsvFile(records, RecordKind::Events, events, ui) ||
            !ImportFile(*db, RecordKind::People, people, ui) ||
            !ImportFile(*db, RecordKind::Events, events, ui)) {
            state.SkipWithError(qPrintable(ui.Messages.constLast()));
            break;
        }
        state.PauseTiming();
        if (db->PeopleCount() != kPeople || db->EventCount() != kPeople) {
            state.SkipWithError("records were lost");
        }
        db.reset();
        ui.Messages.clear();
        state.ResumeTiming();
    }
    state.counters["records"] = 2 * kPeople;
}
BENCHMARK(BM_CsvExportThenImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves apart, in memory: the CSV text of all records, and reading it.
void BM_CsvExportText(benchmark::State& state) {
    const TimelineDatabase& records = Records();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportCsv(records, RecordKind::People));
        benchmark::DoNotOptimize(ExportCsv(records, RecordKind::Events));
    }
}
BENCHMARK(BM_CsvExportText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CsvReadText(benchmark::State& state) {
    const TimelineDatabase& records = Records();
    const QByteArray people = ExportCsv(records, RecordKind::People);
    const QByteArray events = ExportCsv(records, RecordKind::Events);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadCsv(people, records, RecordKind::People));
        benchmark::DoNotOptimize(ReadCsv(events, records, RecordKind::Events));
    }
}
BENCHMARK(BM_CsvReadText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
