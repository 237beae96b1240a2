#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// The printing layer: a printer that takes whole lines of text, one below the
// other, and reports its vertical position in twips. The desktop program prints
// on a QPrinter; the batch mode renders pages as text or paints a PDF file.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;

    // Each call returns false on failure; ErrorString() then tells why.
    virtual bool NewPage() = 0;
    virtual bool PrintLine(const QString& line) = 0;
    virtual bool EndDoc() = 0;

    // Vertical position of the next line on the current page, and the page height.
    virtual int CurrentY() const = 0;
    virtual int PageHeight() const = 0;
    // How many lines a page takes before the next would leave less than
    // bottomZone twips free below it: the smallest count of lines on a page
    // after which CurrentY() + bottomZone > PageHeight(), but no more than the
    // page holds and at least one.
    // Pages are planned with it, so it is asked once the type is fitted.
    virtual int LinesPerPage(int bottomZone) const = 0;

    virtual QString ErrorString() const = 0;

    // Chooses the type size (and, if need be, the orientation) so that lines of
    // `columns` characters fit across the page. Called before the first page.
    // Returns how many characters a line may hold from then on: at least
    // `columns` when they all fit.
    virtual int FitColumns(int columns) { return columns; }
    // A note for the foot of every page started from now on, beside the page
    // number. Pages rendered as text carry no foot.
    virtual void SetPageNote(const QString& note) { (void)note; }
    // Gives the job up: what was printed so far is not delivered as a finished
    // document. EndDoc must not follow.
    virtual void Abort() {}
    // The number the foot of the first page shows, for a job that prints a run
    // of pages from the middle of a document. Called before the first page.
    virtual void SetFirstPageNumber(long long number) { (void)number; }
};

class UserInterface;

// A print job whose pages are laid out before any is printed, so that any run
// of them can be printed alone: a preview paints only the pages it shows.
class PagedPrintJob {
public:
    virtual ~PagedPrintJob() = default;

    // Fits the job to the printer (type size, orientation) and lays out its
    // pages; returns how many there are. Called before the first page.
    virtual long long LayOut(LinePrinter& printer) = 0;
    // Prints pages first .. last (from 0) of the layout on a printer set up as
    // the one it was laid out on, numbered as in the whole document, then ends
    // the document. A failure is shown through ui and gives the job up. Returns
    // whether the pages were printed to the end.
    virtual bool PrintPages(LinePrinter& printer, UserInterface& ui, long long first,
                            long long last) = 0;
    // The whole job, as the Print command prints it.
    virtual bool Print(LinePrinter& printer, UserInterface& ui) {
        const long long pages = LayOut(printer);
        return PrintPages(printer, ui, 0, pages - 1);
    }
};

// Fixed line geometry of the text renderer: an A4 page, six lines to the inch.
inline constexpr int A4PageHeightTwips = 16838;
inline constexpr int TextLineHeightTwips = 240;

// Renders pages as plain text: lines 240 twips apart on a page 16838 twips high,
// the first line of a page at 0. A page break asked for on a page that holds
// nothing yet starts no further page; a line that would not fit starts one.
class TextPagePrinter : public LinePrinter {
public:
    explicit TextPagePrinter(int pageHeight = A4PageHeightTwips,
                             int lineHeight = TextLineHeightTwips);

    bool NewPage() override;
    bool PrintLine(const QString& line) override;
    bool EndDoc() override;
    int CurrentY() const override { return m_linesOnPage * m_lineHeight; }
    int PageHeight() const override { return m_pageHeight; }
    int LinesPerPage(int bottomZone) const override;
    QString ErrorString() const override { return {}; }

    const std::vector<QStringList>& Pages() const { return m_pages; }
    bool Ended() const { return m_ended; }
    // The pages joined with newlines, each page after the first preceded by a form feed.
    QString Text() const;
    // Hands the text Text() would give to out piece by piece as it is printed,
    // keeping no page, so that a job of any length takes no more memory than a
    // line. Called before the first page.
    void StreamTo(std::function<void(QStringView)> out) { m_out = std::move(out); }

private:
    void StartPage();

    int m_pageHeight;
    int m_lineHeight;
    int m_linesOnPage = 0;
    bool m_pageOpen = false;
    bool m_ended = false;
    std::vector<QStringList> m_pages;
    long long m_pagesStarted = 0;
    std::function<void(QStringView)> m_out;
};
