#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PlanLines;
class TimelineDatabase;
class UserInterface;

// The texts of the Timeline Print window as it closed: years per line, start
// year and end year. Only the years per line decide how a chart prints.
struct ChartOptionTexts {
    QString YearsPerLine;
    QString StartYear;
    QString EndYear;
};

// The Timeline Print options window: how many years each printed line holds.
class PrintTline : public QDialog {
    Q_OBJECT
public:
    PrintTline(const TimelineDatabase& db, QWidget* parent = nullptr);

    // The buttons, for the window and for tests.
    void OK();
    void Cancel();
    // What leaving the years-per-line field does: keeps its number, 10 .. 300.
    void LeaveText1();

    void done(int result) override;
    void reject() override;

    // The texts as the window closed; empty while it is open.
    const ChartOptionTexts& Options() const { return m_options; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_label1;
    QLineEdit* m_text1;
    QGroupBox* m_frame1;
    QLabel* m_label2;
    QLineEdit* m_text4;
    QLabel* m_label3;
    QLineEdit* m_text5;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    ChartOptionTexts m_options;
};

// How long a chart job runs before its progress box shows (tests shorten it).
inline int ChartProgressDelayMs = 500;

// The Print command after the printer dialog: asks for the options, then prints
// the lines as a chart on the chosen printer, showing progress on a big job;
// Cancel or Escape in the progress box gives the job up. Cancel in the options
// window prints nothing. note goes to the foot of every page.
void PrintTimeline(std::unique_ptr<PlanLines> lines, const TimelineDatabase& db, UserInterface& ui,
                   QWidget* parent, const QString& note = {});
