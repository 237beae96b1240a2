/*
 * Runs the main window: the title picture, the menu bar, the recent-file list and the life of a
 * data set from New or Open through Save to Exit. The constructor builds the parts in a fixed
 * order: the events, then the history over them, then the timeline views, then the menus, which
 * need the history's undo stack, then start-up and the recent files, which need the Files menu.
 * New, Open, dropped files and recent files all pass through SettleChanges, which turns to
 * SaveWithPrompt or SaveAs before any data is replaced. Exit and the window's close button both
 * run Shutdown and then EndProgram. m_ending keeps closeEvent from running Shutdown a second time.
 * The title follows the data through UpdateTitle, which is called on data-set change notices, on
 * focus moves, after menu commands and after each load or save.
 */
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>
#include <QUndoView>
#include <QUrl>
#include <QVBoxLayout>

#include "core/DataFile.h"
#include "core/DataSetEvents.h"
#include "core/NewDataSet.h"
#include "core/ProgramFiles.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"
#include "core/TimelineDatabase.h"
#include "core/UserInterface.h"
#include "timeline/DateRange.h"
#include "ui/about/About.h"
#include "ui/chart/ChartWindow.h"
#include "ui/common/DataSetHistory.h"
#include "ui/common/PicturePrinter.h"
#include "ui/common/Twips.h"
#include "ui/entry/EntryWindows.h"
#include "ui/exchange/ExchangeDialog.h"
#include "ui/lists/ListEditor.h"
#include "ui/reports/ReportWindows.h"
#include "ui/timeline/TimelineViews.h"

