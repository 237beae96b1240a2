#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>

#include "drawing/ChartModel.h"
#include "drawing/ChartPainter.h"

// The drawn chart on screen: one widget painting the visible part of the
// chart. Scroll bars move over the years and the rows; the axis stays at the
// top whatever the rows' position.
class ChartCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);

    // A new model keeps the zoom and the year at the left edge.
    void SetModel(ChartModel model);
    const ChartModel& Model() const { return m_model; }
    const ChartLayout& Layout() const { return *m_layout; }

    void SetPacked(bool packed);
    bool Packed() const { return m_packed; }
    void SetColours(ColourBy colours);
    void SetYearStyle(YearStyle years);
    YearStyle Years() const { return m_years; }

    double PixelsPerYear() const { return m_pixelsPerYear; }
    double LeftYear() const;
    double TopY() const;
    // What the viewport shows, for painting elsewhere (export of the visible part).
    ChartView View() const;

    // Zooms by factor keeping the year under anchor (viewport pixels) in place,
    // between the whole chart (Fit All) and ChartMaxPixelsPerYear.
    void ZoomBy(double factor, QPointF anchor);
    double MinZoom() const { return m_minZoom; }
    void ZoomIn();
    void ZoomOut();
    // The whole span of years across the viewport, with room for the names
    // beside the last bars.
    void FitAll();
    // Brings year to the middle of the viewport.
    void GoToYear(int year);
    // Selects and shows the next bar after the selected one whose name holds text.
    bool FindNext(const QString& text);
    // Selects bar (or none with -1) and scrolls it into view.
    void SelectBar(int bar);
    int SelectedBar() const { return m_selected; }

    // The bar under a viewport point, names included, or -1.
    int BarAt(QPointF point) const;
    // The year under a viewport x.
    int YearAt(double x) const;
    // "1809: 3 people" for a viewport x, years written as chosen.
    QString StatusAt(double x) const;

    // What the last paint drew.
    PaintCounter LastPaint() const { return m_lastPaint; }

Q_SIGNALS:
    // The status line: the year under the mouse and the records spanning it.
    void Hovered(const QString& status);
    // Double click or Enter on a bar.
    void Activated(int bar);
    // Asks for the tooltip of a bar.
    void ToolTipWanted(int bar, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void Relayout();
    // The packed rows of a zoom class, packed when first asked for and kept
    // until the model changes.
    std::shared_ptr<const ChartLayout> PackingAt(double scale);
    // Packs the classes next to the one shown while the window is idle, so
    // that zooming across a power of two finds its rows ready.
    void PackNeighbours();
    void UpdateMinZoom();
    // Tells the status line again what is under the mouse after the view moved.
    void HoverAgain();
    void UpdateScrollBars();
    void SetLeftYear(double year);
    double OriginYear() const;
    double ContentWidth() const;
    double RowsHeight() const;

    ChartModel m_model;
    std::shared_ptr<const ChartLayout> m_layout = std::make_shared<const ChartLayout>();
    std::map<double, std::shared_ptr<const ChartLayout>> m_packings;  // by PackingScale
    QTimer m_packLater;
    bool m_packed = false;
    ColourBy m_colours = ColourBy::First;
    YearStyle m_years = YearStyle::Bc;
    double m_pixelsPerYear = 4;
    double m_minZoom = ChartMinPixelsPerYear;  // Fit All at the viewport's width
    std::optional<QPointF> m_mouse;            // over the viewport, for the status line
    double m_packedAt = 4;                     // the zoom the packed rows were laid out at
    int m_selected = -1;
    PaintCounter m_lastPaint;
    QPoint m_dragFrom;
    bool m_dragging = false;
    bool m_fitted = false;  // fit all again once the viewport has its size
};
