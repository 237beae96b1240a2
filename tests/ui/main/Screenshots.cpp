// Renders the screenshots of the documentation: the main window with a data
// file loaded, the About window, the Files menu and the list editor.
//   tessaline_screenshots PROGRAM_FOLDER DATA_FILE OUT_FOLDER
// Run it under a display (xvfb-run); it writes screenshot-main.png,
// screenshot-about.png, screenshot-files-menu.png and screenshot-lists.png
// into OUT_FOLDER.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "core/TimelineDatabase.h"
#include "ui/about/About.h"
#include "ui/lists/ListEditor.h"
#include "ui/main/Main.h"
#include "ui/main/QtUserInterface.h"

namespace {

// Loads without stopping at the statistics window.
class QuietUserInterface : public QtUserInterface {
public:
    void ShowStatistics(const TimelineDatabase&) override {}
};

bool Save(const QPixmap& picture, const QString& path) {
    if (!picture.save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << " " << picture.width() << "x" << picture.height() << "\n";
    return true;
}

// 256 colours are plenty for a window and keep the picture small.
bool SaveIndexed(const QPixmap& picture, const QString& path) {
    return Save(QPixmap::fromImage(picture.toImage().convertToFormat(
                    QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)),
                path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        QTextStream(stderr) << "usage: tessaline_screenshots PROGRAM_FOLDER DATA_FILE OUT_FOLDER\n";
        return 2;
    }
    const QString programFolder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QDir out(QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath());
    QApplication::setWindowIcon(QIcon(QDir(programFolder).filePath(QStringLiteral("icon.png"))));

    // The recent files shown in the Files menu: the example's own folder only.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));

    TimelineDatabase db;
    QuietUserInterface ui;
    Main window(db, ui, programFolder);
    ui.SetMainWindow(&window);
    window.move(20, 20);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    window.OpenNamedFile(file);
    if (!db.DataLoaded) {
        return 1;
    }

    QTest::qWait(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = window.frameGeometry();
    bool ok = Save(screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()),
                   out.filePath(QStringLiteral("screenshot-main.png")));

    about box(ui, programFolder, &window);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box)) {
        return 1;
    }
    QTest::qWait(200);
    ok = Save(box.grab(), out.filePath(QStringLiteral("screenshot-about.png"))) && ok;
    box.close();

    QMenu* files = window.findChild<QMenu*>(QStringLiteral("mnufile"));
    window.activateWindow();
    files->popup(
        window.mapToGlobal(window.menuBar()->actionGeometry(files->menuAction()).bottomLeft()));
    if (!QTest::qWaitForWindowExposed(files)) {
        return 1;
    }
    QTest::qWait(300);
    const QRect shown = window.frameGeometry().united(files->geometry());
    ok = SaveIndexed(screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height()),
                     out.filePath(QStringLiteral("screenshot-files-menu.png"))) &&
         ok;
    files->close();

    ListEditor lists(db, ui, &window);
    lists.findChild<QTabWidget*>()->setCurrentIndex(1);
    lists.show();
    if (!QTest::qWaitForWindowExposed(&lists)) {
        return 1;
    }
    QTest::qWait(200);
    ok = SaveIndexed(lists.grab(), out.filePath(QStringLiteral("screenshot-lists.png"))) && ok;
    return ok ? 0 : 1;
}
