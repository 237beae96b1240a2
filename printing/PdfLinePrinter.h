#pragma once

#include <QPdfWriter>

#include "PaintedLinePrinter.h"
#include "core/OutputFile.h"

// Lines into a PDF file on A4 paper, as the desktop prints them to a PDF
// printer; needs no widgets, so batch commands write PDF files with it. The
// file is written as every file of the program is: it replaces an old one only
// once it is whole and on the disk.
class PdfLinePrinter : public PaintedLinePrinter {
public:
    PdfLinePrinter(const QString& fileName, const QString& title,
                   double pointSize = DefaultPointSize);
    ~PdfLinePrinter() override;

protected:
    QPagedPaintDevice& Device() override { return m_writer; }
    const QPagedPaintDevice& Device() const override { return m_writer; }
    QString StartFailure() const override;
    std::optional<QString> PrepareDevice() override;
    std::optional<QString> FinishDevice() override;
    bool AbortDevice() override;
    QString PrintFile() const override { return {}; }

private:
    QString m_fileName;
    OutputFile m_file;
    QPdfWriter m_writer;
};
