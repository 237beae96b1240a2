#include "QtLinePrinter.h"

#include <QPrinter>

QtLinePrinter::QtLinePrinter(QPrinter& printer, double pointSize)
    : PaintedLinePrinter(pointSize), m_printer(printer), m_layout(printer.pageLayout()) {}

QtLinePrinter::~QtLinePrinter() {
    Close();
    m_printer.setPageLayout(m_layout);
}

QPagedPaintDevice& QtLinePrinter::Device() {
    return m_printer;
}

const QPagedPaintDevice& QtLinePrinter::Device() const {
    return m_printer;
}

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

bool QtLinePrinter::AbortDevice() {
    return m_printer.abort();
}

QString QtLinePrinter::OutputFile() const {
    return m_printer.outputFileName();
}
