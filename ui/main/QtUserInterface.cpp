#include "QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpacerItem>

#include <utility>

#include "FileDialogs.h"
#include "TextWindow.h"
#include "core/QuietUserInterface.h"
#include "ui/common/PrintPreview.h"
#include "ui/common/PrinterTarget.h"
#include "ui/common/QtLinePrinter.h"
#include "ui/timeline/CurStats.h"

QtUserInterface::QtUserInterface(const QString& startFolder)
    : m_lastFolder(startFolder.isEmpty() ? QDir::currentPath() : startFolder) {}

QWidget* QtUserInterface::DialogParent() const {
    // A message from an editor belongs over the editor, not over the main window.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return m_mainWindow.data();
}

namespace {

// Room across the title bar for what the window manager puts beside the title.
constexpr int kTitleBarExtra = 160;

// A box without icon for a message or question. Messages quote files and what
// the user typed: never to be read as markup. A short text would make the box
// narrower than its title, which the title bar then cuts.
std::unique_ptr<QMessageBox> MessageBox(const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int width = box->fontMetrics().horizontalAdvance(title) + kTitleBarExtra;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

}  // namespace

void QtUserInterface::ShowMessage(const QString& text, const QString& title) {
    MessageBox(title, text, QMessageBox::Ok, DialogParent())->exec();
}

bool QtUserInterface::AskYesNo(const QString& text, const QString& title) {
    const auto box = MessageBox(title, text, QMessageBox::Yes | QMessageBox::No, DialogParent());
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    return box->exec() == QMessageBox::Yes;
}

UserInterface::Answer QtUserInterface::AskYesNoCancel(const QString& text, const QString& title) {
    const auto box = MessageBox(
        title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
    box->setDefaultButton(QMessageBox::Yes);
    // The close button of the box counts as its escape button.
    box->setEscapeButton(QMessageBox::Cancel);
    switch (box->exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

void QtUserInterface::ShowStatistics(const TimelineDatabase& db) {
    curStats window(db, DialogParent());
    window.exec();
}

QString QtUserInterface::FolderFor(const QString& proposed) const {
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        if (info.isDir()) {
            return info.absoluteFilePath();
        }
        if (QFileInfo(info.absolutePath()).isDir()) {
            return info.absolutePath();
        }
    }
    return m_lastFolder;
}

std::optional<QString> QtUserInterface::ChooseFileToOpen(const QString& proposed) {
    auto dialog = MakeOpenDialog(DialogParent(), FolderFor(proposed));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo chosen(dialog->selectedFiles().first());
    m_lastFolder = chosen.absolutePath();
    return chosen.absoluteFilePath();
}

std::optional<QString> QtUserInterface::ChooseFileToSave(const QString& proposed) {
    auto dialog = MakeSaveDialog(DialogParent(), FolderFor(proposed), proposed);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo chosen(dialog->selectedFiles().first());
    m_lastFolder = chosen.absolutePath();
    return chosen.absoluteFilePath();
}

bool QtUserInterface::ChoosePrinter() {
    return RunPrinterDialog(false);
}

bool QtUserInterface::SetUpPrinter() {
    return RunPrinterDialog(true);
}

bool QtUserInterface::RunPrinterDialog(bool setupOnly) {
    // The file chosen last is offered again for the whole session.
    if (m_printer.outputFileName().isEmpty() && !m_chosenFile.isEmpty()) {
        m_printer.setOutputFileName(m_chosenFile);
    }
    QPrintDialog dialog(&m_printer, DialogParent());
    dialog.setObjectName(QStringLiteral("CMDialog3"));
    if (setupOnly) {
        // Nothing is printed now: the button says what it does.
        dialog.setWindowTitle(QStringLiteral("Printer Setup"));
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                ok->setText(QStringLiteral("&Use This Printer"));
            }
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    m_chosenFile = m_printer.outputFileName();
    m_printerJustChosen = true;
    return true;
}

bool QtUserInterface::PrinterUsable() const {
    return !m_printer.outputFileName().isEmpty() || !m_printer.printerName().isEmpty();
}

std::unique_ptr<LinePrinter> QtUserInterface::OpenLinePrinter() {
    // With no printer and no file to print to, the printer dialog comes first
    // rather than a job that is bound to fail.
    if (!PrinterUsable() && !ChoosePrinter()) {
        return nullptr;
    }
    return std::make_unique<QtLinePrinter>(m_printer);
}

namespace {

// Keeps what a job says while it draws pages, so that a preview stays silent.
class HeldMessages : public QuietUserInterface {
public:
    void ShowMessage(const QString& text, const QString&) override { Messages.append(text); }
    QStringList Messages;
};

}  // namespace

void QtUserInterface::RunPrintJob(const PrintJob& job) {
    if (!PrinterUsable() && !ChoosePrinter()) {
        return;
    }
    // A printer the user has just chosen for this print is not asked for again.
    const bool chosen = std::exchange(m_printerJustChosen, false);
    QPrintPreviewDialog preview(&m_printer, DialogParent());
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    if (chosen) {
        PrintWithoutAsking(preview);
    }
    // The dialog asks for the pages for its preview and once more when the user
    // prints; what the job said the last time is shown once the dialog is done.
    QStringList said;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job, &said](QPrinter* printer) {
                         HeldMessages held;
                         {
                             QtLinePrinter lines(*printer);
                             job(lines, held);
                         }
                         said = held.Messages;
                     });
    if (preview.exec() == QDialog::Accepted) {
        for (const QString& text : std::as_const(said)) {
            ShowMessage(text);
        }
    }
}

void QtUserInterface::RunPagedPrintJob(PagedPrintJob& job) {
    if (!PrinterUsable() && !ChoosePrinter()) {
        return;
    }
    // A printer the user has just chosen for this print is not asked for again.
    const bool chosen = std::exchange(m_printerJustChosen, false);
    // Only the pages in view are drawn, so that a job of thousands of pages
    // opens at once and holds no more than a few pages.
    PrintPreview preview(job, m_printer, DialogParent());
    preview.SetAskForPrinter(!chosen);
    if (preview.exec() == QDialog::Accepted) {
        for (const QString& text : preview.Said()) {
            ShowMessage(text);
        }
    }
}

void QtUserInterface::PrintWithoutAsking(QPrintPreviewDialog& preview) {
    auto* pages = preview.findChild<QPrintPreviewWidget*>();
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (!pages || action->text().remove(u'&') != QLatin1StringView("Print")) {
            continue;
        }
        // The preview's own Print shows the printer dialog once more.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &preview, [pages, &preview] {
            pages->print();
            preview.accept();
        });
    }
}

