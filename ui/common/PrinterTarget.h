#pragma once

#include <QPdfWriter>
#include <QString>

#include <memory>
#include <optional>

#include "core/OutputFile.h"

class QPagedPaintDevice;
class QPrinter;

// Where a print job's pages go. A printer set to print to a PDF file would
// write the file in place, and a full disk would leave it cut short without a
// word; so the pages of such a job go to a PDF writer on an OutputFile with the
// printer's page layout and resolution instead, and the file replaces an old
// one only once it is whole. A preview, and a real printer, are painted as
// they are.
class PrinterTarget {
public:
    explicit PrinterTarget(QPrinter& printer);
    ~PrinterTarget();
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;

    QPagedPaintDevice& Device();
    const QPagedPaintDevice& Device() const;
    // True when the pages go to a file through an OutputFile.
    bool ToFile() const { return m_writer != nullptr; }

    // Before painting: the message when the file cannot be written.
    std::optional<QString> Open();
    // After painting has ended: puts the file in place, or says why not.
    std::optional<QString> Finish();
    // Drops the job's file; an old file stays.
    void Cancel();

private:
    QPrinter& m_printer;
    std::unique_ptr<OutputFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};
