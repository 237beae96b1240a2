#pragma once

#include <QMainWindow>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TimelineDatabase;
class UserInterface;

// The Report Writer: people or events of a span of years as a column report,
// shown in an editable text area and printed line by line. Reads the data set
// only.
class rpt1 : public QMainWindow {
    Q_OBJECT
public:
    rpt1(TimelineDatabase& db, UserInterface& ui, QWidget* parent = nullptr);

    // The data set the window reports on.
    const TimelineDatabase& Data() const { return m_db; }

    // Leaving a year box: the start year is held within the date range, the end
    // year between the start year and the end of the range.
    void LeaveStartDate();
    void LeaveEndDate();
    // cmdOK: builds the report into the text area, which then covers the options.
    void BuildReport();
    // mnuPrint: prints the text area as it stands, with the user's edits.
    void PrintReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitTextArea();

    TimelineDatabase& m_db;
    UserInterface& m_ui;

    QWidget* m_client = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QRadioButton* m_optPeople = nullptr;
    QRadioButton* m_optEvents = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_date1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_date2 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_check2 = nullptr;
    QCheckBox* m_check3 = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QAction* m_mnuPrint = nullptr;
};
