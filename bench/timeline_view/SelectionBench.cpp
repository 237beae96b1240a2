// What choosing records costs beside what it is compared with, in one run:
// loading the file, applying a choice (the lists, a span and its rule, both
// kinds of record, the date range), opening the People Timeline, and applying a
// choice with the view open, which rebuilds it. range(0) people and as many events.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "Generate.h"
#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "timeline/DateRange.h"
#include "timeline/Selection.h"
#include "ui/timeline/TimelineView.h"

namespace {

// One generated file per size for the whole run.
QString DataFile(int records) {
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    QString& path = paths[records];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("generated-%1.vd1").arg(records));
        QuietUserInterface ui;
        if (!SaveDataFile(GenerateDataSet(records, records), path, ui,
                          {.ShowSavingMessage = false})) {
            qFatal("cannot write %s", qPrintable(path));
        }
    }
    return path;
}

TimelineDatabase Loaded(int records) {
    TimelineDatabase db;
    QuietUserInterface ui;
    if (!LoadDataFile(db, DataFile(records), ui)) {
        qFatal("cannot load %s", qPrintable(DataFile(records)));
    }
    return db;
}

// Two choices taken in turn, so that every application changes the selection:
// a quarter of each list left out and the middle of the span at any time
// within it, and everything as loaded.
struct Choices {
    SelectionChoice Narrow;
    SelectionChoice Wide;
    bool NarrowNext = true;

    explicit Choices(const TimelineDatabase& db) : Narrow(CurrentChoice(db)), Wide(Narrow) {
        for (Inclusion* list :
             {&Narrow.Factions, &Narrow.Occupations, &Narrow.Groups, &Narrow.Nations}) {
            for (size_t i = 1; i < list->size(); i += 4) {
                (*list)[i] = false;
            }
        }
        const int quarter = (db.FilterEnd - db.FilterStart) / 4;
        Narrow.FilterStart = db.FilterStart + quarter;
        Narrow.FilterEnd = db.FilterEnd - quarter;
        Narrow.Rule = SpanRule::AnyTimeWithin;
    }
    const SelectionChoice& Next() {
        NarrowNext = !NarrowNext;
        return NarrowNext ? Wide : Narrow;
    }
};

std::unique_ptr<Ptime> OpenPeople(TimelineDatabase& db, UserInterface& ui) {
    auto view = std::make_unique<Ptime>(db, ui);
    view->SetEntryWindow([] {});
    view->Open();
    if (!QTest::qWaitForWindowExposed(view.get())) {
        return nullptr;
    }
    QApplication::processEvents();
    return view;
}

void BM_LoadFile(benchmark::State& state) {
    const QString path = DataFile(static_cast<int>(state.range(0)));
    QuietUserInterface ui;
    for (auto _ : state) {
        TimelineDatabase db;
        benchmark::DoNotOptimize(LoadDataFile(db, path, ui));
    }
}

void BM_ApplyChoice(benchmark::State& state) {
    TimelineDatabase db = Loaded(static_cast<int>(state.range(0)));
    Choices choices(db);
    for (auto _ : state) {
        ApplyChoice(db, choices.Next());
        benchmark::DoNotOptimize(db.SelectedPeopleCount);
    }
    state.counters["selected"] = db.SelectedPeopleCount + db.SelectedEventCount;
}

void BM_OpenPeopleView(benchmark::State& state) {
    TimelineDatabase db = Loaded(static_cast<int>(state.range(0)));
    ComputeDateRange(db);
    QuietUserInterface ui;
    for (auto _ : state) {
        std::unique_ptr<Ptime> view = OpenPeople(db, ui);
        if (!view) {
            state.SkipWithError("the window was not shown");
            return;
        }
        view->TextArea()->viewport()->repaint();
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// What OK in the people selection window does with the view open.
void BM_ApplyChoiceAndRebuildView(benchmark::State& state) {
    TimelineDatabase db = Loaded(static_cast<int>(state.range(0)));
    ComputeDateRange(db);
    QuietUserInterface ui;
    std::unique_ptr<Ptime> view = OpenPeople(db, ui);
    if (!view) {
        state.SkipWithError("the window was not shown");
        return;
    }
    Choices choices(db);
    for (auto _ : state) {
        ApplyChoice(db, choices.Next());
        view->Build();  // what the views do when the selection window announces a choice
        view->TextArea()->viewport()->repaint();
    }
    state.counters["shown"] = view->ShownRecords();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(32767)->Arg(2 * 32767)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadFile)->Apply(Sizes);
BENCHMARK(BM_ApplyChoice)->Apply(Sizes);
BENCHMARK(BM_OpenPeopleView)->Apply(Sizes)->Iterations(5);
BENCHMARK(BM_ApplyChoiceAndRebuildView)->Apply(Sizes)->Iterations(6);

}  // namespace
