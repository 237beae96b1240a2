// Renders the Report Writer and a category list window with a small data set
// and saves them as PNG files in the folder named on the command line.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>

#include "core/TimelineDatabase.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "ui/common/PicturePrinter.h"
#include "ui/reports/CategoryListWindow.h"
#include "ui/reports/ReportWriter.h"

namespace {

// Handed to the list window as its printer; every PrintPicture call reports success and does
// nothing with the image, so no real printing happens while the pictures are taken.
class NoPicturePrinter : public PicturePrinter {
public:
    bool PrintPicture(const QImage&, QString*) override { return true; }
};

// Builds the data set behind the pictures: 20 factions and 20 occupations, six people whose
// faction and occupation numbers point into those tables, and a year range around their lives.
TimelineDatabase SampleData() {
    TimelineDatabase db;
    const char* factions[] = {"Federalists", "Republicans", "Whigs",     "Democrats",
                              "Tories",      "Liberals",    "Radicals",  "Royalists",
                              "Jacobins",    "Girondins",   "Chartists", "Unionists"};
    const char* occupations[] = {"Statesman", "Scientist", "Writer",   "Painter",
                                 "Composer",  "Soldier",   "Explorer", "Engineer"};
    for (int i = 0; i < 20; ++i) {
        // The name tables are indexed from 1, so i = 0 fills entry 1 and i = 12 gives "Faction
        // 13"; only the first 12 factions have names from the array.
        db.Factions.Names[i + 1] =
            i < 12 ? QString::fromLatin1(factions[i]) : QStringLiteral("Faction %1").arg(i + 1);
        // Occupations 9 to 20 get an empty name, since the array holds only 8.
        db.Occupations.Names[i + 1] = i < 8 ? QString::fromLatin1(occupations[i]) : QString();
    }
    // Matches the 20 entries filled by the loop above.
    db.Factions.Count = db.Occupations.Count = 20;
    // Each row gives a name, birth and death years, a faction and an occupation number (1-based,
    // as in the tables above), and the two parts of the description, passed to Description as they
    // stand.
    struct {
        const char* name;
        int y1, y2, faction, occupation;
        const char* first;
        const char* rest;
    } const people[] = {
        {"Abraham Lincoln", 1809, 1865, 2, 1, "Sixteenth president", "kept the union together"},
        {"Charles Darwin", 1809, 1882, 3, 2, "Naturalist", " "},
        {"Charles Dickens", 1812, 1870, 6, 3, "Novelist", "serial stories in magazines"},
        {"Giuseppe Verdi", 1813, 1901, 6, 5, "Operas", " "},
        {"Florence Nightingale", 1820, 1910, 6, 7, "Nursing reform", " "},
        {"Isambard Kingdom Brunel", 1806, 1859, 3, 8, "Bridges, railways and ships", " "},
    };
    for (const auto& p : people) {
        db.People.push_back(
            APerson(QString::fromLatin1(p.name), p.y1, p.y2)
                .Faction(p.faction)
                .Occupation(p.occupation)
                .Description(QString::fromLatin1(p.first), QString::fromLatin1(p.rest)));
    }
    // Covers every life in the table: the earliest birth is 1806 and the latest death 1910.
    db.RangeStart = 1796;
    db.RangeEnd = 1920;
    return db;
}

// Showing the widget and then processing events lets it lay out and paint before grab() copies it.
// The outcome is printed and also returned, so the caller can combine every result.
bool Save(QWidget& w, const QString& path) {
    w.show();
    QApplication::processEvents();
    const bool saved = w.grab().save(path);
    QTextStream(stdout) << path << (saved ? " written\n" : " NOT written\n");
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With no argument the pictures go to the current directory.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    TimelineDatabase db = SampleData();
    ScriptedUserInterface ui;
    NoPicturePrinter printer;
    bool ok = true;

    {
        rpt1 w(db, ui);
        w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        w.findChild<QCheckBox*>(QStringLiteral("Check3"))->setChecked(true);
        // Save comes before && ok so that every picture is still taken after an earlier one
        // failed.
        ok = Save(w, out.filePath(QStringLiteral("screenshot-report-options.png"))) && ok;
        // The second picture is taken in the same window after clicking cmdOK with Check1 and
        // Check3 ticked.
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        ok = Save(w, out.filePath(QStringLiteral("screenshot-report-text.png"))) && ok;
    }
    {
        // Set on db before rptmisc is constructed from it.
        db.ListKind = CategoryKind::Factions;
        rptmisc w(db, ui, printer);
        ok = Save(w, out.filePath(QStringLiteral("screenshot-list.png"))) && ok;
    }
    // The exit status is 1 if any of the three pictures could not be written.
    return ok ? 0 : 1;
}
