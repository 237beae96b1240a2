/*
 * Shows a ChartModel as rows of bars, with the zoom held as pixels per year and the position held
 * in the two scroll bars. The horizontal value counts pixels from OriginYear, and the vertical
 * value is the y of the first row shown below the axis. BarAt, YearAt and StatusAt turn viewport
 * points back into bars and years through those values. Packed layouts are kept per PackingScale
 * in m_packings until SetModel clears them, and a zero-interval timer packs the neighbouring
 * scales while the window is idle. Mouse, wheel, key and pinch input become zoom, drag-scrolling,
 * selection and the Hovered, Activated and ToolTipWanted signals, while painting goes to
 * PaintChart with View().
 */
#include "ChartCanvas.h"

#include <QGestureEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One ZoomIn multiplies the zoom by 1.25, and two wheel notches multiply it by 1.5625.
constexpr double kZoomStep = 1.25;
// Pixels of paper left and right of the chart, room for the markers' halves.
constexpr double kMargin = 16;

}  // namespace

// Mouse tracking lets Hovered follow the mouse with no button held, and the opaque attribute fits
// paintEvent, which fills the whole viewport. One vertical step is one row.
ChartCanvas::ChartCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->grabGesture(Qt::PinchGesture);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(static_cast<int>(ChartRowHeight));
    // A single shot with no interval runs PackNeighbours once pending events have been handled.
    m_packLater.setSingleShot(true);
    m_packLater.setInterval(0);
    connect(&m_packLater, &QTimer::timeout, this, &ChartCanvas::PackNeighbours);
}

void ChartCanvas::SetModel(ChartModel model) {
    // Read before the model changes, because OriginYear depends on the shown model's FirstYear.
    const double left = LeftYear();
    const bool first = m_model.Bars.empty() && m_layout->RowCount() == 0;
    m_model = std::move(model);
    // The cached packings belong to the old model.
    m_packings.clear();
    if (m_selected >= static_cast<int>(m_model.Bars.size())) {
        m_selected = -1;
    }
    // Relayout clamps the zoom to m_minZoom, so the minimum must be worked out for the new model
    // first.
    UpdateMinZoom();
    Relayout();
    // Nothing shown yet (no bars and no rows): the first model is fitted whole, and later models
    // keep the left year.
    if (first) {
        FitAll();
    } else {
        SetLeftYear(left);
    }
    viewport()->update();
}

void ChartCanvas::SetPacked(bool packed) {
    if (packed != m_packed) {
        m_packed = packed;
        Relayout();
        // The selected bar's row changes with the layout, so it is scrolled into view again.
        if (m_selected >= 0) {
            SelectBar(m_selected);
        }
        viewport()->update();
    }
}

void ChartCanvas::SetColours(ColourBy colours) {
    m_colours = colours;
    viewport()->update();
}

void ChartCanvas::SetYearStyle(YearStyle years) {
    m_years = years;
    // The status text writes its year in the chosen style.
    HoverAgain();
    viewport()->update();
}

void ChartCanvas::HoverAgain() {
    if (m_mouse) {
        Q_EMIT Hovered(StatusAt(m_mouse->x()));
    }
}

void ChartCanvas::UpdateMinZoom() {
    // A viewport narrower than 100 pixels, or not yet shown, counts as 100 wide. The cap keeps
    // m_minZoom at or below the maximum, so the std::clamp calls always get a valid range.
    m_minZoom = std::min(FitPixelsPerYear(m_model, std::max(100, viewport()->width()), kMargin),
                         ChartMaxPixelsPerYear);
}

void ChartCanvas::Relayout() {
    m_pixelsPerYear = std::clamp(m_pixelsPerYear, m_minZoom, ChartMaxPixelsPerYear);
    m_packedAt = PackingScale(m_pixelsPerYear);
    // Packed rows come from the cache for the zoom's PackingScale, while unpacked rows are built
    // anew. The scroll ranges follow, since the vertical range depends on the row count.
    m_layout = m_packed ? PackingAt(m_packedAt)
                        : std::make_shared<const ChartLayout>(ChartLayout::Unpacked(m_model));
    UpdateScrollBars();
}

