// How much memory an import takes beside the size of its file: each import
// runs in a child process of its own, whose peak resident size, less what it
// held before the import, is the figure. Files: a CSV of many people (the
// usual import), a CSV whose one record has a description as large as the
// rest of the file, and a file of NUL bytes (no text at all).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "core/QuietUserInterface.h"
#include "core/TimelineDatabase.h"
#include "exchange/Exchange.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The resident size now, in bytes.
qint64 ResidentBytes() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
        resident = 0;
    }
    std::fclose(statm);
    return static_cast<qint64>(resident) * sysconf(_SC_PAGESIZE);
}

// Writes a file of about size bytes, a piece at a time from fill(piece number).
QString WriteFile(const QString& name, qint64 size,
                  const std::function<QByteArray(qint64)>& piece) {
    const QString path = Folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    for (qint64 i = 0; file.size() < size; ++i) {
        const QByteArray bytes = piece(i);
        if (file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
    }
    return path;
}

QString ManyPeople(qint64 size) {
    return WriteFile(QStringLiteral("many.csv"), size, [](qint64 i) {
        if (i == 0) {
            return QByteArray("name,year1,year2,description,faction_no,occupation_no\r\n");
        }
        return "Person number " + QByteArray::number(i) + "," + QByteArray::number(1000 + i % 900) +
               "," + QByteArray::number(1040 + i % 900) +
               ",\"Lived, worked and wrote; a description of a usual length\",1,1\r\n";
    });
}

QString OneHugeField(qint64 size) {
    return WriteFile(QStringLiteral("huge.csv"), size, [](qint64 i) {
        if (i == 0) {
            return QByteArray("name,year1,occupation_no,description\r\nHuge,1500,1,");
        }
        return QByteArray(64 * 1024, 'x');
    });
}

QString NulBytes(qint64 size) {
    return WriteFile(QStringLiteral("nul.csv"), size,
                     [](qint64) { return QByteArray(1024 * 1024, '\0'); });
}

struct ChildRun {
    qint64 Growth = 0;  // peak resident size less the size before the import
    bool Imported = false;
};

// Imports path into an empty data set in a child process.
ChildRun ImportInChild(const QString& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        qFatal("pipe failed");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        ChildRun run;
        const qint64 before = ResidentBytes();
        {
            TimelineDatabase db;
            db.Occupations.Names[1] = QStringLiteral("Writer");
            QuietUserInterface ui;
            run.Imported = ImportFile(db, RecordKind::People, path, ui);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        run.Growth = static_cast<qint64>(usage.ru_maxrss) * 1024 - before;
        const auto written = write(pipeEnds[1], &run, sizeof run);
        _exit(written == sizeof run ? 0 : 1);
    }
    close(pipeEnds[1]);
    ChildRun run;
    if (read(pipeEnds[0], &run, sizeof run) != sizeof run) {
        qFatal("the import's child process said nothing");
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

void Measure(benchmark::State& state, const std::function<QString(qint64)>& make) {
    const qint64 size = state.range(0) * kMiB;
    const QString path = make(size);
    const qint64 input = QFile(path).size();
    ChildRun run;
    for (auto _ : state) {
        run = ImportInChild(path);
    }
    QFile::remove(path);
    state.counters["input_MiB"] = static_cast<double>(input) / kMiB;
    state.counters["peak_MiB"] = static_cast<double>(run.Growth) / kMiB;
    state.counters["peak_per_input"] = static_cast<double>(run.Growth) / static_cast<double>(input);
    state.counters["imported"] = run.Imported ? 1 : 0;
}

void BM_ImportMemoryManyPeople(benchmark::State& state) {
    Measure(state, ManyPeople);
}
void BM_ImportMemoryOneHugeField(benchmark::State& state) {
    Measure(state, OneHugeField);
}
void BM_ImportMemoryNulBytes(benchmark::State& state) {
    Measure(state, NulBytes);
}

// Sizes in MiB.
BENCHMARK(BM_ImportMemoryManyPeople)
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ImportMemoryOneHugeField)
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ImportMemoryNulBytes)
    ->Arg(16)
    ->Arg(128)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
