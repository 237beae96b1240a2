#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/TimelineDatabase.h"
#include "timeline/TimelineText.h"

class DataSetHistory;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTextBlock;
class QTextDocument;
class UserInterface;

// What tells the people view from the events view.
struct TimelineViewTraits {
    RecordKind Kind;
    const char* WindowName;
    const char* Caption;
    const char* NotFoundMessage;
    bool TimelineDatabase::*ChangedFlag;
    int TimelineDatabase::*CurrentIndex;
    WindowGeometry TimelineDatabase::*Geometry;
    bool TimelineDatabase::*Maximized;
    WindowGeometry DefaultGeometry;
    int (TimelineDatabase::*Count)() const;
    int (*AtLine)(const TimelineDatabase&, int);
    void (*ShowEntry)(TimelineDatabase&, UserInterface&, QWidget*, DataSetHistory*);
    std::unique_ptr<QDialog> (*MakeSelection)(TimelineDatabase&, QWidget*);
    bool RebuildAfterSelect;
};

const TimelineViewTraits& PeopleViewTraits();
const TimelineViewTraits& EventsViewTraits();

// Thresholds of the resize rule, in twips of the window's outer size: a window
// this small or smaller keeps its text area and its stored geometry.
inline constexpr int ResizeMinHeightTwips = 650;
inline constexpr int ResizeMinWidthTwips = 60;

// The line of the caret, counted the way a click counts it, on the text with a
// CR LF after every line (offsets count each line break as two characters):
// n = 0 and p = the position of the first CR; while p < caretOffset and n < cap,
// n + 1 and p = the next CR from p + 2 (1-based positions). The lines are read
// from the document itself, so a click costs no copy of a large text.
int LineOfCaret(const QTextDocument& text, qsizetype caretOffset, int cap);

// How long building a view's text runs before its progress box shows (tests
// shorten it).
inline int ViewProgressDelayMs = 500;

// A timeline window: one line of timeline text per selected record in an
// editable fixed-pitch text area; a click opens the record of the caret's line.
// With a history, the view builds its text again at once when the lists or the
// selection change; a change of records only marks the text stale, and the
// next click builds it again. Its entry windows store through the history.
class TimelineView : public QWidget {
    Q_OBJECT
public:
    TimelineView(const TimelineViewTraits& traits, TimelineDatabase& db, UserInterface& ui,
                 QWidget* parent, DataSetHistory* history = nullptr);
    ~TimelineView() override;

    // Builds the text and shows the window.
    void Open();
    // Puts the window at its stored geometry, applies the resize rule and fills
    // the text area with the timeline text, the caret at its start.
    void Build();
    // The window's outer size decides whether the text area follows it and the
    // geometry is stored.
    void ApplyResizeRule();
    // A left click in the text: rebuild if stale, then open the record of the
    // caret's line, or say there is none.
    void Click();

    // The menu commands. OK in the selection window rebuilds every open view
    // (through the history's events; without a history, this view).
    void Select();
    void Stats();
    void Print();
    void Exit();

    // Finding a record by a part of its name (case ignored) among the shown
    // lines: Ctrl+F shows the find bar, F3 and Shift+F3 go to the next and the
    // previous match, Enter in the bar opens the record found as a click does.
    // A match puts the caret at the start of the record's bar and scrolls it
    // into view; no match shows "Not found" in the bar. Returns whether found.
    enum class FindFrom { CaretLine, NextLine, PreviousLine };
    void ShowFindBar();
    bool Find(const QString& text, FindFrom from);
    void FindNext();
    void FindPrevious();
    void OpenFound();
    // Ctrl+G: the bar's year box. Scrolls sideways so that the column of year
    // stands at the left edge, the caret moving along its line.
    void ShowGoToYear();
    void GoToYear(int year);
    QWidget* FindBar() const { return m_findBar; }

