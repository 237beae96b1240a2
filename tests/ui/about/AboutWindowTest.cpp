/*
 * Tests for the about dialog, which is built from a ScriptedUserInterface and a folder path. The
 * first test copies name.bmp into a temporary folder and checks the title, both pictures, the
 * version label, and that OK holds the focus with Catalog next in the chain. The second test
 * leaves the folder empty and checks that the dialog still opens with a blank picture. It also
 * checks that each Catalog click passes the folder's catalog file to the scripted "editor", and
 * that OK accepts and hides the dialog.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "TessalineVersion.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "ui/about/About.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

TEST(AboutWindow, ShowsBannerArtworkAndVersionWithTheFocusOnOk) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(SourcePath(QStringLiteral("resources/name.bmp")),
                            dir.filePath(QStringLiteral("name.bmp"))));
    ScriptedUserInterface ui;
    about window(ui, dir.path());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("About"));
    // Picture1 has a picture only because name.bmp was copied into the folder the dialog reads
    // from.
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap().isNull());
    // Image1 keeps its 355 by 288 size whatever the folder holds.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().size(),
              QSize(355, 288));
    const auto* version = window.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_EQ(version->text(), QLatin1StringView(TessalineVersionText));
    EXPECT_EQ(version->font().pointSizeF(), 12.0);

    auto* ok = window.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* catalog = window.findChild<QPushButton*>(QStringLiteral("cmdCatalog"));
    ASSERT_TRUE(ok && catalog);
    EXPECT_EQ(catalog->text(), QStringLiteral("Catalog"));
    window.show();
    // Focus is only settled once the window is active, so the focus checks wait for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.focusWidget(), ok);
    EXPECT_EQ(ok->nextInFocusChain(), catalog);
}

TEST(AboutWindow, CatalogOpensTheCatalogEachTimeAndOkCloses) {
    QTemporaryDir dir;  // no name.bmp here: the window opens all the same
    ScriptedUserInterface ui;
    about window(ui, dir.path());
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap().isNull());
    window.show();
    auto* catalog = window.findChild<QPushButton*>(QStringLiteral("cmdCatalog"));
    catalog->click();
    catalog->click();
    const QString path = dir.filePath(QStringLiteral("mervane.TXT"));
    // Both clicks are recorded, so the catalog opens again each time, and both times with the file
    // in the dialog's folder.
    EXPECT_EQ(ui.Texts(QStringLiteral("editor")), QStringList({path, path}));
    EXPECT_TRUE(window.isVisible());
    window.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
