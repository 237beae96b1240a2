// How the People Timeline window copes with large data sets: opening it (the
// text built and handed to the text area, the window shown), a click that maps
// the caret's line to a record, a click on a stale view that rebuilds first, and
// scrolling by pages with a repaint each time. Memory is the growth of the
// resident set while a view is open.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <memory>

#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "timeline/DateRange.h"
#include "ui/timeline/TimelineView.h"

namespace {

// People over a thousand years of history, lives of 20 to 90 years, in Year1
// order as the editors keep them: lines of about 500 characters.
TimelineDatabase PeopleDatabase(int count, int span) {
    TimelineDatabase db;
    db.People.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PersonRecord p;
        p.Name = QStringLiteral("Person number %1").arg(i);
        p.Year1 = 1000 + static_cast<int>(static_cast<long long>(i) * span / count);
        p.Year2 = p.Year1 + 20 + (i * 37) % 70;
        p.Qualifier1 = i % 3;
        p.Qualifier2 = (i / 3) % 3;
        p.Selected = true;
        db.People.push_back(p);
    }
    db.SelectedPeopleCount = count;
    ComputeDateRange(db);
    return db;
}

double ResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

std::unique_ptr<Ptime> OpenPeople(TimelineDatabase& db, UserInterface& ui, qsizetype limit) {
    auto view = std::make_unique<Ptime>(db, ui);
    view->SetTextLimit(limit);
    view->SetEntryWindow([] {});
    view->Open();
    if (!QTest::qWaitForWindowExposed(view.get())) {
        return nullptr;
    }
    QApplication::processEvents();
    return view;
}

// range(0) people, range(1) years of history, range(2) the text limit in
// millions of characters (0: the program's limit).
qsizetype Limit(const benchmark::State& state) {
    return state.range(2) > 0 ? state.range(2) * 1000 * 1000 : TimelineTextSafetyLimit;
}

void BM_OpenPeopleView(benchmark::State& state) {
    TimelineDatabase db =
        PeopleDatabase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QuietUserInterface ui;
    double grown = 0;
    qsizetype chars = 0;
    int shown = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        std::unique_ptr<Ptime> view = OpenPeople(db, ui, Limit(state));
        if (!view) {
            state.SkipWithError("the window was not shown");
            return;
        }
        view->TextArea()->viewport()->repaint();
        state.PauseTiming();
        grown = ResidentMegabytes() - before;
        chars = view->TextArea()->document()->characterCount();
        shown = view->ShownRecords();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.counters["shown"] = shown;
    state.counters["rss_MB"] = grown;
}

void BM_ClickMiddleLine(benchmark::State& state) {
    TimelineDatabase db =
        PeopleDatabase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QuietUserInterface ui;
    std::unique_ptr<Ptime> view = OpenPeople(db, ui, Limit(state));
    if (!view) {
        state.SkipWithError("the window was not shown");
        return;
    }
    QPlainTextEdit* text = view->TextArea();
    const QTextBlock middle = text->document()->findBlockByNumber(text->blockCount() / 2);
    QTextCursor cursor(middle);
    for (auto _ : state) {
        text->setTextCursor(cursor);
        view->Click();
    }
    if (db.CurrentPerson != view->ShownRecords() / 2) {
        state.SkipWithError("the click opened the wrong person");
    }
}

void BM_ClickStaleView(benchmark::State& state) {
    TimelineDatabase db =
        PeopleDatabase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QuietUserInterface ui;
    std::unique_ptr<Ptime> view = OpenPeople(db, ui, Limit(state));
    if (!view) {
        state.SkipWithError("the window was not shown");
        return;
    }
    for (auto _ : state) {
        db.PeopleChanged = true;
        view->Click();
        view->TextArea()->viewport()->repaint();
    }
}

void BM_ScrollOnePage(benchmark::State& state) {
    TimelineDatabase db =
        PeopleDatabase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QuietUserInterface ui;
    std::unique_ptr<Ptime> view = OpenPeople(db, ui, Limit(state));
    if (!view) {
        state.SkipWithError("the window was not shown");
        return;
    }
    QScrollBar* vertical = view->TextArea()->verticalScrollBar();
    QScrollBar* horizontal = view->TextArea()->horizontalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Down a page, and every tenth step sideways, jumping back at the end.
        const int next = vertical->value() + vertical->pageStep();
        vertical->setValue(next > vertical->maximum() ? 0 : next);
        if (++step % 10 == 0) {
            const int across = horizontal->value() + horizontal->pageStep();
            horizontal->setValue(across > horizontal->maximum() ? 0 : across);
        }
        view->TextArea()->viewport()->repaint();
    }
}

// 32,767 and 65,534 people over a thousand years; then 65,534 over four
// thousand years, whose text (about 130 million characters) meets the safety
// limit of the view.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({32767, 1000, 0})->Args({2 * 32767, 1000, 0})->Args({2 * 32767, 4000, 0});
}

BENCHMARK(BM_OpenPeopleView)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClickMiddleLine)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickStaleView)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollOnePage)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
