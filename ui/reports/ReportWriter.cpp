/*
 * Builds a column report of people or events between two years and shows it in a text area that
 * the user may edit and print. The constructor lays the option widgets out in twips on a tinted
 * client area and hides the text area and the menu bar. BuildReport fills the text area, shows it
 * over the options and reveals the Print menu. After that, PrintReport prints the text area's
 * current contents with CR LF breaks. An event filter checks the two year boxes as focus leaves
 * them and keeps the text area matched to the client area when it resizes.
 */
#include "ReportWriter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "core/LinePrinter.h"
#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"
#include "core/UserInterface.h"
#include "printing/Fonts.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportText.h"
#include "ui/common/Twips.h"

namespace {

// The window's design size is its outer size; the client area leaves out the
// border. The caption lies outside the client area here, and the menu bar is
// hidden until the first report.
constexpr int kClientWidthTwips = 5880 - 60;
constexpr int kClientHeightTwips = 3390 - 60;

const QColor kBackground(255, 192, 128);

// Sets the Qt object name and returns the same widget, so creating, naming and assigning fit in
// one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1StringView(name));
    return widget;
}

// Both helpers take the text by value and return the changed copy, for passing straight into a
// setter or a print call.
QString PlainBreaks(QString text) {
    DropCarriageReturns(text);
    return text;
}

QString CrLfBreaks(QString text) {
    AddCarriageReturns(text);
    return text;
}

}  // namespace

rpt1::rpt1(TimelineDatabase& db, UserInterface& ui, QWidget* parent)
    : QMainWindow(parent), m_db(db), m_ui(ui) {
    setObjectName(QStringLiteral("rpt1"));
    setWindowTitle(QStringLiteral("Report Writer"));
    setFont(MappedFont(QStringLiteral("MS Sans Serif"), 8));

    m_client = new QWidget(this);
    m_client->setAutoFillBackground(true);
    QPalette background = m_client->palette();
    background.setColor(QPalette::Window, kBackground);
    m_client->setPalette(background);
    setCentralWidget(m_client);

    // Frame1 keeps the system's colour; only the labels share the window's.
    m_frame1 = Named(new QGroupBox(QStringLiteral("Report Type"), m_client), "Frame1");
    m_frame1->setAutoFillBackground(true);
    QPalette system = m_frame1->palette();
    // Without this, the frame would take the client's tinted window colour; this sets the
    // application palette's window colour for a group box instead.
    system.setColor(QPalette::Window, QApplication::palette(m_frame1).color(QPalette::Window));
    m_frame1->setPalette(system);
    PlaceInTwips(m_frame1, 240, 240, 1575, 1815);
    m_optPeople = Named(new QRadioButton(QStringLiteral("People"), m_frame1), "OptPeople");
    PlaceInTwips(m_optPeople, 240, 360, 975, 615);
    m_optEvents = Named(new QRadioButton(QStringLiteral("Events"), m_frame1), "OptEvents");
    PlaceInTwips(m_optEvents, 240, 960, 1095, 615);
    // Radio buttons in one frame are auto-exclusive, so with People checked here, one of the two
    // stays checked.
    m_optPeople->setChecked(true);

    const QFont yearFont = MappedFont(QStringLiteral("MS Sans Serif"), 12);
    m_label1 = Named(new QLabel(QStringLiteral("Start Date"), m_client), "Label1");
    PlaceInTwips(m_label1, 2040, 240, 1455, 495);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_date1 = Named(new QLineEdit(NumberText(db.RangeStart), m_client), "date1");
    m_date1->setFont(yearFont);
    PlaceInTwips(m_date1, 2040, 480, 1095, 420);
    m_label2 = Named(new QLabel(QStringLiteral("End Date"), m_client), "Label2");
    m_label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(m_label2, 2040, 1080, 1575, 495);
    m_date2 = Named(new QLineEdit(NumberText(db.RangeEnd), m_client), "date2");
    m_date2->setFont(yearFont);
    PlaceInTwips(m_date2, 2040, 1440, 1140, 420);

    m_frame2 = Named(new QGroupBox(QStringLiteral("Include the following"), m_client), "Frame2");
    m_frame2->setAutoFillBackground(true);
    QPalette white = m_frame2->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_frame2->setPalette(white);
    PlaceInTwips(m_frame2, 3360, 360, 2175, 2055);
    m_check1 = Named(new QCheckBox(QStringLiteral("Dates"), m_frame2), "Check1");
    PlaceInTwips(m_check1, 360, 360, 1335, 495);
    m_check2 = Named(new QCheckBox(QStringLiteral("Groupings"), m_frame2), "Check2");
    PlaceInTwips(m_check2, 360, 840, 1455, 615);
    m_check3 = Named(new QCheckBox(QStringLiteral("Descriptions"), m_frame2), "Check3");
    PlaceInTwips(m_check3, 360, 1440, 1455, 495);

    m_cmdOK = Named(new QPushButton(QStringLiteral("OK"), m_client), "cmdOK");
    PlaceInTwips(m_cmdOK, 1680, 2640, 975, 495);
    m_cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), m_client), "cmdCancel");
    PlaceInTwips(m_cmdCancel, 3000, 2640, 1095, 495);

    m_text1 = Named(new QPlainTextEdit(m_client), "Text1");
    m_text1->setFont(MappedFont(QStringLiteral("Fixedsys"), 9));
    m_text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Hidden until BuildReport. It is a sibling that FitTextArea places over the whole client
    // area, so once shown and raised it covers the options.
    m_text1->hide();

    m_mnuPrint = Named(menuBar()->addAction(QStringLiteral("&Print")), "mnuPrint");
    m_mnuPrint->setVisible(false);
    menuBar()->setNativeMenuBar(false);
    menuBar()->hide();  // nothing to show in it until there is a report

    setTabOrder(m_optPeople, m_optEvents);
    setTabOrder(m_optEvents, m_date1);
    setTabOrder(m_date1, m_date2);
    setTabOrder(m_date2, m_check1);
    setTabOrder(m_check1, m_check2);
    setTabOrder(m_check2, m_check3);
    setTabOrder(m_check3, m_cmdCancel);
    setTabOrder(m_cmdCancel, m_cmdOK);
    setTabOrder(m_cmdOK, m_text1);

    m_date1->installEventFilter(this);
    m_date2->installEventFilter(this);
    m_client->installEventFilter(this);
    connect(m_cmdOK, &QPushButton::clicked, this, &rpt1::BuildReport);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_mnuPrint, &QAction::triggered, this, &rpt1::PrintReport);

    // FitTextArea sizes the text area to whatever the client area has now; the Resize filter
    // corrects it once the layout settles.
    resize(TwipsToPixels(QSize(kClientWidthTwips, kClientHeightTwips)));
    FitTextArea();
}

