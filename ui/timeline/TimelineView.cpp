#include "TimelineView.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "PrintTline.h"
#include "SelectionWindows.h"
#include "core/DataSetEvents.h"
#include "core/NumberBox.h"
#include "core/TextColumns.h"
#include "core/UserInterface.h"
#include "printing/Fonts.h"
#include "reports/TimelineChart.h"
#include "ui/common/DataSetHistory.h"
#include "ui/common/ScreenPlacement.h"
#include "ui/common/Twips.h"
#include "ui/entry/ContemporariesWindow.h"
#include "ui/entry/EntryWindows.h"

namespace {

// Frame margins of the last view the window manager decorated: a view placed
// before it is shown uses them to turn the stored outer size into a client size.
QMargins g_knownFrameMargins;

std::unique_ptr<QDialog> MakePeopleSelection(TimelineDatabase& db, QWidget* parent) {
    return std::make_unique<class pselect>(db, parent);
}

std::unique_ptr<QDialog> MakeEventsSelection(TimelineDatabase& db, QWidget* parent) {
    return std::make_unique<class eselect>(db, parent);
}

// Where the bar of a record's line starts: the marker after the indent and the
// first year's field (the "*" of a record of one year).
int BarColumn(int year1, int rangeStart) {
    const int indent = std::max(1, year1 - rangeStart - 7);
    return indent + static_cast<int>(std::max<qsizetype>(5, SignForm(year1).size())) + 1;
}

template <typename Record>
std::vector<int> LineRecords(const std::vector<Record>& records, int shown) {
    std::vector<int> lines;
    lines.reserve(static_cast<size_t>(shown));
    for (size_t i = 0; i < records.size() && static_cast<int>(lines.size()) < shown; ++i) {
        if (records[i].Selected) {
            lines.push_back(static_cast<int>(i));
        }
    }
    return lines;
}

}  // namespace

const TimelineViewTraits& PeopleViewTraits() {
    static const TimelineViewTraits traits{
        RecordKind::People,
        "Ptime",
        "People Timeline",
        "ERROR: no person found at ",
        &TimelineDatabase::PeopleChanged,
        &TimelineDatabase::CurrentPerson,
        &TimelineDatabase::PeopleViewGeometry,
        &TimelineDatabase::PeopleViewMaximized,
        DefaultPeopleViewGeometry,
        &TimelineDatabase::PeopleCount,
        &PersonAtLine,
        &ShowPeopleEntry,
        &MakePeopleSelection,
        false,
    };
    return traits;
}

const TimelineViewTraits& EventsViewTraits() {
    static const TimelineViewTraits traits{
        RecordKind::Events,
        "Etime",
        "Events Timeline",
        "ERROR: No event found at  ",
        &TimelineDatabase::EventsChanged,
        &TimelineDatabase::CurrentEvent,
        &TimelineDatabase::EventsViewGeometry,
        &TimelineDatabase::EventsViewMaximized,
        DefaultEventsViewGeometry,
        &TimelineDatabase::EventCount,
        &EventAtLine,
        &ShowEventsEntry,
        &MakeEventsSelection,
        true,
    };
    return traits;
}

int LineOfCaret(const QTextDocument& text, qsizetype caretOffset, int cap) {
    // A line of length L starting at 0-based offset s has its CR at the 1-based
    // position s + L + 1, and the next line starts two characters on. The last
    // line's CR is the one appended, so every line has one.
    QTextBlock block = text.firstBlock();
    qsizetype lineStart = 0;
    auto crOf = [&block, &lineStart]() -> qsizetype {
        return block.isValid() ? lineStart + block.length() : 0;
    };
    int n = 0;
    qsizetype p = crOf();
    while (p < caretOffset && n < cap) {
        ++n;
        if (block.isValid()) {
            lineStart = p + 1;
            block = block.next();
        }
        p = crOf();
    }
    return n;
}

