// Who lived at the same time, on 65,534 people and 65,534 events: one record's
// contemporaries from the index beside a scan of every record that gives the
// same answer, and building the index beside loading the file it comes from.
//   contemporaries_bench --benchmark_counters_tabular=true
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <time.h>

#include "Generate.h"
#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "timeline/Contemporaries.h"

namespace {

constexpr int kRecords = 65534;

struct DataSet {
    QString Path;
    TimelineDatabase Loaded;
};

const DataSet& Data() {
    static QTemporaryDir dir;
    static DataSet set;
    if (set.Path.isEmpty()) {
        set.Path = dir.filePath(QStringLiteral("generated.vd1"));
        QuietUserInterface ui;
        if (!SaveDataFile(GenerateDataSet(kRecords, kRecords), set.Path, ui,
                          {.ShowSavingMessage = false}) ||
            !LoadDataFile(set.Loaded, set.Path, ui)) {
            qFatal("cannot prepare %s", qPrintable(set.Path));
        }
    }
    return set;
}

// The records asked about: spread over the whole data set, people and events.
struct Asked {
    RecordKind Kind;
    int Record;
};

std::vector<Asked> Questions() {
    std::vector<Asked> asked;
    for (int i = 0; i < 64; ++i) {
        asked.push_back({i % 2 ? RecordKind::Events : RecordKind::People,
                         static_cast<int>((static_cast<long long>(i) * 1021 + 17) % kRecords)});
    }
    return asked;
}

// The answer as a program without the index would find it: every record looked
// at, then put in the same order the same way.
template <typename Record>
void Scan(const std::vector<Record>& records, YearSpan span, int except,
          std::vector<Contemporary>& out) {
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (!r.Selected || static_cast<int>(i) == except) {
            continue;
        }
        const YearSpan s = SpanOf(r);
        if (s.From <= span.To && s.To >= span.From) {
            out.push_back(
                {static_cast<int>(i), {std::max(s.From, span.From), std::min(s.To, span.To)}});
        }
    }
    SortLongestFirst(out);
}

ContemporaryList ScanAll(const TimelineDatabase& db, const Asked& asked) {
    const bool person = asked.Kind == RecordKind::People;
    const size_t at = static_cast<size_t>(asked.Record);
    const YearSpan span = SpanOf(person ? static_cast<const TimelineRecord&>(db.People[at])
                                        : static_cast<const TimelineRecord&>(db.Events[at]));
    ContemporaryList list;
    Scan(db.People, span, person ? asked.Record : -1, list.People);
    Scan(db.Events, span, person ? -1 : asked.Record, list.Events);
    return list;
}

void Count(benchmark::State& state, size_t found) {
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_LoadFile(benchmark::State& state) {
    const DataSet& set = Data();
    QuietUserInterface ui;
    for (auto _ : state) {
        auto db = std::make_unique<TimelineDatabase>();
        if (!LoadDataFile(*db, set.Path, ui)) {
            state.SkipWithError("the file did not load");
            break;
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_BuildIndex(benchmark::State& state) {
    const DataSet& set = Data();
    for (auto _ : state) {
        ContemporariesIndex index(set.Loaded);
        benchmark::DoNotOptimize(index);
    }
}

void BM_QueryIndex(benchmark::State& state) {
    const DataSet& set = Data();
    const ContemporariesIndex index(set.Loaded);
    const std::vector<Asked> asked = Questions();
    size_t k = 0;
    size_t found = 0;
    for (auto _ : state) {
        const Asked& a = asked[k++ % asked.size()];
        const ContemporaryList list = index.Of(set.Loaded, a.Kind, a.Record);
        found += list.People.size() + list.Events.size();
        benchmark::DoNotOptimize(list);
    }
    Count(state, found);
}

void BM_QueryScan(benchmark::State& state) {
    const DataSet& set = Data();
    const ContemporariesIndex index(set.Loaded);
    const std::vector<Asked> asked = Questions();
    // Both ways must give the same answers, or the comparison means nothing.
    for (const Asked& a : asked) {
        const ContemporaryList scanned = ScanAll(set.Loaded, a);
        const ContemporaryList indexed = index.Of(set.Loaded, a.Kind, a.Record);
        if (scanned.People != indexed.People || scanned.Events != indexed.Events) {
            state.SkipWithError("the index and the scan disagree");
            return;
        }
    }
    size_t k = 0;
    size_t found = 0;
    for (auto _ : state) {
        const ContemporaryList list = ScanAll(set.Loaded, asked[k++ % asked.size()]);
        found += list.People.size() + list.Events.size();
        benchmark::DoNotOptimize(list);
    }
    Count(state, found);
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The goal: one query from the index at least 50 times faster than a scan.
// The two take turns, each over all the questions, so that a machine busy
// with other work slows both alike; the counters are per query.
void BM_IndexAgainstScan(benchmark::State& state) {
    const DataSet& set = Data();
    const ContemporariesIndex index(set.Loaded);
    const std::vector<Asked> asked = Questions();
    double indexed = 0;
    double scanned = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        for (const Asked& a : asked) {
            benchmark::DoNotOptimize(index.Of(set.Loaded, a.Kind, a.Record));
        }
        indexed += ThreadSeconds() - start;
        start = ThreadSeconds();
        for (const Asked& a : asked) {
            benchmark::DoNotOptimize(ScanAll(set.Loaded, a));
        }
        scanned += ThreadSeconds() - start;
    }
    const double queries = static_cast<double>(state.iterations() * asked.size());
    state.counters["index_us"] = indexed / queries * 1e6;
    state.counters["scan_us"] = scanned / queries * 1e6;
    state.counters["scan_per_index"] = scanned / indexed;
}

void BM_InYearIndex(benchmark::State& state) {
    const DataSet& set = Data();
    const ContemporariesIndex index(set.Loaded);
    int year = -3000;
    size_t found = 0;
    for (auto _ : state) {
        const ContemporaryList list = index.InYear(year);
        year = year >= 2000 ? -3000 : year + 97;
        found += list.People.size() + list.Events.size();
        benchmark::DoNotOptimize(list);
    }
    Count(state, found);
}

}  // namespace

BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexAgainstScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InYearIndex)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
