/*
 * Shows a people or events chart as a ChartCanvas over a legend, with a toolbar and a status line,
 * in a window of its own. Refresh rebuilds the model from TimelineDatabase and replaces it only
 * when something differs, keeping the selected record. It runs before any action that takes a bar
 * index and after the dialogs that can change the data, so that indices and records stay matched.
 * Bars lead to the entry window and the contemporaries windows, and the axis and the context menu
 * lead to a year. Export passes ChartExportDialog's choice to WriteExport, Print goes through a
 * preview, and ShowChartWindow keeps one window per QPointer.
 */
#include "ChartWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ChartCanvas.h"
#include "core/DataSetEvents.h"
#include "core/Preferences.h"
#include "core/TimelineDatabase.h"
#include "core/UserInterface.h"
#include "drawing/ChartPainter.h"
#include "ui/common/DataSetHistory.h"
#include "ui/common/PrinterTarget.h"
#include "ui/common/ScreenPlacement.h"
#include "ui/entry/ContemporariesWindow.h"
#include "ui/entry/EntryWindows.h"

namespace {

// Paints the legend of the canvas's chart; tall enough for its lines.
class ChartLegend : public QWidget {
public:
    // Holds no model of its own and reads the canvas's on every paint and every Fit.
    ChartLegend(const ChartCanvas* canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void Fit() {
        // Leaves 6 pixels at each side and 4 above and below. Fit must run after the model or the
        // colouring changes, because the height depends on both.
        setFixedHeight(static_cast<int>(std::ceil(
            LegendHeight(m_canvas->Model(), m_canvas->View().Colours, width() - 12) + 8)));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        PaintLegend(painter, QRectF(6, 4, width() - 12, height() - 8), m_canvas->Model(),
                    m_canvas->View().Colours);
    }
    // The legend's lines depend on its width, so the height is worked out again.
    void resizeEvent(QResizeEvent*) override { Fit(); }

private:
    const ChartCanvas* m_canvas;
};

// A double click on the year axis asks who was alive in that year.
class AxisDoubleClick : public QObject {
public:
    // Parented to the window so that it lives as long as the window. It is installed on the
    // viewport, which receives the mouse events.
    AxisDoubleClick(ChartWindow* window, ChartCanvas* canvas)
        : QObject(window), m_window(window), m_canvas(canvas) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && mouse->position().y() < ChartAxisHeight) {
                m_window->ShowYear(m_canvas->YearAt(mouse->position().x()));
                // Consumed, so the canvas does not also see the double click.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ChartWindow* m_window;
    ChartCanvas* m_canvas;
};

}  // namespace

ChartExportDialog::ChartExportDialog(int firstYear, int lastYear, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Chart"));
    auto* form = new QFormLayout;
    m_format = new QComboBox;
    // The order must match ChartFileFormat, because Choice casts the index and Export indexes its
    // filters with it.
    m_format->addItems({QStringLiteral("PDF wall chart"), QStringLiteral("SVG picture"),
                        QStringLiteral("PNG picture")});
    form->addRow(QStringLiteral("&Format"), m_format);
    m_paper = new QComboBox;
    // The same order as the papers array in Choice.
    m_paper->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("Letter")});
    form->addRow(QStringLiteral("&Paper"), m_paper);
    m_orientation = new QComboBox;
    m_orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    m_orientation->setCurrentIndex(1);
    form->addRow(QStringLiteral("&Orientation"), m_orientation);
    m_span = new QCheckBox(QStringLiteral("Only the &years"));
    m_from = new QSpinBox;
    m_to = new QSpinBox;
    for (QSpinBox* box : {m_from, m_to}) {
        // The limits are MinFileNumber and MaxFileNumber, the same range as Go to Year and the
        // year menu.
        box->setRange(MinFileNumber, MaxFileNumber);
    }
    m_from->setValue(firstYear);
    m_to->setValue(lastYear);
    auto* span = new QHBoxLayout;
    span->addWidget(m_span);
    span->addWidget(m_from);
    span->addWidget(new QLabel(QStringLiteral("to")));
    span->addWidget(m_to);
    form->addRow(span);
    m_fit = new QCheckBox(QStringLiteral("F&it the span to the page width"));
    form->addRow(m_fit);
    m_whole = new QRadioButton(QStringLiteral("&Whole chart"));
    m_visible = new QRadioButton(QStringLiteral("&Visible part"));
    m_whole->setChecked(true);
    auto* part = new QHBoxLayout;
    part->addWidget(m_whole);
    part->addWidget(m_visible);
    form->addRow(QStringLiteral("Picture"), part);
    m_dpi = new QSpinBox;
    m_dpi->setRange(24, 1200);
    m_dpi->setValue(96);
    m_dpi->setSuffix(QStringLiteral(" dpi"));
    form->addRow(QStringLiteral("PNG &resolution"), m_dpi);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    for (QComboBox* box : {m_format}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    }
    connect(m_span, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(m_visible, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    // Run once so that the first state is right before any signal arrives.
    UpdateEnabled();
}

void ChartExportDialog::UpdateEnabled() {
    // Paper, orientation and page fitting apply only to PDF, and the whole/visible choice only to
    // pictures. A visible-part picture takes the viewport's years, so the span boxes turn off, and
    // the resolution applies only to PNG.
    const bool pdf = m_format->currentIndex() == static_cast<int>(ChartFileFormat::Pdf);
    const bool visible = !pdf && m_visible->isChecked();
    m_paper->setEnabled(pdf);
    m_orientation->setEnabled(pdf);
    m_fit->setEnabled(pdf && m_span->isChecked());
    m_span->setEnabled(!visible);
    m_from->setEnabled(!visible && m_span->isChecked());
    m_to->setEnabled(!visible && m_span->isChecked());
    m_whole->setEnabled(!pdf);
    m_visible->setEnabled(!pdf);
    m_dpi->setEnabled(m_format->currentIndex() == static_cast<int>(ChartFileFormat::Png));
}

ChartExportChoice ChartExportDialog::Choice() const {
    ChartExportChoice choice;
    choice.Kind = static_cast<ChartFileFormat>(m_format->currentIndex());
    const QPageSize::PageSizeId papers[] = {QPageSize::A4, QPageSize::A3, QPageSize::Letter};
    // Clamped so that an index of -1 (an empty combo box) still reads a valid entry.
    choice.Paper.Paper = papers[std::clamp(m_paper->currentIndex(), 0, 2)];
    choice.Paper.Landscape = m_orientation->currentIndex() == 1;
    if (m_span->isChecked()) {
        // A reversed span is swapped: 1900 to 1850 becomes 1850 to 1900. With the box unchecked,
        // From, To and FitWidth keep the defaults of WallChartOptions.
        choice.Paper.From = std::min(m_from->value(), m_to->value());
        choice.Paper.To = std::max(m_from->value(), m_to->value());
        choice.Paper.FitWidth = m_fit->isChecked();
    }
    // The radio button is not honoured for PDF, even if it was left checked.
    choice.VisibleOnly = choice.Kind != ChartFileFormat::Pdf && m_visible->isChecked();
    choice.Dpi = m_dpi->value();
    return choice;
}

ChartWindow::ChartWindow(RecordKind kind, TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                         DataSetHistory* history)
    : QMainWindow(parent), m_kind(kind), m_db(db), m_ui(ui), m_history(history) {
    setWindowFlag(Qt::Window);
    const bool people = kind == RecordKind::People;
    setObjectName(people ? QStringLiteral("PChart") : QStringLiteral("EChart"));
    setWindowTitle(people ? QStringLiteral("People Chart") : QStringLiteral("Events Chart"));

    m_canvas = new ChartCanvas;
    // No parent yet: adding it to the layout places it in the central widget.
    m_legend = new ChartLegend(m_canvas, nullptr);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_legend);
    setCentralWidget(central);

    m_status = new QLabel;
    m_status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_status, 1);

    QToolBar* tools = addToolBar(QStringLiteral("Chart"));
    tools->setMovable(false);
    // triggered passes the checked state, so a slot may take a bool, as Packed Rows does.
    auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* action = tools->addAction(text);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("Zoom In"), QKeySequence::ZoomIn, [this] { m_canvas->ZoomIn(); });
    add(QStringLiteral("Zoom Out"), QKeySequence::ZoomOut, [this] { m_canvas->ZoomOut(); });
    add(QStringLiteral("Fit All"), QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { m_canvas->FitAll(); });
    add(QStringLiteral("Go to Year"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { GoToYear(); });
    tools->addSeparator();
    m_find = new QLineEdit;
    m_find->setPlaceholderText(QStringLiteral("Find name"));
    m_find->setMaximumWidth(180);
    tools->addWidget(m_find);
    connect(m_find, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    add(QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { Find(); });
    add(QStringLiteral("Find Next"), QKeySequence::FindNext, [this] { FindNext(); });
    tools->addSeparator();
    QAction* packed = add(QStringLiteral("Packed Rows"), QKeySequence(Qt::CTRL | Qt::Key_K),
                          [this](bool on) { m_canvas->SetPacked(on); });
    packed->setCheckable(true);
    m_colours = new QComboBox;
    m_colours->addItems({QStringLiteral("Colour by ") + ColourListCaption(kind, ColourBy::First),
                         QStringLiteral("Colour by ") + ColourListCaption(kind, ColourBy::Second)});
    tools->addWidget(m_colours);
    connect(m_colours, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_canvas->SetColours(index == 0 ? ColourBy::First : ColourBy::Second);
        // The legend's height depends on the colouring.
        static_cast<ChartLegend*>(m_legend)->Fit();
    });
    m_years = new QComboBox;
    m_years->setObjectName(QStringLiteral("years"));
    m_years->setToolTip(QStringLiteral("How years are written"));
    m_years->addItems({QStringLiteral("500 BC, AD 500"), QStringLiteral("500 BCE, 500 CE"),
                       QStringLiteral("-500, 500")});
    const std::optional<YearStyle> remembered =
        YearStyleFromWord(ReadPreference(PreferencesPath(), QStringLiteral("era")));
    // A missing or unknown preference falls back to the BC style. The index is set before the
    // connect below, so the startup choice is not written back.
    m_years->setCurrentIndex(static_cast<int>(remembered.value_or(YearStyle::Bc)));
    m_canvas->SetYearStyle(remembered.value_or(YearStyle::Bc));
    tools->addWidget(m_years);
    connect(m_years, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto years = static_cast<YearStyle>(index);
        m_canvas->SetYearStyle(years);
        // Remembered for the next chart; a chart that cannot keep it still works.
        WritePreference(PreferencesPath(), QStringLiteral("era"), YearStyleWord(years));
    });
    tools->addSeparator();
    add(QStringLiteral("Export..."), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Export(); });
    add(QStringLiteral("Print..."), QKeySequence::Print, [this] { Print(); });

    connect(m_canvas, &ChartCanvas::Hovered, this, &ChartWindow::ShowStatus);
    connect(m_canvas, &ChartCanvas::Activated, this, &ChartWindow::OpenBar);
    connect(m_canvas, &ChartCanvas::ToolTipWanted, this, [this](int bar, QPoint where) {
        // The index is checked against the current data, so a stale or out-of-range bar only hides
        // the tip.
        Refresh();
        if (bar < 0 || bar >= static_cast<int>(m_canvas->Model().Bars.size())) {
            QToolTip::hideText();
            return;
        }
        // Names and descriptions come from the file: shown escaped, never as markup.
        const QString text =
            ToolTipText(bar).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        QToolTip::showText(
            where, QStringLiteral("<p style='white-space:pre'>") + text + QStringLiteral("</p>"),
            m_canvas);
    });
    // Chosen by kind once, so OpenBar does not branch again.
    m_showEntry = [this] {
        if (m_kind == RecordKind::People) {
            ShowPeopleEntry(m_db, m_ui, this, m_history);
        } else {
            ShowEventsEntry(m_db, m_ui, this, m_history);
        }
    };
    m_canvas->viewport()->installEventFilter(new AxisDoubleClick(this, m_canvas));
    m_canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_canvas, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // The unique_ptr deletes the menu once exec returns.
        ContextMenuAt(position)->exec(m_canvas->viewport()->mapToGlobal(position));
    });
    // The entry windows, the selection windows and the history change what is shown.
    if (m_history) {
        connect(&m_history->Events(), &DataSetEvents::Changed, this, [this] { Refresh(); });
    }
    // The first SetModel fits the whole chart, and the canvas refits when it gets its real size.
    resize(1000, 640);
    m_canvas->SetModel(BuildChartModel(m_db, m_kind));
    static_cast<ChartLegend*>(m_legend)->Fit();
    ShowStatus(QString());
}

