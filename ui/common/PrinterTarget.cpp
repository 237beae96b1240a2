/*
 * Chooses once, at construction, whether pages go to the QPrinter itself or, for a printer set to
 * a named PDF file with a PDF engine, to a QPdfWriter on an OutputFile. The writer takes the
 * printer's resolution, layout, title, creator and PDF version. Call Open before painting, then
 * Finish after it or Cancel instead.
 */
#include "PrinterTarget.h"

#include <QPaintEngine>
#include <QPrinter>

PrinterTarget::PrinterTarget(QPrinter& printer) : m_printer(printer) {
    // While a preview is drawn the printer paints with the preview's engine.
    const QPaintEngine* engine = printer.paintEngine();
    // Any other printer, a preview among them, leaves m_file and m_writer null, so Device returns
    // the printer and Open, Finish and Cancel do nothing.
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        engine == nullptr || engine->type() != QPaintEngine::Pdf) {
        return;
    }
    m_file = std::make_unique<OutputFile>(printer.outputFileName());
    m_writer = std::make_unique<QPdfWriter>(&m_file->Device());
    m_writer->setResolution(printer.resolution());
    m_writer->setPageLayout(printer.pageLayout());
    m_writer->setTitle(printer.docName());
    m_writer->setCreator(printer.creator());
    m_writer->setPdfVersion(printer.pdfVersion());
}

PrinterTarget::~PrinterTarget() = default;

QPagedPaintDevice& PrinterTarget::Device() {
    if (m_writer) {
        return *m_writer;
    }
    return m_printer;
}

const QPagedPaintDevice& PrinterTarget::Device() const {
    if (m_writer) {
        return *m_writer;
    }
    return m_printer;
}

std::optional<QString> PrinterTarget::Open() {
    // A file already open is not opened again, and having no file at all is not a failure.
    if (!m_file || m_file->Device().isOpen()) {
        return std::nullopt;
    }
    if (!m_file->Open()) {
        return m_file->Error();
    }
    return std::nullopt;
}

std::optional<QString> PrinterTarget::Finish() {
    if (!m_file) {
        return std::nullopt;
    }
    if (!m_file->Commit()) {
        return m_file->Error();
    }
    return std::nullopt;
}

void PrinterTarget::Cancel() {
    if (m_file) {
        m_file->Cancel();
    }
}
