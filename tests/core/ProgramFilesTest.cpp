#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/ProgramFiles.h"

namespace {

bool Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

TEST(ProgramFilesTest, PicturesAndHelpAreFoundBesideTheProgramOrUnderTheInstallPrefix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    // An installed copy: PREFIX/bin/tessaline with PREFIX/share/tessaline.
    ASSERT_TRUE(Touch(root.filePath(QStringLiteral("usr/share/tessaline/title.bmp"))));
    ASSERT_TRUE(root.mkpath(QStringLiteral("usr/bin")));
    EXPECT_EQ(ProgramDataFolder(root.filePath(QStringLiteral("usr/bin"))),
              root.filePath(QStringLiteral("usr/share/tessaline")));
    // A build: the files lie beside the program, which wins over any prefix.
    ASSERT_TRUE(Touch(root.filePath(QStringLiteral("usr/bin/tsl1help.TXT"))));
    EXPECT_EQ(ProgramDataFolder(root.filePath(QStringLiteral("usr/bin"))),
              root.filePath(QStringLiteral("usr/bin")));
    // Neither: the program's folder, where the files are missing quietly.
    ASSERT_TRUE(root.mkpath(QStringLiteral("alone")));
    EXPECT_EQ(ProgramDataFolder(root.filePath(QStringLiteral("alone"))),
              root.filePath(QStringLiteral("alone")));
}

}  // namespace
