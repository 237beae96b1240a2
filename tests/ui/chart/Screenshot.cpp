// Renders the People Chart and Events Chart windows over a data file, at Fit All
// and zoomed in on YEAR, into four PNGs named after OUTPREFIX, and the first
// page of the People Chart printed as an A3 landscape wall chart (at 72 dpi)
// into OUTPREFIX-wall-a3.png:
//   xvfb-run -a chart_screenshot DATAFILE OUTPREFIX YEAR
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

#include "drawing/ChartExport.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/chart/ChartWindow.h"

namespace {

// In full colour: the entry colours are what the picture shows.
bool Save(QWidget& window, const QString& path) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32).save(path);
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
    // A printed page as the paper shows it: the printable area inside white margins.
    WallChartOptions options;
    options.Paper = QPageSize::A3;
    options.Landscape = true;
    const ChartModel model = BuildChartModel(db, RecordKind::People);
    const WallChartPlan plan =
        PlanWallChart(model, options, PrintableArea(options.Paper, options.Landscape));
    const QSizeF paper = QPageSize(options.Paper).size(QPageSize::Point).transposed();
    const double scale = 72.0 / 96;
    const double margin = 10 / 25.4 * 72;
    QImage page(paper.toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(margin, margin);
        painter.scale(scale, scale);
        PaintWallChartPage(painter, model, options, plan, 0);
    }
    status |= page.save(prefix + QStringLiteral("-wall-a3.png")) ? 0 : 1;
    return status;
}