QRect UsableOuterGeometry(const WindowGeometry& geometry, const WindowGeometry& fallback) {
    QRect outer = TwipsToPixels(geometry.Left, geometry.Top, geometry.Width, geometry.Height);
    const QRect usual = TwipsToPixels(fallback.Left, fallback.Top, fallback.Width, fallback.Height);
    const QSize minimum(TwipsToPixelsX(3000), TwipsToPixelsY(1500));
    if (outer.width() <= 0 || outer.height() <= 0) {
        outer.setSize(usual.size());
    }
    outer.setSize(outer.size().expandedTo(minimum));

    // A place on no screen at all (another monitor, or numbers gone wrong) gives
    // way to the usual one; a window partly off its screen is brought onto it.
    bool onAScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        onAScreen = onAScreen || screen->availableGeometry().intersects(outer);
    }
    if (!onAScreen) {
        outer.moveTopLeft(usual.topLeft());
    }
    return InsideAvailableArea(outer);
}

TimelineView::TimelineView(const TimelineViewTraits& traits, TimelineDatabase& db,
                           UserInterface& ui, QWidget* parent, DataSetHistory* history)
    : QWidget(parent, Qt::Window), m_traits(traits), m_db(db), m_ui(ui), m_history(history) {
    setObjectName(QLatin1StringView(traits.WindowName));
    setWindowTitle(QLatin1StringView(traits.Caption));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("textPTL"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setFont(MappedFont(QStringLiteral("Courier"), 9.75, true));
    m_text->viewport()->installEventFilter(this);

    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("menuBar"));
    m_menu->setNativeMenuBar(false);
    struct Command {
        const char* name;
        const char* caption;
        void (TimelineView::*run)();
    };
    for (const Command& c : {Command{"mnuselect", "&Select", &TimelineView::Select},
                             Command{"mnuStats", "S&tats", &TimelineView::Stats},
                             Command{"mnuPrint", "&Print", &TimelineView::Print},
                             Command{"mnuExit", "E&xit", &TimelineView::Exit}}) {
        QAction* action = m_menu->addAction(QLatin1StringView(c.caption));
        action->setObjectName(QLatin1StringView(c.name));
        connect(action, &QAction::triggered, this, [this, run = c.run] { (this->*run)(); });
    }

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("Notice"));
    m_notice->setWordWrap(false);
    m_notice->setMargin(3);
    m_notice->hide();

    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("FindBar"));
    auto* bar = new QHBoxLayout(m_findBar);
    bar->setContentsMargins(4, 2, 4, 2);
    m_findText = new QLineEdit(m_findBar);
    m_findText->setObjectName(QStringLiteral("TextFind"));
    m_findText->setPlaceholderText(QStringLiteral("part of a name"));
    m_findStatus = new QLabel(m_findBar);
    m_findStatus->setObjectName(QStringLiteral("LabelFound"));
    m_findStatus->setTextFormat(Qt::PlainText);
    m_yearText = new QLineEdit(m_findBar);
    m_yearText->setObjectName(QStringLiteral("TextYear"));
    m_yearText->setMaximumWidth(m_yearText->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 9);
    auto* next = new QPushButton(QStringLiteral("Next"), m_findBar);
    next->setObjectName(QStringLiteral("cmdFindNext"));
    auto* previous = new QPushButton(QStringLiteral("Previous"), m_findBar);
    previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    for (QPushButton* button : {next, previous}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto* findLabel = new QLabel(QStringLiteral("Find"), m_findBar);
    findLabel->setBuddy(m_findText);
    auto* yearLabel = new QLabel(QStringLiteral("Go to year"), m_findBar);
    yearLabel->setBuddy(m_yearText);
    bar->addWidget(findLabel);
    bar->addWidget(m_findText, 1);
    bar->addWidget(next);
    bar->addWidget(previous);
    bar->addWidget(m_findStatus);
    bar->addSpacing(12);
    bar->addWidget(yearLabel);
    bar->addWidget(m_yearText);
    m_findBar->hide();
    connect(m_findText, &QLineEdit::textEdited, this,
            [this](const QString& text) { Find(text, FindFrom::CaretLine); });
    connect(m_findText, &QLineEdit::returnPressed, this, &TimelineView::OpenFound);
    connect(next, &QPushButton::clicked, this, &TimelineView::FindNext);
    connect(previous, &QPushButton::clicked, this, &TimelineView::FindPrevious);
    connect(m_yearText, &QLineEdit::returnPressed, this, [this] {
        GoToYear(StoredYear(m_yearText->text()));
        m_text->setFocus();
    });
    auto* close = new QAction(m_findBar);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QAction::triggered, this, &TimelineView::HideFindBar);
    m_findBar->addAction(close);

    struct Key {
        QKeySequence keys;
        void (TimelineView::*run)();
    };
    for (const Key& k : {Key{QKeySequence(Qt::CTRL | Qt::Key_F), &TimelineView::ShowFindBar},
                         Key{QKeySequence(Qt::Key_F3), &TimelineView::FindNext},
                         Key{QKeySequence(Qt::SHIFT | Qt::Key_F3), &TimelineView::FindPrevious},
                         Key{QKeySequence(Qt::CTRL | Qt::Key_G), &TimelineView::ShowGoToYear}}) {
        auto* action = new QAction(this);
        action->setShortcut(k.keys);
        connect(action, &QAction::triggered, this, [this, run = k.run] { (this->*run)(); });
        addAction(action);
    }

    m_showEntry = [this] { m_traits.ShowEntry(m_db, m_ui, this, m_history); };
    if (m_history) {
        connect(&m_history->Events(), &DataSetEvents::Changed, this, [this](DataSetParts parts) {
            if (isVisible() &&
                (parts & (DataSetPart::Lists | DataSetPart::Selection | DataSetPart::Replaced))) {
                Build();
                m_db.*(m_traits.ChangedFlag) = false;
            }
        });
    }
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        ContextMenuAt(position)->exec(m_text->viewport()->mapToGlobal(position));
    });
    m_text->setFocus();
}