std::shared_ptr<const ChartLayout> ChartCanvas::PackingAt(double scale) {
    // operator[] inserts an empty entry on a miss, which is then filled in place.
    std::shared_ptr<const ChartLayout>& packing = m_packings[scale];
    if (!packing) {
        packing = std::make_shared<const ChartLayout>(ChartLayout::Packed(m_model, scale));
    }
    // Each request schedules packing of the neighbouring scales.
    if (!m_packLater.isActive()) {
        m_packLater.start();
    }
    return packing;
}

void ChartCanvas::PackNeighbours() {
    if (!m_packed || m_model.Bars.empty()) {
        return;
    }
    // One class per turn of the event loop: input waits for one packing at most.
    for (double scale : {m_packedAt * 2, m_packedAt / 2}) {
        if (scale >= PackingScale(m_minZoom) && scale <= PackingScale(ChartMaxPixelsPerYear) &&
            !m_packings.count(scale)) {
            m_packings[scale] =
                std::make_shared<const ChartLayout>(ChartLayout::Packed(m_model, scale));
            m_packLater.start();
            return;
        }
    }
}

double ChartCanvas::OriginYear() const {
    // The year at content x = 0, one margin before FirstYear. FirstYear 1800 at 4 pixels a year
    // gives 1796.
    return m_model.FirstYear - kMargin / m_pixelsPerYear;
}

double ChartCanvas::ContentWidth() const {
    return kMargin + RightExtent(m_model, m_pixelsPerYear) + kMargin;
}

double ChartCanvas::RowsHeight() const {
    return std::max(0.0, viewport()->height() - ChartAxisHeight);
}

void ChartCanvas::UpdateScrollBars() {
    const double width = viewport()->width();
    horizontalScrollBar()->setRange(
        0, static_cast<int>(std::max(0.0, std::ceil(ContentWidth() - width))));
    horizontalScrollBar()->setPageStep(static_cast<int>(width));
    // Half a row of room is left below the last row.
    const double rows = m_layout->RowCount() * ChartRowHeight + ChartRowHeight / 2;
    verticalScrollBar()->setRange(0,
                                  static_cast<int>(std::max(0.0, std::ceil(rows - RowsHeight()))));
    verticalScrollBar()->setPageStep(static_cast<int>(RowsHeight()));
}

double ChartCanvas::LeftYear() const {
    // Origin 1796, scroll value 400 and 4 pixels a year give 1896.
    return OriginYear() + horizontalScrollBar()->value() / m_pixelsPerYear;
}

double ChartCanvas::TopY() const {
    return verticalScrollBar()->value();
}

void ChartCanvas::SetLeftYear(double year) {
    // Rounded to the nearest pixel, and QScrollBar keeps the value inside its range, so years
    // beyond the chart stop at either end.
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround((year - OriginYear()) * m_pixelsPerYear)));
}

ChartView ChartCanvas::View() const {
    ChartView view;
    view.LeftYear = LeftYear();
    view.PixelsPerYear = m_pixelsPerYear;
    view.TopY = TopY();
    view.Colours = m_colours;
    view.Highlight = m_selected;
    view.Years = m_years;
    return view;
}

