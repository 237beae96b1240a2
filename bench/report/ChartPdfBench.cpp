// The printed people chart of a large generated data set into a PDF file, as
// `--chart people --pdf` writes it: most pages hold lines of blanks, and every
// other line is one run of fixed-pitch text.
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "Generate.h"
#include "core/QuietUserInterface.h"
#include "printing/PdfLinePrinter.h"
#include "reports/TimelineChart.h"
#include "timeline/DateRange.h"
#include "timeline/TimelineText.h"

namespace {

void BM_PeopleChartPdf(benchmark::State& state) {
    TimelineDatabase db = GenerateDataSet(static_cast<int>(state.range(0)), 0);
    for (PersonRecord& p : db.People) {
        p.Selected = p.Occupation != 0;
    }
    ComputeDateRange(db);
    const QString text = BuildTimelineText(db, RecordKind::People).Text;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    QuietUserInterface ui;
    for (auto _ : state) {
        PdfLinePrinter printer(file, QStringLiteral("chart"));
        benchmark::DoNotOptimize(PrintChart(text, 80, db.RangeStart, db.RangeEnd, printer, ui));
    }
}
BENCHMARK(BM_PeopleChartPdf)->Arg(2048)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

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
