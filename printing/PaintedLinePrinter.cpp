#include "PaintedLinePrinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <cmath>

#include "Fonts.h"

PaintedLinePrinter::PaintedLinePrinter(double pointSize) : m_font(FixedPitchFont(pointSize)) {}

PaintedLinePrinter::~PaintedLinePrinter() {
    Close();
}

void PaintedLinePrinter::Close() {
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

bool PaintedLinePrinter::Begin() {
    if (m_painter.isActive()) {
        return true;
    }
    QPagedPaintDevice& device = Device();
    if (!m_painter.begin(&device)) {
        m_error = QStringLiteral("The printer %1 could not be started").arg(DeviceName());
        return false;
    }
    m_painter.setFont(m_font);
    const QFontMetricsF metrics(m_font, &device);
    m_lineHeight = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_y = 0;
    m_pagePrinted = false;
    return true;
}

double PaintedLinePrinter::PaintHeight() const {
    const QPagedPaintDevice& device = Device();
    return device.pageLayout().paintRectPixels(device.logicalDpiY()).height();
}

int PaintedLinePrinter::ToTwips(double deviceUnits) const {
    return static_cast<int>(std::lround(deviceUnits * 1440.0 / Device().logicalDpiY()));
}

bool PaintedLinePrinter::NewPage() {
    if (!Begin()) {
        return false;
    }
    if (!m_pagePrinted) {
        return true;  // the page in hand is still blank
    }
    if (!Device().newPage()) {
        m_error = QStringLiteral("The printer could not start a new page");
        return false;
    }
    m_y = 0;
    m_pagePrinted = false;
    return true;
}

bool PaintedLinePrinter::PrintLine(const QString& line) {
    if (!Begin()) {
        return false;
    }
    if (m_pagePrinted && m_y + m_lineHeight > PaintHeight()) {
        if (!Device().newPage()) {
            m_error = QStringLiteral("The printer could not start a new page");
            return false;
        }
        m_y = 0;
    }
    if (!line.isEmpty()) {
        m_painter.drawText(QPointF(0, m_y + m_ascent), line);
    }
    m_y += m_lineHeight;
    m_pagePrinted = true;
    return true;
}

bool PaintedLinePrinter::EndDoc() {
    if (!m_painter.isActive()) {
        return true;
    }
    if (!m_painter.end()) {
        m_error = QStringLiteral("The print job could not be finished");
        return false;
    }
    return true;
}

int PaintedLinePrinter::CurrentY() const {
    return ToTwips(m_y);
}

int PaintedLinePrinter::PageHeight() const {
    return ToTwips(PaintHeight());
}