TimelineView::~TimelineView() = default;

void TimelineView::Open() {
    Build();
    show();
    m_text->setFocus();
}

QMargins TimelineView::FrameMargins() const {
    if (isVisible()) {
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        const QMargins actual(client.left() - frame.left(), client.top() - frame.top(),
                              frame.right() - client.right(), frame.bottom() - client.bottom());
        if (!actual.isNull()) {
            g_knownFrameMargins = actual;
        }
        return actual;
    }
    return g_knownFrameMargins;
}

QRect TimelineView::OuterGeometry() const {
    if (isVisible() && (!m_awaitingFrame || frameGeometry() != geometry())) {
        return frameGeometry();
    }
    // Not framed yet: pos() stands for the frame's corner, and the frame is the
    // one the window was placed for.
    return QRect(pos(), size().grownBy(isVisible() ? m_placedWith : FrameMargins()));
}

namespace {

// How long a window manager may take to bring a view back from maximized.
constexpr int RestoreSettleMs = 1000;

bool FillsTheScreen(const QWidget* window) {
    return (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

}  // namespace

void TimelineView::Place() {
    if (isVisible() && FillsTheScreen(this)) {
        // A maximized view stays maximized; the window manager keeps its normal
        // geometry, which is the one stored.
        return;
    }
    m_placedAt = UsableOuterGeometry(m_db.*(m_traits.Geometry), m_traits.DefaultGeometry);
    m_placedWith = FrameMargins();
    // The frame's real size is known only once the window manager has framed
    // the shown window; until then the window is placed again when it comes.
    m_awaitingFrame = !isVisible() || m_placedWith.isNull();
    move(m_placedAt.topLeft());
    resize(m_placedAt.size().shrunkBy(m_placedWith));
    if (!isVisible() && m_db.*(m_traits.Maximized)) {
        // Shown maximized over the normal geometry just set.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TimelineView::PlaceAgainOnceFramed() {
    if (!m_awaitingFrame || !isVisible() || FrameMargins().isNull()) {
        return;
    }
    m_awaitingFrame = false;
    if (frameGeometry() != m_placedAt) {
        Place();
    }
}

void TimelineView::LayOutChildren() {
    const int w = width();
    int y = 0;
    const int menuHeight = m_menu->sizeHint().height();
    m_menu->setGeometry(0, 0, w, menuHeight);
    y += menuHeight;
    if (!m_notice->isHidden()) {
        const int noticeHeight = m_notice->sizeHint().height();
        m_notice->setGeometry(0, y, w, noticeHeight);
        y += noticeHeight;
    }
    if (!m_findBar->isHidden()) {
        const int barHeight = m_findBar->sizeHint().height();
        m_findBar->setGeometry(0, y, w, barHeight);
        y += barHeight;
    }
    m_text->setGeometry(0, y, w, std::max(height() - y, 0));
}

void TimelineView::ApplyResizeRule() {
    if (isVisible() && FillsTheScreen(this)) {
        // The stored geometry stays that of the normal window.
        LayOutChildren();
        return;
    }
    if (isMinimized()) {
        return;
    }
    const QRect outer = OuterGeometry();
    if (m_restoring) {
        // On its way back from maximized the window passes through sizes and
        // places that are neither; the normal geometry stays stored meanwhile.
        LayOutChildren();
        const WindowGeometry& stored = m_db.*(m_traits.Geometry);
        m_restoring = outer != TwipsToPixels(stored.Left, stored.Top, stored.Width, stored.Height);
        return;
    }
    const int width = PixelsToTwipsX(outer.width());
    const int height = PixelsToTwipsY(outer.height());
    if (height > ResizeMinHeightTwips && width > ResizeMinWidthTwips) {
        // The text area fills the window below its menu bar.
        LayOutChildren();
        const WindowGeometry now{PixelsToTwipsX(outer.left()), PixelsToTwipsY(outer.top()), width,
                                 height};
        if (now != m_db.*(m_traits.Geometry)) {
            m_storedBefore = m_db.*(m_traits.Geometry);
            m_db.*(m_traits.Geometry) = now;
        }
    }
}

void TimelineView::Build() {
    Place();
    ApplyResizeRule();
    // One replacement of the whole text, with painting held back meanwhile.
    m_text->setUpdatesEnabled(false);
    TimelineText built = BuildTimelineText(m_db, m_traits.Kind, m_limit);
    // The text area keeps lines apart with plain line feeds; converting in place
    // spares a second copy of a text that may run to millions of characters.
    DropCarriageReturns(built.Text);
    FillText(built.Text);
    m_text->moveCursor(QTextCursor::Start);
    m_text->setExtraSelections({});
    m_shown = built.Shown;
    m_selected = built.Selected;
    m_lineRecords = m_traits.Kind == RecordKind::People ? LineRecords(m_db.People, m_shown)
                                                        : LineRecords(m_db.Events, m_shown);
    const bool cut = built.Shown < built.Selected;
    if (cut) {
        m_notice->setText(QStringLiteral("Showing %1 of %2 selected records: the text of the rest "
                                         "would be too long for this window.")
                              .arg(built.Shown)
                              .arg(built.Selected));
    }
    if (cut != !m_notice->isHidden()) {
        m_notice->setVisible(cut);
        LayOutChildren();
    }
    m_text->setUpdatesEnabled(true);
    ShowFirstRecord();
}

void TimelineView::FillText(const QString& text) {
    if (text.size() <= m_fillPiece) {
        m_text->setPlainText(text);
        return;
    }
    // A long text goes in piece by piece, with a progress box between the
    // pieces once the whole looks like taking longer than a moment. Nothing may
    // be done meanwhile: the box is modal and cannot be cancelled.
    QProgressDialog progress(
        QStringLiteral("Building the %1 ...").arg(QLatin1StringView(m_traits.Caption)), QString(),
        0, 1000, this);
    progress.setWindowTitle(QLatin1StringView(m_traits.Caption));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(ViewProgressDelayMs);
    progress.setAutoClose(false);
    progress.setValue(0);
    m_text->clear();
    QTextDocument* document = m_text->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(m_fillPiece, text.size() - at);
        if (text.at(at + length - 1) == u'\r' && at + length < text.size()) {
            // A CR LF left in a name is one line break, as in a text put in at one go.
            ++length;
        }
        end.insertText(QStringView(text).sliced(at, length).toString());
        at += length;
        progress.setValue(static_cast<int>(at * 1000 / text.size()));
    }
    document->setUndoRedoEnabled(undo);
    progress.close();
}

void TimelineView::ShowFirstRecord() {
    // The caret stays at the start of the text, where a click after an edit
    // expects it; only the view moves, to where the first line's record stands.
    const QTextBlock first = m_text->document()->firstBlock();
    const QString line = first.text();
    qsizetype start = 0;
    while (start < line.size() && line.at(start) == QLatin1Char(' ')) {
        ++start;
    }
    // Laying the line out now gives the scroll bar its range before the window is painted.
    m_text->document()->documentLayout()->blockBoundingRect(first);
    const qreal advance = QFontMetricsF(m_text->font()).horizontalAdvance(QLatin1Char('x'));
    const qreal margin = m_text->document()->documentMargin();
    const bool fits =
        margin + static_cast<qreal>(line.size()) * advance <= m_text->viewport()->width();
    ScrollToColumn(
        start == line.size() || fits ? 0 : static_cast<int>(std::max<qsizetype>(start - 2, 0)));
}

void TimelineView::ScrollToColumn(int column) {
    const qreal advance = QFontMetricsF(m_text->font()).horizontalAdvance(QLatin1Char('x'));
    // Column 0 keeps the margin before it in view, as the text starts out.
    m_text->horizontalScrollBar()->setValue(
        column == 0 ? 0
                    : static_cast<int>(
                          std::lround(m_text->document()->documentMargin() + column * advance)));
}

QString TimelineView::Text() const {
    QString text = m_text->toPlainText();
    AddCarriageReturns(text);
    return text;
}

qsizetype TimelineView::CaretOffset() const {
    const QTextCursor cursor = m_text->textCursor();
    // Every line break before the caret is a CR LF pair in the text.
    return cursor.position() + cursor.blockNumber();
}

void TimelineView::SetCaretOffset(qsizetype offset) {
    QTextCursor cursor(m_text->document());
    qsizetype lineStart = 0;
    for (QTextBlock block = m_text->document()->firstBlock(); block.isValid();
         block = block.next()) {
        const qsizetype length = block.length() - 1;
        if (offset <= lineStart + length || !block.next().isValid()) {
            cursor.setPosition(block.position() + static_cast<int>(std::clamp<qsizetype>(
                                                      offset - lineStart, 0, length)));
            break;
        }
        lineStart += length + 2;
    }
    m_text->setTextCursor(cursor);
}

void TimelineView::RebuildIfStale() {
    bool& changed = m_db.*(m_traits.ChangedFlag);
    if (changed) {
        Build();
        changed = false;
    }
}

void TimelineView::Click() {
    RebuildIfStale();
    const qsizetype caret = CaretOffset();
    const int count = (m_db.*(m_traits.Count))();
    const int index = m_traits.AtLine(m_db, LineOfCaret(*m_text->document(), caret, count));
    if (index >= count) {
        m_ui.ShowMessage(QLatin1StringView(m_traits.NotFoundMessage) + PlainForm(caret));
        return;
    }
    m_db.*(m_traits.CurrentIndex) = index;
    m_showEntry();
}

int TimelineView::RecordOfLine(int line) const {
    const int count = (m_db.*(m_traits.Count))();
    if (line < 0 || line >= static_cast<int>(m_lineRecords.size())) {
        return -1;
    }
    const int record = m_lineRecords[static_cast<size_t>(line)];
    return record < count ? record : -1;
}

std::unique_ptr<QMenu> TimelineView::ContextMenuAt(QPoint position) {
    std::unique_ptr<QMenu> menu(m_text->createStandardContextMenu(position));
    RebuildIfStale();
    // Below the last line stands no record, as for a click.
    QTextCursor end(m_text->document());
    end.movePosition(QTextCursor::End);
    const int line = position.y() <= m_text->cursorRect(end).bottom()
                         ? m_text->cursorForPosition(position).blockNumber()
                         : -1;
    const int record = RecordOfLine(line);
    menu->addSeparator();
    QAction* item = menu->addAction(QStringLiteral("Contemporaries\u2026"));
    item->setObjectName(QStringLiteral("mnuContemporaries"));
    if (record < 0) {
        item->setEnabled(false);
        return menu;
    }
    const QString& name = m_traits.Kind == RecordKind::People
                              ? m_db.People[static_cast<size_t>(record)].Name
                              : m_db.Events[static_cast<size_t>(record)].Name;
    // An ampersand in a name is text, not a mnemonic.
    item->setText(QStringLiteral("Contemporaries of %1\u2026")
                      .arg(QString(name).replace(u'&', QStringLiteral("&&"))));
    connect(item, &QAction::triggered, this, [this, line] { ShowContemporaries(line); });
    return menu;
}

void TimelineView::ShowContemporaries(int line) {
    const int record = RecordOfLine(line);
    if (record >= 0) {
        ::ShowContemporaries(m_db, m_ui, m_traits.Kind, record, this, m_history);
    }
}

void TimelineView::Select() {
    const std::unique_ptr<QDialog> selection = m_traits.MakeSelection(m_db, this);
    if (selection->exec() == QDialog::Accepted) {
        if (m_history) {
            m_history->Events().Announce(DataSetPart::Selection);
        } else {
            Build();
        }
    } else if (m_traits.RebuildAfterSelect) {
        Build();
    }
}

void TimelineView::ShowFindBar() {
    if (m_findBar->isHidden()) {
        m_findBar->show();
        LayOutChildren();
    }
    m_findText->setFocus();
    m_findText->selectAll();
}

void TimelineView::ShowGoToYear() {
    ShowFindBar();
    m_yearText->setFocus();
    m_yearText->selectAll();
}

void TimelineView::HideFindBar() {
    m_findBar->hide();
    LayOutChildren();
    m_text->setFocus();
}

bool TimelineView::Find(const QString& text, FindFrom from) {
    RebuildIfStale();
    m_findStatus->clear();
    if (text.isEmpty()) {
        return false;
    }
    // Lines the user typed below the records show none.
    const int lines =
        std::min(static_cast<int>(m_lineRecords.size()), m_text->document()->blockCount());
    if (lines == 0) {
        m_findStatus->setText(QStringLiteral("Not found"));
        return false;
    }
    const int caretLine = std::min(m_text->textCursor().blockNumber(), lines - 1);
    const int step = from == FindFrom::PreviousLine ? -1 : 1;
    const int first = from == FindFrom::CaretLine ? caretLine : caretLine + step;
    for (int k = 0; k < lines; ++k) {
        const int line = ((first + step * k) % lines + lines) % lines;
        const size_t index = static_cast<size_t>(m_lineRecords[static_cast<size_t>(line)]);
        const bool people = m_traits.Kind == RecordKind::People;
        if (index >= (people ? m_db.People.size() : m_db.Events.size())) {
            continue;
        }
        const QString& name = people ? m_db.People[index].Name : m_db.Events[index].Name;
        if (!name.contains(text, Qt::CaseInsensitive)) {
            continue;
        }
        const int year1 = people ? m_db.People[index].Year1 : m_db.Events[index].Year1;
        const QTextBlock block = m_text->document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        // The end of the line first, then the bar's start: as much of the bar
        // as fits stands in view, its start always.
        cursor.movePosition(QTextCursor::EndOfBlock);
        m_text->setTextCursor(cursor);
        cursor.setPosition(block.position() +
                           std::min(BarColumn(year1, m_db.RangeStart), block.length() - 1));
        m_text->setTextCursor(cursor);
        m_text->ensureCursorVisible();
        MarkFound(block, name, BarColumn(year1, m_db.RangeStart));
        return true;
    }
    m_text->setExtraSelections({});
    m_findStatus->setText(QStringLiteral("Not found"));
    return false;
}

void TimelineView::MarkFound(const QTextBlock& block, const QString& name, int barColumn) {
    // The line in a light shade of the selection colour, its name in the full one.
    QTextEdit::ExtraSelection line;
    line.cursor = QTextCursor(block);
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(60);
    line.format.setBackground(shade);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    QList<QTextEdit::ExtraSelection> marks{line};
    const qsizetype at =
        block.text().indexOf(name, std::min<qsizetype>(barColumn, block.length() - 1));
    if (!name.isEmpty() && at >= 0) {
        QTextEdit::ExtraSelection found;
        found.cursor = QTextCursor(block);
        found.cursor.setPosition(block.position() + static_cast<int>(at));
        found.cursor.setPosition(block.position() + static_cast<int>(at + name.size()),
                                 QTextCursor::KeepAnchor);
        found.format.setBackground(palette().color(QPalette::Highlight));
        found.format.setForeground(palette().color(QPalette::HighlightedText));
        marks.append(found);
    }
    m_text->setExtraSelections(marks);
}

void TimelineView::FindNext() {
    if (m_findText->text().isEmpty()) {
        ShowFindBar();
        return;
    }
    Find(m_findText->text(), FindFrom::NextLine);
}

void TimelineView::FindPrevious() {
    if (m_findText->text().isEmpty()) {
        ShowFindBar();
        return;
    }
    Find(m_findText->text(), FindFrom::PreviousLine);
}

void TimelineView::OpenFound() {
    bool& changed = m_db.*(m_traits.ChangedFlag);
    if (changed) {
        // The rebuilt text starts at its first line: find the name again.
        RebuildIfStale();
        if (!Find(m_findText->text(), FindFrom::CaretLine)) {
            return;
        }
    }
    Click();
}

void TimelineView::GoToYear(int year) {
    const int column = std::max(0, year - m_db.RangeStart - 1);
    QTextCursor cursor = m_text->textCursor();
    cursor.setPosition(cursor.block().position() + std::min(column, cursor.block().length() - 1));
    m_text->setTextCursor(cursor);
    ScrollToColumn(column);
}

void TimelineView::Stats() {
    m_ui.ShowStatistics(m_db);
}

void TimelineView::Print() {
    // Cancel in the printer dialog ends the command: nothing is printed.
    if (!m_ui.ChoosePrinter()) {
        return;
    }
    // The text as it stands, then the lines of the records it had no room for.
    PrintTimeline(
        TextThenLines(Text(), m_shown < m_selected ? TimelinePlanLines(m_db, m_traits.Kind, m_shown)
                                                   : nullptr),
        m_db, m_ui, this);
}

void TimelineView::Exit() {
    close();
}

bool TimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Below the last line stands no record, whatever a rebuild does to the caret.
        QTextCursor end(m_text->document());
        end.movePosition(QTextCursor::End);
        if (static_cast<QMouseEvent*>(event)->position().y() <= m_text->cursorRect(end).bottom()) {
            Click();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TimelineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceAgainOnceFramed();
    ApplyResizeRule();
}

void TimelineView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isVisible() || isMinimized()) {
        return;
    }
    bool& maximized = m_db.*(m_traits.Maximized);
    const bool fills = FillsTheScreen(this);
    if (fills && !maximized) {
        // A window manager may hand the window its maximized size before it says
        // so: that size was stored as the normal one, and is taken back.
        const QRect outer = frameGeometry();
        const WindowGeometry& stored = m_db.*(m_traits.Geometry);
        if (stored.Width == PixelsToTwipsX(outer.width()) &&
            stored.Height == PixelsToTwipsY(outer.height()) && m_storedBefore.Width > 0) {
            m_db.*(m_traits.Geometry) = m_storedBefore;
        }
    }
    if (maximized && !fills) {
        m_restoring = true;
        // A window manager that puts the window somewhere else than asked has
        // the last word: what the window then measures is stored.
        QTimer::singleShot(RestoreSettleMs, this, [this] {
            if (m_restoring) {
                m_restoring = false;
                ApplyResizeRule();
            }
        });
    }
    maximized = fills;
    ApplyResizeRule();
}

void TimelineView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_restoring) {
        ApplyResizeRule();  // only says whether the window is back where it was
    }
    // A window manager frames a window some time after it is mapped, and the
    // window moves into the frame then.
    PlaceAgainOnceFramed();
}

void TimelineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &TimelineView::PlaceAgainOnceFramed);
}

Ptime::Ptime(TimelineDatabase& db, UserInterface& ui, QWidget* parent, DataSetHistory* history)
    : TimelineView(PeopleViewTraits(), db, ui, parent, history) {}

Etime::Etime(TimelineDatabase& db, UserInterface& ui, QWidget* parent, DataSetHistory* history)
    : TimelineView(EventsViewTraits(), db, ui, parent, history) {}
