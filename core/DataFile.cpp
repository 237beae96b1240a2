#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "TextColumns.h"
#include "UserInterface.h"
#include "timeline/DateRange.h"

namespace {

QString TooLarge(qint64 size) {
    constexpr qint64 kMiB = 1024 * 1024;
    return QStringLiteral("the file holds %1 MiB, more than the %2 MiB a data file can have")
        .arg((size + kMiB - 1) / kMiB)
        .arg(MaxDataFileSize / kMiB);
}

}  // namespace

std::optional<QString> NotARegularFile(const QString& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(QFile::encodeName(path).toStdString(), error);
    switch (status.type()) {
        case fs::file_type::none:
        case fs::file_type::not_found:
        case fs::file_type::regular:
        case fs::file_type::unknown:  // left to opening, which says what is wrong
            return std::nullopt;
        case fs::file_type::directory:
            return QStringLiteral("not a file but a folder");
        case fs::file_type::fifo:
            return QStringLiteral("not a file but a named pipe");
        case fs::file_type::block:
        case fs::file_type::character:
            return QStringLiteral("not a file but a device");
        case fs::file_type::socket:
            return QStringLiteral("not a file but a socket");
        default:
            return QStringLiteral("not a regular file");
    }
}

void SelectPeople(TimelineDatabase& db) {
    int count = 0;
    for (PersonRecord& p : db.People) {
        if (p.Faction < 1) {
            p.Faction = 1;
        }
        p.Selected = db.Factions.IsIncluded(p.Faction) && db.Occupations.IsIncluded(p.Occupation) &&
                     p.Year1 >= db.FilterStart && p.Year2 <= db.FilterEnd;
        count += p.Selected ? 1 : 0;
    }
    db.SelectedPeopleCount = count;
}

void SelectEvents(TimelineDatabase& db) {
    int count = 0;
    for (EventRecord& e : db.Events) {
        e.Selected = db.Groups.IsIncluded(e.Group) &&
                     (db.Nations.IsIncluded(e.Nation1) || db.Nations.IsIncluded(e.Nation2)) &&
                     e.Year1 >= db.FilterStart && e.Year2 <= db.FilterEnd;
        count += e.Selected ? 1 : 0;
    }
    db.SelectedEventCount = count;
}

bool LoadDataFile(TimelineDatabase& db, const QString& path, UserInterface& ui) {
    const QString shownPath = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& why) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, why));
        return false;
    };
    // Opening a named pipe would wait for a writer, and a device may never end.
    if (const auto why = NotARegularFile(path)) {
        return fail(*why);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(file.errorString());
    }
    if (file.size() > MaxDataFileSize) {
        return fail(TooLarge(file.size()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return fail(file.errorString());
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

    int lowest = 9999;
    int highest = -32000;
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
    const QString shownPath = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& why) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, why));
        return false;
    };
    if (const auto why = NotARegularFile(path)) {
        return fail(*why);
    }
    // The new file is written beside the old one and takes its place only when
    // it is complete: a failed save, or a field the code page cannot hold,
    // leaves the old file as it was.
    QSaveFile file(path);
    QString error;
    if (!OpenForSaving(file, error)) {
        return fail(error);
    }
    if (!WriteDataFile(db, file, error)) {
        file.cancelWriting();
        return fail(error);
    }
    if (!FinishSaving(file, error)) {
        return fail(error);
    }
    // The file takes its place once the box is closed.
    if (options.ShowSavingMessage) {
        ui.ShowMessage(SavingMessage(db, path));
    }
    if (!CommitSaving(file, error)) {
        return fail(error);
    }
    return true;
}
