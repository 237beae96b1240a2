#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>

class PagedPrintJob;
class QLabel;
class QPrinter;
class QSpinBox;
class QtLinePrinter;

// The pages of a preview one below the other. A page is painted only when it
// comes into view, and only a few painted pages are kept, so that a document
// of tens of thousands of pages opens as quickly as one of a single page.
class PreviewPages : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Paints page (from 0) on image, which is the whole sheet at the given scale
    // of screen pixels to the printer's units.
    using PagePainter = std::function<void(long long page, QImage& image, double scale)>;

    explicit PreviewPages(QWidget* parent = nullptr);

    // The sheet's size in the printer's units, at its resolution in dots per inch.
    void SetDocument(long long pageCount, QSizeF sheet, double dpi, PagePainter painter);
    long long PageCount() const { return m_pageCount; }

    // Screen pixels per printed pixel at 96 dots per inch; 1 is the paper's size.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void FitWidth();
    void FitPage();

    // The page at the top of the view (from 0), and bringing a page there.
    long long CurrentPage() const;
    void GoToPage(long long page);

    // How many pages were painted since the document was set, for tests.
    long long PagesPainted() const { return m_painted; }

Q_SIGNALS:
    void CurrentPageChanged(long long page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize PageSize() const;  // of one page on screen
    int Stride() const;      // from the top of one page to the next
    const QImage& PageImage(long long page);
    void UpdateScrollBars();

    long long m_pageCount = 0;
    QSizeF m_sheet;
    double m_dpi = 96;
    double m_zoom = 1;
    enum class Fit { None, Width, Page } m_fit = Fit::Width;
    PagePainter m_painter;
    // The pages painted last at the current zoom, the most recent first.
    std::list<std::pair<long long, QImage>> m_cache;
    long long m_painted = 0;
    long long m_reported = -1;
};

// The print preview of a paged job on the program's printer: the pages as they
// will print, zoom, page by page navigation, and Print, which asks for the
// printer as the usual preview does and prints the whole job.
class PrintPreview : public QDialog {
    Q_OBJECT
public:
    // Laid out on printer at once; job and printer outlive the window.
    PrintPreview(PagedPrintJob& job, QPrinter& printer, QWidget* parent = nullptr);
    ~PrintPreview() override;

    PreviewPages* Pages() const { return m_pages; }
    // Asks for the printer, then prints the whole job and closes the window;
    // stays open when the printer dialog is cancelled.
    void Print();
    // Whether Print asks for the printer first; not when the user has just
    // chosen it for this print.
    void SetAskForPrinter(bool ask) { m_askForPrinter = ask; }
    // What the job said while it printed, for the caller to show.
    const QStringList& Said() const { return m_said; }

private:
    void LayOut();
    void PaintPage(long long page, QImage& image, double scale);
    void ShowPage(long long page);

    PagedPrintJob& m_job;
    QPrinter& m_printer;
    // The job's layout holds the printer's page (orientation, type) while the
    // window is open; the printer is given back as it was when it goes.
    std::unique_ptr<QtLinePrinter> m_layout;
    double m_pointSize = 0;
    bool m_askForPrinter = true;
    PreviewPages* m_pages;
    QSpinBox* m_pageNumber;
    QLabel* m_pageCount;
    QStringList m_said;
};
