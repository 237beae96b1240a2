// Any GEDCOM input must end in a clear error or in people the data file can
// hold, which then apply and save.
#include <cstdint>
#include <cstdlib>

#include "core/DataFile.h"
#include "exchange/Gedcom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TimelineDatabase db;
    db.Occupations.Names[1] = QStringLiteral("Poet");
    ImportOutcome outcome = ReadGedcom(bytes, db);
    if (!outcome.Batch) {
        if (!outcome.Error.startsWith(QStringLiteral("line "))) {
            std::abort();
        }
        return 0;
    }
    for (const PersonRecord& p : outcome.Batch->People) {
        if (p.Year1 < LowestYear || p.Year1 > HighestYear || p.Year2 < LowestYear ||
            p.Year2 > HighestYear || p.Faction != 1 || p.Occupation < 1 || p.Occupation > 20 ||
            p.Name.contains(QLatin1Char('/'))) {
            std::abort();
        }
    }
    const size_t added = outcome.Batch->People.size();
    ApplyImport(db, std::move(*outcome.Batch));
    if (db.People.size() != added || !EncodeDataFile(db).Error.isEmpty()) {
        std::abort();
    }
    return 0;
}
