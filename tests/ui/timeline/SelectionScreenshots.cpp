// Renders the two selection windows and a People Timeline with a record found
// into three PNGs for the documentation, each under a title bar with its caption:
//   xvfb-run -a selection_screenshots DATAFILE OUTDIR
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>

#include "printing/Fonts.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "timeline/DateRange.h"
#include "ui/timeline/SelectionWindows.h"
#include "ui/timeline/TimelineView.h"

namespace {

// Frames one window's grab with a 12-pixel border and a 26-pixel title band carrying its title. A
// 400 × 300 grab gives a 424 × 350 image. The wait first lets the last typing and clicks repaint.
bool Save(QWidget* window, const QString& path) {
    QTest::qWait(200);
    const QImage shot = window->grab().toImage();
    const int titleHeight = 26;
    const int gap = 12;
    QImage out(shot.width() + 2 * gap, shot.height() + titleHeight + 2 * gap, QImage::Format_RGB32);
    out.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&out);
    painter.fillRect(gap, gap, shot.width(), titleHeight, QColor(0x10, 0x24, 0x6a));
    painter.setPen(Qt::white);
    painter.setFont(MappedFont(QStringLiteral("MS Sans Serif"), 10, true));
    painter.drawText(QRect(gap + 8, gap, shot.width() - 16, titleHeight), Qt::AlignVCenter,
                     window->windowTitle());
    painter.drawImage(gap, gap + titleHeight, shot);
    painter.end();
    // 256 colours keep the pictures small.
    return out.convertToFormat(QImage::Format_Indexed8).save(path);
}

// Clears every row first, so only the given entries end up checked. Entries are 1-based category
// numbers, so entry 19 is row 18.
void Tick(QWidget* window, const char* list, std::initializer_list<int> entries) {
    QListWidget* widget = window->findChild<QListWidget*>(QLatin1StringView(list));
    for (int row = 0; row < widget->count(); ++row) {
        widget->item(row)->setCheckState(Qt::Unchecked);
    }
    for (int entry : entries) {
        widget->item(entry - 1)->setCheckState(Qt::Checked);
    }
}

// Selecting all first makes the keys replace the text; keyClicks delivers them one by one, as a
// user's typing would.
void Type(QWidget* window, const char* box, const QString& text) {
    QLineEdit* edit = window->findChild<QLineEdit*>(QLatin1StringView(box));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

// The exit status is 2 for wrong arguments, 1 if the file does not load or a window never appears,
// and otherwise whether every picture was saved.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: selection_screenshots DATAFILE OUTDIR\n");
        return 2;
    }
    TimelineDatabase db;
    ScriptedUserInterface ui;
    if (!LoadNamedDataFile(db, ui, argv[1])) {
        return 1;
    }
    ComputeDateRange(db);
    const QDir out(QString::fromLocal8Bit(argv[2]));

    class pselect people(db);
    people.show();
    if (!QTest::qWaitForWindowExposed(&people)) {
        return 1;
    }
    // People of occupations 4 to 7 and 19, from 1700 to 1800, under the OptAnyTime rule.
    Tick(&people, "ListOccupations", {4, 5, 6, 7, 19});
    Type(&people, "TextFrom", QStringLiteral("1700"));
    Type(&people, "TextTo", QStringLiteral("1800"));
    people.findChild<QRadioButton*>(QStringLiteral("OptAnyTime"))->click();
    // The picture is taken before accept, while the window still shows the choices.
    bool saved = Save(&people, out.filePath(QStringLiteral("screenshot-select-people.png")));
    people.accept();

    class eselect events(db);
    events.show();
    if (!QTest::qWaitForWindowExposed(&events)) {
        return 1;
    }
    // Groups 1, 2, 3 and 13 and nations 8 to 11 are ticked for the events picture.
    Tick(&events, "ListGroups", {1, 2, 3, 13});
    events.findChild<QPushButton*>(QStringLiteral("cmdNoneNations"))->click();
    Tick(&events, "ListNations", {8, 9, 10, 11});
    // Save comes before && saved so that each picture is still taken after an earlier one failed.
    saved = Save(&events, out.filePath(QStringLiteral("screenshot-select-events.png"))) && saved;
    events.reject();

    // The people view's size and place, in twips, for the find picture.
    db.PeopleViewGeometry = {300, 300, 12000, 4200};
    Ptime view(db, ui);
    view.Open();
    if (!QTest::qWaitForWindowExposed(&view)) {
        return 1;
    }
    // The find bar is opened and "mozart" typed into TextFind key by key before the picture.
    view.ShowFindBar();
    QTest::keyClicks(view.findChild<QLineEdit*>(QStringLiteral("TextFind")),
                     QStringLiteral("mozart"));
    saved = Save(&view, out.filePath(QStringLiteral("screenshot-find.png"))) && saved;
    return saved ? 0 : 1;
}