namespace {

// The classic frame around the client area, in twips: borders across, and
// caption, menu bar and borders down. Window sizes are counted with it.
constexpr int kFrameWidth = 60;
constexpr int kFrameHeight = 650;

// Where the window first stands and how large it is (outer size, twips).
constexpr int kLeft = 255;
constexpr int kTop = 1050;
constexpr int kWidth = 8655;
constexpr int kHeight = 6105;

// The title picture's size before the first fit.
constexpr int kPictureWidth = 8655;
constexpr int kPictureHeight = 6135;

// Used when ui.Pictures() gives null, so that m_picturePrinter can always be dereferenced; every
// picture print then fails and reports why through error.
class NoPicturePrinter : public PicturePrinter {
public:
    bool PrintPicture(const QImage&, QString* error) override {
        if (error) {
            *error = QStringLiteral("No printer is available");
        }
        return false;
    }
};

void Warn(const QString& message) {
    QTextStream(stderr) << "tessaline: warning: " << message << "\n";
}

// The first local data file among dropped things, or empty.
QString DroppedDataFile(const QMimeData* data) {
    // Only URL lists are looked at; dropped text or other data gives an empty result, and the drag
    // is refused.
    if (!data || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        const QFileInfo file(url.toLocalFile());
        if (url.isLocalFile() && file.suffix().compare(u"vd1", Qt::CaseInsensitive) == 0) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

}  // namespace

// m_dataFolder and m_settingsPath are built from m_programFolder in the initializer list; this
// works because the header declares m_programFolder before them.
Main::Main(TimelineDatabase& db, UserInterface& ui, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent),
      m_db(db),
      m_ui(ui),
      m_picturePrinter(ui.Pictures()),
      m_programFolder(QDir(programFolder).absolutePath()),
      m_dataFolder(ProgramDataFolder(m_programFolder)),
      m_settingsPath(SettingsFilePath(m_programFolder)) {
    if (!m_picturePrinter) {
        m_noPicturePrinter = std::make_unique<NoPicturePrinter>();
        m_picturePrinter = m_noPicturePrinter.get();
    }
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Tessaline"));
    // With no icon.png, or an unreadable one, the window keeps the desktop's default icon.
    const QIcon icon(QDir(m_dataFolder).filePath(QStringLiteral("icon.png")));
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    m_image = new QLabel(client);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setScaledContents(true);
    // The picture starts at the client's origin; resizeEvent later stretches it to the client area
    // through FitTitlePicture.
    PlaceInTwips(m_image, 0, 0, kPictureWidth, kPictureHeight);

    // The history listens to these events and the views take the history, so the three are made in
    // this order, before BuildMenus asks the history for its undo stack.
    m_events = new DataSetEvents(this);
    m_history = new DataSetHistory(m_db, *m_events, this);
    m_views = new TimelineViews(m_db, m_ui, this, m_history);
    connect(m_events, &DataSetEvents::Changed, this, &Main::UpdateTitle);
    BuildMenus();
    // F10 opens the first menu, as on most desktops; Alt and a letter do the rest.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });
    // Comes after BuildMenus: RebuildRecentFiles inserts its items into m_files before
    // m_recentEnd, and both are set there.
    StartUp();
    RebuildRecentFiles();
    setAcceptDrops(true);
    // Changes are made in many windows; the title catches up whenever the focus
    // moves, and after every command of the menus.
    connect(qApp, &QApplication::focusChanged, this, &Main::UpdateTitle);
    qApp->installEventFilter(this);
    // Only actions that exist now are connected. Recent-file items made later reach UpdateTitle
    // through RunOpen instead.
    for (QAction* action : findChildren<QAction*>()) {
        connect(action, &QAction::triggered, this, &Main::UpdateTitle);
    }

    // The outer size minus the frame gives the client area, 8595 by 5455 twips. The menu bar's
    // pixel height is then added back, because the frame counted a menu bar that QMainWindow
    // places outside the central widget.
    const QRect outer = TwipsToPixels(kLeft, kTop, kWidth - kFrameWidth, kHeight - kFrameHeight);
    move(outer.topLeft());
    resize(outer.width(), outer.height() + menuBar()->sizeHint().height());
}

Main::~Main() {
    // The windows below close as the main window goes, and each move of the
    // focus would otherwise reach a main window that is no longer whole.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
}

void Main::StartUp() {
    // A missing or unreadable picture leaves the window plain.
    const QPixmap title(QDir(m_dataFolder).filePath(QStringLiteral("title.bmp")));
    if (!title.isNull()) {
        m_image->setPixmap(title);
    }
    m_db.LineBreak = QStringLiteral("\r\n");
    if (const auto problem = ReadSettings(m_db, m_settingsPath)) {
        Warn(*problem);
    }
    // The recent-file store is opened here only to report a problem with it; the program goes on
    // either way.
    if (const auto problem = OpenRecentFilesStore()->Problem()) {
        Warn(*problem);
    }
    // Assigned after ReadSettings, so the range always starts at these values, whatever the
    // settings file held.
    m_db.RangeStart = InitialRangeStart;
    m_db.RangeEnd = InitialRangeEnd;
}

// The object name lets Item and EnableDataCommands find the action again later. An empty shortcut
// leaves the item with no key.
QAction* Main::AddItem(QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// Searches every child, menus included; the result is null for a name that BuildMenus never set.
QAction* Main::Item(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void Main::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto submenu = [](QMenu* menu, const char* name) {
        menu->setObjectName(QString::fromLatin1(name));
        // The submenu's own action gets the same name, so that Item("mnuexport"),
        // Item("mnucharts") and Item("mnureports") find the action that opens the submenu and can
        // disable it as a whole.
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto topItem = [bar](const char* name, const QString& caption) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    QMenu* files = submenu(bar->addMenu(QStringLiteral("&Files")), "mnufile");
    m_files = files;
    connect(AddItem(files, "mnunew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { NewDataSet(); });
    connect(AddItem(files, "mnuopen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { OpenDataFile(); });
    connect(AddItem(files, "mnusave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { SaveWithPrompt(); });
    connect(AddItem(files, "mnusaveas", QStringLiteral("Save &As\u2026"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
            &QAction::triggered, this, [this] { SaveAs(); });
    connect(AddItem(files, "mnulists", QStringLiteral("&Lists\u2026")), &QAction::triggered, this,
            [this] { EditLists(); });
    connect(AddItem(files, "mnuimport", QStringLiteral("&Import\u2026")), &QAction::triggered, this,
            [this] { ImportRecords(); });
    QMenu* exports = submenu(files->addMenu(QStringLiteral("Ex&port")), "mnuexport");
    connect(AddItem(exports, "mnuexportcsv", QStringLiteral("&CSV\u2026")), &QAction::triggered,
            this, [this] { ShowExportDialog(m_db, m_ui, this); });
    connect(AddItem(exports, "mnuexportweb", QStringLiteral("&Web page\u2026")),
            &QAction::triggered, this, [this] { ShowWebPageDialog(m_db, m_ui, this); });
    files->addSeparator();
    // Recent files are inserted before this separator, so they sit between the two separators and
    // above About.
    m_recentEnd = files->addSeparator();
    connect(AddItem(files, "mnuabout", QStringLiteral("A&bout")), &QAction::triggered, this,
            [this] { ShowAbout(); });
    connect(AddItem(files, "mnuExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, [this] { ExitProgram(); });

    // Undo and Redo name the change they take back or make again.
    QMenu* edit = submenu(bar->addMenu(QStringLiteral("E&dit")), "mnuedit");
    // The stack's action renames itself after the change it would take back, and it disables
    // itself when there is nothing to undo.
    QAction* undo = m_history->Stack().createUndoAction(edit, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("mnuundo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addAction(undo);
    QAction* redo = m_history->Stack().createRedoAction(edit, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("mnuredo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(redo);
    edit->addSeparator();
    connect(AddItem(edit, "mnuhistory", QStringLiteral("Undo &History")), &QAction::triggered, this,
            [this] { ShowUndoHistory(); });

    connect(topItem("mnupeople", QStringLiteral("&People")), &QAction::triggered, this,
            [this] { ShowPeopleEntry(m_db, m_ui, this, m_history); });
    connect(topItem("mnuevents", QStringLiteral("&Events")), &QAction::triggered, this,
            [this] { ShowEventsEntry(m_db, m_ui, this, m_history); });
    connect(topItem("mnudisplay", QStringLiteral("&Timeline")), &QAction::triggered, this, [this] {
        // The date range is worked out from the current data before the views show it.
        ComputeDateRange(m_db);
        m_views->ShowBoth();
    });
    // The drawn charts sit beside the Timeline command, which opens the text views at once.
    QMenu* charts = submenu(bar->addMenu(QStringLiteral("&Charts")), "mnucharts");
    connect(AddItem(charts, "mnuPeopleChart", QStringLiteral("&People Chart")), &QAction::triggered,
            this, [this] {
                // The QPointer is passed by reference so that the call can keep the window it
                // shows; it turns null if that window is deleted.
                ShowChartWindow(m_peopleChart, RecordKind::People, m_db, m_ui, this, m_history);
            });
    connect(AddItem(charts, "mnuEventsChart", QStringLiteral("&Events Chart")), &QAction::triggered,
            this, [this] {
                ShowChartWindow(m_eventsChart, RecordKind::Events, m_db, m_ui, this, m_history);
            });

    QMenu* reports = submenu(bar->addMenu(QStringLiteral("&Reports")), "mnureports");
    connect(AddItem(reports, "mnuRptPeople", QStringLiteral("&People and Events")),
            &QAction::triggered, this, [this] { ShowReportWriter(m_db, m_ui, this); });
    QMenu* groupings = submenu(reports->addMenu(QStringLiteral("&Groupings")), "mnuRptGroupings");
    const struct {
        const char* name;
        const char* caption;
        CategoryKind kind;
    } lists[] = {{"mnuListFactions", "&Factions", CategoryKind::Factions},
                 {"mnuListOcc", "&Occupations", CategoryKind::Occupations},
                 {"mnuListGroups", "&Groups", CategoryKind::Groups},
                 {"mnuListNations", "&Nations", CategoryKind::Nations}};
    for (const auto& list : lists) {
        // Copied so that the lambda captures a value; the lists array is gone once BuildMenus
        // returns.
        const CategoryKind kind = list.kind;
        connect(AddItem(groupings, list.name, QString::fromLatin1(list.caption)),
                &QAction::triggered, this, [this, kind] { ShowCategoryListOf(kind); });
    }
    connect(AddItem(reports, "mnuSetup", QStringLiteral("&Setup")), &QAction::triggered, this,
            [this] { m_ui.SetUpPrinter(); });

    connect(topItem("mnuHelp", QStringLiteral("&Help")), &QAction::triggered, this,
            [this] { OpenHelp(); });

    // Until a data file is open there is nothing to save, edit, show or report.
    for (const char* name : {"mnusave", "mnusaveas", "mnulists", "mnuimport", "mnuexport",
                             "mnupeople", "mnuevents", "mnudisplay", "mnucharts", "mnureports"}) {
        Item(name)->setEnabled(false);
    }
}

void Main::EnableDataCommands() {
    // The same ten names that BuildMenus disables; the two lists must be kept in step.
    for (const char* name : {"mnupeople", "mnuevents", "mnureports", "mnusave", "mnusaveas",
                             "mnulists", "mnuimport", "mnuexport", "mnudisplay", "mnucharts"}) {
        Item(name)->setEnabled(true);
    }
}

void Main::UpdateTitle() {
    const QString program = QStringLiteral("Tessaline");
    if (!m_db.DataLoaded) {
        setWindowTitle(program);
        return;
    }
    const QString file = m_db.CurrentFileName;
    // Lets the platform tie the window to the file it shows.
    setWindowFilePath(file);
    // "[*]" in a file name is text, not the mark of unsaved changes.
    const QString name = file.isEmpty() ? QStringLiteral("Untitled")
                                        : QFileInfo(file).fileName().replace(
                                              QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // For /d/hist.vd1 with changes, the title reads "hist.vd1* – Tessaline". A file named a[*].vd1
    // becomes "a[*][*].vd1[*]", which Qt shows as "a[*].vd1*".
    setWindowTitle(name + QStringLiteral("[*] – ") + program);
    setWindowModified(m_db.DataChanged);
}

void Main::FitTitlePicture(QSize windowTwips) {
    // A size no larger than the frame would leave no room for the picture, so the picture is left
    // as it is.
    if (windowTwips.height() > kFrameHeight && windowTwips.width() > kFrameWidth) {
        m_image->resize(TwipsToPixels(
            QSize(windowTwips.width() - kFrameWidth, windowTwips.height() - kFrameHeight)));
    }
}

void Main::FitTitlePicture() {
    const QSize client = centralWidget()->size();
    // The client size is turned back into an outer size by adding the frame, which the other
    // overload takes off again. The picture therefore covers the central widget exactly, and the
    // menu bar lies outside it.
    FitTitlePicture(QSize(PixelsToTwipsX(client.width()) + kFrameWidth,
                          PixelsToTwipsY(client.height()) + kFrameHeight));
}

void Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitTitlePicture();
}

Main::SaveResult Main::SaveWithPrompt() {
    switch (m_ui.AskYesNoCancel(QStringLiteral("Save changes to file?"),
                                QStringLiteral("Dataset changed"))) {
        case UserInterface::Answer::Yes:
            // Yes always goes through the Save As dialog, even when the data set already has a
            // file name; the dialog offers that name.
            return SaveAs();
        case UserInterface::Answer::No:
            m_ui.ShowMessage(QStringLiteral("Save cancelled"));
            // Clearing the mark keeps the caller, and Shutdown later on, from asking the same
            // question again.
            m_db.DataChanged = false;
            return SaveResult::Declined;
        case UserInterface::Answer::Cancel:
            break;
    }
    // Esc steps back: the command that asked goes no further.
    return SaveResult::Cancelled;
}

Main::SaveResult Main::SaveAs() {
    // The current name is offered, so the dialog starts in that file's folder.
    const std::optional<QString> chosen = m_ui.ChooseFileToSave(m_db.CurrentFileName);
    if (!chosen) {
        return SaveResult::Cancelled;
    }
    // The name is kept even when the save fails, so the next Save As offers it again.
    m_db.CurrentFileName = *chosen;
    // The changes stay marked as unsaved unless they reached the file.
    if (!SaveDataFile(m_db, m_db.CurrentFileName, m_ui)) {
        return SaveResult::Failed;
    }
    m_history->MarkSaved();
    RememberFile(m_db.CurrentFileName);
    UpdateTitle();
    return SaveResult::Saved;
}

bool Main::SettleChanges() {
    // Nothing is asked when the data set has no unsaved changes.
    if (m_db.DataChanged) {
        const SaveResult saved = SaveWithPrompt();
        // Going on now would throw away changes the user wanted kept.
        if (saved == SaveResult::Cancelled || saved == SaveResult::Failed) {
            return false;
        }
    }
    return true;
}

void Main::NewDataSet() {
    if (!SettleChanges()) {
        return;
    }
    // The views are closed before StartNewDataSet replaces the data they show.
    m_views->CloseBoth();
    StartNewDataSet(m_db);
    m_history->Restart();
    EnableDataCommands();
    UpdateTitle();
}

void Main::RunOpen(const std::function<std::optional<QString>()>& chooseFile) {
    // With no data loaded there is nothing to settle and no views to close.
    if (m_db.DataLoaded) {
        if (!SettleChanges()) {
            return;
        }
        m_views->CloseBoth();
    }
    // The file is asked for only after the question about changes has been answered.
    const std::optional<QString> chosen = chooseFile();
    if (!chosen) {
        return;
    }
    // The statistics window shown while loading names the new file; a load that
    // fails leaves the old data in memory, which keeps the name it came from.
    const QString previous = m_db.CurrentFileName;
    m_db.CurrentFileName = *chosen;
    if (LoadDataFile(m_db, m_db.CurrentFileName, m_ui)) {
        m_history->Restart();
        RememberFile(m_db.CurrentFileName);
    } else {
        m_db.CurrentFileName = previous;
    }
    // The commands are enabled whether or not the load succeeded.
    EnableDataCommands();
    UpdateTitle();
}

void Main::OpenRecentFile(const QString& path) {
    // isFile is false for a path that is gone and for one that now names a folder.
    if (!QFileInfo(path).isFile()) {
        const auto store = OpenRecentFilesStore();
        RemoveRecentFile(*store, path);
        RebuildRecentFiles();
        m_ui.ShowMessage(QStringLiteral("%1 no longer exists. It has been taken off the list of "
                                        "recent files.")
                             .arg(QDir::toNativeSeparators(path)));
        return;
    }
    OpenNamedFile(path);
}

QStringList Main::RecentFiles() const {
    // The store is opened afresh on each call and released on return.
    const auto store = OpenRecentFilesStore();
    return RecentFileList(*store);
}

void Main::RememberFile(const QString& path) {
    const auto store = OpenRecentFilesStore();
    AddRecentFile(*store, path);
    RebuildRecentFiles();
}

void Main::RebuildRecentFiles() {
    // The item chosen may be the one running this: it goes once it has finished.
    for (QAction* old : std::as_const(m_recentItems)) {
        m_files->removeAction(old);
        // Clearing the name stops Item and findChild from finding the old action while its
        // deletion waits; the new item takes the same name.
        old->setObjectName(QString());
        old->deleteLater();
    }
    m_recentItems.clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        // A file name is shown as it is: an ampersand in it is no mnemonic.
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(u'&', QStringLiteral("&&"));
        // Numbered 1 to 8, the number underlined: Alt+F and the number open it.
        auto* item = new QAction(u'&' + QString::number(i + 1) + u' ' + shown, m_files);
        item->setObjectName(QStringLiteral("mnurecent%1").arg(i + 1));
        item->setData(path);
        // The path is captured by value; the item's text, with its number and doubled ampersands,
        // cannot serve as a path.
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
        m_files->insertAction(m_recentEnd, item);
        m_recentItems.append(item);
    }
}

void Main::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting only a data file is what makes the cursor show a drop as allowed.
    if (!DroppedDataFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void Main::dropEvent(QDropEvent* event) {
    const QString path = DroppedDataFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Questions and dialogs wait until the drag has ended.
    QTimer::singleShot(0, this, [this, path] { OpenNamedFile(path); });
}

void Main::OpenDataFile() {
    RunOpen([this] { return m_ui.ChooseFileToOpen(m_db.CurrentFileName); });
}

void Main::OpenNamedFile(const QString& path) {
    // Capturing path by reference holds because RunOpen calls the lambda before it returns. A
    // relative name is resolved against the current folder: ../x/./h.vd1 run from /home/u/d gives
    // /home/u/x/h.vd1.
    RunOpen(
        [&path] { return std::optional<QString>(QDir::cleanPath(QDir().absoluteFilePath(path))); });
}

bool Main::Shutdown() {
    // The views are closed and the settings written even when the save question is then cancelled
    // and the program stays open.
    m_views->CloseBoth();
    if (const auto problem = WriteSettings(m_db, m_settingsPath)) {
        Warn(*problem);
    }
    return SettleChanges();
}

void Main::ExitProgram() {
    if (!Shutdown()) {
        return;
    }
    EndProgram();
}

void Main::EndProgram() {
    // Set before close(), so that closeEvent accepts at once instead of running Shutdown again.
    m_ending = true;
    // The windows opened from here are this window's own.
    for (QWidget* window : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only visible top-level windows parented directly to this one are closed; hidden ones,
        // such as a closed Undo History, are skipped.
        if (window->isWindow() && window->isVisible()) {
            window->close();
        }
    }
    close();
    QCoreApplication::quit();
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    // Some window managers leave the keyboard nowhere when a modal dialog
    // closes, until a click: the window that opened it takes it back.
    if (event->type() == QEvent::Hide) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // A dialog with no parent has no window to hand the keyboard back to.
        if (dialog && dialog->isWindow() && dialog->isModal() && dialog->parentWidget()) {
            // A QPointer, because the opener may be deleted before the timer fires.
            QPointer<QWidget> opener = dialog->parentWidget()->window();
            // Deferred so that the dialog is fully hidden first. The check skips the step when
            // another modal dialog has opened by then, since activating the opener would take the
            // keyboard from it.
            QTimer::singleShot(0, this, [opener] {
                if (opener && opener->isVisible() && !QApplication::activeModalWidget()) {
                    opener->activateWindow();
                    opener->raise();
                }
            });
        }
    }
    // The event always goes on; this filter only watches.
    return QMainWindow::eventFilter(watched, event);
}

void Main::closeEvent(QCloseEvent* event) {
    // Reached from the close() in EndProgram, after Shutdown has already run.
    if (m_ending) {
        event->accept();
        return;
    }
    // The close button works as Exit does; ignoring the event keeps the window open when the
    // changes were not settled.
    if (!Shutdown()) {
        event->ignore();
        return;
    }
    event->accept();
    EndProgram();
}

void Main::ShowCategoryListOf(CategoryKind kind) {
    // The list reads its kind from the shared database, so the kind is set first.
    m_db.ListKind = kind;
    ShowCategoryList(m_db, m_ui, *m_picturePrinter, this);
}

void Main::EditLists() {
    m_history->Record(ShowListEditor(m_db, m_ui, this));
}

void Main::ImportRecords() {
    std::unique_ptr<DataSetChange> change;
    // A change is recorded only when the dialog reports success.
    if (ShowImportDialog(m_db, m_ui, this, {}, &change)) {
        m_history->Record(std::move(change));
    }
}

void Main::ShowUndoHistory() {
    // The window is made once and reused. Closing it only hides it, and the QPointer turns null
    // should it be deleted.
    if (!m_undoHistory) {
        auto* window = new QWidget(this, Qt::Window);
        window->setObjectName(QStringLiteral("UndoHistory"));
        window->setWindowTitle(QStringLiteral("Undo History"));
        auto* layout = new QVBoxLayout(window);
        auto* view = new QUndoView(&m_history->Stack(), window);
        view->setObjectName(QStringLiteral("lstHistory"));
        // The entry at the foot of the list stands for the data set as it was opened or started.
        view->setEmptyLabel(QStringLiteral("<as opened>"));
        layout->addWidget(view);
        window->resize(320, 360);
        m_undoHistory = window;
    }
    m_undoHistory->show();
    m_undoHistory->raise();
    m_undoHistory->activateWindow();
}

void Main::ShowAbout() {
    // Runs modally; the dialog is destroyed when exec returns.
    about window(m_ui, m_dataFolder, this);
    window.exec();
}

void Main::OpenHelp() {
    // The user interface says why when the guide cannot be read.
    m_ui.OpenTextFile(QDir(m_dataFolder).filePath(QStringLiteral("tsl1help.TXT")));
}
