/*
 * Tests the program's desktop-facing windows: the current statistics window, the Qt user
 * interface's message boxes and questions, its text viewer, printer dialogs and print previews,
 * and the open and save file dialogs. Most tests make a call that shows a modal window and let a
 * ModalWatcher callback read what the window shows and press a button, so the call can return. The
 * watcher's Seen count then proves the window came up the expected number of times. Printing goes
 * to a PDF file in a temporary folder, and page counts are read from that file's bytes.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QSpinBox>

#include "core/LinePrinter.h"
#include "core/TimelineDatabase.h"
#include "reports/ReportPrinting.h"
#include "reports/TimelineChart.h"
#include "support/ModalWindows.h"
#include "support/TestFiles.h"
#include "support/Waiting.h"
#include "ui/common/PrintPreview.h"
#include "ui/common/QtLinePrinter.h"
#include "ui/main/FileDialogs.h"
#include "ui/main/QtUserInterface.h"
#include "ui/main/TextWindow.h"
#include "ui/timeline/CurStats.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Only the counts matter here: the records are left empty, and the selected counts and the range
// are set directly, without being checked against the records.
TimelineDatabase WithCounts(int people, int selectedPeople, int events, int selectedEvents,
                            int rangeStart, int rangeEnd) {
    TimelineDatabase db;
    db.People.resize(people);
    db.Events.resize(events);
    db.SelectedPeopleCount = selectedPeople;
    db.SelectedEventCount = selectedEvents;
    db.RangeStart = rangeStart;
    db.RangeEnd = rangeEnd;
    db.CurrentFileName = QStringLiteral("/data/history.vd1");
    return db;
}

TEST(CurStats, LabelsReadTheDataSetWhenTheWindowOpens) {
    // Each case fixes the four label texts. When every record of a kind is selected, the label
    // gives just the count, even 0 of 0; otherwise it reads "N of M". Range numbers get a space in
    // front when they are not negative, as in " 1790" against "-500".
    const struct {
        const char* name;
        TimelineDatabase db;
        const char* people;
        const char* events;
        const char* range;
    } cases[] = {
        {"all selected", WithCounts(40, 40, 7, 7, 1790, 1960), "40 people", "7 events",
         "Current date range  1790 to  1960"},
        {"no people", WithCounts(0, 0, 2, 2, -500, 20), "0 people", "2 events",
         "Current date range -500 to  20"},
        {"some events left out", WithCounts(12, 12, 7, 3, 0, 0), "12 people", "3 of 7 events",
         "Current date range  0 to  0"},
        {"nothing selected", WithCounts(5, 0, 4, 0, 9989, -19990), "0 of 5 people", "0 of 4 events",
         "Current date range  9989 to -19990"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No show() is needed: the labels already hold the data set's values once the window is
        // constructed, so each case makes its own window.
        curStats window(c.db);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Current Timeline Statistics"));
        // A missing label gives "(missing)", so the failure names the label instead of crashing on
        // null.
        auto text = [&window](const char* name) {
            const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
            return label ? label->text() : QStringLiteral("(missing)");
        };
        EXPECT_EQ(text("Label1"), QStringLiteral("/data/history.vd1"));
        EXPECT_EQ(text("Label2"), QString::fromLatin1(c.people));
        EXPECT_EQ(text("Label3"), QString::fromLatin1(c.events));
        EXPECT_EQ(text("Label4"), QString::fromLatin1(c.range));
    }
}

TEST(CurStats, LongFileNameIsCutAtTheWindowEdgeAndOkCloses) {
    TimelineDatabase db = WithCounts(1, 1, 1, 1, 0, 0);
    // A name of over 200 characters stretches Label1 past the window's right edge, because the
    // label does not wrap.
    db.CurrentFileName = QStringLiteral("/a/very/long/folder/name/") + QString(200, u'x');
    curStats window(db);
    const auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_FALSE(label->wordWrap());
    EXPECT_GT(label->geometry().right(), window.width());
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        EXPECT_TRUE(window.findChild<QLabel*>(QString::fromLatin1(name))->font().bold());
    }
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    // The window is shown first, so isVisible after the click tells that OK closed it.
    window.show();
    ok->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(QtUserInterface, MessagesArePlainTextWithNoIconAndTheProgramTitleUnlessGivenOne) {
    QtUserInterface ui;
    // Text from a file: markup in it is shown as it stands, never followed.
    const QString text =
        QStringLiteral("line 6: found \"<img src=\"/dev/zero\"><a href=\"x\">y</a>\"");
    // Each case names the button to press by its caption and the standard buttons the box must
    // offer; only a question answered Yes returns true.
    const struct {
        bool question;
        const char* title;   // nullptr: none given
        const char* button;  // pressed
        QMessageBox::StandardButtons buttons;
        bool answer;
    } cases[] = {
        {false, nullptr, "OK", QMessageBox::Ok, false},
        {false, "Own title", "OK", QMessageBox::Ok, false},
        {true, nullptr, "Yes", QMessageBox::Yes | QMessageBox::No, true},
        {true, "Dataset changed", "No", QMessageBox::Yes | QMessageBox::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QString seenTitle, seenText;
        // The watched values start at what the box must not show, so a box that was never seen
        // fails every check.
        QMessageBox::Icon seenIcon = QMessageBox::Warning;
        Qt::TextFormat seenFormat = Qt::RichText;
        QMessageBox::StandardButtons seenButtons;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenFormat = box->textFormat();
            seenIcon = box->icon();
            seenButtons = box->standardButtons();
            for (QAbstractButton* b : box->buttons()) {
                // Captions are compared without '&', since a mnemonic adds one to the text.
                if (b->text().remove(u'&') == QLatin1String(c.button)) {
                    b->click();
                }
            }
        });
        const QString title =
            c.title ? QString::fromLatin1(c.title) : UserInterface::DefaultTitle();
        bool answer = false;
        if (c.question) {
            answer = c.title ? ui.AskYesNo(text, title) : ui.AskYesNo(text);
        } else if (c.title) {
            ui.ShowMessage(text, title);
        } else {
            ui.ShowMessage(text);
        }
        EXPECT_EQ(watcher.Seen, 1);
        // The default title is written out as text rather than taken from DefaultTitle(), so the
        // check does not rely on that call.
        EXPECT_EQ(seenTitle,
                  c.title ? QString::fromLatin1(c.title) : QStringLiteral("VELDRIN: Tessaline"));
        EXPECT_EQ(seenText, text);
        EXPECT_EQ(seenFormat, Qt::PlainText);
        EXPECT_EQ(seenIcon, QMessageBox::NoIcon);
        EXPECT_EQ(seenButtons, c.buttons);
        EXPECT_EQ(answer, c.answer);
    }
}

// The question asked before work could be lost: Yes and No as before, and every
// way of stepping back (the Cancel button, Esc, the close button) is Cancel.
TEST(QtUserInterface, ThreeWayQuestionTakesEscAndTheCloseButtonAsCancel) {
    QtUserInterface ui;
    using Answer = UserInterface::Answer;
    // Each way acts on the box from inside the watcher. Enter giving Yes shows that Yes is the
    // default button.
    const struct {
        const char* way;
        void (*act)(QMessageBox&);
        Answer answer;
    } cases[] = {
        {"Yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, Answer::Yes},
        {"No", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, Answer::No},
        {"Cancel", [](QMessageBox& b) { b.button(QMessageBox::Cancel)->click(); }, Answer::Cancel},
        {"Esc", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, Answer::Cancel},
        {"close button", [](QMessageBox& b) { b.close(); }, Answer::Cancel},
        {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        QMessageBox::StandardButtons seenButtons;
        QString seenText, seenTitle;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seenButtons = box->standardButtons();
            seenText = box->text();
            seenTitle = box->windowTitle();
            c.act(*box);
        });
        EXPECT_EQ(ui.AskYesNoCancel(QStringLiteral("Save changes to file?"),
                                    QStringLiteral("Dataset changed")),
                  c.answer);
        // One box per call, with all three buttons and the given text and title, whichever way it
        // was answered.
        EXPECT_EQ(watcher.Seen, 1);
        EXPECT_EQ(seenButtons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(seenText, QStringLiteral("Save changes to file?"));
        EXPECT_EQ(seenTitle, QStringLiteral("Dataset changed"));
    }
}

// Help and the catalog open in the program's own window, whatever the desktop
// has for plain text: read-only, as plain text, and searchable.
TEST(QtUserInterface, TextFilesOpenReadOnlyInTheProgramsOwnWindow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsl1help.TXT"));
    // Windows-1252 bytes, and markup that must stay text.
    ASSERT_TRUE(WriteBytes(path, "Using <b>Tessaline</b>\r\nCaf\xe9 list\r\nLists and more\r\n"));
    QWidget owner;
    owner.show();
    QtUserInterface ui;
    ui.SetMainWindow(&owner);
    // OpenTextFile returns true once the window is shown. The window sits under the main window
    // set just before, which is how findChild reaches it.
    ASSERT_TRUE(ui.OpenTextFile(path));
    auto* window = owner.findChild<TextWindow*>(QStringLiteral("TextWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Not modal, so the main window can still be used while the file is open.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("tsl1help.TXT"));
    // The CR LF line ends become '\n', byte 0xE9 is read as the accented letter expected here, and
    // the markup stays as plain characters.
    EXPECT_EQ(window->Text(),
              QStringLiteral("Using <b>Tessaline</b>\nCaf\u00e9 list\nLists and more\n"));
    auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("text"));
    EXPECT_TRUE(text->isReadOnly());

    // Find goes from the caret on, ignoring case, and round the end.
    EXPECT_TRUE(window->Find(QStringLiteral("list")));
    EXPECT_EQ(text->textCursor().blockNumber(), 1);
    EXPECT_TRUE(window->Find(QStringLiteral("list")));
    EXPECT_EQ(text->textCursor().blockNumber(), 2);
    EXPECT_TRUE(window->Find(QStringLiteral("list")));
    EXPECT_EQ(text->textCursor().blockNumber(), 1);
    // With true as its second argument, the search still ends on block 2, the other match.
    EXPECT_TRUE(window->Find(QStringLiteral("list"), true));
    EXPECT_EQ(text->textCursor().blockNumber(), 2);
    EXPECT_FALSE(window->Find(QStringLiteral("absent")));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("findStatus"))->text(),
              QStringLiteral("Not found"));
    window->close();

    // A file that cannot be read is reported rather than passed over.
    QString said;
    // The watcher closes the error box, so OpenTextFile can return false.
    ModalWatcher watcher([&said](QWidget* modal) {
        said = qobject_cast<QMessageBox*>(modal)->text();
        modal->close();
    });
    EXPECT_FALSE(ui.OpenTextFile(dir.filePath(QStringLiteral("mervane.TXT"))));
    EXPECT_EQ(watcher.Seen, 1);
    // The message starts with the missing file's path, written with the platform's separators.
    EXPECT_TRUE(
        said.startsWith(QDir::toNativeSeparators(dir.filePath(QStringLiteral("mervane.TXT")))))
        << said.toStdString();
}

// A short question keeps its whole title: the box is made wide enough for it.
TEST(QtUserInterface, AShortQuestionKeepsItsTitleWhole) {
    QtUserInterface ui;
    int width = 0;
    int titleWidth = 0;
    // The title's width is measured in the box's own font, and the box must be at least 150 pixels
    // wider than that text.
    ModalWatcher watcher([&](QWidget* modal) {
        width = modal->width();
        titleWidth = modal->fontMetrics().horizontalAdvance(modal->windowTitle());
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click();
    });
    ui.AskYesNoCancel(QStringLiteral("Store?"), QStringLiteral("Data changed in a long title"));
    EXPECT_EQ(watcher.Seen, 1);
    EXPECT_GE(width, titleWidth + 150);
}

// Setup chooses the printer for later: its dialog says so rather than "Print".
TEST(QtUserInterface, SetupsPrinterDialogSaysWhatItsButtonDoes) {
    QtUserInterface ui;
    QString button, title;
    // The dialog's OK button is found through its button boxes. Rejecting the dialog makes
    // SetUpPrinter return false.
    ModalWatcher watcher([&](QWidget* modal) {
        title = modal->windowTitle();
        for (auto* box : modal->findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
                button = ok->text();
            }
        }
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(ui.SetUpPrinter());
    EXPECT_EQ(watcher.Seen, 1);
    EXPECT_EQ(button.remove(u'&'), QStringLiteral("Use This Printer"));
    EXPECT_EQ(title, QStringLiteral("Printer Setup"));
}

// The names the dialog's list offers in its folder once the folder has been read.
QStringList Offered(QFileDialog& dialog, int expected) {
    // QFileSystemModel reads folders in the background, so the list is polled until it holds the
    // expected number of names or three seconds pass.
    auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex root = model->index(dialog.directory().absolutePath());
    QStringList names;
    // A short list fails the comparison that follows, naming what was offered.
    (void)WaitUntil(
        [&] {
            names.clear();
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex index = model->index(row, 0, root);
                // Folders are left out, and so are files that the name filter disables rather than
                // hides.
                if (!model->isDir(index) && (model->flags(index) & Qt::ItemIsEnabled)) {
                    names.append(model->fileName(index));
                }
            }
            return names.size() >= expected;
        },
        3000);
    // Sorted, so the comparison does not depend on the order in which the files were read.
    names.sort();
    return names;
}

TEST(FileDialogs, OfferDataFilesWhateverTheCaseOfTheirExtension) {
    QTemporaryDir dir;
    // Only the three files whose extension is vd1 in some case should be offered; "d.vd10" checks
    // that the extension must end there.
    for (const char* name : {"HIST.VD1", "b.vd1", "c.Vd1", "notes.txt", "d.vd10"}) {
        ASSERT_TRUE(WriteBytes(dir.filePath(QString::fromLatin1(name)), "x"));
    }
    const QStringList expected = {"HIST.VD1", "b.vd1", "c.Vd1"};
    auto open = MakeOpenDialog(nullptr, dir.path());
    open->show();
    EXPECT_EQ(Offered(*open, 3), expected);
    EXPECT_EQ(open->nameFilters(), QStringList({"Data files: (*.vd1)"}));

    auto save = MakeSaveDialog(nullptr, dir.path(), dir.filePath(QStringLiteral("b.vd1")));
    save->show();
    EXPECT_EQ(Offered(*save, 3), expected);
    EXPECT_EQ(save->nameFilters(), QStringList({"Data files (*.vd1)"}));
    // The save dialog asks before overwriting an existing file.
    EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(FileDialogs, SaveAsAddsTheExtensionOnlyWhenNoneIsTypedAndNeedsAnExistingFolder) {
    QTemporaryDir dir;
    // With no extension typed, ".Vd1" is added as spelled here, and a typed extension of any kind
    // is kept. A folder that does not exist brings up a message and keeps the dialog open.
    const struct {
        const char* typed;
        const char* chosen;  // nullptr: refused
    } cases[] = {
        {"history", "history.Vd1"},
        {"history.vd1", "history.vd1"},
        {"HISTORY.TXT", "HISTORY.TXT"},
        {"nowhere/history", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = MakeSaveDialog(nullptr, dir.path(), QString());
        dialog->show();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromLatin1(c.typed));
        QString refusal;
        ModalWatcher watcher([&refusal](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                refusal = box->text();
            }
            // The watcher closes whatever modal window comes up, message box or not, so accept()
            // returns.
            modal->close();
        });
        static_cast<QDialog*>(dialog.get())->accept();  // as the Save button does
        EXPECT_EQ(watcher.Seen, c.chosen ? 0 : 1);
        if (c.chosen) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(dialog->selectedFiles(),
                      QStringList(dir.filePath(QString::fromLatin1(c.chosen))));
        } else {
            EXPECT_NE(dialog->result(), QDialog::Accepted);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(refusal.contains(QStringLiteral("does not exist")));
        }
    }
}

TEST(QtUserInterface, PrintsAPictureOnOnePage) {
    QTemporaryDir dir;
    QtUserInterface ui;
    const QString pdf = dir.filePath(QStringLiteral("picture.pdf"));
    ui.Printer().setOutputFormat(QPrinter::PdfFormat);
    ui.Printer().setOutputFileName(pdf);
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QString error;
    // If printing fails, the error text is printed with the failure, to say why.
    EXPECT_TRUE(ui.PrintPicture(picture, &error)) << error.toStdString();
    const QByteArray bytes = ReadBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Type /Page" also matches inside "/Type /Pages", so the page-tree entries are subtracted to
    // count real pages only: one page here.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);

    // An empty image fails and sets the error text.
    EXPECT_FALSE(ui.PrintPicture(QImage(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(QtUserInterface, EachPrintShowsItsPagesInAPreviewFirst) {
    QTemporaryDir dir;
    QtUserInterface ui;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    ui.Printer().setOutputFormat(QPrinter::PdfFormat);
    ui.Printer().setOutputFileName(pdf);
    const QString text = QStringLiteral("Granite 1809\r\nWeir 1803");
    // Three kinds of job, each a function taking the printer and the user interface and returning
    // success. The report job counts any non-negative result as success.
    const std::pair<const char*, UserInterface::PrintJob> jobs[] = {
        {"chart", [&text](LinePrinter& p,
                          UserInterface& u) { return PrintChart(text, 80, 1790, 1880, p, u); }},
        {"report",
         [&text](LinePrinter& p, UserInterface& u) { return PrintReportText(text, p, u) >= 0; }},
        {"list",
         [](LinePrinter& p, UserInterface& u) {
             return PrintCategoryList(QStringLiteral("Factions"), {QStringLiteral("   1 Crown")}, p,
                                      u);
         }},
    };
    for (const auto& [name, job] : jobs) {
        int pages = -1;
        ModalWatcher watcher([&pages](QWidget* modal) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
            ASSERT_NE(preview, nullptr) << modal->metaObject()->className();
            pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            preview->reject();  // closed without printing
        });
        ui.RunPrintJob(job);
        EXPECT_EQ(watcher.Seen, 1) << name;
        EXPECT_GE(pages, 1) << name;
        EXPECT_FALSE(QFile::exists(pdf)) << name;  // nothing printed, and nothing said
    }
}

// A chart of hundreds of pages: the preview paints the pages in view and few
// more, wherever the user goes, and Print prints every page of the job.
TEST(QtUserInterface, APagedPreviewPaintsOnlyThePagesInViewAndPrintsTheWholeJob) {
    QTemporaryDir dir;
    QtUserInterface ui;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    // Output goes to a PDF file in the temporary folder, so printing needs no real printer.
    ui.Printer().setOutputFormat(QPrinter::PdfFormat);
    ui.Printer().setOutputFileName(pdf);
    QStringList lines;
    // Each line starts 5 spaces further right than the one before, so the chart grows wide enough
    // to need more than 150 pages, as asserted below.
    for (int i = 0; i < 150; ++i) {
        lines.append(QString(i * 5, QLatin1Char(' ')) + QStringLiteral("[--Person %1--]").arg(i));
    }
    const QString text = lines.join(QStringLiteral("\r\n"));
    long long expected = 0;
    {
        // A separate printer and job lay out the same chart once, to find how many pages the
        // preview and the PDF should have.
        QPrinter measure;
        measure.setOutputFormat(QPrinter::PdfFormat);
        measure.setOutputFileName(dir.filePath(QStringLiteral("unused.pdf")));
        QtLinePrinter printer(measure);
        ChartPrintJob sizing(text, 10, 0, 800);
        expected = sizing.LayOut(printer);
    }
    // With fewer pages, the test could not show that the preview paints only a few of them.
    ASSERT_GT(expected, 150);

    ChartPrintJob job(text, 10, 0, 800);
    long long pages = 0;
    std::vector<long long> painted;
    QStringList seen;
    // Every modal window is logged: first the preview, then the print dialog that Print opens,
    // which is accepted at once.
    ModalWatcher watcher(
        [&](QWidget* modal) {
            seen.append(QLatin1StringView(modal->metaObject()->className()));
            if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                dialog->accept();
                return;
            }
            auto* preview = qobject_cast<PrintPreview*>(modal);
            ASSERT_NE(preview, nullptr);
            PreviewPages* view = preview->Pages();
            // The preview paints on its own time, so the test waits for the first page before
            // counting.
            ASSERT_TRUE(WaitUntil([view] { return view->PagesPainted() > 0; }))
                << "no page was painted";
            pages = view->PageCount();
            // PagesPainted is a running total. Each entry pushed here is the total after one view:
            // the start, the last page, the middle page and the zoomed-in middle.
            painted.push_back(view->PagesPainted());
            // Jumps to the last page and then to the middle, repainting at once so the count is up
            // to date before it is read.
            for (const long long page : {pages - 1, pages / 2}) {
                view->GoToPage(page);
                view->viewport()->repaint();
                EXPECT_EQ(view->CurrentPage(), page);
                EXPECT_EQ(preview->findChild<QSpinBox*>(QStringLiteral("PageNumber"))->value(),
                          page + 1);
                painted.push_back(view->PagesPainted());
            }
            preview->findChild<QAction*>(QStringLiteral("ZoomIn"))->trigger();
            view->viewport()->repaint();
            EXPECT_EQ(view->CurrentPage(), pages / 2);  // zooming keeps the page in view
            painted.push_back(view->PagesPainted());
            // Print leads to the print dialog, which the watcher accepts, and then to the whole
            // job's output.
            preview->Print();
        },
        ModalWatcher::Times::Every);
    ui.RunPagedPrintJob(job);

    EXPECT_EQ(seen, (QStringList{QStringLiteral("PrintPreview"), QStringLiteral("QPrintDialog")}));
    EXPECT_EQ(pages, expected);
    ASSERT_EQ(painted.size(), 4u);
    // A few pages for each view: the view holds a page or two, never hundreds.
    long long before = 0;
    // Each view adds at least one page and at most six, so the preview never paints pages far from
    // view.
    for (const long long count : painted) {
        EXPECT_GT(count, before);
        EXPECT_LE(count - before, 6);
        before = count;
    }
    const QByteArray bytes = ReadBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The PDF has every page of the job, not only the pages that were painted.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), expected);
}

// A printer chosen for this print in the printer dialog is not asked for again
// when the user prints from the preview.
TEST(QtUserInterface, PrintingFromThePreviewAsksForThePrinterOnce) {
    QTemporaryDir dir;
    QtUserInterface ui;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    ui.Printer().setOutputFormat(QPrinter::PdfFormat);
    ui.Printer().setOutputFileName(pdf);
    QStringList shown;
    // The first window seen is the printer dialog that ChoosePrinter opens, and it is accepted.
    // Any later printer dialog is rejected, and it would also show in the list of windows seen.
    ModalWatcher watcher(
        [&shown](QWidget* modal) {
            shown.append(QString::fromLatin1(modal->metaObject()->className()));
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
                // The preview's Print is found by its action text, again compared without '&'.
                for (QAction* action : preview->findChildren<QAction*>()) {
                    if (action->text().remove(u'&') == QLatin1StringView("Print")) {
                        action->trigger();
                        return;
                    }
                }
                ADD_FAILURE() << "the preview has no Print";
                preview->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                // The printer dialog: the first time it is the user's choice.
                if (shown.size() == 1) {
                    dialog->accept();
                } else {
                    dialog->reject();
                }
            }
        },
        ModalWatcher::Times::Every);
    ASSERT_TRUE(ui.ChoosePrinter());
    ui.RunPrintJob([](LinePrinter& p, UserInterface& u) {
        return PrintChart(QStringLiteral("Granite 1809"), 80, 1790, 1880, p, u);
    });
    // Only the printer choice and the preview appear, so printing from the preview did not bring
    // the printer dialog back.
    EXPECT_EQ(shown, QStringList({"QPrintDialog", "QPrintPreviewDialog"}));
    EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF"));
}

}  // namespace
