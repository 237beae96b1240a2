#pragma once

#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QWidget>

#include "core/UserInterface.h"
#include "ui/common/PicturePrinter.h"

class QPrintPreviewDialog;

// The desktop program's dialogs: message boxes without icons, the file dialogs
// for data files, the printer dialog on one printer kept for the whole run, and
// the program's own window for plain-text files.
class QtUserInterface : public UserInterface, public PicturePrinter {
public:
    // startFolder: where the first Open dialog looks when no data file is current.
    explicit QtUserInterface(const QString& startFolder = {});

    // The window that dialogs belong to when no other window of the program is active.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }

    void ShowMessage(const QString& text, const QString& title = DefaultTitle()) override;
    bool AskYesNo(const QString& text, const QString& title = DefaultTitle()) override;
    Answer AskYesNoCancel(const QString& text, const QString& title = DefaultTitle()) override;
    void ShowStatistics(const TimelineDatabase& db) override;
    std::optional<QString> ChooseFileToOpen(const QString& proposed) override;
    std::optional<QString> ChooseFileToSave(const QString& proposed) override;
    bool ChoosePrinter() override;
    bool SetUpPrinter() override;
    std::unique_ptr<LinePrinter> OpenLinePrinter() override;
    void RunPrintJob(const PrintJob& job) override;
    void RunPagedPrintJob(PagedPrintJob& job) override;
    bool OpenTextFile(const QString& path) override;

    PicturePrinter* Pictures() override { return this; }
    bool PrintPicture(const QImage& picture, QString* error) override;

    QPrinter& Printer() { return m_printer; }
    // Whether a printer or an output file is chosen.
    bool PrinterUsable() const;

private:
    QWidget* DialogParent() const;
    bool RunPrinterDialog(bool setupOnly);
    // Makes the preview's Print print on the printer as chosen, without its dialog.
    static void PrintWithoutAsking(QPrintPreviewDialog& preview);
    QString FolderFor(const QString& proposed) const;

    QPointer<QWidget> m_mainWindow;
    QString m_lastFolder;
    QPrinter m_printer;
    QString m_chosenFile;  // the output file chosen last in the printer dialog
    // The printer dialog was accepted and no print has run since.
    bool m_printerJustChosen = false;
};
