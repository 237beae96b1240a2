#include "PaintedLinePrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPagedPaintDevice>

#include <QVarLengthArray>

#include <cmath>

#include "Fonts.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The PDF engine compresses each page through buffers of megabytes. The C
// library serves buffers that large straight from the system and gives them
// back when they are freed, so every page faulted its buffers in afresh (a
// sixth of the time of a long chart); kept in the heap, the same memory serves
// page after page.
void KeepLargeBuffersInTheHeap() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 &&
               mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1;
    }();
    (void)kept;
#endif
}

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
    KeepLargeBuffersInTheHeap();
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
    // The page cannot change while it is painted.
    m_paintHeight = PaintHeight();
    m_paintWidth = PaintWidth();
    m_glyphs.clear();
    m_rawFont = QRawFont();
    if (m_painter.device() == &device) {
        m_rawFont = QRawFont::fromFont(QFont(m_font, &device));
        m_advance = metrics.horizontalAdvance(QLatin1Char(' '));
    }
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

quint32 PaintedLinePrinter::FixedGlyph(QChar c) {
    const auto known = m_glyphs.constFind(c.unicode());
    if (known != m_glyphs.cend()) {
        return *known;
    }
    quint32 glyph = 0;
    // Controls, format characters such as the soft hyphen, surrogates and marks
    // are laid out by shaping.
    const bool plain = c.isPrint() && !c.isMark();
    if (plain && m_rawFont.isValid() && m_rawFont.supportsCharacter(c)) {
        const QList<quint32> found = m_rawFont.glyphIndexesForString(QString(c));
        if (found.size() == 1 && found[0] != 0 &&
            m_rawFont.advancesForGlyphIndexes(found).value(0) == QPointF(m_advance, 0)) {
            glyph = found[0];
        }
    }
    m_glyphs.insert(c.unicode(), glyph);
    return glyph;
}

double PaintedLinePrinter::TextWidth(const QString& text) {
    for (const QChar c : text) {
        if (FixedGlyph(c) == 0) {
            return QFontMetricsF(m_font, &Device()).horizontalAdvance(text);
        }
    }
    return static_cast<double>(text.size()) * m_advance;
}

void PaintedLinePrinter::DrawText(QPointF at, const QString& text) {
    // The type is fixed-pitch, so every glyph stands a whole number of advances
    // from the start: no shaping is needed, and blanks, which leave no mark, are
    // left out. That is most of a chart page, and what the file would compress.
    QVarLengthArray<quint32, 256> glyphs;
    QVarLengthArray<QPointF, 256> positions;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(' ')) {
            continue;
        }
        const quint32 glyph = FixedGlyph(text[i]);
        if (glyph == 0) {
            m_painter.drawText(at, text);
            return;
        }
        glyphs.append(glyph);
        positions.append(QPointF(static_cast<double>(i) * m_advance, 0));
    }
    if (glyphs.isEmpty()) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
    m_painter.drawGlyphRun(at, run);
}

void PaintedLinePrinter::DrawFoot() {
    const double y = m_paintHeight - m_descent;
    const QString page = QStringLiteral("Page ") + QString::number(m_pageNumber);
    DrawText(QPointF(m_paintWidth - TextWidth(page), y), page);
    if (!m_pageNote.isEmpty()) {
        DrawText(QPointF(0, y), m_pageNote);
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
    if (m_pagePrinted && m_y + m_lineHeight > m_paintHeight && !StartNextPage()) {
        return false;
    }
    // Blanks leave no mark; most lines of a chart strip are blanks.
    if (!IsBlank(line)) {
        DrawText(QPointF(0, m_y + m_ascent), line);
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
