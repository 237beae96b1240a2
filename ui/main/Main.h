#pragma once

#include <QMainWindow>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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
        Cancelled,  // the Save As dialog was cancelled: nothing changed
        Failed,     // the file could not be written: the changes are still unsaved
    };

    // The Open command: offers to save changes, closes the timeline views, asks
    // for a file and loads it.
    void OpenDataFile();
    // The same flow for a file named on the command line instead of the dialog.
    void OpenNamedFile(const QString& path);
    SaveResult SaveWithPrompt();
    // Closes the timeline views, writes the settings and offers to save. Returns
    // false when the program must stay open because the changes were not saved
    // (Save As cancelled or the save failed).
    bool Shutdown();
    // The Exit command: Shutdown, then end the program, closing every window.
    void ExitProgram();

    // Stretches the title picture over the window below the menu bar. The window
    // size is in twips, counted as the outer size of a classic window: the client
    // area plus 60 twips of borders across and 650 of caption, menu and borders down.
    void FitTitlePicture(QSize windowTwips);
    void FitTitlePicture();
    void EnableDataCommands();

    QString ProgramFolder() const { return m_programFolder; }
    QString SettingsPath() const { return m_settingsPath; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartUp();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut = {});
    QAction* Item(const char* name) const;
    void RunOpen(const std::function<std::optional<QString>()>& chooseFile);
    void EndProgram();
    void ShowCategoryListOf(int listKind);
    void ShowAbout();
    void OpenHelp();

    TimelineDatabase& m_db;
    UserInterface& m_ui;
    PicturePrinter* m_picturePrinter;
    std::unique_ptr<PicturePrinter> m_noPicturePrinter;
    QString m_programFolder;
    QString m_settingsPath;
    QLabel* m_image = nullptr;
    TimelineViews* m_views = nullptr;
    bool m_ending = false;
};
