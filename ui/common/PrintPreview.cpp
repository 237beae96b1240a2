/*
 * Shows a print job's pages stacked down a scrolling view, at a zoom of its own or fitted to the
 * view's width or to one whole page. PrintPreview lays the job out on a QtLinePrinter for the
 * chosen printer and hands PreviewPages the page count, the sheet in printer pixels and a painter
 * callback. PreviewPages asks for a page only when it scrolls into view, and keeps the last
 * sixteen painted pages in a cache. Each page is drawn by running the job for that page alone
 * through SheetPainter onto a screen-sized image, with messages held back. Print lays the job out
 * again on the printer picked in the print dialog, prints it and closes the preview.
 */
#include "PrintPreview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include "QtLinePrinter.h"
#include "ScreenPlacement.h"
#include "core/LinePrinter.h"
#include "core/QuietUserInterface.h"

namespace {

constexpr int kGap = 12;             // around and between pages, in screen pixels
constexpr size_t kPagesKept = 16;    // painted pages kept for scrolling back
constexpr double kScreenDpi = 96.0;  // the preview's idea of a screen inch
constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.05;
constexpr double kLargestZoom = 8.0;

// Paints one sheet of a job on an image, in the printer's units and measures:
// the type, its line spacing and the page's printable area are the printer's,
// so a page looks as it prints.
class SheetPainter : public PaintedLinePrinter {
public:
    // scale turns printer pixels into image pixels, so the job draws in the printer's units and
    // the page shrinks to fit the image.
    SheetPainter(QPrinter& printer, double pointSize, QImage& image, double scale)
        : PaintedLinePrinter(pointSize), m_printer(printer), m_image(image), m_scale(scale) {}
    ~SheetPainter() override { Close(); }

protected:
    // Measures come from the printer, so line breaks and page breaks match the real print.
    QPagedPaintDevice& Device() override { return m_printer; }
    const QPagedPaintDevice& Device() const override { return m_printer; }
    QString StartFailure() const override { return QStringLiteral("The page could not be drawn."); }
    QString PrintFile() const override { return {}; }

    bool BeginPainting(QPainter& painter) override {
        // Type of a point size on this image is as many pixels tall as on the printer.
        m_image.setDotsPerMeterX(static_cast<int>(std::lround(m_printer.logicalDpiX() / 0.0254)));
        m_image.setDotsPerMeterY(static_cast<int>(std::lround(m_printer.logicalDpiY() / 0.0254)));
        if (!painter.begin(&m_image)) {
            return false;
        }
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(m_scale, m_scale);
        if (!m_printer.fullPage()) {
            // The printer's painting starts at the corner of its printable area.
            painter.translate(
                m_printer.pageLayout().paintRectPixels(m_printer.logicalDpiX()).topLeft());
        }
        return true;
    }
    // The image is a single page, so a new sheet needs no page feed.
    bool StartSheet() override { return true; }  // one sheet, one page

private:
    QPrinter& m_printer;
    QImage& m_image;
    double m_scale;
};

// Keeps what a job says while it draws pages, so that a preview stays silent.
class HeldMessages : public QuietUserInterface {
public:
    // Nothing is shown while a page is painted; the texts are only collected.
    void ShowMessage(const QString& text, const QString&) override { Messages.append(text); }
    QStringList Messages;
};

}  // namespace