void ChartCanvas::ZoomBy(double factor, QPointF anchor) {
    // Taken at the old zoom. At 4 pixels a year with left year 1800 and anchor x 200, this is
    // 1850. A factor of 1.25 gives 5 pixels a year, and the left year becomes 1850 - 40 = 1810.
    const double yearAtAnchor = LeftYear() + anchor.x() / m_pixelsPerYear;
    const double next = std::clamp(m_pixelsPerYear * factor, m_minZoom, ChartMaxPixelsPerYear);
    // At either limit the clamp leaves the zoom unchanged, and nothing moves.
    if (next == m_pixelsPerYear) {
        return;
    }
    // The view is no longer the fitted one, so resizing stops refitting.
    m_fitted = false;
    // Hit-tested before m_pixelsPerYear and m_layout change, because BarAt reads both.
    const int anchorBar = m_packed && PackingScale(next) != m_packedAt ? BarAt(anchor) : -1;
    m_pixelsPerYear = next;
    if (m_packed && PackingScale(m_pixelsPerYear) != m_packedAt) {
        // Names take another share of the years at another zoom.
        m_packedAt = PackingScale(m_pixelsPerYear);
        m_layout = PackingAt(m_packedAt);
    }
    // The range must be widened for the new width before SetLeftYear, or the scroll bar would cut
    // the value short.
    UpdateScrollBars();
    SetLeftYear(yearAtAnchor - anchor.x() / m_pixelsPerYear);
    if (anchorBar >= 0) {
        // Packed rows move: keep the bar under the mouse where it was.
        verticalScrollBar()->setValue(
            static_cast<int>(ChartScale::YOfRow(m_layout->RowOf(anchorBar)) -
                             (anchor.y() - ChartAxisHeight) + ChartRowHeight / 2));
    }
    HoverAgain();
    viewport()->update();
}

void ChartCanvas::ZoomIn() {
    // Keys and toolbar zoom about the middle of the viewport.
    ZoomBy(kZoomStep, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void ChartCanvas::ZoomOut() {
    ZoomBy(1 / kZoomStep, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void ChartCanvas::FitAll() {
    UpdateMinZoom();
    // The zoom is set to the minimum, and the view starts at the first year and the top row.
    m_pixelsPerYear = m_minZoom;
    Relayout();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // Later resizes refit to the new width.
    m_fitted = true;
    HoverAgain();
    viewport()->update();
}

void ChartCanvas::GoToYear(int year) {
    // Width 800 at 4 pixels a year shows 200 years, so year 1850 puts the left edge at 1750.
    SetLeftYear(year - viewport()->width() / 2.0 / m_pixelsPerYear);
    viewport()->update();
}

bool ChartCanvas::FindNext(const QString& text) {
    const int count = static_cast<int>(m_model.Bars.size());
    if (text.isEmpty() || count == 0) {
        return false;
    }
    for (int step = 1; step <= count; ++step) {
        // Starts after the selection and wraps, so the selected bar is tried last. With 5 bars and
        // bar 3 selected, the order is 4, 0, 1, 2, 3; with none selected, it starts at 0.
        const int bar = (std::max(m_selected, -1) + step) % count;
        if (m_model.Bars[static_cast<size_t>(bar)].Name.contains(text, Qt::CaseInsensitive)) {
            SelectBar(bar);
            return true;
        }
    }
    return false;
}

void ChartCanvas::SelectBar(int bar) {
    m_selected = bar;
    if (bar >= 0) {
        const ChartBar& b = m_model.Bars[static_cast<size_t>(bar)];
        const double visibleYears = viewport()->width() / m_pixelsPerYear;
        // Scrolls only when the first year is left of the view or in its right tenth, then puts it
        // a tenth in from the left.
        if (b.First() < LeftYear() || b.First() > LeftYear() + visibleYears * 0.9) {
            SetLeftYear(b.First() - visibleYears * 0.1);
        }
        const double y = ChartScale::YOfRow(m_layout->RowOf(bar));
        // A row not wholly visible is brought to a third of the way down.
        if (y < TopY() || y + ChartRowHeight > TopY() + RowsHeight()) {
            verticalScrollBar()->setValue(static_cast<int>(y - RowsHeight() / 3));
        }
    }
    viewport()->update();
}

int ChartCanvas::BarAt(QPointF point) const {
    // The axis band holds no bars.
    if (point.y() < ChartAxisHeight) {
        return -1;
    }
    const double year = LeftYear() + point.x() / m_pixelsPerYear;
    const int row = ChartScale::RowAtY(TopY() + point.y() - ChartAxisHeight);
    return m_layout->HitTest(m_model, m_pixelsPerYear, year, row);
}

int ChartCanvas::YearAt(double x) const {
    // floor keeps years below zero correct: x at year -0.5 gives -1, not 0.
    return static_cast<int>(std::floor(LeftYear() + x / m_pixelsPerYear));
}

QString ChartCanvas::StatusAt(double x) const {
    const int year = YearAt(x);
    const int count = m_model.CountAt(year);
    return QStringLiteral("%1: %2 %3")
        .arg(YearText(year, m_years, MarksCommonEra(m_model)))
        .arg(count)
        .arg(m_model.Noun(count));
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    // PaintChart fills the counter afresh for each paint.
    m_lastPaint = {};
    PaintChart(painter, QRectF(viewport()->rect()), m_model, *m_layout, View(), &m_lastPaint);
}

void ChartCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A fitted view refits to the new width; otherwise Relayout runs only when the new minimum
    // exceeds the zoom, and it raises the zoom.
    if (m_fitted) {
        FitAll();
        return;
    }
    UpdateMinZoom();
    if (m_pixelsPerYear < m_minZoom) {
        Relayout();
    } else {
        UpdateScrollBars();
    }
}

// Painting reads the scroll values, so the whole viewport is repainted rather than shifted, and
// the year under the mouse has changed.
void ChartCanvas::scrollContentsBy(int, int) {
    HoverAgain();
    viewport()->update();
}

void ChartCanvas::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch reports 120, and turning away gives a negative count that zooms out.
        const double steps = event->angleDelta().y() / 120.0;
        ZoomBy(std::pow(kZoomStep, steps), event->position());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position().toPoint();
        m_dragging = false;
        const int bar = BarAt(event->position());
        // Clicking selects without the scrolling SelectBar does, and clicking empty space clears
        // the selection.
        if (bar != m_selected) {
            m_selected = bar;
            viewport()->update();
        }
    }
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        const QPoint delta = pos - m_dragFrom;
        // Dragging starts after more than 3 pixels of movement and then lasts until release.
        // m_dragFrom moves with each event, so each delta is only the latest step, and the content
        // follows the mouse.
        if (m_dragging || delta.manhattanLength() > 3) {
            m_dragging = true;
            viewport()->setCursor(Qt::ClosedHandCursor);
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
            verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
            m_dragFrom = pos;
        }
    }
    m_mouse = event->position();
    Q_EMIT Hovered(StatusAt(pos.x()));
}

