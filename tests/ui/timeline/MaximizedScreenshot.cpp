// The whole screen with a maximized People Timeline just after Select ▸ OK
// chose the people of 1640 to 1660, as a PNG for the documentation. Run under
// a window manager (framed-geometry.sh) so that the frame and the maximized
// state are real:
//   framed-geometry.sh maximized_screenshot DATAFILE OUT.png
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "support/Waiting.h"
#include "timeline/DateRange.h"
#include "ui/timeline/TimelineView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: maximized_screenshot DATAFILE OUT.png\n");
        return 2;
    }
    TimelineDatabase db;
    ScriptedUserInterface ui;
    if (!LoadNamedDataFile(db, ui, argv[1])) {
        return 1;
    }
    ComputeDateRange(db);  // what the Timeline command does first
    Ptime people(db, ui);
    people.Open();
    if (!QTest::qWaitForWindowExposed(&people)) {
        return 1;
    }
    people.showMaximized();
    if (!WaitUntil([&] { return people.isMaximized(); }) ||
        !WaitUntilSteady([&] { return people.frameGeometry(); }, 300)) {
        std::fprintf(stderr, "the view was never maximized\n");
        return 1;
    }
    // The selection window is modal: it is filled in from the event loop of exec().
    QTimer choose;
    QObject::connect(&choose, &QTimer::timeout, [&choose] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            return;
        }
        choose.stop();
        auto type = [modal](const char* box, const QString& text) {
            QLineEdit* edit = modal->findChild<QLineEdit*>(QLatin1StringView(box));
            edit->selectAll();
            QTest::keyClicks(edit, text);
        };
        type("TextFrom", QStringLiteral("1640"));
        type("TextTo", QStringLiteral("1660"));
        modal->findChild<QRadioButton*>(QStringLiteral("OptAnyTime"))->setChecked(true);
        static_cast<QDialog*>(modal)->accept();
    });
    choose.start(100);
    people.Select();
    if (!WaitUntilSteady([&] { return people.frameGeometry(); }, 500) || !people.isMaximized()) {
        std::fprintf(stderr, "the view did not stay maximized\n");
        return 1;
    }
    const QImage shot = people.screen()->grabWindow(0).toImage();
    // 256 colours keep the pictures small.
    return shot.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
                   .save(QString::fromLocal8Bit(argv[2]))
               ? 0
               : 1;
}
