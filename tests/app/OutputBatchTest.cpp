// Every file a batch command writes, written as the data file is: on a disk
// that runs out part way the command fails with the system's words and exit
// status 1, says nothing of success, and leaves the old file byte for byte;
// a target that is not a regular file is refused before anything is written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "support/FileSizeLimit.h"
#include "support/ProgramRun.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"

namespace {

struct Writer {
    const char* Name;
    QStringList Arguments;  // OUT stands for the file written, FILE for the data file
};

std::vector<Writer> Writers() {
    auto words = [](const char* text) {
        return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
    };
    return {
        {"csv", words("--export people OUT FILE")},
        {"chart_pdf", words("--chart people --pdf OUT FILE")},
        {"report_pdf", words("--report people --dates --pdf OUT FILE")},
        {"list_pdf", words("--list occupations --pdf OUT FILE")},
        {"draw_pdf", words("--draw people --pdf OUT FILE")},
        {"draw_svg", words("--draw people --svg OUT FILE")},
        {"draw_png", words("--draw people --png OUT FILE")},
        {"data_file", words("--save-as OUT FILE")},
        {"import", words("--import people IMPORT --save-as OUT FILE")},
    };
}

const QByteArray kOld = "the old file\n";

class OutputBatchTest : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        m_data = SourcePath(QStringLiteral("examples/history.vd1"));
        m_import = m_dir.filePath(QStringLiteral("import.csv"));
        ASSERT_TRUE(
            WriteBytes(m_import, "name,year1,year2,occupation\nAda Lovelace,1815,1852,Poet\n"));
    }

    ProgramRun Run(const QString& out) const {
        QStringList arguments = GetParam().Arguments;
        arguments.replaceInStrings(QStringLiteral("OUT"), out);
        arguments.replaceInStrings(QStringLiteral("FILE"), m_data);
        arguments.replaceInStrings(QStringLiteral("IMPORT"), m_import);
        return RunTessaline(arguments);
    }

    // The run failed as it should: exit 1, the file and the system's words on
    // standard error, no word of success, the old file as it was.
    void ExpectFailed(const ProgramRun& run, const QString& out, const QString& said,
                      const std::string& where) const {
        EXPECT_EQ(run.status, 1) << where << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(out + QStringLiteral(": ") + said))
            << where << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Exported")) ||
                     run.err.contains(QStringLiteral("Imported")) ||
                     run.out.contains(QStringLiteral("Exported")) ||
                     run.out.contains(QStringLiteral("Imported")))
            << where << ": " << run.err.toStdString();
        EXPECT_EQ(ReadBytes(out), kOld) << where;
    }

    QTemporaryDir m_dir;
    QString m_data;
    QString m_import;
};

TEST_P(OutputBatchTest, ADiskThatFillsPartWayFailsAndKeepsTheOldFile) {
    // How long the whole file is, so that the limits fall before, early in and
    // half way through it.
    const QString whole = m_dir.filePath(QStringLiteral("whole"));
    const ProgramRun good = Run(whole);
    ASSERT_EQ(good.status, 0) << good.err.toStdString();
    const auto size = static_cast<rlim_t>(QFileInfo(whole).size());
    ASSERT_GT(size, 8u);

    const QString out = m_dir.filePath(QStringLiteral("out"));
    for (const rlim_t limit : {rlim_t{0}, std::min<rlim_t>(4096, size / 2), size / 2}) {
        ASSERT_TRUE(WriteBytes(out, kOld));
        ProgramRun run;
        {
            const FileSizeLimit small(limit);
            ASSERT_TRUE(small.Set());
            run = Run(out);
        }
        ExpectFailed(run, out, QStringLiteral("File too large"),
                     "limit " + std::to_string(limit) + " of " + std::to_string(size));
    }
    // Nothing is left behind beside the file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("import.csv"), QStringLiteral("out"),
                           QStringLiteral("whole")}));
}

TEST_P(OutputBatchTest, AFullDiskFailsAndKeepsTheOldFile) {
    SmallFileSystem disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const QString out = disk.FilePath(QStringLiteral("out"));
    const QString whole = m_dir.filePath(QStringLiteral("whole"));
    ASSERT_EQ(Run(whole).status, 0);
    const qint64 size = QFileInfo(whole).size();
    for (const qint64 left : {qint64{0}, qint64{4096}, qint64{64 * 1024}}) {
        if (left >= size) {
            continue;  // the file fits
        }
        ASSERT_TRUE(disk.Fill(-1));
        ASSERT_TRUE(WriteBytes(out, kOld));
        ASSERT_TRUE(disk.Fill(left));
        ExpectFailed(Run(out), out, QStringLiteral("No space left on device"),
                     "left " + std::to_string(left));
        EXPECT_EQ(disk.Files(), (QStringList{QStringLiteral("filler"), QStringLiteral("out")}));
    }
}

TEST_P(OutputBatchTest, OnlyARegularFileIsWritten) {
    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A reader of the pipe would wait for ever: the command must not open it.
    const ProgramRun run = Run(fifo);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(fifo + QStringLiteral(": not a file but a named pipe")))
        << run.err.toStdString();
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    // A device node of its own (the one for /dev/null) needs root.
    const QString device = m_dir.filePath(QStringLiteral("null"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        const ProgramRun onDevice = Run(device);
        EXPECT_EQ(onDevice.status, 1);
        EXPECT_TRUE(onDevice.err.contains(device + QStringLiteral(": not a file but a device")))
            << onDevice.err.toStdString();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, OutputBatchTest, ::testing::ValuesIn(Writers()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