void ChartCanvas::leaveEvent(QEvent* event) {
    // The year under the mouse no longer stands in the status line.
    m_mouse.reset();
    Q_EMIT Hovered(QString());
    QAbstractScrollArea::leaveEvent(event);
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent*) {
    if (m_dragging) {
        viewport()->unsetCursor();
    }
    m_dragging = false;
}

void ChartCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int bar = BarAt(event->position());
        if (bar >= 0) {
            Q_EMIT Activated(bar);
        }
    }
}

void ChartCanvas::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            ZoomIn();
            return;
        case Qt::Key_Minus:
            ZoomOut();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_selected >= 0) {
                Q_EMIT Activated(m_selected);
            }
            return;
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (!m_packed && !m_model.Bars.empty()) {
                // Unpacked rows are the records in order: the arrows walk them.
                const int step = event->key() == Qt::Key_Down ? 1 : -1;
                const int last = static_cast<int>(m_model.Bars.size()) - 1;
                // With nothing selected, either arrow selects the first bar, and the ends hold.
                // Packed or empty charts fall through, so the arrows scroll instead.
                SelectBar(std::clamp(m_selected < 0 ? 0 : m_selected + step, 0, last));
                return;
            }
            break;
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool ChartCanvas::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Sent with -1 as well, so the receiver can hide a tip when the mouse is off any bar.
        // Returning true keeps the default tooltip handling out.
        Q_EMIT ToolTipWanted(BarAt(help->pos()), help->globalPos());
        return true;
    }
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                // The pinch scale factor is the change since the last gesture event, so successive
                // calls build up the whole pinch.
                ZoomBy(pinch->scaleFactor(), viewport()->mapFromGlobal(pinch->centerPoint()));
            }
            gestures->accept(pinch);
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}