PreviewPages::PreviewPages(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("PreviewPages"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewPages::SetDocument(long long pageCount, QSizeF sheet, double dpi, PagePainter painter) {
    // A negative count is treated as zero pages, and a dpi of zero or less falls back to 96.
    m_pageCount = std::max(pageCount, 0LL);
    m_sheet = sheet;
    m_dpi = dpi > 0 ? dpi : kScreenDpi;
    m_painter = std::move(painter);
    m_cache.clear();
    m_painted = 0;
    // With -1 the next check never matches a real page, so the page number is reported again for
    // the new document.
    m_reported = -1;
    // The fit mode chosen earlier carries over, so a new layout keeps its fitted zoom.
    if (m_fit == Fit::Width) {
        FitWidth();
    } else if (m_fit == Fit::Page) {
        FitPage();
    } else {
        SetZoom(m_zoom);
    }
}

QSize PreviewPages::PageSize() const {
    // Printer pixels become screen pixels at 96 per inch, then zoom: a 4800 x 6600 sheet at 600
    // dpi and zoom 1 gives 768 x 1056. Each side is at least 1.
    const QSizeF size = m_sheet * (kScreenDpi / m_dpi) * m_zoom;
    return QSize(std::max(1, static_cast<int>(std::lround(size.width()))),
                 std::max(1, static_cast<int>(std::lround(size.height()))));
}

int PreviewPages::Stride() const {
    // Each page takes its height plus one gap above it.
    return PageSize().height() + kGap;
}

void PreviewPages::UpdateScrollBars() {
    const QSize page = PageSize();
    const QSize view = viewport()->size();
    // A gap above every page plus one below the last: 3 pages with a stride of 1068 give 3216.
    // With a 900-pixel view the range ends at 2316. The long long sum is clamped, since a long job
    // could pass INT_MAX.
    const long long height = m_pageCount * static_cast<long long>(Stride()) + kGap;
    verticalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<long long>(height - view.height(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(page.height() / 20, 1));
    horizontalScrollBar()->setRange(0, std::max(page.width() + 2 * kGap - view.width(), 0));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(page.width() / 20, 1));
}

void PreviewPages::SetZoom(double zoom) {
    // The page in view is taken before the zoom changes the stride, and is shown again afterwards.
    const long long page = CurrentPage();
    m_zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    // Painted images have the old size, so all are dropped.
    m_cache.clear();
    UpdateScrollBars();
    GoToPage(page);
    viewport()->update();
}

void PreviewPages::FitWidth() {
    m_fit = Fit::Width;
    const double across = viewport()->width() - 2.0 * kGap;
    if (m_sheet.width() > 0 && across > 0) {
        // 776 pixels across for a sheet that is 768 screen pixels wide at zoom 1 gives about 1.01.
        // A view with no room keeps the zoom as it was.
        SetZoom(across / (m_sheet.width() * kScreenDpi / m_dpi));
    }
    m_fit = Fit::Width;
}

void PreviewPages::FitPage() {
    m_fit = Fit::Page;
    const double across = viewport()->width() - 2.0 * kGap;
    const double down = viewport()->height() - 2.0 * kGap;
    if (m_sheet.width() > 0 && m_sheet.height() > 0 && across > 0 && down > 0) {
        // The smaller of the two zooms, so the whole page fits both across and down.
        SetZoom(std::min(across / (m_sheet.width() * kScreenDpi / m_dpi),
                         down / (m_sheet.height() * kScreenDpi / m_dpi)));
    }
    m_fit = Fit::Page;
}

long long PreviewPages::CurrentPage() const {
    if (m_pageCount == 0) {
        return 0;
    }
    // The page that holds the line a third of a page below the top of the view.
    const long long y = verticalScrollBar()->value() + Stride() / 3;
    return std::clamp<long long>(y / Stride(), 0, m_pageCount - 1);
}

void PreviewPages::GoToPage(long long page) {
    page = std::clamp<long long>(page, 0, std::max(m_pageCount - 1, 0LL));
    // Near the end the scroll bar cannot reach the page's top, so it stops at its maximum.
    verticalScrollBar()->setValue(
        static_cast<int>(std::min<long long>(page * Stride(), verticalScrollBar()->maximum())));
    // m_reported is set before the signal, so scrollContentsBy, run by the same move, does not
    // report the page twice.
    if (CurrentPage() != m_reported) {
        m_reported = CurrentPage();
        Q_EMIT CurrentPageChanged(m_reported);
    }
}

const QImage& PreviewPages::PageImage(long long page) {
    // The cache is kept most-recently-used first; a page found is moved to the front.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == page) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().second;
        }
    }
    QImage image(PageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (m_painter) {
        // The scale is image width over sheet width in printer pixels, 768 / 4800 = 0.16 in the
        // example above.
        m_painter(page, image, image.width() / m_sheet.width());
    }
    ++m_painted;
    m_cache.emplace_front(page, std::move(image));
    // The least recently used page at the back goes once the cache passes sixteen pages.
    if (m_cache.size() > kPagesKept) {
        m_cache.pop_back();
    }
    return m_cache.front().second;
}

void PreviewPages::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (m_pageCount == 0 || m_sheet.isEmpty()) {
        return;
    }
    const QSize page = PageSize();
    const int stride = Stride();
    const int viewWidth = viewport()->width();
    // A page narrower than the view is centred; a wider one starts one gap in from the left and
    // moves with the horizontal scroll bar.
    const int left =
        (page.width() + 2 * kGap <= viewWidth ? (viewWidth - page.width()) / 2 : kGap) -
        horizontalScrollBar()->value();
    const long long top = verticalScrollBar()->value();
    // Drawing starts at the first page that reaches into the view and stops at the first one that
    // starts below it.
    for (long long k = std::max(0LL, (top - kGap) / stride); k < m_pageCount; ++k) {
        const long long y = kGap + k * stride - top;
        if (y >= viewport()->height()) {
            break;
        }
        const QRect sheet(left, static_cast<int>(y), page.width(), page.height());
        // The shadow is filled first, offset 3 pixels, so the page covers all of it but its right
        // and bottom edges.
        painter.fillRect(sheet.translated(3, 3), palette().color(QPalette::Shadow));
        painter.drawImage(sheet.topLeft(), PageImage(k));
    }
}

void PreviewPages::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_fit == Fit::Width) {
        FitWidth();
    } else if (m_fit == Fit::Page) {
        FitPage();
    } else {
        UpdateScrollBars();
    }
}

