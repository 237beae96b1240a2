#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include "core/CategoryKind.h"

#include <functional>
#include <memory>
#include <optional>

class ChartWindow;
class DataSetEvents;
class DataSetHistory;
class QAction;
class QLabel;
class QMenu;
class PicturePrinter;
class TimelineDatabase;
class TimelineViews;
class UserInterface;

// The main window: the title picture and the menu bar from which every other
// window is opened. It owns the run: start-up, opening and saving data files,
// and shutdown.
class Main : public QMainWindow {
    Q_OBJECT
public:
    // programFolder: where the program's pictures, help texts and settings live.
    Main(TimelineDatabase& db, UserInterface& ui, const QString& programFolder,
         QWidget* parent = nullptr);
    ~Main() override;

    // How SaveWithPrompt ended.
    enum class SaveResult {
        Saved,      // written to the file chosen
        Declined,   // the user answered No: the changes are given up
        Cancelled,  // the question or the Save As dialog was cancelled: nothing changed
        Failed,     // the file could not be written: the changes are still unsaved
    };

    // The Open command: offers to save changes, closes the timeline views, asks
    // for a file and loads it.
    void OpenDataFile();
    // The same flow for a file named on the command line instead of the dialog.
    void OpenNamedFile(const QString& path);
    // The New command: offers to save changes as Open does, closes the timeline
    // views and starts an empty data set with no file name.
    void NewDataSet();
    SaveResult SaveWithPrompt();
    // The Save As command: asks for a name and saves there, without the question.
    SaveResult SaveAs();
    // Opens one of the recent files; one that is gone is taken off the list.
    void OpenRecentFile(const QString& path);
    QStringList RecentFiles() const;
    // Closes the timeline views, writes the settings and offers to save. Returns
    // false when the program must stay open because the changes were not saved
    // (the question or Save As cancelled, or the save failed).
    bool Shutdown();
    // The Exit command: Shutdown, then end the program, closing every window.
    void ExitProgram();

    // Stretches the title picture over the window below the menu bar. The window
    // size is in twips, counted as the outer size of a classic window: the client
    // area plus 60 twips of borders across and 650 of caption, menu and borders down.
    void FitTitlePicture(QSize windowTwips);
    void FitTitlePicture();
    void EnableDataCommands();
    // The title names the open file and marks unsaved changes.
    void UpdateTitle();

    QString ProgramFolder() const { return m_programFolder; }
    // Where the pictures, help and catalog were found (see ProgramDataFolder).
    QString DataFolder() const { return m_dataFolder; }
    QString SettingsPath() const { return m_settingsPath; }

    // The undo history of the data set and the notice of its changes, which
    // the windows opened from here follow.
    DataSetHistory& History() const { return *m_history; }
    DataSetEvents& Events() const { return *m_events; }
    // Edit > Undo History: the list of changes, the current one marked; a
    // click goes back or forward to it.
    void ShowUndoHistory();

protected:
    // Gives the keyboard back to the window a modal dialog came from once it closes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void StartUp();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut = {});
    QAction* Item(const char* name) const;
    void RunOpen(const std::function<std::optional<QString>()>& chooseFile);
    // Runs the save question before the data set is replaced; false when the
    // replacing must not go on.
    bool SettleChanges();
    void RememberFile(const QString& path);
    void RebuildRecentFiles();
    void EndProgram();
    void ShowCategoryListOf(CategoryKind kind);
    void ShowAbout();
    void EditLists();
    void ImportRecords();
    void OpenHelp();

    TimelineDatabase& m_db;
    UserInterface& m_ui;
    PicturePrinter* m_picturePrinter;
    std::unique_ptr<PicturePrinter> m_noPicturePrinter;
    QString m_programFolder;
    QString m_dataFolder;
    QString m_settingsPath;
    QLabel* m_image = nullptr;
    DataSetEvents* m_events = nullptr;
    DataSetHistory* m_history = nullptr;
    TimelineViews* m_views = nullptr;
    QPointer<ChartWindow> m_peopleChart;
    QPointer<ChartWindow> m_eventsChart;
    QPointer<QWidget> m_undoHistory;
    QMenu* m_files = nullptr;
    QAction* m_recentEnd = nullptr;  // the separator after the recent files
    QList<QAction*> m_recentItems;
    bool m_ending = false;
};
