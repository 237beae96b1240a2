/*
 * Shows one lookup list of the data set as lines in a fixed-size window. Its Print menu sends
 * those same lines, under the window's title, to the line printer through the user interface's
 * print job.
 */
#include "CategoryListWindow.h"

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/LinePrinter.h"
#include "core/TimelineDatabase.h"
#include "core/UserInterface.h"
#include "printing/Fonts.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportText.h"
#include "ui/common/PicturePrinter.h"
#include "ui/common/Twips.h"

namespace {

// The client area below the menu bar: the design width less the border, and
// tall enough for the whole list box.
constexpr int kClientWidthTwips = 4740 - 60;
// The list box below starts at 360 twips and is 4215 wide, so it ends at 4575, inside the 4680
// client width; its 4530 height equals the client's.
constexpr int kClientHeightTwips = 4530;

}  // namespace

rptmisc::rptmisc(TimelineDatabase& db, UserInterface& ui, PicturePrinter& printer, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_printer(printer) {
    setObjectName(QStringLiteral("rptmisc"));
    setWindowTitle(CategoryCaption(db.ListKind));
    setFont(MappedFont(QStringLiteral("MS Sans Serif"), 8));

    auto* menu = new QMenuBar(this);
    // Keeps the menu inside the window rather than in a platform menu bar.
    menu->setNativeMenuBar(false);
    QAction* print = menu->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    QAction* exit = menu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));

    m_client = new QWidget(this);
    m_client->setFixedSize(TwipsToPixels(QSize(kClientWidthTwips, kClientHeightTwips)));
    m_list1 = new QListWidget(m_client);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setFont(MappedFont(QStringLiteral("Fixedsys"), 9));
    // Keeps the lines in the order CategoryListLines returns them.
    m_list1->setSortingEnabled(false);
    PlaceInTwips(m_list1, 360, 0, 4215, 4530);
    m_list1->addItems(CategoryListLines(db, db.ListKind));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu);
    layout->addWidget(m_client);
    // With a fixed-size client and this constraint, the window takes exactly the client and menu
    // bar size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(print, &QAction::triggered, this, &rptmisc::Print);
    connect(exit, &QAction::triggered, this, &QDialog::accept);
}

void rptmisc::Print() {
    // The list as its lines, drawn the same way as the batch command draws it.
    QStringList lines;
    for (int i = 0; i < m_list1->count(); ++i) {
        lines.append(m_list1->item(i)->text());
    }
    const QString title = windowTitle();
    // title and lines are captured by reference and live only until Print returns.
    m_ui.RunPrintJob([&title, &lines](LinePrinter& printer, UserInterface& ui) {
        return PrintCategoryList(title, lines, printer, ui);
    });
}
