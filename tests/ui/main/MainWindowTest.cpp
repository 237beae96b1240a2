/*
 * Tests the main window against a scripted user interface: start-up, menus, opening, saving, New,
 * shutdown, recent files, drag and drop, the title and the keyboard. The fixture puts a good data
 * file, a second good one and a truncated one into a temporary folder, and points the
 * configuration folder there. Start() clears the scripted answers, chosen files and log, and makes
 * a fresh window over the shared database; StartLoaded() also opens the good file. Tests queue the
 * answers and file names the window will ask for, run a command, and compare the logged questions,
 * dialogs and messages.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/DataFile.h"
#include "core/TimelineDatabase.h"
#include "drawing/ChartModel.h"
#include "support/ModalWindows.h"
#include "support/ProgramRun.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFiles.h"
#include "support/Waiting.h"
#include "ui/common/Twips.h"
#include "ui/main/Main.h"
#include "ui/timeline/TimelineView.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Notes whether the settings file was already written each time a question is asked.
class OrderCheckingUi : public ScriptedUserInterface {
public:
    // Records first and then answers as scripted, so the answers are unchanged and the list grows
    // by one entry per question.
    bool AskYesNo(const QString& text, const QString& title) override {
        SettingsWrittenAtQuestion.push_back(QFile::exists(SettingsPath));
        return ScriptedUserInterface::AskYesNo(text, title);
    }
    Answer AskYesNoCancel(const QString& text, const QString& title) override {
        SettingsWrittenAtQuestion.push_back(QFile::exists(SettingsPath));
        return ScriptedUserInterface::AskYesNoCancel(text, title);
    }
    // Set by Start() from the window, so the check reads the very file this window writes.
    QString SettingsPath;
    std::vector<bool> SettingsWrittenAtQuestion;
};

// Every list names entries 1 and 2. Each person uses faction 1 and occupation 2, and lives from
// 1800 to 1850 shifted ten years per person, so two people span 1800 to 1860.
TimelineDatabase SampleData(int people) {
    TimelineDatabase db;
    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->Names[1] = QStringLiteral("First");
        list->Names[2] = QStringLiteral("Second");
    }
    for (int i = 0; i < people; ++i) {
        db.People.push_back(
            APerson(QStringLiteral("Person %1").arg(i), 1800 + 10 * i, 1850 + 10 * i)
                .Faction(1)
                .Occupation(2));
    }
    db.Events.push_back(AnEvent(QStringLiteral("Battle"), 1815, 1815).Group(1).Nations(2, 0));
    return db;
}

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        // The current folder is saved, so TearDown can put it back if a test moves it.
        m_cwd = QDir::currentPath();
        ASSERT_TRUE(m_dir.isValid());
        // The recent files list stays in the test's own folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        GoodFile = Path(QStringLiteral("good.vd1"));
        OtherFile = Path(QStringLiteral("other.vd1"));
        DamagedFile = Path(QStringLiteral("damaged.vd1"));
        // The good file holds two people and the other file three, which tests tell apart by the
        // people count.
        const QByteArray good = EncodeDataFile(SampleData(2)).Bytes;
        ASSERT_TRUE(WriteBytes(GoodFile, good));
        ASSERT_TRUE(WriteBytes(OtherFile, EncodeDataFile(SampleData(3)).Bytes));
        // Cutting the good bytes in half gives a file that the tests expect to be refused.
        ASSERT_TRUE(WriteBytes(DamagedFile, good.left(good.size() / 2)));
    }
    void TearDown() override {
        // The window is destroyed before the current folder is restored and before the fixture
        // removes the temporary folder.
        window.reset();
        QDir::setCurrent(m_cwd);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Everything scripted is cleared, so answers or files queued in an earlier case of a loop
    // cannot reach the new window. The old window is destroyed before the new one is made.
    Main& Start() {
        ui.Log.clear();
        ui.Statistics.clear();
        ui.Answers.clear();
        ui.OpenFiles.clear();
        ui.SaveFiles.clear();
        ui.SettingsWrittenAtQuestion.clear();
        window.reset();
        window = std::make_unique<Main>(db, ui, m_dir.path());
        ui.SettingsPath = window->SettingsPath();
        return *window;
    }
    // Started with GoodFile loaded and the log cleared.
    Main& StartLoaded() {
        Start();
        ui.OpenFiles.push_back(GoodFile);
        // The scripted open dialog returns the queued GoodFile.
        window->OpenDataFile();
        EXPECT_TRUE(db.DataLoaded);
        // The load's log and statistics are dropped, so each test sees only its own command's.
        ui.Log.clear();
        ui.Statistics.clear();
        return *window;
    }
    QAction* Item(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    // The ten commands that need data: they start disabled, and the tests expect them enabled once
    // a data set is loaded or started with New.
    bool DataCommandsEnabled() const {
        bool all = true;
        for (const char* name :
             {"mnusave", "mnusaveas", "mnulists", "mnuimport", "mnuexport", "mnupeople",
              "mnuevents", "mnudisplay", "mnucharts", "mnureports"}) {
            all = all && Item(name)->isEnabled();
        }
        return all;
    }

    TimelineDatabase db;
    OrderCheckingUi ui;
    std::unique_ptr<Main> window;
    QString GoodFile, OtherFile, DamagedFile;
    QString m_cwd;  // where the test started

private:
    QTemporaryDir m_dir;
};

// Separators have no name and are left out, so the lists compare named items only.
QStringList Names(const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* a : actions) {
        if (!a->isSeparator()) {
            out.append(a->objectName());
        }
    }
    return out;
}

TEST_F(MainWindowTest, StartsWithTheMenusInOrderAndTheDataCommandsDisabled) {
    // Two settings lines: the people view's geometry, then the events view's, as space-separated
    // numbers that may be negative.
    ASSERT_TRUE(WriteBytes(Path(QStringLiteral("tsl.ini")), " 1  2  3  4 \r\n-5  6  7  8 \r\n"));
    Main& w = Start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessaline"));
    EXPECT_EQ(QDir::currentPath(), m_cwd);  // the program's files are found by their folder
    EXPECT_EQ(db.PeopleViewGeometry, (WindowGeometry{1, 2, 3, 4}));
    EXPECT_EQ(db.EventsViewGeometry, (WindowGeometry{-5, 6, 7, 8}));
    // The range as it stands before any data is loaded.
    EXPECT_EQ(db.RangeStart, 9999);
    EXPECT_EQ(db.RangeEnd, -32000);
    EXPECT_EQ(db.LineBreak, QStringLiteral("\r\n"));

    EXPECT_EQ(Names(w.menuBar()->actions()),
              QStringList({"mnufile", "mnuedit", "mnupeople", "mnuevents", "mnudisplay",
                           "mnucharts", "mnureports", "mnuHelp"}));
    EXPECT_EQ(Names(Item("mnucharts")->menu()->actions()),
              QStringList({"mnuPeopleChart", "mnuEventsChart"}));
    EXPECT_EQ(Names(Item("mnufile")->menu()->actions()),
              QStringList({"mnunew", "mnuopen", "mnusave", "mnusaveas", "mnulists", "mnuimport",
                           "mnuexport", "mnuabout", "mnuExit"}));
    EXPECT_EQ(Names(Item("mnuexport")->menu()->actions()),
              QStringList({"mnuexportcsv", "mnuexportweb"}));
    EXPECT_EQ(Names(Item("mnureports")->menu()->actions()),
              QStringList({"mnuRptPeople", "mnuRptGroupings", "mnuSetup"}));
    EXPECT_EQ(Names(Item("mnuRptGroupings")->menu()->actions()),
              QStringList({"mnuListFactions", "mnuListOcc", "mnuListGroups", "mnuListNations"}));

    const struct {
        const char* name;
        const char* caption;
        bool enabled;
        const char* shortcut;
    } items[] = {
        {"mnufile", "Files", true, ""},
        {"mnunew", "New", true, "Ctrl+N"},
        {"mnuopen", "Open", true, "Ctrl+O"},
        {"mnusave", "Save", false, "Ctrl+S"},
        {"mnusaveas", "Save As\u2026", false, "Ctrl+Shift+S"},
        {"mnulists", "Lists\u2026", false, ""},
        {"mnuimport", "Import\u2026", false, ""},
        {"mnuexport", "Export", false, ""},
        {"mnuexportcsv", "CSV\u2026", true, ""},
        {"mnuexportweb", "Web page\u2026", true, ""},
        {"mnuabout", "About", true, ""},
        {"mnuExit", "Exit", true, "Ctrl+X"},
        {"mnupeople", "People", false, ""},
        {"mnuevents", "Events", false, ""},
        {"mnudisplay", "Timeline", false, ""},
        {"mnureports", "Reports", false, ""},
        {"mnuRptPeople", "People and Events", true, ""},
        {"mnuRptGroupings", "Groupings", true, ""},
        {"mnuListFactions", "Factions", true, ""},
        {"mnuListOcc", "Occupations", true, ""},
        {"mnuListGroups", "Groups", true, ""},
        {"mnuListNations", "Nations", true, ""},
        {"mnuSetup", "Setup", true, ""},
        {"mnuHelp", "Help", true, ""},
    };
    // Checks each item's caption without '&', its enabled state and its shortcut; an empty
    // shortcut string gives an empty key sequence.
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        QAction* action = Item(item.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(QString(action->text()).remove(u'&'), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->isEnabled(), item.enabled);
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
    }
}

TEST_F(MainWindowTest, StartUpGoesOnWithoutPictureOrReadableSettings) {
    // A settings line that does not parse leaves the default geometry. Neither it nor the missing
    // title picture is reported.
    ASSERT_TRUE(WriteBytes(Path(QStringLiteral("tsl.ini")), "12 oops\r\n"));
    Main& w = Start();
    EXPECT_EQ(db.PeopleViewGeometry, DefaultPeopleViewGeometry);
    const auto* image = w.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(ui.Log.empty());
}

TEST_F(MainWindowTest, OpenLoadsTheChosenFileOrLeavesTheDataAsItWas) {
    // Loads replaces the data; Refused reports the damaged file and keeps what was there; Nothing
    // is a cancelled open dialog.
    enum Expect { Loads, Refused, Nothing };
    const struct {
        const char* name;
        bool loadedBefore;
        // nullopt cancels the open dialog.
        std::optional<QString> chosen;
        Expect expect;
    } cases[] = {
        {"good file", false, GoodFile, Loads},
        {"damaged file", false, DamagedFile, Refused},
        {"cancelled", false, std::nullopt, Nothing},
        {"second good file", true, OtherFile, Loads},
        {"damaged after a good one", true, DamagedFile, Refused},
        {"cancelled after a good one", true, std::nullopt, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db = TimelineDatabase();
        if (c.loadedBefore) {
            StartLoaded();
        } else {
            Start();
        }
        const TimelineDatabase before = db;
        const auto peopleBefore = db.People;
        ui.OpenFiles.push_back(c.chosen);
        window->OpenDataFile();

        // The open dialog is shown once, and it proposes the name of the file already loaded.
        ASSERT_EQ(ui.Texts(QStringLiteral("open")).size(), 1);
        EXPECT_EQ(ui.Texts(QStringLiteral("open")).first(), before.CurrentFileName);
        switch (c.expect) {
            case Loads:
                EXPECT_EQ(db.CurrentFileName, *c.chosen);
                EXPECT_EQ(db.PeopleCount(), *c.chosen == GoodFile ? 2 : 3);
                // A successful load shows the statistics once, and they start with the file's
                // name.
                ASSERT_EQ(ui.Statistics.size(), 1U);
                EXPECT_EQ(ui.Statistics[0].first(), *c.chosen);
                EXPECT_TRUE(ui.Messages().isEmpty());
                EXPECT_TRUE(DataCommandsEnabled());
                break;
            case Refused:
                // The data in memory still came from the earlier file: Save must not
                // propose the damaged file's name.
                EXPECT_EQ(db.CurrentFileName, before.CurrentFileName);
                EXPECT_EQ(db.People, peopleBefore);
                EXPECT_EQ(db.DataLoaded, before.DataLoaded);
                ASSERT_EQ(ui.Messages().size(), 1);
                EXPECT_TRUE(
                    ui.Messages().first().startsWith(QDir::toNativeSeparators(DamagedFile)));
                EXPECT_TRUE(ui.Statistics.empty());
                EXPECT_TRUE(DataCommandsEnabled());
                break;
            case Nothing:
                EXPECT_EQ(db.CurrentFileName, before.CurrentFileName);
                // Only the open dialog itself is logged.
                EXPECT_EQ(ui.Log.size(), 1U);
                EXPECT_EQ(DataCommandsEnabled(), c.loadedBefore);
                break;
        }
        // Opening never marks the data changed.
        EXPECT_FALSE(db.DataChanged);
    }
}

TEST_F(MainWindowTest, OpenAfterChangesAsksToSaveFirstAndStopsWhenTheSaveDidNotHappen) {
    const struct {
        const char* name;
        bool yes;
        std::optional<QString> saveAs;
        bool openDialogShown;
    } cases[] = {
        {"no", false, std::nullopt, true},
        {"yes and saved", true, Path(QStringLiteral("saved.vd1")), true},
        {"yes, dialog cancelled", true, std::nullopt, false},
        {"yes, save failed", true, Path(QStringLiteral("missing/saved.vd1")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db = TimelineDatabase();
        StartLoaded();
        db.DataChanged = true;
        // One answer, one save name and one open name are queued, and each case uses only what its
        // path reaches.
        ui.Answers.push_back(c.yes);
        ui.SaveFiles.push_back(c.saveAs);
        ui.OpenFiles.push_back(OtherFile);
        window->OpenDataFile();

        EXPECT_EQ(ui.Sequence().first(), QStringLiteral("question: Save changes to file?"));
        EXPECT_EQ(!ui.Texts(QStringLiteral("open")).isEmpty(), c.openDialogShown);
        // Changes that were neither saved nor given up are still in memory.
        EXPECT_EQ(db.PeopleCount(), c.openDialogShown ? 3 : 2);
        EXPECT_EQ(db.DataChanged, !c.openDialogShown);
    }
}

TEST_F(MainWindowTest, SaveWithPromptKeepsChangesMarkedUnlessTheyReachedAFile) {
    const QString saved = Path(QStringLiteral("saved.vd1"));
    const QString unwritable = Path(QStringLiteral("missing/saved.vd1"));
    using R = Main::SaveResult;
    // Declining clears the change mark, and so does a save that reached the file; a cancelled
    // dialog or a failed write leave the data marked changed.
    const struct {
        const char* name;
        bool yes;
        std::optional<QString> saveAs;
        R result;
        bool changedAfter;
        QString fileNameAfter;  // empty: GoodFile
        QStringList sequence;
    } cases[] = {
        {"no",
         false,
         std::nullopt,
         R::Declined,
         false,
         {},
         {"question: Save changes to file?", "message: Save cancelled"}},
        {"yes",
         true,
         saved,
         R::Saved,
         false,
         saved,
         {"question: Save changes to file?", "save: " + GoodFile,
          "message: Saving " + QDir::toNativeSeparators(saved) + " 2 people, 1 events"}},
        {"yes, dialog cancelled",
         true,
         std::nullopt,
         R::Cancelled,
         true,
         {},
         {"question: Save changes to file?", "save: " + GoodFile}},
        {"yes, save failed", true, unwritable, R::Failed, true, unwritable, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db = TimelineDatabase();
        StartLoaded();
        // The saved file is removed first, so its existence afterwards shows that this case wrote
        // it.
        QFile::remove(saved);
        db.DataChanged = true;
        ui.Answers.push_back(c.yes);
        ui.SaveFiles.push_back(c.saveAs);

        EXPECT_EQ(window->SaveWithPrompt(), c.result);
        EXPECT_EQ(db.DataChanged, c.changedAfter);
        EXPECT_EQ(db.CurrentFileName, c.fileNameAfter.isEmpty() ? GoodFile : c.fileNameAfter);
        ASSERT_FALSE(ui.Log.empty());
        // The first thing logged is the question, under the "Dataset changed" title.
        EXPECT_EQ(ui.Log.front().Title, QStringLiteral("Dataset changed"));
        if (!c.sequence.isEmpty()) {
            EXPECT_EQ(ui.Sequence(), c.sequence);
        } else {
            ASSERT_EQ(ui.Messages().size(), 1);  // the error; nothing was being saved
            EXPECT_TRUE(ui.Messages().first().startsWith(QDir::toNativeSeparators(unwritable)));
        }
        if (c.result == R::Saved) {
            TimelineDatabase back;
            // ParseDataFile gives a value only on failure, so no value means the file read back.
            EXPECT_FALSE(ParseDataFile(ReadBytes(saved), back).has_value());
            EXPECT_EQ(back.PeopleCount(), 2);
        } else {
            EXPECT_FALSE(QFile::exists(saved));
        }
    }
}

TEST_F(MainWindowTest, SaveCommandAsksEvenWithoutChanges) {
    StartLoaded();
    // Save asks even when nothing changed; with no answer queued the reply counts as No, as the
    // "Save cancelled" message shows.
    Item("mnusave")->trigger();
    EXPECT_EQ(ui.Sequence(),
              QStringList({"question: Save changes to file?", "message: Save cancelled"}));
    EXPECT_FALSE(db.DataChanged);
}

TEST_F(MainWindowTest, ShutdownWritesSettingsBeforeAskingAndStaysOpenWhenChangesWouldBeLost) {
    const struct {
        const char* name;
        bool changed;
        bool yes;
        std::optional<QString> saveAs;
        bool ends;
        int questions;
    } cases[] = {
        {"no changes", false, false, std::nullopt, true, 0},
        {"changes, no", true, false, std::nullopt, true, 1},
        {"changes, saved", true, true, Path(QStringLiteral("saved.vd1")), true, 1},
        {"changes, dialog cancelled", true, true, std::nullopt, false, 1},
        {"changes, save failed", true, true, Path(QStringLiteral("missing/x.vd1")), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db = TimelineDatabase();
        StartLoaded();
        // The settings file is removed first, so SettingsWrittenAtQuestion can show that it was
        // written before each question.
        QFile::remove(window->SettingsPath());
        db.DataChanged = c.changed;
        // A geometry with a negative and four-digit numbers, to be read back from the file's first
        // line.
        db.PeopleViewGeometry = {-100, 200, 3000, 4000};
        ui.Answers.push_back(c.yes);
        ui.SaveFiles.push_back(c.saveAs);

        // Shutdown returns whether the program may end.
        EXPECT_EQ(window->Shutdown(), c.ends);
        EXPECT_EQ(ui.Questions().size(), c.questions);
        EXPECT_EQ(ui.SettingsWrittenAtQuestion, std::vector<bool>(c.questions, true));
        // The first line holds the people view's geometry: each number is followed by a space, and
        // a non-negative one is also preceded by a space, giving "-100  200  3000  4000 ".
        EXPECT_EQ(ReadBytes(window->SettingsPath()).split('\r').first(),
                  QByteArray("-100  200  3000  4000 "));
        // The program stays up only when changes were neither saved nor given up.
        EXPECT_EQ(db.DataChanged, !c.ends);
    }
}

TEST_F(MainWindowTest, ClosingByTheFrameRunsShutdown) {
    Main& w = StartLoaded();
    w.show();
    db.DataChanged = true;
    ui.Answers = {true};
    ui.SaveFiles = {std::nullopt};
    EXPECT_FALSE(w.close());  // Save As cancelled: the program stays open with its data
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(db.DataChanged);

    ui.Answers = {false};
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    // Two questions in all, because the refused close asked as well.
    EXPECT_EQ(ui.Questions().size(), 2);
}

TEST_F(MainWindowTest, ExitEndsTheProgramClosingEveryWindow) {
    Main& w = StartLoaded();
    w.show();
    QWidget other;  // a window the program still has open, such as a report
    other.show();
    // Exit is chosen once the program's event loop runs; a loop that Exit does
    // not end is ended after a while, so that the test fails instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(1); });
    giveUp.start(WaitTimeoutMs);
    // Queued, so the trigger runs inside the event loop that exec() starts below.
    QMetaObject::invokeMethod(w.findChild<QAction*>(QStringLiteral("mnuExit")), &QAction::trigger,
                              Qt::QueuedConnection);
    // exec() returns 0 when Exit ends the loop and 1 when giveUp does.
    EXPECT_EQ(QApplication::exec(), 0) << "Exit did not end the event loop";
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(other.isVisible());
    // Exit also writes the settings file.
    EXPECT_TRUE(QFile::exists(w.SettingsPath()));
}

TEST_F(MainWindowTest, FitTitlePictureFollowsTheWindowAboveItsThresholds) {
    Main& w = Start();
    auto* image = w.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    // The picture's first size, given in twips.
    const QSize first = TwipsToPixels(QSize(8595, 5455));
    // When the window is wider than 60 and taller than 650 twips, the picture becomes the window
    // less those amounts: 8655 by 6105 gives 8595 by 5455, and 1500 by 2090 gives 1440 by 1440. At
    // or below either threshold the picture keeps its last size, which is why 3000 by 650 still
    // expects 1440 by 1440.
    const struct {
        QSize window;  // twips
        QSize expected;
    } cases[] = {
        {{8655, 6105}, first},
        {{60, 5000}, first},   // at the width threshold: left as it was
        {{5000, 650}, first},  // at the height threshold
        {{40, 300}, first},
        {{61, 651}, TwipsToPixels(QSize(1, 1))},
        {{1500, 2090}, TwipsToPixels(QSize(1440, 1440))},
        {{3000, 650}, TwipsToPixels(QSize(1440, 1440))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 x %2").arg(c.window.width()).arg(c.window.height()).toStdString());
        w.FitTitlePicture(c.window);
        EXPECT_EQ(image->size(), c.expected);
    }
}

TEST_F(MainWindowTest, TitlePictureFillsTheClientArea) {
    // The picture is copied into the folder the window was given, since without it the window
    // starts with no picture.
    ASSERT_TRUE(QFile::copy(SourcePath(QStringLiteral("resources/title.bmp")),
                            Path(QStringLiteral("title.bmp"))));
    Main& w = Start();
    w.show();
    w.resize(700, 500);
    // The window system may apply the resize later, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&w] { return w.size() == QSize(700, 500); }))
        << "the window never took its new size";
    const auto* image = w.findChild<QLabel*>(QStringLiteral("Image1"));
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_NEAR(image->width(), w.centralWidget()->width(), 1);
    EXPECT_NEAR(image->height(), w.centralWidget()->height(), 1);
}

TEST_F(MainWindowTest, MenuCommandsReachTheirWindowsAndDialogs) {
    StartLoaded();
    // Modal windows opened by a command are closed as soon as they show.
    auto closer = std::make_unique<ModalWatcher>([](QWidget* modal) { modal->close(); },
                                                 ModalWatcher::Times::Every);
    const struct {
        const char* item;
        CategoryKind listKind;
    } lists[] = {{"mnuListFactions", CategoryKind::Factions},
                 {"mnuListOcc", CategoryKind::Occupations},
                 {"mnuListGroups", CategoryKind::Groups},
                 {"mnuListNations", CategoryKind::Nations}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.item);
        Item(l.item)->trigger();
        // Each list report item sets the data set's list kind and opens a modal window, which the
        // closer shuts.
        EXPECT_EQ(db.ListKind, l.listKind);
    }
    EXPECT_EQ(closer->Seen, 4);
    // Destroying the watcher stops it closing the windows of later commands.
    closer.reset();

    Item("mnuHelp")->trigger();
    Item("mnuSetup")->trigger();
    // Help opens the help file from the program folder in the text viewer, and Setup asks for a
    // printer; both go through the user interface and so show in its log.
    EXPECT_EQ(ui.Sequence(),
              QStringList({"editor: " + QDir(window->ProgramFolder()).filePath("tsl1help.TXT"),
                           "printer: "}));

    // RangeStart is spoiled first, so the check proves the range is computed again. The data runs
    // from 1800 to 1860, and the views get 1790 to 1870, ten years wider at each end.
    db.RangeStart = 0;
    Item("mnudisplay")->trigger();
    EXPECT_EQ(db.RangeStart, 1790);  // recomputed with its margins before the views show
    EXPECT_EQ(db.RangeEnd, 1870);
}

TEST_F(MainWindowTest, NamedFileOpensThroughTheSameFlow) {
    Start();
    window->OpenNamedFile(GoodFile);
    EXPECT_EQ(db.CurrentFileName, GoodFile);
    EXPECT_EQ(ui.Statistics.size(), 1U);
    // No open dialog, since the name is given.
    EXPECT_TRUE(ui.Texts(QStringLiteral("open")).isEmpty());
    EXPECT_TRUE(DataCommandsEnabled());
}

// True only when both timeline views exist and are visible.
bool ViewsOpen(const Main& w) {
    for (const char* name : {"Ptime", "Etime"}) {
        const auto* view = w.findChild<QWidget*>(QString::fromLatin1(name));
        if (!view || !view->isVisible()) {
            return false;
        }
    }
    return true;
}

TEST_F(MainWindowTest, NewStartsAnEmptySetOnceTheChangesAreSavedOrGivenUp) {
    const struct {
        const char* name;
        bool loaded;
        bool changed;
        bool yes;
        std::optional<QString> saveAs;
        bool starts;
    } cases[] = {
        {"nothing open", false, false, false, std::nullopt, true},
        {"no changes", true, false, false, std::nullopt, true},
        {"changes, no", true, true, false, std::nullopt, true},
        {"changes, saved", true, true, true, Path(QStringLiteral("saved.vd1")), true},
        {"changes, dialog cancelled", true, true, true, std::nullopt, false},
        {"changes, save failed", true, true, true, Path(QStringLiteral("missing/x.vd1")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db = TimelineDatabase();
        if (c.loaded) {
            StartLoaded();
            // The timeline views are opened, so the test can see whether New closes them.
            Item("mnudisplay")->trigger();
            ASSERT_TRUE(ViewsOpen(*window));
        } else {
            Start();
        }
        // A geometry that New must keep.
        db.PeopleViewGeometry = {-100, 200, 3000, 4000};
        db.DataChanged = c.changed;
        ui.Answers.push_back(c.yes);
        ui.SaveFiles.push_back(c.saveAs);
        Item("mnunew")->trigger();

        EXPECT_EQ(ui.Questions().size(), c.changed ? 1 : 0);
        EXPECT_TRUE(ui.Statistics.empty());
        if (c.starts) {
            EXPECT_EQ(db.PeopleCount(), 0);
            EXPECT_EQ(db.EventCount(), 0);
            EXPECT_TRUE(db.CurrentFileName.isEmpty());
            EXPECT_FALSE(db.DataChanged);
            EXPECT_TRUE(db.DataLoaded);
            for (const CategoryList* list :
                 {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
                // A new set's lists have entry 1 named Unknown and the rest empty, 20 entries,
                // with entries 1 to 20 included and entry 0 not.
                decltype(CategoryList::Names) names{};
                names[1] = QStringLiteral("Unknown");
                EXPECT_EQ(list->Names, names);
                EXPECT_EQ(list->Count, 20);
                EXPECT_FALSE(list->Included[0]);
                EXPECT_TRUE(list->Included[1] && list->Included[20]);
            }
            EXPECT_EQ(db.PeopleViewGeometry, (WindowGeometry{-100, 200, 3000, 4000}));
            EXPECT_TRUE(DataCommandsEnabled());
            EXPECT_FALSE(ViewsOpen(*window));
        } else {
            // Nothing was lost: the old data set and its open views stay.
            EXPECT_EQ(db.PeopleCount(), 2);
            EXPECT_EQ(db.CurrentFileName, c.saveAs.value_or(GoodFile));
            EXPECT_TRUE(db.DataChanged);
            EXPECT_TRUE(ViewsOpen(*window));
        }
    }
}

TEST_F(MainWindowTest, TheFirstSaveOfANewSetAsksForANameAndSaveAsAlwaysDoes) {
    Start();
    // New gives a set with no file name, so Save must ask for one.
    Item("mnunew")->trigger();
    db.People.push_back(APerson(QStringLiteral("Ada"), 1815, 1852).Faction(1).Occupation(1));
    db.Factions.Names[1] = QStringLiteral("Scholars");
    db.DataChanged = true;

    const QString first = Path(QStringLiteral("first.vd1"));
    ui.Answers = {true};
    ui.SaveFiles = {first};
    Item("mnusave")->trigger();
    // The save dialog proposes an empty name, and the report says "1 person" in the singular.
    EXPECT_EQ(ui.Sequence(), QStringList({"question: Save changes to file?", "save: ",
                                          "message: Saving " + QDir::toNativeSeparators(first) +
                                              " 1 person, 0 events"}));
    EXPECT_EQ(db.CurrentFileName, first);
    EXPECT_FALSE(db.DataChanged);
    TimelineDatabase back;
    ASSERT_FALSE(ParseDataFile(ReadBytes(first), back).has_value());
    EXPECT_EQ(back.People.at(0).Name, QStringLiteral("Ada"));
    EXPECT_EQ(back.Factions.Names[1], QStringLiteral("Scholars"));

    // Save As: no question, the dialog proposes the current name.
    const QString second = Path(QStringLiteral("second.vd1"));
    ui.Log.clear();
    // The first name answers the direct SaveAs() call with a cancel, and the second answers the
    // menu's Save As.
    ui.SaveFiles = {std::nullopt, second};
    db.DataChanged = true;
    EXPECT_EQ(window->SaveAs(), Main::SaveResult::Cancelled);
    EXPECT_TRUE(db.DataChanged);
    EXPECT_EQ(db.CurrentFileName, first);
    Item("mnusaveas")->trigger();
    // Both dialogs proposed first.vd1, since the cancelled one left the current name in place.
    EXPECT_EQ(ui.Sequence(), QStringList({"save: " + first, "save: " + first,
                                          "message: Saving " + QDir::toNativeSeparators(second) +
                                              " 1 person, 0 events"}));
    EXPECT_EQ(db.CurrentFileName, second);
    EXPECT_FALSE(db.DataChanged);
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    // The newest file comes first in the recent list.
    EXPECT_EQ(window->RecentFiles(), QStringList({second, first}));
}

// A record made through the program shows after saving and opening again: a
// new data set starts with an entry in each list, and the entry windows give
// new records that entry rather than none, which no selection would include.
TEST_F(MainWindowTest, RecordsOfANewDataSetShowAfterSavingAndOpeningAgain) {
    Main& w = Start();
    w.show();
    Item("mnunew")->trigger();
    // People: New in the empty window, a name typed, OK and Yes.
    ui.Answers = {true};
    {
        // New in the empty window, the name typed over the selection, both years set, then OK; the
        // queued Yes answers "Store new data?".
        ModalWatcher watcher([](QWidget* entry) {
            entry->findChild<QPushButton*>(QStringLiteral("cmdNew"))->click();
            auto* name = entry->findChild<QComboBox*>(QStringLiteral("Combo1"))->lineEdit();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Ada"));
            entry->findChild<QLineEdit*>(QStringLiteral("date1"))->setText(QStringLiteral("1815"));
            entry->findChild<QLineEdit*>(QStringLiteral("date2"))->setText(QStringLiteral("1852"));
            entry->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        Item("mnupeople")->trigger();
        EXPECT_EQ(watcher.Seen, 1);
    }
    // Events: the blank record filled in and stored as it stands.
    ui.Answers = {true};
    {
        // The events window opens on a blank record, and OK stores it once "Store changed data?"
        // is answered.
        ModalWatcher watcher([](QWidget* entry) {
            auto* name = entry->findChild<QComboBox*>(QStringLiteral("Combo1"))->lineEdit();
            QTest::keyClicks(name, QStringLiteral("Congress"));
            entry->findChild<QLineEdit*>(QStringLiteral("date1"))->setText(QStringLiteral("1814"));
            entry->findChild<QLineEdit*>(QStringLiteral("date2"))->setText(QStringLiteral("1815"));
            entry->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        Item("mnuevents")->trigger();
        EXPECT_EQ(watcher.Seen, 1);
    }
    EXPECT_EQ(ui.Questions(), QStringList({"Store new data?", "Store changed data?"}));
    ASSERT_EQ(db.PeopleCount(), 1);
    ASSERT_EQ(db.EventCount(), 1);
    // Records made this way use the entry that a new set names Unknown, in every list.
    EXPECT_EQ(db.Factions.Name(db.People[0].Faction), QStringLiteral("Unknown"));
    EXPECT_EQ(db.Occupations.Name(db.People[0].Occupation), QStringLiteral("Unknown"));
    EXPECT_EQ(db.Groups.Name(db.Events[0].Group), QStringLiteral("Unknown"));
    EXPECT_EQ(db.Nations.Name(db.Events[0].Nation1), QStringLiteral("Unknown"));
    EXPECT_EQ(db.Nations.Name(db.Events[0].Nation2), QStringLiteral("Unknown"));

    const QString file = Path(QStringLiteral("new.vd1"));
    ui.Answers = {true};
    ui.SaveFiles = {file};
    Item("mnusave")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    ui.Statistics.clear();
    window->OpenNamedFile(file);
    ASSERT_EQ(ui.Statistics.size(), 1U);
    // The second and third lines of the statistics give the counts.
    EXPECT_EQ(ui.Statistics[0].mid(1, 2), QStringList({"1 person", "1 events"}));
    Item("mnudisplay")->trigger();
    const auto* people = w.findChild<TimelineView*>(QStringLiteral("Ptime"));
    const auto* events = w.findChild<TimelineView*>(QStringLiteral("Etime"));
    ASSERT_TRUE(people && events);
    EXPECT_TRUE(people->Text().contains(QStringLiteral("Ada")));
    EXPECT_TRUE(events->Text().contains(QStringLiteral("Congress")));
    // One bar each, so each record is in the chart.
    EXPECT_EQ(BuildChartModel(db, RecordKind::People).Bars.size(), 1U);
    EXPECT_EQ(BuildChartModel(db, RecordKind::Events).Bars.size(), 1U);

    // The program run from the command line with --stats on the same file gives the same counts.
    const ProgramRun stats = RunTessaline({QStringLiteral("--stats"), file});
    EXPECT_EQ(stats.status, 0);
    EXPECT_EQ(stats.out.split(u'\n').mid(1, 2), QStringList({"1 person", "1 events"}));
}

// Collects the captions of the Files menu's recent items, found by the "mnurecent" prefix of their
// names.
QStringList RecentCaptions(const Main& w) {
    QStringList out;
    for (const QAction* a : w.findChild<QMenu*>(QStringLiteral("mnufile"))->actions()) {
        if (a->objectName().startsWith(QStringLiteral("mnurecent"))) {
            out.append(a->text());
        }
    }
    return out;
}

TEST_F(MainWindowTest, RecentFilesKeepTheEightNewestAndDropOnesThatAreGone) {
    Start();
    QStringList files;
    for (int i = 0; i < 10; ++i) {
        // Names with a space and an '&' test how the captions escape the ampersand.
        files.append(Path(QStringLiteral("file %1 & co.vd1").arg(i)));
        ASSERT_TRUE(QFile::copy(GoodFile, files.last()));
        window->OpenNamedFile(files.last());
    }
    window->OpenNamedFile(DamagedFile);  // a file that did not load is not remembered
    window->OpenNamedFile(files.at(4));  // opened again: moves to the top, once

    // Of the ten opened, the eight newest are kept: files[4] on top, then 9 down to 5, then 3 and
    // 2; files 0 and 1 fell off.
    const QStringList expected{files[4], files[9], files[8], files[7],
                               files[6], files[5], files[3], files[2]};
    EXPECT_EQ(window->RecentFiles(), expected);
    ASSERT_EQ(RecentCaptions(*window).size(), 8);
    // Shown whole, with the ampersand as itself rather than as a mnemonic.
    // Numbered with the number as the item's letter.
    EXPECT_EQ(RecentCaptions(*window).first(),
              "&1 " + QDir::toNativeSeparators(files[4]).replace(u'&', QStringLiteral("&&")));
    EXPECT_TRUE(RecentCaptions(*window).last().startsWith(QStringLiteral("&8 ")));

    // The list outlives the window.
    db = TimelineDatabase();
    Start();
    EXPECT_EQ(window->RecentFiles(), expected);

    // files[7] is the fourth item, so mnurecent4 now names a file that is gone.
    ASSERT_TRUE(QFile::remove(files[7]));
    Item("mnurecent4")->trigger();
    EXPECT_EQ(ui.Messages(), QStringList({QDir::toNativeSeparators(files[7]) +
                                          " no longer exists. It has been taken off the list of "
                                          "recent files."}));
    // Nothing is loaded from the missing file.
    EXPECT_FALSE(db.DataLoaded);
    EXPECT_FALSE(window->RecentFiles().contains(files[7]));
    EXPECT_EQ(RecentCaptions(*window).size(), 7);

    // The items moved up: the fourth is now the next older file.
    Item("mnurecent4")->trigger();
    EXPECT_EQ(db.CurrentFileName, files[6]);
    EXPECT_EQ(window->RecentFiles().first(), files[6]);
    EXPECT_EQ(ui.Messages().size(), 1);
}

// Sends a drag-enter with the given URLs and, only if the window accepts it, the drop; the
// acceptance is reported through accepted.
void Drag(Main& w, const QList<QUrl>& urls, bool* accepted) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    *accepted = enter.isAccepted();
    if (*accepted) {
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
    }
}

TEST_F(MainWindowTest, ADroppedDataFileOpensAfterTheSaveQuestion) {
    const QString upper = Path(QStringLiteral("OTHER.VD1"));
    const QString text = Path(QStringLiteral("notes.txt"));
    ASSERT_TRUE(QFile::copy(OtherFile, upper));
    ASSERT_TRUE(WriteBytes(text, "notes"));
    StartLoaded();
    bool accepted = true;
    // A text file on its own is refused, so nothing is opened.
    Drag(*window, {QUrl::fromLocalFile(text)}, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(db.CurrentFileName, GoodFile);

    db.DataChanged = true;
    ui.Answers = {false};
    // One data file among others is enough for the drag to be accepted, even with its extension in
    // capitals.
    Drag(*window, {QUrl::fromLocalFile(text), QUrl::fromLocalFile(upper)}, &accepted);
    ASSERT_TRUE(accepted);
    // The file opens once the drag has ended.
    ASSERT_TRUE(WaitUntil([this, &upper] { return db.CurrentFileName == upper; }))
        << "the dropped file never opened";
    EXPECT_EQ(ui.Sequence().first(), QStringLiteral("question: Save changes to file?"));
    EXPECT_EQ(db.CurrentFileName, upper);
    EXPECT_EQ(db.PeopleCount(), 3);
    // No open dialog, since the dropped file is the choice.
    EXPECT_TRUE(ui.Texts(QStringLiteral("open")).isEmpty());
}

// Esc (or the close button) on "Save changes to file?" is Cancel: whichever
// command asked goes no further, nothing is saved or given up, and the program
// stays open with its data.
TEST_F(MainWindowTest, CancelOnTheSaveQuestionAbandonsTheCommandThatAsked) {
    const struct {
        const char* command;
        std::function<void(MainWindowTest&)> run;
        bool viewsClosedFirst;  // Exit closes the views before it asks
    } cases[] = {
        {"New", [](MainWindowTest& t) { t.Item("mnunew")->trigger(); }, false},
        {"Open",
         [](MainWindowTest& t) {
             t.ui.OpenFiles = {t.OtherFile};
             t.Item("mnuopen")->trigger();
         },
         false},
        {"recent file", [](MainWindowTest& t) { t.window->OpenRecentFile(t.OtherFile); }, false},
        {"drop",
         [](MainWindowTest& t) {
             // Sends the drag events as Drag() does, then waits, because the question only comes
             // once the drag has ended.
             bool accepted = false;
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(t.OtherFile)});
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(t.window.get(), &enter);
             accepted = enter.isAccepted();
             ASSERT_TRUE(accepted);
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(t.window.get(), &drop);
             ASSERT_TRUE(WaitUntil([&t] { return !t.ui.Questions().isEmpty(); }))
                 << "the dropped file never asked";
         },
         false},
        {"Save", [](MainWindowTest& t) { t.Item("mnusave")->trigger(); }, false},
        {"Exit", [](MainWindowTest& t) { t.Item("mnuExit")->trigger(); }, true},
        {"close button", [](MainWindowTest& t) { EXPECT_FALSE(t.window->close()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        db = TimelineDatabase();
        Main& w = StartLoaded();
        w.show();
        Item("mnudisplay")->trigger();
        ASSERT_TRUE(ViewsOpen(w));
        db.People[0].Name = QStringLiteral("Edited");
        db.DataChanged = true;
        // Cancel answers the save question in every case.
        ui.Answers = {UserInterface::Answer::Cancel};
        c.run(*this);

        // Nothing follows the question: no dialog, no save and no message.
        EXPECT_EQ(ui.Sequence(), QStringList({"question: Save changes to file?"}));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(db.DataChanged);
        EXPECT_EQ(db.CurrentFileName, GoodFile);
        ASSERT_EQ(db.PeopleCount(), 2);
        EXPECT_EQ(db.People[0].Name, QStringLiteral("Edited"));
        EXPECT_EQ(ViewsOpen(w), !c.viewsClosedFirst);
    }
}

// The title names the open file and marks unsaved changes, as desktop programs do.
TEST_F(MainWindowTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    Main& w = Start();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessaline"));
    Item("mnunew")->trigger();
    // New shows "Untitled"; "[*]" is where Qt puts the modified mark.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled[*] \u2013 Tessaline"));
    EXPECT_FALSE(w.isWindowModified());

    window->OpenNamedFile(GoodFile);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("good.vd1[*] \u2013 Tessaline"));
    EXPECT_EQ(w.windowFilePath(), GoodFile);
    EXPECT_FALSE(w.isWindowModified());

    // A change made in an entry window shows once the window has closed.
    ui.Answers = {true};
    // The entry window changes a year, and OK stores it with the queued Yes.
    ModalWatcher watcher([](QWidget* entry) {
        entry->findChild<QLineEdit*>(QStringLiteral("date2"))->setText(QStringLiteral("1900"));
        entry->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    Item("mnupeople")->trigger();
    ASSERT_TRUE(db.DataChanged);
    EXPECT_TRUE(w.isWindowModified());

    // A file name that itself contains "[*]", which must not be taken for the mark.
    const QString saved = Path(QStringLiteral("saved [*].vd1"));
    ui.Answers = {true};
    ui.SaveFiles = {saved};
    Item("mnusave")->trigger();
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(w.windowFilePath(), saved);
    // Qt shows "[*][*]" as a literal "[*]", so the name's own brackets are doubled while the last
    // "[*]" remains the mark.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("saved [*][*].vd1[*] \u2013 Tessaline"));
}

// Once a modal window closes, the keyboard is back with the window that opened
// it: its shortcuts work without a click first.
TEST_F(MainWindowTest, TheKeyboardReturnsToTheWindowThatOpenedADialog) {
    Main& w = StartLoaded();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ModalWatcher watcher(
        [](QWidget* entry) { entry->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    Item("mnupeople")->trigger();
    EXPECT_EQ(watcher.Seen, 1);
    // Activation can arrive after the dialog closes, so the test waits for it.
    EXPECT_TRUE(WaitUntil([&w] { return QApplication::activeWindow() == &w; }))
        << "the main window did not get the keyboard back";
}

// Every command has a letter of its own in its menu, Alt and the letter opens a
// menu of the menu bar, and F10 opens the first.
TEST_F(MainWindowTest, MenusAreReachableFromTheKeyboard) {
    Main& w = Start();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The menu bar and every menu are checked alike.
    std::vector<QWidget*> menus = {w.menuBar()};
    for (QMenu* menu : w.findChildren<QMenu*>()) {
        menus.push_back(menu);
    }
    for (QWidget* menu : menus) {
        QString letters;
        for (QAction* action : menu->actions()) {
            // Recent items take their number as their letter and are left out.
            if (action->isSeparator() || action->objectName().startsWith(u"mnurecent")) {
                continue;
            }
            const QString text = action->text();
            const qsizetype amp = text.indexOf(u'&');
            ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << text.toStdString();
            const QChar letter = text[amp + 1].toLower();
            // Letters are compared in lower case, so "&F" and "&f" count as the same letter.
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters += letter;
        }
    }
    auto* files = w.findChild<QMenu*>(QStringLiteral("mnufile"));
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), files);
    files->close();
    // Clears the menu bar's active item, so Alt+F starts from a closed bar.
    w.menuBar()->setActiveAction(nullptr);
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), files);
}

}  // namespace
