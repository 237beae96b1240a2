#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "InputFile.h"
#include "TextColumns.h"
#include "UserInterface.h"
#include "timeline/DateRange.h"
#include "timeline/Selection.h"

namespace {

QString TooLarge(qint64 size) {
    constexpr qint64 kMiB = 1024 * 1024;
    return QStringLiteral("the file holds %1 MiB, more than the %2 MiB a data file can have")
        .arg((size + kMiB - 1) / kMiB)
        .arg(MaxDataFileSize / kMiB);
}

}  // namespace

bool LoadDataFile(TimelineDatabase& db, const QString& path, UserInterface& ui) {
    const QString shownPath = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& why) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, why));
        return false;
    };
    QFile file(path);
    if (const auto why = OpenInputFile(file, MaxDataFileSize, TooLarge)) {
        return fail(*why);
    }
    QByteArray bytes;
    if (const auto why = ReadRest(file, bytes)) {
        return fail(*why);
    }
    file.close();

    TimelineDatabase fresh;
    int ignoredFrom = 0;
    if (auto error = ParseDataFile(bytes, fresh, &ignoredFrom)) {
        ui.ShowMessage(QStringLiteral("%1: line %2: %3")
                           .arg(shownPath, QString::number(error->Line), error->Message));
        return false;
    }
    if (ignoredFrom > 0) {
        ui.ShowMessage(QStringLiteral("%1: line %2: warning: text after the last list entry starts "
                                      "here; it was not loaded and will not be saved")
                           .arg(shownPath, QString::number(ignoredFrom)));
    }

    // The whole file was read: only now does the data set in memory change.
    db.People = std::move(fresh.People);
    db.Events = std::move(fresh.Events);
    db.Factions = fresh.Factions;
    db.Occupations = fresh.Occupations;
    db.Groups = fresh.Groups;
    db.Nations = fresh.Nations;

    // A file without records leaves the filter and the range at the initial range.
    int lowest = InitialRangeStart;
    int highest = InitialRangeEnd;
    auto widen = [&](const auto& records) {
        for (const auto& r : records) {
            lowest = std::min(lowest, r.Year1);
            highest = std::max(highest, r.Year2);
        }
    };
    widen(db.People);
    widen(db.Events);
    db.FilterStart = lowest;
    db.FilterEnd = highest;
    db.FilterRule = SpanRule::WhollyWithin;
    db.RangeStart = lowest;
    db.RangeEnd = highest;
    SelectPeople(db);
    SelectEvents(db);
    db.DataLoaded = true;

    ui.ShowStatistics(db);

    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->Count = CategoryCapacity - 1;
    }
    db.CurrentPerson = 0;
    db.CurrentEvent = 0;
    ComputeDateRange(db);
    return true;
}

QString SavingMessage(const TimelineDatabase& db, const QString& path) {
    return QStringLiteral("Saving ") + QDir::toNativeSeparators(path) + SignForm(db.PeopleCount()) +
           (db.PeopleCount() == 1 ? QStringLiteral(" person, ") : QStringLiteral(" people, ")) +
           PlainForm(db.EventCount()) + QStringLiteral(" events");
}

bool SaveDataFile(const TimelineDatabase& db, const QString& path, UserInterface& ui,
                  SaveOptions options) {
    // The new file is written beside the old one and takes its place only when
    // it is complete: a failed save, or a field the code page cannot hold,
    // leaves the old file as it was.
    OutputFile file(path);
    if (!file.Open()) {
        ui.ShowMessage(file.Error());
        return false;
    }
    QString error;
    if (!WriteDataFile(db, file.Device(), error)) {
        file.Fail(error);
        ui.ShowMessage(file.Error());
        return false;
    }
    if (!file.Flush()) {
        ui.ShowMessage(file.Error());
        return false;
    }
    // The file takes its place once the box is closed.
    if (options.ShowSavingMessage) {
        ui.ShowMessage(SavingMessage(db, path));
    }
    if (!file.Commit()) {
        ui.ShowMessage(file.Error());
        return false;
    }
    return true;
}
