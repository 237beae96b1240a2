#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TimelineDatabase;
class LinePrinter;
class PagedPrintJob;
class PicturePrinter;

// Everything an operation shows the user or asks of the platform goes through
// this interface: the desktop program implements it with Qt dialogs, the batch
// mode with standard error, and tests with a scripted answerer.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // An information box with an OK button and no icon.
    virtual void ShowMessage(const QString& text, const QString& title = DefaultTitle()) = 0;
    // A question with Yes and No and no icon; true for Yes.
    virtual bool AskYesNo(const QString& text, const QString& title = DefaultTitle()) = 0;

    enum class Answer { Yes, No, Cancel };
    // A question with Yes, No and Cancel and no icon, asked before work could be
    // given up. Esc and the window's close button mean Cancel: the command that
    // asked goes no further. An interface that cannot offer Cancel asks Yes or No.
    virtual Answer AskYesNoCancel(const QString& text, const QString& title = DefaultTitle()) {
        return AskYesNo(text, title) ? Answer::Yes : Answer::No;
    }
    // The modal statistics window for the data set as it stands now.
    virtual void ShowStatistics(const TimelineDatabase& db) = 0;

    // Common file dialogs; nullopt when the user cancels.
    virtual std::optional<QString> ChooseFileToOpen(const QString& proposed) = 0;
    virtual std::optional<QString> ChooseFileToSave(const QString& proposed) = 0;

    // The printer dialog; false when the user cancels it.
    virtual bool ChoosePrinter() = 0;
    // The printer dialog of the Setup command, which prints nothing.
    virtual bool SetUpPrinter() { return ChoosePrinter(); }
    // A line printer on the printer chosen last, for one print job.
    virtual std::unique_ptr<LinePrinter> OpenLinePrinter() = 0;

    // One print job: prints on the printer it is given, tells the user through
    // the interface it is given, and says whether it printed to its end.
    using PrintJob = std::function<bool(LinePrinter& printer, UserInterface& ui)>;
    // Runs a Print command's job on the printer chosen last. The desktop shows
    // the pages in a print preview first, from which the user prints them or not.
    virtual void RunPrintJob(const PrintJob& job);
    // The same for a job laid out in pages first: the desktop's preview then
    // paints only the pages in view, however long the job.
    virtual void RunPagedPrintJob(PagedPrintJob& job);

    // The printer for pictures of windows, or null when there is none.
    virtual PicturePrinter* Pictures() { return nullptr; }

    // Shows a plain-text file read-only without waiting. False, once the user
    // has been told why, when it cannot be shown.
    virtual bool OpenTextFile(const QString& path) = 0;

    static QString DefaultTitle() { return QStringLiteral("VELDRIN: Tessaline"); }
};
