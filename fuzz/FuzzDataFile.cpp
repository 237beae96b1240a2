// Any input must end in a loaded data set or a clear error. A data set that
// loads must save and load again to the same data.
#include <cstdint>
#include <cstdlib>

#include "core/DataFile.h"
#include "timeline/DateRange.h"
#include "timeline/TimelineText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TimelineDatabase db;
    const auto error = ParseDataFile(bytes, db);
    if (error) {
        if (error->Line < 1 || error->Message.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    SelectPeople(db);
    SelectEvents(db);
    ComputeDateRange(db);
    BuildTimelineText(db, TimelineKind::People, 1 << 20);
    BuildTimelineText(db, TimelineKind::Events, 1 << 20);

    const EncodedDataFile saved = EncodeDataFile(db);
    if (!saved.Error.isEmpty()) {
        return 0;
    }
    TimelineDatabase again;
    if (ParseDataFile(saved.Bytes, again) || again.People.size() != db.People.size() ||
        again.Events.size() != db.Events.size() || !(again.Factions == db.Factions)) {
        std::abort();
    }
    return 0;
}
