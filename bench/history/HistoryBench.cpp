// The undo history on a large data set: taking back an import of 32,767
// people into 65,534 records (and making it again), and what the history
// holds per step over a long session of 10,000 stores.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QUndoStack>

#include <memory>
#include <random>

#include "Generate.h"
#include "core/CategoryLists.h"
#include "core/DataSetChanges.h"
#include "core/DataSetEvents.h"
#include "core/TimelineDatabase.h"
#include "ui/common/DataSetHistory.h"

namespace {

constexpr int kKind = 32767;  // records of each kind in the data set

// 32,767 people and 32,767 events, and 32,767 people more to import.
struct ImportScene {
    TimelineDatabase db = GenerateDataSet(kKind, kKind, 1);
    RecordsToImport Batch() const {
        RecordsToImport batch;
        batch.People = GenerateDataSet(kKind, 0, 2).People;
        batch.Lists = ListsOf(db);
        return batch;
    }
};

void BM_UndoImport(benchmark::State& state) {
    ImportScene scene;
    std::unique_ptr<DataSetChange> change = ImportRecords(scene.db, scene.Batch());
    for (auto _ : state) {
        change->Undo(scene.db);
        state.PauseTiming();
        change->Redo(scene.db);
        state.ResumeTiming();
    }
    state.counters["people"] = scene.db.PeopleCount();
}
BENCHMARK(BM_UndoImport)->Unit(benchmark::kMillisecond);

void BM_RedoImport(benchmark::State& state) {
    ImportScene scene;
    std::unique_ptr<DataSetChange> change = ImportRecords(scene.db, scene.Batch());
    for (auto _ : state) {
        state.PauseTiming();
        change->Undo(scene.db);
        state.ResumeTiming();
        change->Redo(scene.db);
    }
}
BENCHMARK(BM_RedoImport)->Unit(benchmark::kMillisecond);

// The import itself, for comparison.
void BM_Import(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ImportScene scene;
        RecordsToImport batch = scene.Batch();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportRecords(scene.db, std::move(batch)));
        state.PauseTiming();
        scene = ImportScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(5);

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// 10,000 stores of a person as the People Entry window makes them: a new
// description, and one in four a new Date 1 that moves the person. The
// history's growth divided by the steps is what one step holds.
void BM_StoreHistoryMemory(benchmark::State& state) {
    constexpr int kSteps = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        TimelineDatabase db = GenerateDataSet(kKind * 2, 0, 3);
        DataSetEvents events;
        DataSetHistory history(db, events);
        std::mt19937 random(4);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) {
            const int index = static_cast<int>(random() % db.People.size());
            PersonRecord person = db.People[static_cast<size_t>(index)];
            const int loaded = person.Year1;
            person.Name = QString(person.Name.constData(), person.Name.size());  // as typed
            person.DescriptionFirst = QStringLiteral("Edited %1").arg(step);
            if (step % 4 == 0) {
                person.Year1 += 1 + static_cast<int>(random() % 50);
            }
            history.Record(StorePersonChange(db, index, person, loaded).Change);
        }
        state.PauseTiming();
        const double held = static_cast<double>(HeapInUse() - before);
        state.counters["bytes_per_step"] = held / kSteps;
        state.counters["history_MiB"] = held / (1024.0 * 1024.0);
        history.Stack().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreHistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
