// How the People Timeline window copes with large data sets: opening it (the
// text built and handed to the text area, the window shown), a click that maps
// the caret's line to a record, a click on a stale view that rebuilds first, and
// scrolling by pages with a repaint each time. Memory is the growth of the
// resident set while a view is open. The PerDoubling benchmarks time opening
// and a stale click on n and on 2n people in turns, and print how much longer
// the larger takes: a view whose cost grows faster than its text shows there
// as a growth above 2.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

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

// The text of an open view as the Print command takes it, CR LF between lines.
void BM_TextToPrint(benchmark::State& state) {
    TimelineDatabase db =
        PeopleDatabase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QuietUserInterface ui;
    std::unique_ptr<Ptime> view = OpenPeople(db, ui, Limit(state));
    if (!view) {
        state.SkipWithError("the window was not shown");
        return;
    }
    qsizetype chars = 0;
    for (auto _ : state) {
        chars = view->Text().size();
    }
    state.counters["chars"] = static_cast<double>(chars);
}

// Wall and processor time of one call.
struct Cost {
    double Wall = 0;
    double Cpu = 0;
};

template <typename Action>
Cost Measure(Action&& action) {
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    action();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
            static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC};
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs step(0) on range(0) people and step(1) on twice as many, in turns, each
// step timed alone and followed by tidy(which), untimed (the benchmark's time
// is the sum of both steps). The counters give the median wall time of each
// and the median growth of the wall and processor time from the one to the
// other; the load of the machine falls on both halves alike.
template <typename Step, typename Tidy>
void PerDoubling(benchmark::State& state, Step&& step, Tidy&& tidy) {
    std::vector<double> small;
    std::vector<double> large;
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        const Cost once = Measure([&] { step(0); });
        tidy(0);
        const Cost twice = Measure([&] { step(1); });
        tidy(1);
        if (state.error_occurred()) {
            break;
        }
        state.SetIterationTime(once.Wall + twice.Wall);
        wall.push_back(twice.Wall / once.Wall);
        cpu.push_back(once.Cpu > 0 ? twice.Cpu / once.Cpu : 0);
        small.push_back(once.Wall * 1000);
        large.push_back(twice.Wall * 1000);
    }
    state.counters["n_ms"] = Median(small);
    state.counters["2n_ms"] = Median(large);
    state.counters["per_doubling"] = Median(wall);
    state.counters["per_doubling_cpu"] = Median(cpu);
}

void BM_OpenPerDoubling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int span = static_cast<int>(state.range(1));
    TimelineDatabase dbs[] = {PeopleDatabase(count, span), PeopleDatabase(2 * count, span)};
    QuietUserInterface ui;
    std::unique_ptr<Ptime> view;
    PerDoubling(
        state,
        [&](int which) {
            view = OpenPeople(dbs[which], ui, Limit(state));
            if (!view) {
                state.SkipWithError("the window was not shown");
                return;
            }
            view->TextArea()->viewport()->repaint();
        },
        [&](int) {
            view.reset();
            QApplication::processEvents();
        });
}

void BM_ClickStalePerDoubling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int span = static_cast<int>(state.range(1));
    TimelineDatabase dbs[] = {PeopleDatabase(count, span), PeopleDatabase(2 * count, span)};
    QuietUserInterface ui;
    std::unique_ptr<Ptime> views[] = {OpenPeople(dbs[0], ui, Limit(state)),
                                      OpenPeople(dbs[1], ui, Limit(state))};
    if (!views[0] || !views[1]) {
        state.SkipWithError("the window was not shown");
        return;
    }
    PerDoubling(
        state,
        [&](int which) {
            dbs[which].PeopleChanged = true;
            views[which]->Click();
            views[which]->TextArea()->viewport()->repaint();
        },
        [](int) {});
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
BENCHMARK(BM_TextToPrint)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// From 32,767 people to 65,534, over a thousand years: the text doubles.
BENCHMARK(BM_OpenPerDoubling)
    ->Args({32767, 1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_ClickStalePerDoubling)
    ->Args({32767, 1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
