#include "Desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include "Main.h"
#include "QtUserInterface.h"
#include "TessalineVersion.h"
#include "core/ProgramFiles.h"
#include "core/TimelineDatabase.h"

int RunDesktop(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessaline"));
    QApplication::setApplicationVersion(QLatin1StringView(TessalineVersionText));

    // A file named on the command line is relative to where the user started the
    // program.
    const QString startFolder = QDir::currentPath();
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList arguments = QCoreApplication::arguments();
    QString file;
    if (arguments.size() > 1) {
        file = QDir::cleanPath(QDir(startFolder).absoluteFilePath(arguments.at(1)));
    }

    const QIcon icon(QDir(ProgramDataFolder(programFolder)).filePath(QStringLiteral("icon.png")));
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }

    TimelineDatabase db;
    QtUserInterface ui(startFolder);
    Main window(db, ui, programFolder);
    ui.SetMainWindow(&window);
    window.show();
    if (!file.isEmpty()) {
        // Once the window is up, so that messages and the statistics stand over it.
        QTimer::singleShot(0, &window, [&window, file] { window.OpenNamedFile(file); });
    }
    return app.exec();
}
