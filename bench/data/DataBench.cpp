// The data file and the timeline computations on 32,767 people and 32,767
// events (the most a 16-bit count holds) and on twice that, beside the
// physical limit: reading the same bytes and splitting them into lines (and
// the loader's speed as a fraction of that, measured in turns in one run),
// and writing the same bytes.
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Generate.h"
#include "core/DataFile.h"
#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"
#include "timeline/DateRange.h"
#include "timeline/DateRangeText.h"
#include "timeline/Selection.h"

namespace {

// The last message shown, for a benchmark that has to give up.
class SilentUserInterface : public QuietUserInterface {
public:
    QString Failed() const { return Messages.isEmpty() ? QString() : Messages.constLast(); }
};

struct DataSet {
    QString Path;
    QByteArray Bytes;
    TimelineDatabase Loaded;
};

constexpr int kSmall = 32767;

// One generated file per size, written once for the whole run.
const DataSet& Data(int records) {
    static QTemporaryDir dir;
    static DataSet sets[2];
    DataSet& set = sets[records == kSmall ? 0 : 1];
    if (set.Path.isEmpty()) {
        set.Path = dir.filePath(QStringLiteral("generated-%1.vd1").arg(records));
        SilentUserInterface ui;
        if (!SaveDataFile(GenerateDataSet(records, records), set.Path, ui,
                          {.ShowSavingMessage = false}) ||
            !LoadDataFile(set.Loaded, set.Path, ui)) {
            qFatal("cannot prepare %s: %s", qPrintable(set.Path), qPrintable(ui.Failed()));
        }
        QFile file(set.Path);
        file.open(QIODevice::ReadOnly);
        set.Bytes = file.readAll();
    }
    return set;
}

QString OutputPath(const char* what) {
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(what));
}

void Finish(benchmark::State& state, const DataSet& set) {
    state.SetBytesProcessed(state.iterations() * set.Bytes.size());
    state.counters["records"] = static_cast<double>(2 * state.range(0));
}

// Loading into a data set that holds nothing yet, as the first Open of a run
// does. The data set is thrown away outside the timing.
void BM_Load(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    SilentUserInterface ui;
    for (auto _ : state) {
        auto db = std::make_unique<TimelineDatabase>();
        if (!LoadDataFile(*db, set.Path, ui)) {
            state.SkipWithError(qPrintable(ui.Failed()));
            break;
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    Finish(state, set);
}

// Loading over a data set of the same size, as a second Open does: the old
// data set is freed within the timing.
void BM_LoadReplacing(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    SilentUserInterface ui;
    TimelineDatabase db;
    LoadDataFile(db, set.Path, ui);
    for (auto _ : state) {
        if (!LoadDataFile(db, set.Path, ui)) {
            state.SkipWithError(qPrintable(ui.Failed()));
            break;
        }
        benchmark::DoNotOptimize(db.People.data());
    }
    Finish(state, set);
}

// The least any loader does: read the bytes into memory and find every line.
void RawReadAndSplit(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    qsizetype lines = 0;
    qsizetype length = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* next = lf ? lf + 1 : end;
        const QByteArrayView line(p, (lf && lf > p && lf[-1] == '\r' ? lf - 1 : next) - p);
        ++lines;
        length += line.size();
        p = next;
    }
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(length);
}

void BM_RawReadAndSplit(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RawReadAndSplit(set.Path);
    }
    Finish(state, set);
}