void ChartWindow::ShowStatus(const QString& text) {
    const ChartModel& model = m_canvas->Model();
    // An empty text shows the count of bars, such as 12 and the model's noun for 12.
    m_status->setText(text.isEmpty()
                          ? QStringLiteral("%1 %2 shown")
                                .arg(model.Bars.size())
                                .arg(model.Noun(static_cast<qsizetype>(model.Bars.size())))
                          : text);
}

QString ChartWindow::StatusText() const {
    return m_status->text();
}

QString ChartWindow::ToolTipText(int bar) const {
    return BarSummary(m_db, m_canvas->Model(), bar);
}

void ChartWindow::Refresh() {
    ChartModel model = BuildChartModel(m_db, m_kind);
    const ChartModel& shown = m_canvas->Model();
    // No change: the selection and the scroll position are left untouched.
    if (model.Bars == shown.Bars && model.Names1 == shown.Names1 && model.Names2 == shown.Names2 &&
        model.FileName == shown.FileName && model.Chosen == shown.Chosen &&
        model.FirstYear == shown.FirstYear) {
        return;
    }
    const int selected = m_canvas->SelectedBar();
    // Kept as a record number, because bar indices can shift in the new model.
    const int record =
        selected >= 0 ? m_canvas->Model().Bars[static_cast<size_t>(selected)].Record : -1;
    m_canvas->SetModel(std::move(model));
    // Keep the chosen record chosen when it is still shown.
    int again = -1;
    const auto& bars = m_canvas->Model().Bars;
    for (size_t i = 0; i < bars.size() && record >= 0; ++i) {
        if (bars[i].Record == record) {
            again = static_cast<int>(i);
            break;
        }
    }
    // -1 when the record is no longer shown, which clears the selection.
    m_canvas->SelectBar(again);
    static_cast<ChartLegend*>(m_legend)->Fit();
    ShowStatus(QString());
}

