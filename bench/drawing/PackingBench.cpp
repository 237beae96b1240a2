// Packed rows of the drawn chart at 8,191 to 65,534 people: one packing with
// the names measured (what a change of data or selection costs), one packing
// alone, each with its growth per doubling of the records, and the zoom steps
// of the packed People Chart window, those across a power of two apart, against
// the 16 ms of a frame. Counters are processor time of the thread (the wall
// clock's worst step beside them).
//   QT_QPA_PLATFORM=offscreen packing_bench
#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "Generate.h"
#include "core/QuietUserInterface.h"
#include "drawing/ChartModel.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/chart/ChartWindow.h"

namespace {

constexpr double kFrameMs = 16.0;
// The zoom the window's Fit All gives the generated people at 1200 pixels.
constexpr double kWidth = 1200;

TimelineDatabase& People(int count) {
    static std::map<int, TimelineDatabase> sets;
    auto it = sets.find(count);
    if (it == sets.end()) {
        TimelineDatabase db = GenerateDataSet(count, 0);
        for (PersonRecord& person : db.People) {
            person.Selected = true;
        }
        it = sets.emplace(count, std::move(db)).first;
    }
    return it->second;
}

// The processor time of this thread: on a machine shared with other work,
// what a step costs is this, while the clock on the wall also counts the waits.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The zoom class Fit All packs at: the most records to a row's years. Found
// on a copy, so that the model's names stay unmeasured.
double FitScale(ChartModel model) {
    return PackingScale(FitPixelsPerYear(model, kWidth, 16));
}

// Median processor time of one packing of count people, names measured beforehand or not.
double PackMs(int count, bool measureNames, int repeats) {
    const ChartModel built = BuildChartModel(People(count), RecordKind::People);
    const double scale = FitScale(built);
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        ChartModel model = built;
        if (!measureNames) {
            for (int bar = 0; bar < static_cast<int>(model.Bars.size()); ++bar) {
                model.LabelWidth(bar);
            }
        }
        const double start = ThreadCpuMs();
        benchmark::DoNotOptimize(ChartLayout::Packed(model, scale));
        times.push_back(ThreadCpuMs() - start);
    }
    return Median(times);
}

// range(0) people packed at the Fit All zoom class; range(1): names measured
// in the time (a new model) or beforehand. The growth is against half the
// people, measured in the same run.
void BM_Pack(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool measureNames = state.range(1) != 0;
    const ChartModel built = BuildChartModel(People(count), RecordKind::People);
    const double scale = FitScale(built);
    ChartModel model = built;
    int rows = 0;
    for (auto _ : state) {
        if (measureNames) {
            state.PauseTiming();
            model = built;
            state.ResumeTiming();
        }
        const ChartLayout layout = ChartLayout::Packed(model, scale);
        rows = layout.RowCount();
    }
    const double here = PackMs(count, measureNames, 5);
    const double half = PackMs((count + 1) / 2, measureNames, 5);
    state.counters["rows"] = rows;
    state.counters["growth_per_doubling"] = here / half;
    state.counters["of_16ms"] = here / kFrameMs;
}

// Zoom steps of the packed window (the event and its repaint) by 1.25 from
// Fit All to the closest zoom and back, twice. range(1): whether the window
// is idle between steps, as between a user's steps, and packs the zoom
// classes next to the one shown then; otherwise a step into a class not yet
// seen packs it. Every other step is one without a new packing.
void BM_PackedZoomSteps(benchmark::State& state) {
    TimelineDatabase& db = People(static_cast<int>(state.range(0)));
    const bool idle = state.range(1) != 0;
    QuietUserInterface ui;
    ChartWindow window(RecordKind::People, db, ui);
    window.resize(static_cast<int>(kWidth), 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    ChartCanvas& canvas = *window.Canvas();
    const QPointF middle(canvas.viewport()->width() / 2.0, canvas.viewport()->height() / 2.0);
    std::vector<double> crossing;  // processor time of the steps
    std::vector<double> within;
    double worstWall = 0;
    std::set<const ChartLayout*> seen;
    for (auto _ : state) {
        canvas.SetPacked(false);
        canvas.SetModel(BuildChartModel(db, RecordKind::People));
        canvas.SetPacked(true);
        canvas.FitAll();
        canvas.viewport()->repaint();
        QCoreApplication::processEvents();
        seen = {&canvas.Layout()};
        for (int sweep = 0; sweep < 4; ++sweep) {
            const double factor = sweep % 2 == 0 ? 1.25 : 0.8;
            for (;;) {
                const double before = canvas.PixelsPerYear();
                const double wall = WallMs();
                const double start = ThreadCpuMs();
                canvas.ZoomBy(factor, middle);
                canvas.viewport()->repaint();
                const double ms = ThreadCpuMs() - start;
                worstWall = std::max(worstWall, WallMs() - wall);
                if (canvas.PixelsPerYear() == before) {
                    break;
                }
                const bool crossed = PackingScale(canvas.PixelsPerYear()) != PackingScale(before);
                (crossed ? crossing : within).push_back(ms);
                seen.insert(&canvas.Layout());
                if (idle) {
                    for (int turn = 0; turn < 3; ++turn) {
                        QCoreApplication::processEvents();
                    }
                }
            }
        }
    }
    const double worst = std::max(*std::max_element(crossing.begin(), crossing.end()),
                                  *std::max_element(within.begin(), within.end()));
    state.counters["crossing_median_ms"] = Median(crossing);
    state.counters["crossing_worst_ms"] = *std::max_element(crossing.begin(), crossing.end());
    state.counters["within_median_ms"] = Median(within);
    state.counters["within_worst_ms"] = *std::max_element(within.begin(), within.end());
    state.counters["worst_of_16ms"] = worst / kFrameMs;
    state.counters["worst_wall_ms"] = worstWall;
    state.counters["classes"] = static_cast<double>(seen.size());
}

}  // namespace

BENCHMARK(BM_Pack)
    ->ArgsProduct({{8191, 16383, 32767, 65534}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedZoomSteps)
    ->ArgsProduct({{32767, 65534}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
