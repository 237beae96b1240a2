// Renders the People Chart and Events Chart windows over a data file, zoomed out
// to the whole span and zoomed in on YEAR, into four PNGs named after OUTPREFIX:
//   xvfb-run -a chart_screenshot DATAFILE OUTPREFIX YEAR
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/chart/ChartWindow.h"

namespace {

// 256 colours are plenty for a window and keep the picture small.
bool Save(QWidget& window, const QString& path) {
    return window.grab()
        .toImage()
        .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
        .save(path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: chart_screenshot DATAFILE OUTPREFIX YEAR\n");
        return 2;
    }
    TimelineDatabase db;
    ScriptedUserInterface ui;
    if (!LoadNamedDataFile(db, ui, argv[1])) {
        return 1;
    }
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int year = QByteArray(argv[3]).toInt();
    int status = 0;
    for (RecordKind kind : {RecordKind::People, RecordKind::Events}) {
        ChartWindow window(kind, db, ui);
        window.resize(1100, 620);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            return 1;
        }
        const QString name = prefix + (kind == RecordKind::People ? QStringLiteral("-people")
                                                                  : QStringLiteral("-events"));
        window.Canvas()->FitAll();
        QTest::qWait(50);
        status |= Save(window, name + QStringLiteral("-out.png")) ? 0 : 1;
        // Zoomed in, names beside their bars in packed rows.
        window.Canvas()->SetPacked(true);
        for (int i = 0; i < 12; ++i) {
            window.Canvas()->ZoomIn();
        }
        window.Canvas()->GoToYear(year);
        window.Canvas()->verticalScrollBar()->setValue(0);
        QTest::mouseMove(window.Canvas()->viewport(), QPoint(550, 200));
        QTest::qWait(50);
        status |= Save(window, name + QStringLiteral("-in.png")) ? 0 : 1;
    }
    return status;
}