bool QtUserInterface::OpenTextFile(const QString& path) {
    // Shown in a window of the program's own: the desktop may have no program
    // for plain text, and a file's text is never run or read as markup.
    QString error;
    const std::optional<QString> text = ReadTextForShowing(path, &error);
    if (!text) {
        ShowMessage(QDir::toNativeSeparators(path) + QStringLiteral(": ") + error);
        return false;
    }
    auto* window = new TextWindow(QFileInfo(path).fileName(), *text, DialogParent());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

bool QtUserInterface::PrintPicture(const QImage& picture, QString* error) {
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    if (picture.isNull()) {
        return fail(QStringLiteral("There is no picture to print"));
    }
    PrinterTarget pages(m_printer);
    if (const auto problem = pages.Open()) {
        return fail(*problem);
    }
    QPainter painter;
    if (!painter.begin(&pages.Device())) {
        return fail(QtLinePrinter::SetupAdvice(m_printer));
    }
    // Scaled to the printable width or height, whichever is reached first,
    // centred across the page and at its top.
    const QRect area = painter.viewport();
    QSize size = picture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(),
                       size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    if (!painter.end()) {
        return fail(QStringLiteral("The print job could not be finished"));
    }
    if (const auto problem = pages.Finish()) {
        return fail(*problem);
    }
    return true;
}
