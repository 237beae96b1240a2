/*
 * Runs the menu's and batch commands' CSV export and their CSV or GEDCOM import, telling the user
 * through ui and returning whether it worked. ImportFile opens the file under MaxImportFileSize,
 * chooses GEDCOM by extension or by a "0 HEAD" start, and otherwise reads CSV through
 * ReadCsvFile's two passes. The resulting batch must also keep the saved data file within
 * MaxDataFileSize. Only then does ApplyImport append it to db. Every earlier failure shows "FILE:
 * reason" and returns false without calling ApplyImport.
 */
#include "Exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include "Gedcom.h"
#include "Import.h"
#include "ImportText.h"
#include "core/DataFile.h"
#include "core/DataSetChange.h"
#include "core/InputFile.h"
#include "core/UserInterface.h"

bool ExportCsvFile(const TimelineDatabase& db, RecordKind kind, const QString& path,
                   UserInterface& ui) {
    // Messages show the path with the platform's separators, for example backslashes on Windows.
    const QString shownPath = QDir::toNativeSeparators(path);
    // The old file stays as it was unless the whole export reached the disk.
    if (const auto problem = WriteOutputFile(path, ExportCsv(db, kind))) {
        ui.ShowMessage(*problem);
        return false;
    }
    // The count comes from db because ExportCsv writes every record of the kind, not only the
    // selected ones.
    const int count = kind == RecordKind::People ? db.PeopleCount() : db.EventCount();
    ui.ShowMessage(QStringLiteral("Exported %1 to %2").arg(CountText(count, kind), shownPath));
    return true;
}

bool IsGedcomFile(const QString& path, QByteArrayView bytes) {
    if (QFileInfo(path).suffix().compare(u"ged", Qt::CaseInsensitive) == 0) {
        return true;
    }
    // At most 16 bytes are looked at, which is enough for a byte-order mark followed by "0 HEAD".
    QByteArrayView start = bytes.first(std::min<qsizetype>(bytes.size(), 16));
    if (start.startsWith("\xEF\xBB\xBF")) {
        start = start.sliced(3);
    }
    // Blanks and line breaks before the first line are allowed: "\xEF\xBB\xBF  0 HEAD\r\n" counts
    // as GEDCOM.
    return start.trimmed().startsWith("0 HEAD");
}

