// How the drawn chart copes with the largest files: opening the People Chart
// window to its first full paint, one zoom or pan step with its repaint, and
// the program writing a PDF wall chart (--draw) beside the printed text chart
// (--chart) of the same people, with the child's time and peak memory, the SVG
// picture's peak memory beside its file's size, and
// --draw of a chart holding one name of 90 KB beside one of a short name.
//   QT_QPA_PLATFORM=offscreen drawing_bench
#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "Generate.h"
#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/chart/ChartWindow.h"

extern char** environ;

namespace {

constexpr int kMaxPeople = 32767;

TimelineDatabase SelectedPeople(int count) {
    // The generator's people, every one selected as a load of its file would
    // select nearly all of them; beyond one file's count the people repeat.
    static const TimelineDatabase generated = GenerateDataSet(kMaxPeople, 0);
    TimelineDatabase db = generated;
    db.People.clear();
    db.People.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        db.People.push_back(generated.People[static_cast<size_t>(i % kMaxPeople)]);
        db.People.back().Selected = true;
    }
    return db;
}

void BM_OpenPeopleChart(benchmark::State& state) {
    TimelineDatabase db = SelectedPeople(static_cast<int>(state.range(0)));
    QuietUserInterface ui;
    int painted = 0;
    for (auto _ : state) {
        ChartWindow window(RecordKind::People, db, ui);
        window.resize(1200, 700);
        window.show();
        // grab() paints every child: the chart as it first appears.
        benchmark::DoNotOptimize(window.grab());
        painted = window.Canvas()->LastPaint().Bars;
    }
    state.counters["bars_painted"] = painted;
}

struct Step {
    bool Packed;
    bool Zoom;
    double StartZoom;  // times the zoom of Fit All
};

void RunSteps(benchmark::State& state, const Step& step) {
    TimelineDatabase db = SelectedPeople(static_cast<int>(state.range(0)));
    QuietUserInterface ui;
    ChartWindow window(RecordKind::People, db, ui);
    window.resize(1200, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    ChartCanvas& canvas = *window.Canvas();
    canvas.SetPacked(step.Packed);
    canvas.FitAll();
    canvas.ZoomBy(step.StartZoom, QPointF(600, 300));
    // The middle record in view, whatever the rows.
    canvas.SelectBar(static_cast<int>(canvas.Model().Bars.size() / 2));
    canvas.SelectBar(-1);
    const QPointF middle(canvas.viewport()->width() / 2.0, canvas.viewport()->height() / 2.0);
    int i = 0;
    int painted = 0;
    for (auto _ : state) {
        if (step.Zoom) {
            canvas.ZoomBy(i % 2 == 0 ? 1.25 : 0.8, middle);
        } else {
            QScrollBar* bar = i % 4 < 2 ? canvas.horizontalScrollBar() : canvas.verticalScrollBar();
            bar->setValue(bar->value() + (i % 2 == 0 ? 1 : -1) * 120);
        }
        canvas.viewport()->repaint();
        painted = std::max(painted, canvas.LastPaint().Bars);
        ++i;
    }
    state.counters["bars_painted"] = painted;
    state.counters["rows"] = canvas.Layout().RowCount();
}

void BM_ZoomStep(benchmark::State& state) {
    RunSteps(state, {.Packed = state.range(1) != 0,
                     .Zoom = true,
                     .StartZoom = static_cast<double>(state.range(2))});
}

void BM_PanStep(benchmark::State& state) {
    RunSteps(state, {.Packed = state.range(1) != 0,
                     .Zoom = false,
                     .StartZoom = static_cast<double>(state.range(2))});
}

// A data file of count generated people (and no events), written once.
const QString& PeopleFile(int count = kMaxPeople) {
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    QString& path = files[count];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("people%1.vd1").arg(count));
        TimelineDatabase db = GenerateDataSet(count, 0);
        QuietUserInterface ui;
        SaveDataFile(db, path, ui, {.ShowSavingMessage = false});
    }
    return path;
}

struct ProgramRun {
    int Status = -1;
    double PeakMiB = 0;
    double CpuSeconds = 0;  // user and system: what the run costs on a quiet machine
};