// Pages are drawn from the scroll bar values, so the whole viewport is simply redrawn and the
// offsets are not needed.
void PreviewPages::scrollContentsBy(int, int) {
    viewport()->update();
    if (m_pageCount > 0 && CurrentPage() != m_reported) {
        m_reported = CurrentPage();
        Q_EMIT CurrentPageChanged(m_reported);
    }
}

PrintPreview::PrintPreview(PagedPrintJob& job, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_job(job), m_printer(printer) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("PreviewTools"));
    m_pages = new PreviewPages(this);
    auto add = [this, tools](const char* name, const QString& text, const QKeySequence& keys,
                             auto run) {
        QAction* action = tools->addAction(text);
        action->setObjectName(QLatin1StringView(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    add("FitWidth", QStringLiteral("Fit Width"), {}, [this] { m_pages->FitWidth(); });
    add("FitPage", QStringLiteral("Fit Page"), {}, [this] { m_pages->FitPage(); });
    add("ZoomIn", QStringLiteral("Zoom In"), QKeySequence::ZoomIn,
        [this] { m_pages->SetZoom(m_pages->Zoom() * kZoomStep); });
    add("ZoomOut", QStringLiteral("Zoom Out"), QKeySequence::ZoomOut,
        [this] { m_pages->SetZoom(m_pages->Zoom() / kZoomStep); });
    tools->addSeparator();
    add("FirstPage", QStringLiteral("First"), QKeySequence(Qt::CTRL | Qt::Key_Home),
        [this] { ShowPage(0); });
    add("PreviousPage", QStringLiteral("Previous"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
        [this] { ShowPage(m_pages->CurrentPage() - 1); });
    m_pageNumber = new QSpinBox(tools);
    m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
    m_pageNumber->setAccessibleName(QStringLiteral("Page"));
    // A typed page number goes only when it is confirmed, not after each digit.
    m_pageNumber->setKeyboardTracking(false);
    tools->addWidget(m_pageNumber);
    m_pageCount = new QLabel(tools);
    m_pageCount->setObjectName(QStringLiteral("PageCount"));
    tools->addWidget(m_pageCount);
    add("NextPage", QStringLiteral("Next"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
        [this] { ShowPage(m_pages->CurrentPage() + 1); });
    add("LastPage", QStringLiteral("Last"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { ShowPage(m_pages->PageCount() - 1); });
    tools->addSeparator();
    add("Print", QStringLiteral("Print..."), QKeySequence::Print, [this] { Print(); });
    add("Close", QStringLiteral("Close"), {}, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_pages, 1);

    connect(m_pageNumber, &QSpinBox::valueChanged, this,
            [this](int number) { m_pages->GoToPage(number - 1); });
    connect(m_pages, &PreviewPages::CurrentPageChanged, this, [this](long long page) {
        // Blocked so that setting the number does not feed back into GoToPage.
        const QSignalBlocker quiet(m_pageNumber);
        m_pageNumber->setValue(static_cast<int>(page + 1));
    });

    resize(800, 900);
    KeepInsideScreen(this);
    LayOut();
    m_pages->setFocus();
}

PrintPreview::~PrintPreview() = default;

void PrintPreview::LayOut() {
    // The layout printer is kept as a member while the preview is up, and its point size is used
    // for each painted page.
    m_layout = std::make_unique<QtLinePrinter>(m_printer);
    const long long pages = m_job.LayOut(*m_layout);
    m_pointSize = m_layout->PointSize();
    const int dpi = m_printer.logicalDpiX();
    const QRect sheet = m_printer.pageLayout().fullRectPixels(dpi);
    // The range is at least 1, even for a job with no pages.
    m_pageNumber->setRange(1, static_cast<int>(std::clamp<long long>(pages, 1, INT_MAX)));
    m_pageCount->setText(QStringLiteral(" of %1 ").arg(pages));
    m_pages->SetDocument(
        pages, sheet.size(), dpi,
        [this](long long page, QImage& image, double scale) { PaintPage(page, image, scale); });
}

void PrintPreview::PaintPage(long long page, QImage& image, double scale) {
    HeldMessages quiet;
    SheetPainter sheet(m_printer, m_pointSize, image, scale);
    // The job is run for this single page, with its messages held back.
    m_job.PrintPages(sheet, quiet, page, page);
}

void PrintPreview::ShowPage(long long page) {
    m_pages->GoToPage(page);
    m_pages->setFocus();
}

void PrintPreview::Print() {
    // The printer as it was, for the dialog; the job lays itself out again on
    // what is chosen there.
    m_layout.reset();
    if (m_askForPrinter) {
        QPrintDialog dialog(&m_printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            // On cancel the job is laid out again, because the layout printer was dropped above.
            LayOut();
            return;
        }
    }
    HeldMessages held;
    {
        // In its own scope, so this printer is destroyed before the messages are read and the
        // dialog closes.
        QtLinePrinter lines(m_printer);
        m_job.Print(lines, held);
    }
    // The messages are kept after the preview is accepted, so they can still be read.
    m_said = held.Messages;
    accept();
}
