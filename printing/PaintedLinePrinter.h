#pragma once

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <optional>

#include "core/LinePrinter.h"

class QPagedPaintDevice;

// Prints lines on a paged paint device (a printer, a PDF file) in a fixed-pitch
// font, so that the columns of the strips of a chart line up from page to page.
// The foot of every page carries the page number and the note set for it; it
// stands in the zone the page planning keeps free at the bottom of each page.
// The device is asked for through Device(), so a subclass may own it.
class PaintedLinePrinter : public LinePrinter {
public:
    explicit PaintedLinePrinter(double pointSize = DefaultPointSize);
    ~PaintedLinePrinter() override;

    bool NewPage() override;
    bool PrintLine(const QString& line) override;
    bool EndDoc() override;
    int CurrentY() const override;
    int PageHeight() const override;
    int LinesPerPage(int bottomZone) const override;
    QString ErrorString() const override { return m_error; }
    int FitColumns(int columns) override;
    void SetPageNote(const QString& note) override { m_note = note; }
    void Abort() override;
    void SetFirstPageNumber(long long number) override { m_firstPageNumber = number; }

    // The type size lines are printed in.
    double PointSize() const { return m_font.pointSizeF(); }

    static constexpr double DefaultPointSize = 9.0;
    // Smaller type is no longer comfortable to read on paper.
    static constexpr double SmallestPointSize = 6.0;

protected:
    virtual QPagedPaintDevice& Device() = 0;
    virtual const QPagedPaintDevice& Device() const = 0;
    // The message when the device cannot be started: what failed and what to do.
    virtual QString StartFailure() const = 0;
    // Readies the device before the first page; the message when it cannot be.
    virtual std::optional<QString> PrepareDevice() { return std::nullopt; }
    // Puts the finished job in place once painting has ended; the message when
    // that failed.
    virtual std::optional<QString> FinishDevice() { return std::nullopt; }
    // Drops the job on the device; false when the device cannot.
    virtual bool AbortDevice() { return false; }
    // The file the job writes in place, removed when the job is given up; empty
    // for a printer or a job that drops its own file.
    virtual QString PrintFile() const = 0;
    // Ends painting; a subclass that owns its device calls this in its destructor.
    void Close();
    // Starts the painter on what the pages are painted on, by default the device.
    // A subclass may paint elsewhere, in the device's units, and keep the device
    // for its measures alone.
    virtual bool BeginPainting(QPainter& painter);
    // Starts the next sheet of what is painted on.
    virtual bool StartSheet();

private:
    bool Begin();
    bool StartNextPage();
    void DrawFoot();
    // Draws text from the start of its baseline as drawText draws it.
    void DrawText(QPointF at, const QString& text);
    // How wide text is drawn.
    double TextWidth(const QString& text);
    // The glyph of c in the fixed-pitch type, placed a fixed advance from the one
    // before; 0 when c needs shaping, or the type lacks it.
    quint32 FixedGlyph(QChar c);
    int ToTwips(double deviceUnits) const;
    double LineSpacing() const;
    double PaintHeight() const;
    double PaintWidth() const;
    // How many characters fit across the page in the fixed-pitch type of this size.
    int ColumnsAt(double pointSize) const;
    // The largest size up to the usual one in which columns fit, or 0 when even
    // the smallest size is too large.
    double SizeFor(int columns) const;

    QPainter m_painter;
    QFont m_font;
    double m_y = 0;           // device units from the top of the printable area
    double m_lineHeight = 0;  // device units
    double m_ascent = 0;
    double m_descent = 0;
    double m_paintHeight = 0;  // of the page, while painting
    double m_paintWidth = 0;
    bool m_pagePrinted = false;
    long long m_pageNumber = 0;
    long long m_firstPageNumber = 1;
    QString m_note;      // for pages started from now on
    QString m_pageNote;  // of the page in hand
    QString m_error;
    // The type as drawn on the device, for text drawn without shaping; no font
    // when the painter paints elsewhere.
    QRawFont m_rawFont;
    double m_advance = 0;
    QHash<char16_t, quint32> m_glyphs;
};
