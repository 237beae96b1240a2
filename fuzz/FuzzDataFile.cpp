// Any input must end in a loaded data set or a clear error. A data set that
// loads must go through everything loading and the timelines do, and what it
// saves must load again and save to the very same bytes.
#include <QBuffer>

#include <cstdint>
#include <cstdlib>

#include "core/DataFile.h"
#include "timeline/DateRange.h"
#include "timeline/Selection.h"
#include "timeline/Statistics.h"
#include "timeline/TimelineText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TimelineDatabase db;
    int ignoredFrom = -1;
    if (const auto error = ParseDataFile(bytes, db, &ignoredFrom)) {
        if (error->Line < 1 || error->Message.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    // Ignored text starts after the last list entry: the counts and headings,
    // 8 lines per person, 9 per event and 4 lists of 61 lines.
    const auto lastLine = 4 + 8 * db.People.size() + 9 * db.Events.size() + 4 * 61;
    if (ignoredFrom < 0 || (ignoredFrom > 0 && static_cast<size_t>(ignoredFrom) <= lastLine)) {
        std::abort();
    }
    SelectPeople(db);
    SelectEvents(db);
    ComputeDateRange(db);
    StatisticsTexts(db);
    BuildTimelineText(db, RecordKind::People, 1 << 20);
    BuildTimelineText(db, RecordKind::Events, 1 << 20);
    if (PersonAtLine(db, db.SelectedPeopleCount) != db.PeopleCount()) {
        std::abort();
    }

    // Every field of a loaded file can be written: its characters came from the code page.
    const EncodedDataFile saved = EncodeDataFile(db);
    if (!saved.Error.isEmpty()) {
        std::abort();
    }
    // The writer on a device gives the same bytes.
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QString error;
    if (!WriteDataFile(db, device, error) || device.data() != saved.Bytes) {
        std::abort();
    }
    TimelineDatabase again;
    if (ParseDataFile(saved.Bytes, again) || again.People.size() != db.People.size() ||
        again.Events.size() != db.Events.size() || !(again.Factions.Values == db.Factions.Values) ||
        EncodeDataFile(again).Bytes != saved.Bytes) {
        std::abort();
    }
    return 0;
}
