// Any CSV input must end in a clear error or in records the data file can
// hold: years within the accepted span, category numbers within the lists, and
// texts the code page can write. The import must then apply and save.
#include <cstdint>
#include <cstdlib>

#include "core/DataFile.h"
#include "exchange/Csv.h"

namespace {

TimelineDatabase StartingData() {
    TimelineDatabase db;
    db.Factions.Names[1] = QStringLiteral("Romans");
    db.Occupations.Names[1] = QStringLiteral("Poet");
    db.Groups.Names[1] = QStringLiteral("Wars");
    db.Nations.Names[2] = QStringLiteral("France");
    db.People.push_back({});
    return db;
}

template <typename Record>
bool InRange(const Record& r) {
    return r.Year1 >= LowestYear && r.Year1 <= HighestYear && r.Year2 >= LowestYear &&
           r.Year2 <= HighestYear && !r.Name.contains(QLatin1Char('\n')) &&
           !r.DescriptionRest.contains(QLatin1Char('\r'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses people or events.
    const RecordKind kind = (data[0] & 1) != 0 ? RecordKind::Events : RecordKind::People;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1,
                               static_cast<qsizetype>(size - 1));
    TimelineDatabase db = StartingData();
    ImportOutcome outcome = ReadCsv(bytes, db, kind);
    if (!outcome.Batch) {
        if (!outcome.Error.startsWith(QStringLiteral("line "))) {
            std::abort();
        }
        return 0;
    }
    for (const PersonRecord& p : outcome.Batch->People) {
        if (!InRange(p) || p.Faction < 1 || p.Faction > 20 || p.Occupation < 1 ||
            p.Occupation > 20) {
            std::abort();
        }
    }
    for (const EventRecord& e : outcome.Batch->Events) {
        if (!InRange(e) || e.Group < 0 || e.Group > 20 || e.Nation1 < 0 || e.Nation1 > 20 ||
            e.Nation2 < 0 || e.Nation2 > 20) {
            std::abort();
        }
    }
    const size_t added = outcome.Batch->People.size() + outcome.Batch->Events.size();
    ApplyImport(db, std::move(*outcome.Batch));
    if (db.People.size() + db.Events.size() != added + 1 || !EncodeDataFile(db).Error.isEmpty()) {
        std::abort();
    }
    return 0;
}
