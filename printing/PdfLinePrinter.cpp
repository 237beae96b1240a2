/*
 * Writes printed lines into an A4 PDF through an OutputFile, which is opened before the first
 * page, committed when the document ends and cancelled on abort.
 */
#include "PdfLinePrinter.h"

#include <QPageSize>

// m_file is declared before m_writer, so it exists before the writer is built on its device.
PdfLinePrinter::PdfLinePrinter(const QString& fileName, const QString& title, double pointSize)
    : PaintedLinePrinter(pointSize),
      m_fileName(fileName),
      m_file(fileName),
      m_writer(&m_file.Device()) {
    m_writer.setPageSize(QPageSize(QPageSize::A4));
    m_writer.setTitle(title);
}

PdfLinePrinter::~PdfLinePrinter() {
    Close();  // while the writer still exists
}

QString PdfLinePrinter::StartFailure() const {
    return QStringLiteral("The PDF file ") + m_fileName +
           QStringLiteral(" could not be written. Choose a folder you may write to.");
}

std::optional<QString> PdfLinePrinter::PrepareDevice() {
    // A file that is already open is kept.
    if (!m_file.Device().isOpen() && !m_file.Open()) {
        return m_file.Error();
    }
    return std::nullopt;
}

std::optional<QString> PdfLinePrinter::FinishDevice() {
    if (!m_file.Commit()) {
        return m_file.Error();
    }
    return std::nullopt;
}

bool PdfLinePrinter::AbortDevice() {
    // Returning true keeps Abort from drawing its note about cancelled printing.
    m_file.Cancel();
    return true;
}