namespace {

QString Summary(const ImportBatch& batch, RecordKind kind, const QString& shownPath) {
    const auto count = kind == RecordKind::People ? batch.People.size() : batch.Events.size();
    QString text = QStringLiteral("Imported %1 from %2")
                       .arg(CountText(static_cast<qsizetype>(count), kind), shownPath);
    if (!batch.Skipped.isEmpty()) {
        // Only the first ten skipped entries are listed; with 13 skipped the text ends with "; and
        // 3 more".
        constexpr qsizetype kListed = 10;
        text += QStringLiteral("\nSkipped %1 (%2): %3")
                    .arg(QString::number(batch.Skipped.size()), batch.SkipReason,
                         batch.Skipped.mid(0, kListed).join(QStringLiteral("; ")));
        if (batch.Skipped.size() > kListed) {
            text += QStringLiteral("; and %1 more")
                        .arg(QString::number(batch.Skipped.size() - kListed));
        }
    }
    return text;
}

QString TooLargeToImport(qint64 size) {
    constexpr qint64 kMiB = 1024 * 1024;
    // The size is rounded up, so a file one byte over 5 MiB reads as 6 MiB.
    return QStringLiteral("the file holds %1 MiB, more than the %2 MiB an import can read")
        .arg(QString::number((size + kMiB - 1) / kMiB), QString::number(MaxImportFileSize / kMiB));
}

// Reads a CSV file in two passes, so that its text is never in memory beside
// the records made of it: the first, through a map of the file let go at once,
// tells whether the text is UTF-8 and how many lines it has; the second reads
// it a piece at a time. Nothing when the file could not be read.
std::optional<ImportOutcome> ReadCsvFile(QFile& file, const TimelineDatabase& db, RecordKind kind) {
    const qint64 size = file.size();
    bool utf8 = true;
    qsizetype lines = 0;
    qint64 bom = 0;
    if (size > 0) {
        // The map is only read, and it is released before any record is made, so the mapped text
        // and the records are never held together.
        uchar* map = file.map(0, size);
        if (map == nullptr) {  // a file system that cannot map: the whole text at once
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                return std::nullopt;
            }
            return ReadCsv(bytes, db, kind);
        }
        const QByteArrayView all(reinterpret_cast<const char*>(map), static_cast<qsizetype>(size));
        const QByteArrayView body = WithoutUtf8Bom(all);
        // The length of the byte-order mark, 0 when there is none; it is skipped again by the seek
        // below.
        bom = all.size() - body.size();
        utf8 = IsValidUtf8(body);
        // Whichever line break is more common gives the line count, so CR LF, LF-only and CR-only
        // files each count one per line.
        lines = std::max(body.count('\n'), body.count('\r'));
        file.unmap(map);
    }
    // An empty file skips the map, so it is read as UTF-8 with room for no records, and the loop
    // ends at once.
    CsvPieceReader reader(db, kind, utf8, RecordsToExpect(size - bom, lines));
    // The pieces must not include the byte-order mark, as CsvPieceReader requires.
    if (!file.seek(bom)) {
        return std::nullopt;
    }
    // One 1 MiB buffer is reused for every read; each Add gets only the bytes actually read.
    QByteArray piece(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0) {
            return std::nullopt;
        }
        // A false Add means the reader has already met an error; Finish still reports it.
        if (got == 0 || !reader.Add(QByteArrayView(piece.constData(), got))) {
            break;
        }
    }
    return reader.Finish();
}

}  // namespace

bool ImportFile(TimelineDatabase& db, RecordKind kind, const QString& path, UserInterface& ui,
                QString* summary, std::unique_ptr<DataSetChange>* change) {
    const QString shownPath = QDir::toNativeSeparators(path);
    QFile file(path);
    if (const auto why = OpenInputFile(file, MaxImportFileSize, TooLargeToImport)) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, *why));
        return false;
    }
    ImportOutcome outcome;
    // peek does not move the read position, so ReadRest and ReadCsvFile still start at the file's
    // first byte.
    if (IsGedcomFile(path, file.peek(16))) {
        if (kind != RecordKind::People) {
            ui.ShowMessage(
                QStringLiteral("%1: a GEDCOM file holds people, not events").arg(shownPath));
            return false;
        }
        QByteArray bytes;
        if (const auto why = ReadRest(file, bytes)) {
            ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, *why));
            return false;
        }
        outcome = ReadGedcom(bytes, db);
    } else if (auto read = ReadCsvFile(file, db, kind)) {
        outcome = std::move(*read);
    } else {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, file.errorString()));
        return false;
    }
    file.close();
    if (!outcome.Batch) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, outcome.Error));
        return false;
    }
    // A data file the program would refuse to open is not made.
    if (const qint64 size = SavedSizeAfterImport(db, *outcome.Batch); size > MaxDataFileSize) {
        constexpr qint64 kMiB = 1024 * 1024;
        ui.ShowMessage(QStringLiteral("%1: with these records the data file would hold more than "
                                      "the %2 MiB a data file can have; nothing was imported")
                           .arg(shownPath, QString::number(MaxDataFileSize / kMiB)));
        return false;
    }
    // The summary is built before the batch is moved into ApplyImport, which leaves outcome.Batch
    // unusable.
    const QString told = Summary(*outcome.Batch, kind, shownPath);
    std::unique_ptr<DataSetChange> made = ApplyImport(db, std::move(*outcome.Batch));
    // With no change requested, the change made is dropped here.
    if (change) {
        *change = std::move(made);
    }
    if (summary) {
        *summary = told;
    } else {
        ui.ShowMessage(told);
    }
    return true;
}