// The processor time of this thread, user and system, in seconds: a busy
// machine stretches the wall clock of both sides unevenly, not this.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Loading beside the raw reading and splitting of the same file, in turns
// within one run: load_vs_raw is the loader's speed as a fraction of the raw
// one's (raw time over load time, by processor time; _wall by the clock).
void BM_LoadVsRaw(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    SilentUserInterface ui;
    double raw = 0;
    double load = 0;
    double rawWall = 0;
    double loadWall = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto wall = Clock::now();
        double cpu = ThreadSeconds();
        RawReadAndSplit(set.Path);
        raw += ThreadSeconds() - cpu;
        rawWall += std::chrono::duration<double>(Clock::now() - wall).count();

        auto db = std::make_unique<TimelineDatabase>();
        wall = Clock::now();
        cpu = ThreadSeconds();
        if (!LoadDataFile(*db, set.Path, ui)) {
            state.SkipWithError(qPrintable(ui.Failed()));
            break;
        }
        load += ThreadSeconds() - cpu;
        loadWall += std::chrono::duration<double>(Clock::now() - wall).count();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["load_vs_raw"] = load > 0 ? raw / load : 0;
    state.counters["load_vs_raw_wall"] = loadWall > 0 ? rawWall / loadWall : 0;
    Finish(state, set);
}

void BM_Save(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    const QString path = OutputPath("saved.vd1");
    SilentUserInterface ui;
    for (auto _ : state) {
        if (!SaveDataFile(set.Loaded, path, ui, {.ShowSavingMessage = false})) {
            state.SkipWithError(qPrintable(ui.Failed()));
            break;
        }
    }
    Finish(state, set);
}

void BM_RawWrite(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    const QString path = OutputPath("raw.vd1");
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(set.Bytes) != set.Bytes.size()) {
            state.SkipWithError("cannot write");
            break;
        }
        file.close();
    }
    Finish(state, set);
}

// The same bytes written the way a save makes them last: into a new file that
// is flushed to the disk and then takes the old one's place.
void BM_RawWriteDurable(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    const QString path = OutputPath("durable.vd1");
    const QString temporary = OutputPath("durable.vd1.new");
    for (auto _ : state) {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(set.Bytes) != set.Bytes.size() || !file.flush() ||
            ::fdatasync(file.handle()) != 0) {
            state.SkipWithError("cannot write");
            break;
        }
        file.close();
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path).constData()) != 0) {
            state.SkipWithError("cannot rename");
            break;
        }
    }
    Finish(state, set);
}

void BM_SelectPeople(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    TimelineDatabase db = set.Loaded;
    for (auto _ : state) {
        SelectPeople(db);
        benchmark::DoNotOptimize(db.SelectedPeopleCount);
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}

void BM_ComputeDateRange(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    TimelineDatabase db = set.Loaded;
    for (auto _ : state) {
        ComputeDateRange(db);
        benchmark::DoNotOptimize(db.RangeStart);
    }
    state.counters["records"] = static_cast<double>(2 * state.range(0));
}

void BM_DateRangeText(benchmark::State& state) {
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    const TimelineDatabase& db = set.Loaded;
    qsizetype characters = 0;
    for (auto _ : state) {
        characters = 0;
        auto each = [&](const auto& records) {
            for (const auto& r : records) {
                const QString line = DateRangeText(r.Name, r.Year1, r.Qualifier1, r.Year2,
                                                   r.Qualifier2, db.RangeStart);
                characters += line.size();
                benchmark::DoNotOptimize(line.constData());
            }
        };
        each(db.People);
        each(db.Events);
    }
    state.counters["records"] = static_cast<double>(2 * state.range(0));
    state.counters["chars"] = static_cast<double>(characters);
}

#define DATA_BENCHMARK(name) \
    BENCHMARK(name)->Arg(kSmall)->Arg(2 * kSmall)->Unit(benchmark::kMillisecond)

DATA_BENCHMARK(BM_Load);
DATA_BENCHMARK(BM_LoadReplacing);
DATA_BENCHMARK(BM_RawReadAndSplit);
DATA_BENCHMARK(BM_LoadVsRaw);
DATA_BENCHMARK(BM_Save);
DATA_BENCHMARK(BM_RawWrite);
DATA_BENCHMARK(BM_RawWriteDurable);
DATA_BENCHMARK(BM_SelectPeople);
DATA_BENCHMARK(BM_ComputeDateRange);
DATA_BENCHMARK(BM_DateRangeText);

}  // namespace

BENCHMARK_MAIN();
