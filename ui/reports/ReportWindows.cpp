#include "ReportWindows.h"

#include <QPointer>

#include "CategoryListWindow.h"
#include "ReportWriter.h"

void ShowReportWriter(TimelineDatabase& db, UserInterface& ui, QWidget* parent) {
    // One Report Writer at a time: asking again brings the open one forward.
    static QPointer<rpt1> open;
    if (open) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    open = new rpt1(db, ui, parent);
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->show();
}

void ShowCategoryList(TimelineDatabase& db, UserInterface& ui, PicturePrinter& printer,
                      QWidget* parent) {
    rptmisc window(db, ui, printer, parent);
    window.exec();
}
