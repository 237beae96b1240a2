#include "PrintTline.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include "core/LinePrinter.h"
#include "core/NumberBox.h"
#include "core/TimelineDatabase.h"
#include "core/UserInterface.h"
#include "printing/Fonts.h"
#include "reports/TimelineChart.h"
#include "ui/common/Twips.h"

namespace {

QFont SansBold(double points) {
    return MappedFont(QStringLiteral("MS Sans Serif"), points, true);
}

template <typename W>
W* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    W* w = new W(parent);
    w->setObjectName(QLatin1StringView(name));
    PlaceInTwips(w, left, top, width, height);
    return w;
}

}  // namespace

PrintTline::PrintTline(const TimelineDatabase& db, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintTline"));
    setWindowTitle(QStringLiteral("Timeline Print"));
    // The client area holds every control, the frame included.
    move(TwipsToPixels(540, 1605, 0, 0).topLeft());
    setFixedSize(TwipsToPixels(QSize(5220, 2895)));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 192, 128));
    setPalette(colours);
    setAutoFillBackground(true);

    m_label1 = Make<QLabel>(this, "Label1", 240, 360, 2775, 375);
    m_label1->setText(QStringLiteral("Number of years / line"));
    m_label1->setFont(SansBold(12));
    m_text1 = Make<QLineEdit>(this, "Text1", 3000, 240, 1455, 555);
    m_text1->setText(QStringLiteral("80"));
    m_text1->setFont(SansBold(18));
    m_text1->installEventFilter(this);

    m_frame1 = Make<QGroupBox>(this, "Frame1", 240, 960, 3255, 1815);
    m_frame1->setTitle(QStringLiteral(" "));
    m_label2 = Make<QLabel>(m_frame1, "Label2", 240, 480, 1335, 375);
    m_label2->setText(QStringLiteral("Start Year"));
    m_label2->setFont(SansBold(12));
    m_text4 = Make<QLineEdit>(m_frame1, "Text4", 1800, 360, 975, 495);
    m_text4->setText(QString::number(db.RangeStart));
    m_text4->setFont(SansBold(12));
    m_label3 = Make<QLabel>(m_frame1, "Label3", 240, 1080, 1215, 495);
    m_label3->setText(QStringLiteral("End Year"));
    m_label3->setFont(SansBold(12));
    m_text5 = Make<QLineEdit>(m_frame1, "Text5", 1800, 1080, 975, 495);
    m_text5->setText(QString::number(db.RangeEnd));
    m_text5->setFont(SansBold(12));

    m_ok = Make<QPushButton>(this, "cmdOK", 3840, 1080, 1215, 615);
    m_ok->setText(QStringLiteral("OK"));
    m_ok->setAutoDefault(false);
    m_cancel = Make<QPushButton>(this, "cmdCancel", 3840, 2040, 1215, 615);
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &PrintTline::OK);
    connect(m_cancel, &QPushButton::clicked, this, &PrintTline::Cancel);

    setTabOrder(m_text1, m_text4);
    setTabOrder(m_text4, m_text5);
    setTabOrder(m_text5, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_text1->setFocus();
}

void PrintTline::LeaveText1() {
    m_text1->setText(YearsPerLineText(m_text1->text()));
}

void PrintTline::OK() {
    LeaveText1();
    accept();
}

void PrintTline::Cancel() {
    LeaveText1();
    m_text1->setText(QStringLiteral("0"));
    QDialog::reject();
}

// Closing through the window frame keeps the texts as they stand, the years per
// line brought into 10 .. 300 as leaving the field would.
void PrintTline::reject() {
    LeaveText1();
    QDialog::reject();
}

void PrintTline::done(int result) {
    m_options = {m_text1->text(), m_text4->text(), m_text5->text()};
    QDialog::done(result);
}

bool PrintTline::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text1 && event->type() == QEvent::FocusOut && isVisible() &&
        LeavesBox(static_cast<QFocusEvent*>(event)->reason())) {
        LeaveText1();
    }
    return QDialog::eventFilter(watched, event);
}

void PrintTline::keyPressEvent(QKeyEvent* event) {
    // Escape is the Cancel button, Enter the OK button.
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OK();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// The chart job that shows its progress while the whole of it prints; the
// preview's pages come quickly enough to need none.
class ChartJobWithProgress : public ChartPrintJob {
public:
    ChartJobWithProgress(std::unique_ptr<PlanLines> lines, const TimelineDatabase& db,
                         int yearsPerLine, const QString& note, QWidget* parent)
        : ChartPrintJob(std::move(lines), yearsPerLine, db.RangeStart, db.RangeEnd, note),
          m_parent(parent) {}

    bool Print(LinePrinter& printer, UserInterface& ui) override {
        // Modal for the whole program: while the job runs no window may close,
        // reload or edit what is being printed, and no Print starts again.
        QProgressDialog progress(QStringLiteral("Printing the timeline chart ..."),
                                 QStringLiteral("Cancel"), 0, 1000, m_parent);
        progress.setWindowTitle(QStringLiteral("Timeline Print"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(ChartProgressDelayMs);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        // Escape closes the box as a rejection; it must cancel the job, not hide the box.
        QObject::connect(&progress, &QDialog::rejected, &progress, &QProgressDialog::cancel);
        SetProgress([&progress](long long done, long long total) {
            progress.setValue(total > 0 ? static_cast<int>(done * 999 / total) : 999);
            return !progress.wasCanceled();
        });
        const bool printed = ChartPrintJob::Print(printer, ui);
        SetProgress({});
        progress.close();
        return printed;  // a failure has been shown; a cancel needs no word
    }

private:
    QWidget* m_parent;
};

}  // namespace

void PrintTimeline(std::unique_ptr<PlanLines> lines, const TimelineDatabase& db, UserInterface& ui,
                   QWidget* parent, const QString& note) {
    ChartOptionTexts chosen;
    {
        PrintTline options(db, parent);
        options.exec();
        chosen = options.Options();
    }
    const int yearsPerLine = YearsPerLine(chosen.YearsPerLine);
    if (yearsPerLine < MinYearsPerLine) {
        return;  // cancelled: no print job at all
    }
    ChartJobWithProgress job(std::move(lines), db, yearsPerLine, note, parent);
    ui.RunPagedPrintJob(job);
}