void ChartWindow::OpenBar(int bar) {
    Refresh();
    const auto& bars = m_canvas->Model().Bars;
    if (bar < 0 || bar >= static_cast<int>(bars.size())) {
        return;
    }
    const int record = bars[static_cast<size_t>(bar)].Record;
    const int count = m_kind == RecordKind::People ? m_db.PeopleCount() : m_db.EventCount();
    // A bar whose record lies beyond the database's count has no entry window.
    if (record >= count) {
        return;
    }
    // A reference into the database, so reading it after the entry window gives the record it was
    // left on.
    int& current = m_kind == RecordKind::People ? m_db.CurrentPerson : m_db.CurrentEvent;
    current = record;
    m_showEntry();
    Refresh();
    // Storing may move the record in Date 1 order, and the entry window may have
    // gone on to another one: show the record it ended on.
    const auto& now = m_canvas->Model().Bars;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].Record == current) {
            m_canvas->SelectBar(static_cast<int>(i));
            break;
        }
    }
}

void ChartWindow::ShowContemporariesOfBar(int bar) {
    Refresh();
    const auto& bars = m_canvas->Model().Bars;
    const int count = m_kind == RecordKind::People ? m_db.PeopleCount() : m_db.EventCount();
    // Checked after Refresh, so the index and the record count describe the same data.
    if (bar < 0 || bar >= static_cast<int>(bars.size()) ||
        bars[static_cast<size_t>(bar)].Record >= count) {
        return;
    }
    ShowContemporaries(m_db, m_ui, m_kind, bars[static_cast<size_t>(bar)].Record, this, m_history);
    Refresh();
}

