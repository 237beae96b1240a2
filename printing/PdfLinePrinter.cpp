#include "PdfLinePrinter.h"

#include <QPageSize>

PdfLinePrinter::PdfLinePrinter(const QString& fileName, const QString& title, double pointSize)
    : PaintedLinePrinter(pointSize), m_fileName(fileName), m_writer(fileName) {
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
