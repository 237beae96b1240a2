#include "ReportWindows.h"

#include <QApplication>

#include "CategoryListWindow.h"
#include "ReportWriter.h"

namespace {

// The Report Writer already showing db beside parent (or at the top level), if any.
rpt1* ShownReportWriter(const TimelineDatabase& db, QWidget* parent) {
    QList<rpt1*> windows;
    if (parent) {
        windows = parent->findChildren<rpt1*>(Qt::FindDirectChildrenOnly);
    } else {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* writer = qobject_cast<rpt1*>(window)) {
                windows.append(writer);
            }
        }
    }
    for (rpt1* writer : windows) {
        // A closed window waits for deletion hidden: it does not count.
        if (&writer->Data() == &db && writer->isVisible()) {
            return writer;
        }
    }
    return nullptr;
}

}  // namespace

void ShowReportWriter(TimelineDatabase& db, UserInterface& ui, QWidget* parent) {
    // One Report Writer for a data set: asking again brings the open one forward.
    if (rpt1* open = ShownReportWriter(db, parent)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* writer = new rpt1(db, ui, parent);
    writer->setAttribute(Qt::WA_DeleteOnClose);
    writer->show();
}

void ShowCategoryList(TimelineDatabase& db, UserInterface& ui, PicturePrinter& printer,
                      QWidget* parent) {
    rptmisc window(db, ui, printer, parent);
    window.exec();
}
