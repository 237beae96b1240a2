// Waits a user sees on the generated data sets, each until the window is on
// screen: opening both timeline views, and the print preview of the People
// Timeline's chart at 10 years per line, as the program shows it (only the
// pages in view painted) beside the usual preview dialog that paints every
// page first. peak_MB is the highest resident set while the window opened,
// counted from the start of the run (the data set included).
//   QT_QPA_PLATFORM=offscreen preview_bench --benchmark_filter=Preview/lazy
// Run one benchmark per process for a fair peak.
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

#include "Generate.h"
#include "core/DataFile.h"
#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "reports/TimelineChart.h"
#include "timeline/DateRange.h"
#include "timeline/TimelineText.h"
#include "ui/common/PrintPreview.h"
#include "ui/common/QtLinePrinter.h"
#include "ui/timeline/TimelineView.h"

namespace {

double StatusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

// Starts counting the peak afresh from what is resident now.
void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// A generated data set saved and loaded again, so that the records are
// selected as the program selects them when it opens a file.
const TimelineDatabase& DataSet(int people, int events) {
    static std::unique_ptr<TimelineDatabase> db;
    if (!db || db->PeopleCount() != people || db->EventCount() != events) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("generated.vd1"));
        QuietUserInterface ui;
        db = std::make_unique<TimelineDatabase>();
        if (!SaveDataFile(GenerateDataSet(people, events), path, ui,
                          {.ShowSavingMessage = false}) ||
            !LoadDataFile(*db, path, ui)) {
            qFatal("cannot save and load %s", qPrintable(path));
        }
        ComputeDateRange(*db);
    }
    return *db;
}

// range(0) people and range(1) events; range(2): 1 puts the text in at one go,
// as the views did before they showed progress.
void BM_OpenBothViews(benchmark::State& state) {
    TimelineDatabase db =
        DataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QuietUserInterface ui;
    for (auto _ : state) {
        auto people = std::make_unique<Ptime>(db, ui);
        auto events = std::make_unique<Etime>(db, ui);
        for (TimelineView* view :
             {static_cast<TimelineView*>(people.get()), static_cast<TimelineView*>(events.get())}) {
            if (state.range(2) == 1) {
                view->SetFillPiece(TimelineTextSafetyLimit * 2);
            }
            view->Open();
        }
        if (!QTest::qWaitForWindowExposed(people.get()) ||
            !QTest::qWaitForWindowExposed(events.get())) {
            state.SkipWithError("a view was not shown");
            return;
        }
        QApplication::processEvents();
        state.PauseTiming();
        people.reset();
        events.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
}

QString ChartText(const benchmark::State& state) {
    const TimelineDatabase& db =
        DataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    return BuildTimelineText(db, RecordKind::People).Text;
}

void PdfPrinter(QPrinter& printer, const QTemporaryDir& dir) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("never-printed.pdf")));
}

void BM_Preview_lazy(benchmark::State& state) {
    const QString text = ChartText(state);
    const TimelineDatabase& db =
        DataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QTemporaryDir dir;
    QPrinter printer;
    PdfPrinter(printer, dir);
    long long pages = 0;
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        ChartPrintJob job(text, 10, db.RangeStart, db.RangeEnd);
        auto preview = std::make_unique<PrintPreview>(job, printer);
        preview->show();
        if (!QTest::qWaitForWindowExposed(preview.get()) ||
            !QTest::qWaitFor([&] { return preview->Pages()->PagesPainted() > 0; })) {
            state.SkipWithError("the preview was not shown");
            return;
        }
        state.PauseTiming();
        peak = StatusMegabytes("VmHWM:");
        pages = preview->Pages()->PageCount();
        preview.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak_MB"] = peak;
}

// The usual preview dialog: the whole job painted for it before it shows.
void BM_Preview_everyPage(benchmark::State& state) {
    const QString text = ChartText(state);
    const TimelineDatabase& db =
        DataSet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QTemporaryDir dir;
    QPrinter printer;
    PdfPrinter(printer, dir);
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        auto preview = std::make_unique<QPrintPreviewDialog>(&printer);
        QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                         [&](QPrinter* target) {
                             QuietUserInterface quiet;
                             QtLinePrinter lines(*target);
                             PrintChart(text, 10, db.RangeStart, db.RangeEnd, lines, quiet);
                         });
        preview->show();
        if (!QTest::qWaitForWindowExposed(preview.get())) {
            state.SkipWithError("the preview was not shown");
            return;
        }
        QApplication::processEvents();
        state.PauseTiming();
        peak = StatusMegabytes("VmHWM:");
        preview.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
}

BENCHMARK(BM_OpenBothViews)
    ->Args({32000, 32000, 0})
    ->Args({32000, 32000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// 32,767 people and as many events: the chart of the people runs to some
// 200,000 pages on an A4 PDF printer; 3,650 people give about 27,000.
BENCHMARK(BM_Preview_lazy)
    ->Args({32767, 32767})
    ->Args({3650, 32767})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Preview_everyPage)->Args({3650, 32767})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
