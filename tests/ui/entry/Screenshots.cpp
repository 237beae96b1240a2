// Renders the People Entry and Events Entry windows with a small data set into
// PNG files for the documentation:  xvfb-run -a entry_screenshots OUTDIR
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include "support/ScriptedUserInterface.h"
#include "ui/entry/EntryWindow.h"

namespace {

void FillList(CategoryList& list, const QStringList& names) {
    for (int j = 0; j < names.size() && j + 1 < CategoryCapacity; ++j) {
        list.Names[j + 1] = names[j];
        list.Included[j + 1] = true;
    }
    list.Count = CategoryCapacity - 1;
}

bool Save(QWidget& window, const QString& path) {
    window.show();
    QApplication::processEvents();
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

    PersonRecord person;
    person.Name = QStringLiteral("Otto of Saxony");
    person.Year1 = 912;
    person.Year2 = 973;
    person.Qualifier1 = Reign;
    person.Qualifier2 = Known;
    person.DescriptionFirst = QStringLiteral("Crowned at Aachen, later emperor in Rome.");
    person.DescriptionRest = QStringLiteral("Victor on the Lechfeld.");
    person.Faction = 2;
    person.Occupation = 1;
    person.Selected = true;
    db.People.push_back(person);
    db.SelectedPeopleCount = 1;

    EventRecord event;
    event.Name = QStringLiteral("Battle on the Lechfeld");
    event.Year1 = 955;
    event.Year2 = 10000;
    event.Qualifier1 = Known;
    event.Qualifier2 = Approx;
    event.DescriptionFirst = QStringLiteral("Otto's army defeats the raiders near Augsburg.");
    event.DescriptionRest = QStringLiteral("The raids into the west end.");
    event.Group = 1;
    event.Nation1 = 2;
    event.Nation2 = 1;
    event.Selected = true;
    db.Events.push_back(event);
    db.SelectedEventCount = 1;

    ScriptedUserInterface ui;
    EntryWindow people(db, ui, PeopleEntryForm());
    EntryWindow events(db, ui, EventsEntryForm());
    const bool ok =
        Save(people, QDir(dir).filePath(QStringLiteral("screenshot-people-entry.png"))) &&
        Save(events, QDir(dir).filePath(QStringLiteral("screenshot-events-entry.png")));
    return ok ? 0 : 1;
}
