#pragma once

#include <QDialog>

#include <array>

#include "timeline/Selection.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TimelineDatabase;

// The selection window of a timeline view: which entries of the view's two lists
// may be shown, a span of years and how a record must lie in it. OK applies the
// choice to the data set; Cancel and the window frame change nothing.
class SelectionWindow : public QDialog {
    Q_OBJECT
public:
    SelectionWindow(const QString& name, RecordKind kind, TimelineDatabase& db, QWidget* parent);

    // The choice as the window shows it now.
    SelectionChoice Choice() const;
    // "N of M people match" (or events) for that choice.
    QString MatchText() const;

    // List 0 or 1 of the window: all numbered entries ticked, or none; the
    // "(none)" row of records without a category keeps its tick.
    void CheckAll(int list, bool checked);
    // What leaving the From or To box does: the Date 1 box's number rule, once
    // the user has changed the text.
    void LeaveYearBox(QLineEdit* box);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateCount();

    RecordKind m_kind;
    TimelineDatabase& m_db;
    SelectionChoice m_start;  // what the data set held when the window opened
    std::array<QListWidget*, 2> m_lists{};
    QLineEdit* m_from;
    QLineEdit* m_to;
    std::array<bool, 2> m_typed{};  // From, To: changed by the user
    QRadioButton* m_wholly;
    QRadioButton* m_anyTime;
    QLabel* m_count;
    QPushButton* m_ok = nullptr;
};

// The name is shared with a POSIX function: write "class pselect" where both are seen.
class pselect : public SelectionWindow {
    Q_OBJECT
public:
    explicit pselect(TimelineDatabase& db, QWidget* parent = nullptr);
};

class eselect : public SelectionWindow {
    Q_OBJECT
public:
    explicit eselect(TimelineDatabase& db, QWidget* parent = nullptr);
};
