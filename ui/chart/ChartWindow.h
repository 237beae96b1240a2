#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "drawing/ChartExport.h"
#include "drawing/ChartModel.h"

class ChartCanvas;
class DataSetHistory;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QRadioButton;
class QSpinBox;
class TimelineDatabase;
class UserInterface;

// What the Export dialog asks for.
struct ChartExportChoice {
    ChartFileFormat Kind = ChartFileFormat::Pdf;
    WallChartOptions Paper;  // the PDF wall chart (its span also limits SVG and PNG)
    bool VisibleOnly = false;
    int Dpi = 96;
};

class ChartExportDialog : public QDialog {
    Q_OBJECT
public:
    ChartExportDialog(int firstYear, int lastYear, QWidget* parent = nullptr);
    ChartExportChoice Choice() const;

private:
    void UpdateEnabled();

    QComboBox* m_format;
    QComboBox* m_paper;
    QComboBox* m_orientation;
    QCheckBox* m_span;
    QSpinBox* m_from;
    QSpinBox* m_to;
    QCheckBox* m_fit;
    QRadioButton* m_whole;
    QRadioButton* m_visible;
    QSpinBox* m_dpi;
};

// The People Chart and Events Chart windows: the selected records drawn as
// bars on a year axis, zoomable, with export and print. With a history, the
// chart follows every change of the data set and its entry windows store
// through it.
class ChartWindow : public QMainWindow {
    Q_OBJECT
public:
    ChartWindow(RecordKind kind, TimelineDatabase& db, UserInterface& ui, QWidget* parent = nullptr,
                DataSetHistory* history = nullptr);

    ChartCanvas* Canvas() const { return m_canvas; }
    // Builds the chart again when the records or the selection changed.
    void Refresh();
    // Opens the record of bar in its entry window, then follows what was stored.
    void OpenBar(int bar);

    // Who lived at the same time as the record of bar; who was alive in year.
    void ShowContemporariesOfBar(int bar);
    void ShowYear(int year);
    // The canvas's context menu at a viewport point: the contemporaries of the
    // bar there, and everyone and everything of the year there.
    std::unique_ptr<QMenu> ContextMenuAt(QPoint position);

    void GoToYear();
    void Find();
    void FindNext();
    void Export();
    void Print();
    // The wall chart on printer's pages, as the preview and the print show it.
    bool PrintTo(QPrinter& printer);
    // Writes the chart as choice says; false with the message shown when it fails.
    bool WriteExport(const ChartExportChoice& choice, const QString& path);

    // For tests: another entry window and another file chooser.
    void SetEntryWindow(std::function<void()> show) { m_showEntry = std::move(show); }
    QString StatusText() const;
    QString ToolTipText(int bar) const;

private:
    void ShowStatus(const QString& text);

    RecordKind m_kind;
    TimelineDatabase& m_db;
    UserInterface& m_ui;
    DataSetHistory* m_history;
    ChartCanvas* m_canvas;
    QWidget* m_legend;
    QLabel* m_status;
    QLineEdit* m_find;
    QComboBox* m_colours;
    QComboBox* m_years;
    std::function<void()> m_showEntry;
};

// Opens the chart of kind into window, or brings the one open there forward.
void ShowChartWindow(QPointer<ChartWindow>& window, RecordKind kind, TimelineDatabase& db,
                     UserInterface& ui, QWidget* parent, DataSetHistory* history = nullptr);
