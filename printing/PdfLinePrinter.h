#pragma once

#include <QPdfWriter>

#include "PaintedLinePrinter.h"

// Lines into a PDF file on A4 paper, as the desktop prints them to a PDF
// printer; needs no widgets, so batch commands write PDF files with it.
class PdfLinePrinter : public PaintedLinePrinter {
public:
    PdfLinePrinter(const QString& fileName, const QString& title,
                   double pointSize = DefaultPointSize);
    ~PdfLinePrinter() override;

protected:
    QPagedPaintDevice& Device() override { return m_writer; }
    const QPagedPaintDevice& Device() const override { return m_writer; }
    QString StartFailure() const override;
    QString OutputFile() const override { return m_fileName; }

private:
    QString m_fileName;
    QPdfWriter m_writer;
};
