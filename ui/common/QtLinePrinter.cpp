#include "QtLinePrinter.h"

#include <QPrinter>

QtLinePrinter::QtLinePrinter(QPrinter& printer, double pointSize)
    : PaintedLinePrinter(pointSize), m_printer(printer) {}

QPagedPaintDevice& QtLinePrinter::Device() {
    return m_printer;
}

const QPagedPaintDevice& QtLinePrinter::Device() const {
    return m_printer;
}

QString QtLinePrinter::DeviceName() const {
    return m_printer.outputFileName().isEmpty() ? m_printer.printerName()
                                                : m_printer.outputFileName();
}
