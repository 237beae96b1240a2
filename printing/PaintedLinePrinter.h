#pragma once

#include <QFont>
#include <QPainter>

#include "core/LinePrinter.h"

class QPagedPaintDevice;

// Prints lines on a paged paint device (a printer, a PDF file) in a fixed-pitch
// font, so that the columns of the strips of a chart line up from page to page.
// The device is asked for through Device(), so a subclass may own it.
class PaintedLinePrinter : public LinePrinter {
public:
    explicit PaintedLinePrinter(double pointSize = 9.0);
    ~PaintedLinePrinter() override;

    bool NewPage() override;
    bool PrintLine(const QString& line) override;
    bool EndDoc() override;
    int CurrentY() const override;
    int PageHeight() const override;
    QString ErrorString() const override { return m_error; }

protected:
    virtual QPagedPaintDevice& Device() = 0;
    virtual const QPagedPaintDevice& Device() const = 0;
    // Names the device in the message shown when it cannot be started.
    virtual QString DeviceName() const = 0;
    // Ends painting; a subclass that owns its device calls this in its destructor.
    void Close();

private:
    bool Begin();
    int ToTwips(double deviceUnits) const;
    double PaintHeight() const;

    QPainter m_painter;
    QFont m_font;
    double m_y = 0;           // device units from the top of the printable area
    double m_lineHeight = 0;  // device units
    double m_ascent = 0;
    bool m_pagePrinted = false;
    QString m_error;
};