    // The record of a line of the text (from 0) as last built, or -1.
    int RecordOfLine(int line) const;
    // The context menu of the text at a viewport point: the text area's own
    // items and the contemporaries of the record of the line there.
    std::unique_ptr<QMenu> ContextMenuAt(QPoint position);
    // Shows who lived at the same time as the record of a line.
    void ShowContemporaries(int line);

    QPlainTextEdit* TextArea() const { return m_text; }
    // The text as the area holds it, lines separated by CR LF.
    QString Text() const;
    // The caret as a character offset in Text(), each line break counting two.
    qsizetype CaretOffset() const;
    void SetCaretOffset(qsizetype offset);
    // Records in the text and selected records when the text was last built.
    int ShownRecords() const { return m_shown; }
    int SelectedRecords() const { return m_selected; }

    // For tests and the benchmark: a smaller text limit, another editor.
    void SetTextLimit(qsizetype limit) { m_limit = limit; }
    // Texts longer than this go into the text area in pieces of this size.
    void SetFillPiece(qsizetype characters) { m_fillPiece = std::max<qsizetype>(characters, 1); }
    void SetEntryWindow(std::function<void()> show) { m_showEntry = std::move(show); }
    // The outer geometry in pixels as the resize rule sees it.
    QRect OuterGeometry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Place();
    // Places the window again at the outer geometry Place() meant, once the
    // window manager's frame is known.
    void PlaceAgainOnceFramed();
    void LayOutChildren();
    QMargins FrameMargins() const;
    void HideFindBar();
    // Marks the line of a record found and the record's name on it.
    void MarkFound(const QTextBlock& block, const QString& name, int barColumn);
    // Scrolls sideways to where the first line's record stands, when the line
    // does not fit in view from its start.
    void ShowFirstRecord();
    // Puts text (lines separated by line feeds) into the text area, showing
    // progress when that takes a while.
    void FillText(const QString& text);
    // Scrolls sideways so that column (from 0) stands at the left edge.
    void ScrollToColumn(int column);
    // Builds the text again if the records changed since, as a click does.
    void RebuildIfStale();

    const TimelineViewTraits& m_traits;
    TimelineDatabase& m_db;
    UserInterface& m_ui;
    DataSetHistory* m_history;
    QMenuBar* m_menu;
    QLabel* m_notice;
    QPlainTextEdit* m_text;
    QWidget* m_findBar;
    QLineEdit* m_findText;
    QLabel* m_findStatus;
    QLineEdit* m_yearText;
    std::vector<int> m_lineRecords;  // the record shown on each line, as built
    std::function<void()> m_showEntry;
    qsizetype m_limit = TimelineTextSafetyLimit;
    qsizetype m_fillPiece = 1 << 20;
    int m_shown = 0;
    int m_selected = 0;
    QRect m_placedAt;       // the outer geometry Place() put the window at
    QMargins m_placedWith;  // the frame it reckoned with
    bool m_awaitingFrame = false;
    // The geometry stored before the last resize, for a resize that turns out
    // to have been the window manager maximizing the window.
    WindowGeometry m_storedBefore;
    bool m_restoring = false;  // on the way back from maximized
};

// The People Timeline window.
class Ptime : public TimelineView {
    Q_OBJECT
public:
    Ptime(TimelineDatabase& db, UserInterface& ui, QWidget* parent = nullptr,
          DataSetHistory* history = nullptr);
};

// The Events Timeline window.
class Etime : public TimelineView {
    Q_OBJECT
public:
    Etime(TimelineDatabase& db, UserInterface& ui, QWidget* parent = nullptr,
          DataSetHistory* history = nullptr);
};

// Where a window stored at geometry (twips, outer size) should stand so that it
// is usable: a size no smaller than a working minimum, wholly inside the
// available area of a screen. fallback is used for what is absurd.
QRect UsableOuterGeometry(const WindowGeometry& geometry, const WindowGeometry& fallback);
