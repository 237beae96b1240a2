#pragma once

#include <QPageLayout>

#include "PrinterTarget.h"
#include "printing/PaintedLinePrinter.h"

class QPrinter;

// The desktop's line printer: lines on the QPrinter the user chose. The page
// layout the job changes to fit its lines is given back when the job is done.
class QtLinePrinter : public PaintedLinePrinter {
public:
    explicit QtLinePrinter(QPrinter& printer, double pointSize = DefaultPointSize);
    ~QtLinePrinter() override;

    // What to do when the printer cannot be used; shared with the other prints.
    static QString SetupAdvice(const QPrinter& printer);

protected:
    QPagedPaintDevice& Device() override;
    const QPagedPaintDevice& Device() const override;
    QString StartFailure() const override;
    std::optional<QString> PrepareDevice() override;
    std::optional<QString> FinishDevice() override;
    bool AbortDevice() override;
    QString PrintFile() const override;

private:
    QPrinter& m_printer;
    QPageLayout m_layout;
    PrinterTarget m_target;
};
