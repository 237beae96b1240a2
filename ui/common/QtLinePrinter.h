#pragma once

#include "printing/PaintedLinePrinter.h"

class QPrinter;

// The desktop's line printer: lines on the QPrinter the user chose.
class QtLinePrinter : public PaintedLinePrinter {
public:
    explicit QtLinePrinter(QPrinter& printer, double pointSize = 9.0);

protected:
    QPagedPaintDevice& Device() override;
    const QPagedPaintDevice& Device() const override;
    QString DeviceName() const override;

private:
    QPrinter& m_printer;
};