void ChartWindow::ShowYear(int year) {
    // The canvas can give years beyond the file's range, past either end of the chart.
    ShowContemporariesInYear(m_db, m_ui, std::clamp(year, MinFileNumber, MaxFileNumber), this,
                             m_history);
    Refresh();
}

std::unique_ptr<QMenu> ChartWindow::ContextMenuAt(QPoint position) {
    // Refreshed before hit-testing, so the captured index belongs to the model that is shown.
    // ShowContemporariesOfBar checks it again when chosen.
    Refresh();
    auto menu = std::make_unique<QMenu>(this);
    const int bar = m_canvas->BarAt(position);
    if (bar >= 0) {
        // An ampersand in a name is text, not a mnemonic.
        QString name = m_canvas->Model().Bars[static_cast<size_t>(bar)].Name;
        QAction* item = menu->addAction(QStringLiteral("Contemporaries of %1\u2026")
                                            .arg(name.replace(u'&', QStringLiteral("&&"))));
        item->setObjectName(QStringLiteral("mnuContemporaries"));
        connect(item, &QAction::triggered, this, [this, bar] { ShowContemporariesOfBar(bar); });
    }
    const int year = std::clamp(m_canvas->YearAt(position.x()), MinFileNumber, MaxFileNumber);
    QAction* item = menu->addAction(
        QStringLiteral("Who was alive in %1, and what was happening\u2026").arg(year));
    item->setObjectName(QStringLiteral("mnuInYear"));
    connect(item, &QAction::triggered, this, [this, year] { ShowYear(year); });
    return menu;
}

