#include "QtLinePrinter.h"

#include <QFontMetricsF>
#include <QPrinter>

#include <cmath>

#include "Fonts.h"

QtLinePrinter::QtLinePrinter(QPrinter& printer, double pointSize)
    : m_printer(printer), m_font(FixedPitchFont(pointSize)) {}

QtLinePrinter::~QtLinePrinter() {
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

bool QtLinePrinter::Begin() {
    if (m_painter.isActive()) {
        return true;
    }
    if (!m_painter.begin(&m_printer)) {
        const QString name = m_printer.outputFileName().isEmpty() ? m_printer.printerName()
                                                                  : m_printer.outputFileName();
        m_error = QStringLiteral("The printer %1 could not be started").arg(name);
        return false;
    }
    m_painter.setFont(m_font);
    const QFontMetricsF metrics(m_font, &m_printer);
    m_lineHeight = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_y = 0;
    m_pagePrinted = false;
    return true;
}

int QtLinePrinter::ToTwips(double deviceUnits) const {
    return static_cast<int>(std::lround(deviceUnits * 1440.0 / m_printer.resolution()));
}

bool QtLinePrinter::NewPage() {
    if (!Begin()) {
        return false;
    }
    if (!m_pagePrinted) {
        return true;  // the page in hand is still blank
    }
    if (!m_printer.newPage()) {
        m_error = QStringLiteral("The printer could not start a new page");
        return false;
    }
    m_y = 0;
    m_pagePrinted = false;
    return true;
}

bool QtLinePrinter::PrintLine(const QString& line) {
    if (!Begin()) {
        return false;
    }
    const double pageHeight =
        m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height();
    if (m_pagePrinted && m_y + m_lineHeight > pageHeight) {
        if (!m_printer.newPage()) {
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

bool QtLinePrinter::EndDoc() {
    if (!m_painter.isActive()) {
        return true;
    }
    if (!m_painter.end()) {
        m_error = QStringLiteral("The print job could not be finished");
        return false;
    }
    return true;
}

int QtLinePrinter::CurrentY() const {
    return ToTwips(m_y);
}

int QtLinePrinter::PageHeight() const {
    return ToTwips(m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height());
}
