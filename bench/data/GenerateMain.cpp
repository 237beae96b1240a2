// tessaline-generate PEOPLE EVENTS OUT: writes a synthetic data file.
#include <QCoreApplication>
#include <QTextStream>

#include <memory>

#include "Generate.h"
#include "core/DataFile.h"
#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"

namespace {

// Saving reports its errors here; nothing is asked.
class ErrorsToStandardError : public QuietUserInterface {
public:
    // Writes each message to standard error after the program's name. The title argument is
    // ignored.
    void ShowMessage(const QString& text, const QString&) override {
        QTextStream(stderr) << "tessaline-generate: " << text << "\n";
    }
};

// Prints the expected arguments and the allowed counts, and returns exit status 2, which differs
// from the 1 of a failed save.
int Usage() {
    QTextStream(stderr) << "Usage: tessaline-generate PEOPLE EVENTS OUT [SEED]\n"
                           "Writes a synthetic data file of PEOPLE people and EVENTS events"
                           " (0 .. 1000000 each).\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program path, leaving PEOPLE, EVENTS, OUT and the optional SEED.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3 || args.size() > 4) {
        return Usage();
    }
    bool okPeople = false;
    bool okEvents = false;
    // okSeed starts true so that a missing seed passes the check below. Seed 1 is then used, the
    // same as GenerateDataSet's default.
    bool okSeed = true;
    const int people = args[0].toInt(&okPeople);
    const int events = args[1].toInt(&okEvents);
    const uint seed = args.size() == 4 ? args[3].toUInt(&okSeed) : 1;
    // Text that is not a number, a negative count or a count above one million each give the usage
    // text.
    if (!okPeople || !okEvents || !okSeed || people < 0 || events < 0 || people > 1000000 ||
        events > 1000000) {
        return Usage();
    }
    ErrorsToStandardError ui;
    const TimelineDatabase db = GenerateDataSet(people, events, seed);
    // The saving message is turned off and errors reach standard error through ui. The exit status
    // is 0 when the file is saved and 1 otherwise.
    return SaveDataFile(db, args[2], ui, {.ShowSavingMessage = false}) ? 0 : 1;
}
