// Renders the People Entry and Events Entry windows with a small data set, and
// the Contemporaries window of a person of the example, into PNG files for the
// documentation:  xvfb-run -a entry_screenshots OUTDIR [EXAMPLE.vd1]
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include "core/DataFile.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "timeline/Contemporaries.h"
#include "ui/entry/ContemporariesWindow.h"
#include "ui/entry/EntryWindow.h"

namespace {

// Names go into slots 1, 2, …, while slot 0 is left as it was, and writing stops before
// CategoryCapacity. Count is set to CategoryCapacity - 1 whatever the number of names, so with two
// names slots 1 and 2 are named and included and the remaining slots keep their earlier values.
void FillList(CategoryList& list, const QStringList& names) {
    for (int j = 0; j < names.size() && j + 1 < CategoryCapacity; ++j) {
        list.Names[j + 1] = names[j];
        list.Included[j + 1] = true;
    }
    list.Count = CategoryCapacity - 1;
}

bool Save(QWidget& window, const QString& path) {
    window.show();
    // Handles the events from show() so the window has its layout and paint before grab() renders
    // it.
    QApplication::processEvents();
    // The grabbed pixmap is saved in a format chosen from the file's suffix, here PNG.
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    TimelineDatabase db;
    FillList(db.Factions, {QStringLiteral("Carolingian"), QStringLiteral("Ottonian")});
    FillList(db.Occupations, {QStringLiteral("Ruler"), QStringLiteral("Scholar")});
    FillList(db.Groups, {QStringLiteral("Wars"), QStringLiteral("Councils")});
    FillList(db.Nations, {QStringLiteral("Frankia"), QStringLiteral("Saxony")});

    // Faction 2 is "Ottonian" and occupation 1 is "Ruler", because FillList starts the names at
    // slot 1.
    db.People.push_back(
        APerson(QStringLiteral("Otto of Saxony"), 912, 973)
            .Qualifiers(Reign, Known)
            .Description(QStringLiteral("Crowned at Aachen, later emperor in Rome."),
                         QStringLiteral("Victor on the Lechfeld."))
            .Faction(2)
            .Occupation(1)
            .Selected());
    // Kept equal to the one record marked Selected().
    db.SelectedPeopleCount = 1;

    // Group 1 is "Wars". Nations 2 and 1 are "Saxony" and "Frankia".
    db.Events.push_back(
        AnEvent(QStringLiteral("Battle on the Lechfeld"), 955, 10000)
            .Qualifiers(Known, Approx)
            .Description(QStringLiteral("Otto's army defeats the raiders near Augsburg."),
                         QStringLiteral("The raids into the west end."))
            .Group(1)
            .Nations(2, 1)
            .Selected());
    db.SelectedEventCount = 1;

    ScriptedUserInterface ui;
    EntryWindow people(db, ui, PeopleEntryForm());
    EntryWindow events(db, ui, EventsEntryForm());
    // && stops after a failed people shot, so no events shot is attempted.
    bool ok = Save(people, QDir(dir).filePath(QStringLiteral("screenshot-people-entry.png"))) &&
              Save(events, QDir(dir).filePath(QStringLiteral("screenshot-events-entry.png")));
    // The contemporaries shot is taken only when an example file is given and both entry shots
    // were written.
    if (ok && argc > 2) {
        TimelineDatabase example;
        const QString name = QStringLiteral("Galileo Galilei");
        // A file that fails to load gives an empty result, so it is reported the same way as a
        // missing name.
        const std::vector<int> found = LoadDataFile(example, QString::fromLocal8Bit(argv[2]), ui)
                                           ? RecordsNamed(example, RecordKind::People, name)
                                           : std::vector<int>{};
        if (found.empty()) {
            QTextStream(stdout) << "no " << name << " in " << argv[2] << '\n';
            return 1;
        }
        // If several people share the name, the first match is used.
        ContemporariesWindow window(example, ui, RecordKind::People, found.front());
        window.resize(760, 520);
        ok = Save(window, QDir(dir).filePath(QStringLiteral("screenshot-contemporaries.png")));
    }
    return ok ? 0 : 1;
}
