/*
 * Fills in PaintedLinePrinter's device steps for a QPrinter by passing them to a PrinterTarget on
 * the same printer, which decides between printer and PDF file. The printer's page layout is
 * copied at construction and set back on it in the destructor.
 */
#include "QtLinePrinter.h"

#include <QPrinter>

QtLinePrinter::QtLinePrinter(QPrinter& printer, double pointSize)
    : PaintedLinePrinter(pointSize),
      m_printer(printer),
      m_layout(printer.pageLayout()),
      m_target(printer) {}

QtLinePrinter::~QtLinePrinter() {
    Close();
    m_printer.setPageLayout(m_layout);
}

QPagedPaintDevice& QtLinePrinter::Device() {
    return m_target.Device();
}

const QPagedPaintDevice& QtLinePrinter::Device() const {
    return m_target.Device();
}

// The advice depends on how the printer is set: an output file name is checked first, then a
// missing printer name, then a named printer that failed.
QString QtLinePrinter::SetupAdvice(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty()) {
        return QStringLiteral("The PDF file ") + printer.outputFileName() +
               QStringLiteral(" could not be written. Choose another one in Reports ▸ Setup.");
    }
    if (printer.printerName().isEmpty()) {
        return QStringLiteral(
            "No printer is set up. Choose one, or a PDF file, in Reports ▸ Setup.");
    }
    return QStringLiteral("The printer ") + printer.printerName() +
           QStringLiteral(
               " could not be started. Choose another one, or a PDF file, in Reports ▸ "
               "Setup.");
}

QString QtLinePrinter::StartFailure() const {
    return SetupAdvice(m_printer);
}

std::optional<QString> QtLinePrinter::PrepareDevice() {
    // The target's message gets the setup advice added to it; with no file to open the target
    // returns nothing and the device counts as ready.
    if (const auto problem = m_target.Open()) {
        return *problem + QStringLiteral(". Choose another one in Reports ▸ Setup.");
    }
    return std::nullopt;
}

std::optional<QString> QtLinePrinter::FinishDevice() {
    return m_target.Finish();
}

bool QtLinePrinter::AbortDevice() {
    // A job going to a file is dropped by the target and always counts as aborted; otherwise the
    // printer's own abort result is returned.
    if (m_target.ToFile()) {
        m_target.Cancel();
        return true;
    }
    return m_printer.abort();
}

QString QtLinePrinter::PrintFile() const {
    // A file written through the target is dropped by it, and an old one stays.
    return m_target.ToFile() ? QString() : m_printer.outputFileName();
}
