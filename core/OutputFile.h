#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

// Why path cannot be written or read as a file although something of that
// name is there (a folder, a device, a named pipe, or a link to one of them),
// or nullopt for a regular file or nothing at all. Looks without opening, so a
// named pipe never blocks the program.
std::optional<QString> NotARegularFile(const QString& path);

// The one way the program writes a file: the data file, the settings files,
// CSV exports, PDF prints and chart pictures. The new bytes go to a temporary
// file beside the old one; Commit checks every write, the final flush and the
// disk's own sync, and only then renames the new file over the old one. On any
// failure the old file stays byte for byte as it was, and Error() names the
// file and says what the system said.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Refuses anything but a regular file (or no file) at the path, before a
    // byte is written, then opens the temporary file.
    bool Open();
    // Where the bytes go between Open and Commit. Small writes are gathered
    // into large ones; the first failure is kept, in the system's words, and
    // every later write fails.
    QIODevice& Device();
    // Makes sure every byte written so far is on the disk: false, with the new
    // file dropped, when a write, the flush or the sync failed.
    bool Flush();
    // Flushes, then puts the new file in place; false, with the old file
    // untouched, when anything failed.
    bool Commit();
    // Drops the new file; the old one stays.
    void Cancel();

    // "FILE: what was wrong", FILE as the user writes it.
    QString Error() const;
    // What was wrong, without the file.
    QString Reason() const { return m_reason; }
    // Sets the reason for a failure found by the writer (a painter that could
    // not finish) and drops the new file.
    bool Fail(const QString& reason);

private:
    class Sink;
    bool WriteOut(const char* data, qint64 size);

    QString m_path;
    QSaveFile m_file;
    std::unique_ptr<Sink> m_sink;
    QString m_reason;
};

// Writes bytes as the whole of path through an OutputFile. On failure returns
// the "FILE: what was wrong" message.
std::optional<QString> WriteOutputFile(const QString& path, QByteArrayView bytes);
