/*
 * Finds, reads and writes the settings file holding the two timeline window geometries.
 * SettingsFilePath chooses between the program's folder and the user's configuration folder.
 * ReadSettings takes up to eight integers, the first four for the People Timeline window and the
 * next four for the Events Timeline window, and judges each window on its own. WriteSettings
 * writes the same eight numbers as two lines of four, the layout ReadSettings expects.
 */
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "Codepage1252.h"
#include "DataFile.h"
#include "TextColumns.h"

QString SettingsFilePath(const QString& programDir) {
    const QFileInfo dir(programDir);
    const QFileInfo local(QDir(programDir).filePath(SettingsFileName));
    // The file is replaced through a new file beside it, so the folder itself
    // must be writable, and the file too when it is there.
    const bool writable = dir.isWritable() && (!local.exists() || local.isWritable());
    if (writable) {
        return local.filePath();
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config).filePath(SettingsFileName);
}

namespace {

// Numbers may be split by blanks, tabs, commas or line breaks; each LF also advances the line
// count kept for messages.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<QString> ReadSettings(TimelineDatabase& db, const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    const QString shown = QDir::toNativeSeparators(path);
    // A named pipe would hold start-up until something writes to it.
    if (const auto why = NotARegularFile(path)) {
        db.PeopleViewGeometry = DefaultPeopleViewGeometry;
        db.EventsViewGeometry = DefaultEventsViewGeometry;
        return QStringLiteral("%1: %2; default window positions are used").arg(shown, *why);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("%1: %2").arg(shown, file.errorString());
    }
    // A settings file is a few dozen bytes; anything much larger is not one.
    const QByteArray bytes = file.read(4096);

    // numbers holds the values in file order and read counts them; line is one more than the LFs
    // passed, so it names the line where reading stopped.
    int numbers[8];
    int read = 0;
    int line = 1;
    QString problem;
    qsizetype i = 0;
    while (read < 8) {
        while (i < bytes.size() && IsSeparator(bytes[i])) {
            line += bytes[i] == '\n' ? 1 : 0;
            ++i;
        }
        // A file that ends early, say after five numbers, reports "expected 3 more numbers"; the
        // five already read stay in numbers for the checks below.
        if (i == bytes.size()) {
            problem =
                QStringLiteral("expected %1 more numbers, found the end of the file").arg(8 - read);
            break;
        }
        const qsizetype start = i;
        while (i < bytes.size() && !IsSeparator(bytes[i])) {
            ++i;
        }
        const QByteArrayView token = QByteArrayView(bytes).sliced(start, i - start);
        bool ok = false;
        // A token that is not a whole decimal int, such as "12x" or "1.5", stops reading; the
        // numbers before it are kept.
        const int value = token.toByteArray().toInt(&ok);
        if (!ok) {
            problem = QStringLiteral("expected a number, found \"%1\"")
                          .arg(DecodeCp1252(token.first(std::min<qsizetype>(token.size(), 40))));
            break;
        }
        numbers[read++] = value;
    }

    // A window is taken from the file only when all four of its numbers were
    // read and make a window: 16-bit screen measures with a size above zero.
    auto usable = [&](int first) {
        // Fewer than four numbers from first means the window is incomplete: with read at 6, the
        // People window can pass but the Events window cannot.
        if (read < first + 4) {
            return false;
        }
        for (int k = first; k < first + 4; ++k) {
            if (numbers[k] < MinFileNumber || numbers[k] > MaxFileNumber) {
                return false;
            }
        }
        return numbers[first + 2] > 0 && numbers[first + 3] > 0;
    };
    const bool peopleOk = usable(0);
    const bool eventsOk = usable(4);
    db.PeopleViewGeometry = peopleOk
                                ? WindowGeometry{numbers[0], numbers[1], numbers[2], numbers[3]}
                                : DefaultPeopleViewGeometry;
    db.EventsViewGeometry = eventsOk
                                ? WindowGeometry{numbers[4], numbers[5], numbers[6], numbers[7]}
                                : DefaultEventsViewGeometry;
    // Reading went well but a window failed the check. Its line is taken as 1 for People and 2 for
    // Events, as WriteSettings lays them out; when both fail, only People is named.
    if (problem.isEmpty()) {
        if (peopleOk && eventsOk) {
            return std::nullopt;
        }
        line = peopleOk ? 2 : 1;
        problem = QStringLiteral("the %1 window has a size of zero or a number outside %2 .. %3")
                      .arg(peopleOk ? QStringLiteral("Events Timeline")
                                    : QStringLiteral("People Timeline"))
                      .arg(MinFileNumber)
                      .arg(MaxFileNumber);
    }
    return QStringLiteral("%1: line %2: %3; default window positions are used")
        .arg(shown, QString::number(line), problem);
}

std::optional<QString> WriteSettings(const TimelineDatabase& db, const QString& path) {
    // Each number goes in print form (a sign or blank, the digits and a blank), so {600, 600,
    // 10800, 6000} gives " 600  600  10800  6000 " followed by CR LF.
    auto line = [](const WindowGeometry& g) -> QString {
        return PrintForm(g.Left) + PrintForm(g.Top) + PrintForm(g.Width) + PrintForm(g.Height) +
               QStringLiteral("\r\n");
    };
    const QByteArray bytes = (line(db.PeopleViewGeometry) + line(db.EventsViewGeometry)).toLatin1();
    const QString shown = QDir::toNativeSeparators(path);
    if (const auto why = NotARegularFile(path)) {
        return QStringLiteral("%1: %2").arg(shown, *why);
    }
    // The folder is made first, since the configuration folder may not exist yet; the result of
    // mkpath is not checked here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteOutputFile(path, bytes);
}