// Runs the program; its exit status, peak resident set and processor time.
ProgramRun RunProgram(const std::vector<QByteArray>& arguments) {
    std::vector<char*> argv;
    QByteArray program = TESSALINE_EXECUTABLE;
    argv.push_back(program.data());
    std::vector<QByteArray> copies = arguments;
    for (QByteArray& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.data(), environ) != 0) {
        return {};
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            static_cast<double>(usage.ru_maxrss) / 1024.0,
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void ProgramPdf(benchmark::State& state, const char* command, bool packed) {
    const QByteArray file = PeopleFile().toLocal8Bit();
    QTemporaryDir dir;
    const QByteArray out = dir.filePath(QStringLiteral("out.pdf")).toLocal8Bit();
    double peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        std::vector<QByteArray> arguments = {command, "people", "--pdf", out};
        if (packed) {
            arguments.push_back("--packed");
        }
        arguments.push_back(file);
        const auto start = std::chrono::steady_clock::now();
        const ProgramRun run = RunProgram(arguments);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (run.Status != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run.PeakMiB);
        cpu += run.CpuSeconds;
    }
    state.counters["peak_MiB"] = peak;
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}

// 2,000 people, one of them named with range(0) characters: the wall chart
// must cost the same whatever was typed.
const QString& LongNameFile(int length) {
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    QString& path = files[length];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("name%1.vd1").arg(length));
        TimelineDatabase db = GenerateDataSet(2000, 0);
        QString name;
        while (name.size() < length) {
            name += QStringLiteral("Gaius Julius Caesar Octavianus ");
        }
        db.People[1000].Name = name.left(length);
        QuietUserInterface ui;
        SaveDataFile(db, path, ui, {.ShowSavingMessage = false});
    }
    return path;
}

void BM_DrawLongName(benchmark::State& state) {
    const QByteArray file = LongNameFile(static_cast<int>(state.range(0))).toLocal8Bit();
    QTemporaryDir dir;
    const QByteArray out = dir.filePath(QStringLiteral("out.pdf")).toLocal8Bit();
    double peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ProgramRun run = RunProgram({"--draw", "people", "--pdf", out, file});
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (run.Status != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run.PeakMiB);
    }
    state.counters["peak_MiB"] = peak;
}

// The SVG picture of --draw for 8,191 and for 32,767 people in one run: the
// peak memory of each beside the size of the file it writes, and what the
// larger picture costs beyond the smaller one for each MiB more of file (the
// writer should hold no copy of the document: well below 2).
void BM_DrawPeopleSvg(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray out = dir.filePath(QStringLiteral("out.svg")).toLocal8Bit();
    constexpr int kCounts[] = {8191, kMaxPeople};
    double peak[2] = {0, 0};
    double file[2] = {0, 0};
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < 2; ++i) {
            const QByteArray data = PeopleFile(kCounts[i]).toLocal8Bit();
            const auto start = std::chrono::steady_clock::now();
            const ProgramRun run = RunProgram({"--draw", "people", "--svg", out, data});
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (run.Status != 0) {
                state.SkipWithError("the program failed");
                return;
            }
            peak[i] = std::max(peak[i], run.PeakMiB);
            file[i] = static_cast<double>(QFileInfo(QString::fromLocal8Bit(out)).size()) /
                      (1024.0 * 1024.0);
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB_8191"] = peak[0];
    state.counters["file_MiB_8191"] = file[0];
    state.counters["peak_MiB_32767"] = peak[1];
    state.counters["file_MiB_32767"] = file[1];
    state.counters["peak_over_file_32767"] = peak[1] / file[1];
    state.counters["extra_peak_per_file_MiB"] = (peak[1] - peak[0]) / (file[1] - file[0]);
}

void BM_DrawPeoplePdf(benchmark::State& state) {
    ProgramPdf(state, "--draw", false);
}
void BM_DrawPeoplePdfPacked(benchmark::State& state) {
    ProgramPdf(state, "--draw", true);
}
void BM_ChartPeoplePdf(benchmark::State& state) {
    ProgramPdf(state, "--chart", false);
}

}  // namespace

BENCHMARK(BM_OpenPeopleChart)->Arg(kMaxPeople)->Unit(benchmark::kMillisecond)->Iterations(3);
// Records, packed rows, starting zoom as a multiple of Fit All.
BENCHMARK(BM_ZoomStep)
    ->Args({2 * kMaxPeople, 0, 1})
    ->Args({2 * kMaxPeople, 0, 30})
    ->Args({2 * kMaxPeople, 1, 1})
    ->Args({2 * kMaxPeople, 1, 30})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)
    ->Args({2 * kMaxPeople, 0, 30})
    ->Args({2 * kMaxPeople, 1, 1})
    ->Args({2 * kMaxPeople, 1, 30})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPeoplePdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawPeoplePdfPacked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawPeopleSvg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// A name of 12 characters against one of 90 KB.
BENCHMARK(BM_DrawLongName)
    ->Arg(12)
    ->Arg(90 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ChartPeoplePdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
