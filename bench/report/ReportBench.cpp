// Building the events report with every option ticked must take time in
// proportion to the number of events.
#include <benchmark/benchmark.h>

#include "core/TimelineDatabase.h"
#include "reports/ReportText.h"

namespace {

// Names every group and nation from 1 up to CategoryCapacity - 1, though the events refer only to
// numbers 1 to 20. Year1 cycles every 30,000 events from -20,000, so event 30,000 starts again at
// -20,000. Year2 lies 0 to 49 years after Year1.
TimelineDatabase EventsDatabase(int count) {
    TimelineDatabase db;
    for (int i = 1; i < CategoryCapacity; ++i) {
        db.Groups.Names[i] = QStringLiteral("Group %1").arg(i);
        db.Nations.Names[i] = QStringLiteral("Nation number %1").arg(i);
    }
    db.Events.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        EventRecord e;
        e.Name = QStringLiteral("Event number %1").arg(i);
        e.Year1 = -20000 + i % 30000;
        e.Year2 = e.Year1 + i % 50;
        e.Group = 1 + i % 20;
        e.Nation1 = 1 + i % 20;
        // Nation2 runs seven ahead of Nation1, modulo 20: event 13 gets nations 14 and 1.
        e.Nation2 = 1 + (i + 7) % 20;
        e.DescriptionFirst = QStringLiteral("The first line of the description of event %1").arg(i);
        e.DescriptionRest = i % 2 == 0 ? QStringLiteral("and its second part, on a line of its own")
                                       : QStringLiteral(" ");
        db.Events.push_back(e);
    }
    return db;
}

void BM_EventsReportAllOptions(benchmark::State& state) {
    const TimelineDatabase db = EventsDatabase(static_cast<int>(state.range(0)));
    const ReportOptions all{.Dates = true, .Groupings = true, .Descriptions = true};
    qsizetype size = 0;
    for (auto _ : state) {
        // The span -32,768 to 32,767 takes in every year the generator sets.
        const QString text = BuildReportText(db, RecordKind::Events, -32768, 32767, all);
        size = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    // With Complexity(oN), the library fits the times for 32,767 and 65,534 events to a straight
    // line.
    state.SetComplexityN(state.range(0));
    state.counters["chars"] = static_cast<double>(size);
}

BENCHMARK(BM_EventsReportAllOptions)
    ->Arg(32767)
    ->Arg(2 * 32767)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