void rpt1::LeaveStartDate() {
    m_date1->setText(
        NumberText(ReportStartYear(TextToNumber(m_date1->text()), m_db.RangeStart, m_db.RangeEnd)));
}

void rpt1::LeaveEndDate() {
    // The lower bound comes from the start box as it stands, so leaving the start box first
    // updates the bound used here.
    const double start = TextToNumber(m_date1->text());
    m_date2->setText(
        NumberText(ReportEndYear(TextToNumber(m_date2->text()), start, m_db.RangeEnd)));
}

void rpt1::BuildReport() {
    m_text1->clear();
    // Years are read from the box text again here, so a year typed without leaving its box is used
    // as TextToNumber reads it.
    const double start = TextToNumber(m_date1->text());
    const double end = TextToNumber(m_date2->text());
    const ReportOptions options{.Dates = m_check1->isChecked(),
                                .Groupings = m_check2->isChecked(),
                                .Descriptions = m_check3->isChecked()};
    QString text;
    if (m_optPeople->isChecked()) {
        text = BuildReportText(m_db, RecordKind::People, start, end, options);
    } else if (m_optEvents->isChecked()) {
        text = BuildReportText(m_db, RecordKind::Events, start, end, options);
    }
    // Carriage returns are dropped before display; PrintReport puts them back.
    m_text1->setPlainText(PlainBreaks(std::move(text)));

    m_text1->show();
    m_text1->raise();
    m_mnuPrint->setVisible(true);
    menuBar()->show();
    // Showing the menu bar changes the client area's height. The Resize filter refits the text
    // area when that change lands, and this call fits it to the current size.
    FitTextArea();
}

void rpt1::PrintReport() {
    // The text area holds single line feeds; the printer walks CR LF lines.
    const QString text = CrLfBreaks(m_text1->toPlainText());
    m_ui.RunPrintJob([&text](LinePrinter& printer, UserInterface& ui) {
        // PrintReportText's result counts as success when it is zero or more. text is captured by
        // reference and lives only until PrintReport returns.
        return PrintReportText(text, printer, ui) >= 0;
    });
}

bool rpt1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only focus losses whose reason LeavesBox accepts run the year check.
        if (LeavesBox(static_cast<QFocusEvent*>(event)->reason())) {
            if (watched == m_date1) {
                LeaveStartDate();
            } else if (watched == m_date2) {
                LeaveEndDate();
            }
        }
    } else if (event->type() == QEvent::Resize && watched == m_client) {
        FitTextArea();
    }
    // The event is not consumed here; it goes on to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

// The text area fills the client area from its top-left corner; a window shrunk
// to nothing leaves it as it was.
void rpt1::FitTextArea() {
    const QSize area = m_client->size();
    if (area.width() > 0 && area.height() > 0) {
        m_text1->setGeometry(0, 0, area.width(), area.height());
    }
}
