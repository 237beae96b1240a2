#pragma once

#include <QFont>
#include <QPainter>

#include "core/LinePrinter.h"

class QPrinter;

// Prints lines on a QPrinter in a fixed-pitch font, so that the columns of the
// strips of a chart line up from page to page.
class QtLinePrinter : public LinePrinter {
public:
    explicit QtLinePrinter(QPrinter& printer, double pointSize = 9.0);
    ~QtLinePrinter() override;

    bool NewPage() override;
    bool PrintLine(const QString& line) override;
    bool EndDoc() override;
    int CurrentY() const override;
    int PageHeight() const override;
    QString ErrorString() const override { return m_error; }

private:
    bool Begin();
    int ToTwips(double deviceUnits) const;

    QPrinter& m_printer;
    QPainter m_painter;
    QFont m_font;
    double m_y = 0;           // device units from the top of the printable area
    double m_lineHeight = 0;  // device units
    double m_ascent = 0;
    bool m_pagePrinted = false;
    QString m_error;
};
