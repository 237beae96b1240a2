// Renders the People Timeline and Events Timeline windows over a data file into
// one PNG, each under a title bar with its caption, both scrolled so that the
// column of YEAR is at their left edge:
//   xvfb-run -a timeline_screenshot DATAFILE OUT.png [YEAR]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <cstdio>

#include "printing/Fonts.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "timeline/DateRange.h"
#include "ui/timeline/TimelineView.h"

// The exit status is 2 for wrong arguments, 1 if the file does not load or the window never
// appears, and otherwise whether the PNG was saved.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: timeline_screenshot DATAFILE OUT.png [YEAR]\n");
        return 2;
    }
    TimelineDatabase db;
    ScriptedUserInterface ui;
    if (!LoadNamedDataFile(db, ui, argv[1])) {
        return 1;
    }
    ComputeDateRange(db);  // what the Timeline command does first
    // The geometry is in twips. The people view ends at 300 + 5400 = 5700, so the events view
    // starting at 6000 lies below it without overlap.
    db.PeopleViewGeometry = {300, 300, 14400, 5400};
    db.EventsViewGeometry = {300, 6000, 14400, 4200};
    Ptime people(db, ui);
    Etime events(db, ui);
    people.Open();
    events.Open();
    // Events is opened last, so once it is exposed both windows are up.
    if (!QTest::qWaitForWindowExposed(&events)) {
        return 1;
    }
    if (argc == 4) {
        // The text column for a year is the year minus RangeStart, at least 1. With RangeStart
        // 1500, YEAR 1650 gives column 150. A YEAR that is not a number reads as 0 and so gives
        // column 1.
        const int column = std::max(QByteArray(argv[3]).toInt() - db.RangeStart, 1);
        for (TimelineView* view :
             {static_cast<TimelineView*>(&people), static_cast<TimelineView*>(&events)}) {
            QPlainTextEdit* text = view->TextArea();
            const double advance = QFontMetricsF(text->font()).horizontalAdvance(QLatin1Char('0'));
            // This is how many character widths of '0' fit in the viewport; for example, 800
            // pixels at 8 pixels each gives 100.
            const int columns = static_cast<int>(text->viewport()->width() / advance);
            // The first line with something to show from that column on.
            int first = 0;
            for (QTextBlock b = text->document()->firstBlock(); b.isValid(); b = b.next()) {
                // mid is 0-based, hence column - 1. A line counts only if something other than
                // spaces falls within the visible width from that column.
                if (!b.text().mid(column - 1, columns).trimmed().isEmpty()) {
                    first = b.blockNumber();
                    break;
                }
            }
            // One line above the first such line, so it is not pressed against the top edge; a
            // first line of 0 stays at 0.
            text->verticalScrollBar()->setValue(std::max(first - 1, 0));
            // The horizontal bar is in pixels, so the column is turned back into a width: column
            // 150 at 8 pixels gives 1192.
            text->horizontalScrollBar()->setValue(static_cast<int>((column - 1) * advance));
        }
    }
    // Gives the scrolled views time to repaint before they are grabbed.
    QTest::qWait(200);

    const int titleHeight = 26;
    const int gap = 12;
    const QImage shots[] = {people.grab().toImage(), events.grab().toImage()};
    const QString titles[] = {people.windowTitle(), events.windowTitle()};
    int width = 0;
    int height = gap;
    // Total height is one gap plus a title, picture and gap per window. For pictures 480 and 380
    // high this is 12 + (26 + 480 + 12) + (26 + 380 + 12) = 948; the width is the wider picture
    // plus a gap on each side.
    for (const QImage& shot : shots) {
        width = std::max(width, shot.width());
        height += titleHeight + shot.height() + gap;
    }
    QImage out(width + 2 * gap, height, QImage::Format_RGB32);
    out.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&out);
    int y = gap;
    for (int i = 0; i < 2; ++i) {
        // The title band is as wide as its own picture, not as wide as the whole image.
        painter.fillRect(gap, y, shots[i].width(), titleHeight, QColor(0x10, 0x24, 0x6a));
        painter.setPen(Qt::white);
        painter.setFont(MappedFont(QStringLiteral("MS Sans Serif"), 10, true));
        painter.drawText(QRect(gap + 8, y, shots[i].width() - 16, titleHeight), Qt::AlignVCenter,
                         titles[i]);
        // Each picture sits directly under its title band, and the next title starts one gap below
        // it.
        y += titleHeight;
        painter.drawImage(gap, y, shots[i]);
        y += shots[i].height() + gap;
    }
    painter.end();
    return out.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
