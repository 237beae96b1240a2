#include "BatchOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "core/DataFile.h"
#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"

namespace {

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A message may quote text from a file, and a control character in it would
// act on the terminal (set its title, clear the screen, plant a link) rather
// than be read. Each one is shown as \xHH; the line breaks between the lines
// of a message (LF or CR LF) stay.
QString Inert(const QString& message) {
    const auto needsEscape = [&message](qsizetype i) {
        const char16_t c = message[i].unicode();
        if (c == u'\n') {
            return false;
        }
        if (c == u'\r' && i + 1 < message.size() && message[i + 1] == u'\n') {
            return false;
        }
        return IsControl(c);
    };
    qsizetype first = 0;
    while (first < message.size() && !needsEscape(first)) {
        ++first;
    }
    if (first == message.size()) {
        return message;
    }
    QString shown = message.left(first);
    for (qsizetype i = first; i < message.size(); ++i) {
        if (needsEscape(i)) {
            shown += QStringLiteral("\\x") +
                     QString::number(message[i].unicode(), 16).rightJustified(2, u'0');
        } else {
            shown += message[i];
        }
    }
    return shown;
}

}  // namespace

void BatchUserInterface::ShowMessage(const QString& text, const QString&) {
    Failure(text);
}

bool LoadForBatch(TimelineDatabase& db, const QString& file) {
    BatchUserInterface ui;
    // The statistics show the full path, as after the Open command; messages
    // name the file as it was given on the command line.
    db.CurrentFileName = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    return LoadDataFile(db, file, ui);
}

void WriteUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void WriteBytes(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void WriteText(const QString& text) {
    QString out = text;
    DropCarriageReturns(out);
    if (!out.endsWith(QLatin1Char('\n'))) {
        out += QLatin1Char('\n');
    }
    WriteUtf8(out);
    std::fflush(stdout);
}

int UsageError(const QString& message) {
    QTextStream(stderr) << "tessaline: " << Inert(message) << "\n"
                        << "Try 'tessaline --help' for more information.\n";
    return 2;
}

int Failure(const QString& message) {
    QTextStream(stderr) << "tessaline: " << Inert(message) << "\n";
    return 1;
}
