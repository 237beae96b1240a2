#include "TimelineView.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

#include "PrintTline.h"
#include "SelectionWindows.h"
#include "core/TextColumns.h"
#include "core/UserInterface.h"
#include "printing/Fonts.h"
#include "ui/common/Twips.h"
#include "ui/entry/EntryWindows.h"

namespace {

// Frame margins of the last view the window manager decorated: a view placed
// before it is shown uses them to turn the stored outer size into a client size.
QMargins g_knownFrameMargins;

std::unique_ptr<QDialog> MakePeopleSelection(QWidget* parent) {
    return std::make_unique<class pselect>(parent);
}

std::unique_ptr<QDialog> MakeEventsSelection(QWidget* parent) {
    return std::make_unique<class eselect>(parent);
}

}  // namespace

const TimelineViewTraits& PeopleViewTraits() {
    static const TimelineViewTraits traits{
        TimelineKind::People,
        "Ptime",
        "People Timeline",
        "ERROR: no person found at ",
        &TimelineDatabase::PeopleChanged,
        &TimelineDatabase::CurrentPerson,
        &TimelineDatabase::PeopleViewGeometry,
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
        TimelineKind::Events,
        "Etime",
        "Events Timeline",
        "ERROR: No event found at  ",
        &TimelineDatabase::EventsChanged,
        &TimelineDatabase::CurrentEvent,
        &TimelineDatabase::EventsViewGeometry,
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

    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        return outer;
    }
    // The window can be grabbed and moved while a good part of its title strip
    // is on a screen.
    const QSize grip(std::min(outer.width(), TwipsToPixelsX(900)), TwipsToPixelsY(150));
    QScreen* target = nullptr;
    for (QScreen* screen : screens) {
        const QRect strip(outer.topLeft(), QSize(outer.width(), TwipsToPixelsY(450)));
        const QRect visible = screen->availableGeometry().intersected(strip);
        if (visible.width() >= grip.width() && visible.height() >= grip.height()) {
            target = screen;
            break;
        }
    }
    const bool reachable = target != nullptr;
    if (!target) {
        target = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen() : screens[0];
        outer.moveTopLeft(usual.topLeft());
    }
    const QRect available = target->availableGeometry();
    outer.setSize(
        outer.size().boundedTo(available.size()).expandedTo(minimum.boundedTo(available.size())));
    if (!reachable) {
        outer.moveLeft(
            std::clamp(outer.left(), available.left(),
                       std::max(available.left(), available.right() - outer.width() + 1)));
        outer.moveTop(
            std::clamp(outer.top(), available.top(),
                       std::max(available.top(), available.bottom() - outer.height() + 1)));
    }
    return outer;
}

TimelineView::TimelineView(const TimelineViewTraits& traits, TimelineDatabase& db,
                           UserInterface& ui, QWidget* parent)
    : QWidget(parent, Qt::Window), m_traits(traits), m_db(db), m_ui(ui) {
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

    m_showEntry = [this] { m_traits.ShowEntry(m_db, m_ui, this); };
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
    // Before the window is shown, pos() already stands for the frame's corner.
    return isVisible() ? frameGeometry() : QRect(pos(), size().grownBy(FrameMargins()));
}

void TimelineView::Place() {
    const QRect outer = UsableOuterGeometry(m_db.*(m_traits.Geometry), m_traits.DefaultGeometry);
    m_placedWith = FrameMargins();
    move(outer.topLeft());
    resize(outer.size().shrunkBy(m_placedWith));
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
    m_text->setGeometry(0, y, w, std::max(height() - y, 0));
}

void TimelineView::ApplyResizeRule() {
    const QRect outer = OuterGeometry();
    const int width = PixelsToTwipsX(outer.width());
    const int height = PixelsToTwipsY(outer.height());
    if (height > ResizeMinHeightTwips && width > ResizeMinWidthTwips) {
        // The text area fills the window below its menu bar.
        LayOutChildren();
        m_db.*(m_traits.Geometry) = {PixelsToTwipsX(outer.left()), PixelsToTwipsY(outer.top()),
                                     width, height};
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
    built.Text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    m_text->setPlainText(built.Text);
    m_text->moveCursor(QTextCursor::Start);
    m_shown = built.Shown;
    m_selected = built.Selected;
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
}

QString TimelineView::Text() const {
    QString text = m_text->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1StringView("\r\n"));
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

void TimelineView::Click() {
    bool& changed = m_db.*(m_traits.ChangedFlag);
    if (changed) {
        Build();
        changed = false;
    }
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

void TimelineView::Select() {
    const std::unique_ptr<QDialog> selection = m_traits.MakeSelection(this);
    selection->exec();
    if (m_traits.RebuildAfterSelect) {
        Build();
    }
}

void TimelineView::Stats() {
    m_ui.ShowStatistics(m_db);
}

void TimelineView::Print() {
    // Cancel in the printer dialog ends the command: nothing is printed.
    if (!m_ui.ChoosePrinter()) {
        return;
    }
    PrintTimeline(Text(), m_db, m_ui, this);
}

void TimelineView::Exit() {
    close();
}

bool TimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Click();
    }
    return QWidget::eventFilter(watched, event);
}

void TimelineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyResizeRule();
}

void TimelineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window manager adds its frame only once the window is mapped: place the
    // window again then, so the stored outer size is the outer size on screen.
    QTimer::singleShot(0, this, [this] {
        if (FrameMargins() != m_placedWith) {
            Place();
        }
    });
}

Ptime::Ptime(TimelineDatabase& db, UserInterface& ui, QWidget* parent)
    : TimelineView(PeopleViewTraits(), db, ui, parent) {}

Etime::Etime(TimelineDatabase& db, UserInterface& ui, QWidget* parent)
    : TimelineView(EventsViewTraits(), db, ui, parent) {}
