#include "PaintedLinePrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <cmath>

#include "Fonts.h"

namespace {

bool IsBlank(const QString& line) {
    for (const QChar c : line) {
        if (c != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

}  // namespace

PaintedLinePrinter::PaintedLinePrinter(double pointSize) : m_font(FixedPitchFont(pointSize)) {}

PaintedLinePrinter::~PaintedLinePrinter() {
    Close();
}

void PaintedLinePrinter::Close() {
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

bool PaintedLinePrinter::BeginPainting(QPainter& painter) {
    return painter.begin(&Device());
}

bool PaintedLinePrinter::StartSheet() {
    return Device().newPage();
}

bool PaintedLinePrinter::Begin() {
    if (m_painter.isActive()) {
        return true;
    }
    if (const auto problem = PrepareDevice()) {
        m_error = *problem;
        return false;
    }
    QPagedPaintDevice& device = Device();
    if (!BeginPainting(m_painter)) {
        m_error = StartFailure();
        return false;
    }
    m_painter.setFont(m_font);
    const QFontMetricsF metrics(m_font, &device);
    m_lineHeight = LineSpacing();
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    m_y = 0;
    m_pagePrinted = false;
    m_pageNumber = m_firstPageNumber;
    m_pageNote = m_note;
    return true;
}

double PaintedLinePrinter::PaintHeight() const {
    const QPagedPaintDevice& device = Device();
    return device.pageLayout().paintRectPixels(device.logicalDpiY()).height();
}

double PaintedLinePrinter::PaintWidth() const {
    const QPagedPaintDevice& device = Device();
    return device.pageLayout().paintRectPixels(device.logicalDpiX()).width();
}

int PaintedLinePrinter::ToTwips(double deviceUnits) const {
    return static_cast<int>(std::lround(deviceUnits * 1440.0 / Device().logicalDpiY()));
}

double PaintedLinePrinter::LineSpacing() const {
    return QFontMetricsF(m_font, const_cast<QPagedPaintDevice*>(&Device())).lineSpacing();
}

int PaintedLinePrinter::ColumnsAt(double pointSize) const {
    QFont font = m_font;
    font.setPointSizeF(pointSize);
    const QFontMetricsF metrics(font, const_cast<QPagedPaintDevice*>(&Device()));
    const double advance = metrics.horizontalAdvance(QLatin1Char('M'));
    return advance > 0 ? static_cast<int>(std::floor(PaintWidth() / advance)) : 0;
}

double PaintedLinePrinter::SizeFor(int columns) const {
    if (ColumnsAt(DefaultPointSize) >= columns) {
        return DefaultPointSize;
    }
    // The advance of a fixed-pitch font grows with its size; the first guess is
    // taken down in small steps where hinting rounds it up.
    const double guess = DefaultPointSize * ColumnsAt(DefaultPointSize) / columns;
    for (double size = std::floor(guess * 10) / 10; size >= SmallestPointSize; size -= 0.1) {
        if (ColumnsAt(size) >= columns) {
            return size;
        }
    }
    return 0;
}

int PaintedLinePrinter::FitColumns(int columns) {
    if (m_painter.isActive()) {
        return ColumnsAt(m_font.pointSizeF());  // too late to change the type
    }
    double size = SizeFor(columns);
    if (size == 0 && Device().pageLayout().orientation() == QPageLayout::Portrait) {
        Device().setPageOrientation(QPageLayout::Landscape);
        size = SizeFor(columns);
    }
    m_font.setPointSizeF(size == 0 ? SmallestPointSize : size);
    return ColumnsAt(m_font.pointSizeF());
}

void PaintedLinePrinter::DrawFoot() {
    const double y = PaintHeight() - m_descent;
    const QString page = QStringLiteral("Page ") + QString::number(m_pageNumber);
    const QFontMetricsF metrics(m_font, &Device());
    m_painter.drawText(QPointF(PaintWidth() - metrics.horizontalAdvance(page), y), page);
    if (!m_pageNote.isEmpty()) {
        m_painter.drawText(QPointF(0, y), m_pageNote);
    }
}

bool PaintedLinePrinter::StartNextPage() {
    DrawFoot();
    if (!StartSheet()) {
        m_error = QStringLiteral("The printer could not start a new page.");
        return false;
    }
    ++m_pageNumber;
    m_y = 0;
    m_pagePrinted = false;
    return true;
}

bool PaintedLinePrinter::NewPage() {
    if (!Begin()) {
        return false;
    }
    if (m_pagePrinted && !StartNextPage()) {
        return false;
    }
    m_pageNote = m_note;
    return true;
}

bool PaintedLinePrinter::PrintLine(const QString& line) {
    if (!Begin()) {
        return false;
    }
    if (m_pagePrinted && m_y + m_lineHeight > PaintHeight() && !StartNextPage()) {
        return false;
    }
    // Blanks leave no mark; most lines of a chart strip are blanks.
    if (!IsBlank(line)) {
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
    DrawFoot();
    if (!m_painter.end()) {
        m_error = QStringLiteral("The print job could not be finished.");
        return false;
    }
    if (const auto problem = FinishDevice()) {
        m_error = *problem;
        return false;
    }
    return true;
}

void PaintedLinePrinter::Abort() {
    if (!m_painter.isActive()) {
        return;
    }
    if (!AbortDevice() && PrintFile().isEmpty()) {
        // A printer that cannot drop a job gets its pages marked as unfinished.
        m_painter.drawText(QPointF(0, m_y + m_ascent),
                           QStringLiteral("Printing was cancelled here; the rest is missing."));
    }
    m_painter.end();
    if (!PrintFile().isEmpty()) {
        QFile::remove(PrintFile());
    }
}

int PaintedLinePrinter::CurrentY() const {
    return ToTwips(m_y);
}

int PaintedLinePrinter::PageHeight() const {
    return ToTwips(PaintHeight());
}

int PaintedLinePrinter::LinesPerPage(int bottomZone) const {
    const double lineHeight = LineSpacing();
    if (lineHeight <= 0) {
        return 1;
    }
    // The position advances line by line just as PrintLine moves it, so the
    // count agrees with CurrentY() to the last rounding.
    const int pageHeight = PageHeight();
    const double paintHeight = PaintHeight();
    double y = 0;
    int lines = 0;
    do {
        y += lineHeight;
        ++lines;
    } while (ToTwips(y) + bottomZone <= pageHeight && y + lineHeight <= paintHeight);
    return lines;
}
