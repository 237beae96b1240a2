// The printed charts of a large generated data set, as `--chart people --pdf`
// and `--chart people` make them: every selected record, its lines made a page
// at a time. Most pages hold lines of blanks, and every other line is one run of
// fixed-pitch text. The counters say how much was printed.
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "Generate.h"
#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"
#include "printing/PdfLinePrinter.h"
#include "reports/TimelineChart.h"
#include "timeline/DateRange.h"

namespace {

TimelineDatabase PeopleSet(int people) {
    TimelineDatabase db = GenerateDataSet(people, 0);
    for (PersonRecord& p : db.People) {
        p.Selected = p.Occupation != 0;
    }
    ComputeDateRange(db);
    return db;
}

void Count(benchmark::State& state, const TimelineDatabase& db, long long pages) {
    long long records = 0;
    for (const PersonRecord& p : db.People) {
        records += p.Selected ? 1 : 0;
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_PeopleChartPdf(benchmark::State& state) {
    const TimelineDatabase db = PeopleSet(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    QuietUserInterface ui;
    long long pages = 0;
    for (auto _ : state) {
        PdfLinePrinter printer(file, QStringLiteral("chart"));
        ChartPrintJob job(TimelinePlanLines(db, RecordKind::People), 80, db.RangeStart,
                          db.RangeEnd);
        pages = job.LayOut(printer);
        benchmark::DoNotOptimize(job.PrintPages(printer, ui, 0, pages - 1));
    }
    Count(state, db, pages);
}
BENCHMARK(BM_PeopleChartPdf)->Arg(2048)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

// The text pages, handed on as they are made, as --chart writes them.
void BM_PeopleChartText(benchmark::State& state) {
    const TimelineDatabase db = PeopleSet(static_cast<int>(state.range(0)));
    QuietUserInterface ui;
    long long pages = 0;
    for (auto _ : state) {
        qsizetype size = 0;
        TextPagePrinter printer;
        printer.StreamTo([&size](QStringView text) { size += text.size(); });
        ChartPrintJob job(TimelinePlanLines(db, RecordKind::People), 80, db.RangeStart,
                          db.RangeEnd);
        pages = job.LayOut(printer);
        benchmark::DoNotOptimize(job.PrintPages(printer, ui, 0, pages - 1));
        benchmark::DoNotOptimize(size);
    }
    Count(state, db, pages);
}
BENCHMARK(BM_PeopleChartText)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Fonts need the GUI side of Qt; no window is shown.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