void ChartWindow::GoToYear() {
    bool ok = false;
    // Offers the year now in the middle.
    const int middle = m_canvas->YearAt(m_canvas->viewport()->width() / 2.0);
    const int year =
        QInputDialog::getInt(this, QStringLiteral("Go to Year"), QStringLiteral("Year:"), middle,
                             MinFileNumber, MaxFileNumber, 1, &ok);
    if (ok) {
        m_canvas->GoToYear(year);
    }
}

void ChartWindow::Find() {
    m_find->setFocus();
    m_find->selectAll();
}

void ChartWindow::FindNext() {
    Refresh();
    if (m_canvas->FindNext(m_find->text())) {
        const ChartBar& bar = m_canvas->Model().Bars[static_cast<size_t>(m_canvas->SelectedBar())];
        ShowStatus(bar.Name);
        // Focus goes back to the chart, so Enter opens the found bar.
        m_canvas->setFocus();
    } else if (!m_find->text().isEmpty()) {
        // An empty search reports nothing and leaves the status as it was.
        ShowStatus(QStringLiteral("No name holds \"%1\"").arg(m_find->text()));
    }
}

bool ChartWindow::WriteExport(const ChartExportChoice& choice, const QString& path) {
    QString error;
    bool written = false;
    const ChartCanvas& canvas = *m_canvas;
    WallChartOptions options = choice.Paper;
    options.Packed = canvas.Packed();
    options.Colours = canvas.View().Colours;
    options.Years = canvas.Years();
    QString note;
    if (choice.Kind == ChartFileFormat::Pdf) {
        // Rebuilt for the chosen years, not taken from the canvas.
        const ChartModel model = BuildChartModel(m_db, m_kind, options.From, options.To);
        QProgressDialog progress(QStringLiteral("Writing the chart..."), QStringLiteral("Stop"), 0,
                                 1, this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        // Called as pages are written, and returning false stops the writing when Stop is pressed.
        // The dialog appears only if writing takes longer than half a second.
        written = WriteWallChartPdf(path, model, options, &error, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    } else if (choice.VisibleOnly) {
        const QSizeF size = canvas.viewport()->size();
        const ChartPicture picture = VisibleChartPicture(canvas.Model(), canvas.View(), size);
        // The scale is dpi over 96, so 96 dpi writes at 1.0 and 192 dpi at 2.0.
        written = WriteChartPicture(choice.Kind, path, canvas.Model(), canvas.Layout(), picture,
                                    choice.Dpi / 96.0, &error, &note);
    } else {
        const ChartModel model = BuildChartModel(m_db, m_kind, options.From, options.To);
        const double ppy = canvas.PixelsPerYear();
        // The whole chart is packed at the canvas's present zoom, so names take the same room as
        // on screen.
        const ChartLayout layout =
            options.Packed ? ChartLayout::Packed(model, ppy) : ChartLayout::Unpacked(model);
        const ChartPicture picture = WholeChartPicture(model, layout, ppy, options.Colours,
                                                       options.From, options.To, options.Years);
        written = WriteChartPicture(choice.Kind, path, model, layout, picture, choice.Dpi / 96.0,
                                    &error, &note);
    }
    // A note is shown only with a written file, and a failure without a message gets a general
    // one.
    if (written && !note.isEmpty()) {
        m_ui.ShowMessage(note);
    }
    if (!written) {
        m_ui.ShowMessage(error.isEmpty() ? path + QStringLiteral(": the chart was not written")
                                         : error);
    }
    return written;
}

void ChartWindow::Export() {
    const ChartModel& model = m_canvas->Model();
    // The default span is FirstYear through EndYear - 1.
    ChartExportDialog dialog(model.FirstYear, model.EndYear - 1, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const ChartExportChoice choice = dialog.Choice();
    const QString filters[] = {QStringLiteral("PDF files (*.pdf)"),
                               QStringLiteral("SVG pictures (*.svg)"),
                               QStringLiteral("PNG pictures (*.png)")};
    QFileDialog files(this, QStringLiteral("Export Chart"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilter(filters[static_cast<int>(choice.Kind)]);
    files.setDefaultSuffix(ChartFileSuffix(choice.Kind));
    // "People Chart" gives "people-chart.pdf".
    files.selectFile(windowTitle().replace(u' ', u'-').toLower() + u'.' +
                     ChartFileSuffix(choice.Kind));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        return;
    }
    WriteExport(choice, files.selectedFiles().constFirst());
}

bool ChartWindow::PrintTo(QPrinter& printer) {
    WallChartOptions options;
    options.Packed = m_canvas->Packed();
    options.Colours = m_canvas->View().Colours;
    options.Years = m_canvas->Years();
    // Points are 1/72 inch and the chart works in 1/96, so 720 points wide give 960.
    const QSizeF area = printer.pageLayout().paintRect(QPageLayout::Point).size() * (96.0 / 72.0);
    const WallChartPlan plan = PlanWallChart(m_canvas->Model(), options, area);
    PrinterTarget target(printer);
    if (const auto problem = target.Open()) {
        m_ui.ShowMessage(*problem);
        return false;
    }
    // PaintWallChart reports its own problems, if any; Print adds the general message.
    if (!PaintWallChart(target.Device(), m_canvas->Model(), options, plan)) {
        return false;
    }
    if (const auto problem = target.Finish()) {
        m_ui.ShowMessage(*problem);
        return false;
    }
    return true;
}

void ChartWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks for the pages whenever it needs them, such as after a change of page setup.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        if (!PrintTo(*target)) {
            m_ui.ShowMessage(QStringLiteral("The chart could not be printed."));
        }
    });
    preview.exec();
}

void ShowChartWindow(QPointer<ChartWindow>& window, RecordKind kind, TimelineDatabase& db,
                     UserInterface& ui, QWidget* parent, DataSetHistory* history) {
    // An open window is refreshed and brought forward rather than opened twice.
    if (window) {
        window->Refresh();
        if (window->isMinimized()) {
            window->showNormal();
        }
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    window = new ChartWindow(kind, db, ui, parent, history);
    // The QPointer turns null when the closed window is deleted, so the next call builds a new
    // one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    KeepInsideScreen(window);
    window->show();
}
