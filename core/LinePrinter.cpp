#include "LinePrinter.h"

#include <algorithm>

#include "UserInterface.h"

void UserInterface::RunPrintJob(const PrintJob& job) {
    if (std::unique_ptr<LinePrinter> printer = OpenLinePrinter()) {
        job(*printer, *this);
    }
}

void UserInterface::RunPagedPrintJob(PagedPrintJob& job) {
    if (std::unique_ptr<LinePrinter> printer = OpenLinePrinter()) {
        job.Print(*printer, *this);
    }
}

TextPagePrinter::TextPagePrinter(int pageHeight, int lineHeight)
    : m_pageHeight(pageHeight), m_lineHeight(lineHeight) {}

bool TextPagePrinter::NewPage() {
    if (m_pageOpen && m_linesOnPage == 0) {
        return true;  // nothing printed on this page yet: it is already a fresh page
    }
    StartPage();
    return true;
}

void TextPagePrinter::StartPage() {
    if (m_out) {
        if (m_pagesStarted > 0) {
            m_out(u"\f");
        }
    } else {
        m_pages.emplace_back();
    }
    ++m_pagesStarted;
    m_pageOpen = true;
    m_linesOnPage = 0;
}

bool TextPagePrinter::PrintLine(const QString& line) {
    if (!m_pageOpen || CurrentY() + m_lineHeight > m_pageHeight) {
        StartPage();
    }
    if (m_out) {
        m_out(line);
        m_out(u"\n");
    } else {
        m_pages.back().append(line);
    }
    ++m_linesOnPage;
    return true;
}

int TextPagePrinter::LinesPerPage(int bottomZone) const {
    if (m_lineHeight <= 0) {
        return 1;
    }
    // k lines leave the next at k * m_lineHeight; the page is full once that
    // plus the zone passes the page height, or when no further line fits.
    const int full = (m_pageHeight - bottomZone) / m_lineHeight + 1;
    const int holds = m_pageHeight / m_lineHeight;
    return std::max(std::min(full, holds), 1);
}

bool TextPagePrinter::EndDoc() {
    m_ended = true;
    return true;
}

QString TextPagePrinter::Text() const {
    QString out;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (i > 0) {
            out += QLatin1Char('\f');
        }
        for (const QString& line : m_pages[i]) {
            out += line;
            out += QLatin1Char('\n');
        }
    }
    return out;
}
