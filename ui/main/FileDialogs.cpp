#include "FileDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Accepts a name only in a folder that exists: the dialog would otherwise hand
// back a path that no file can be written to.
class SaveAsDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                QMessageBox box(QMessageBox::NoIcon, windowTitle(),
                                QStringLiteral("The folder %1 does not exist.")
                                    .arg(QDir::toNativeSeparators(chosen.absolutePath())),
                                QMessageBox::Ok, this);
                box.setTextFormat(Qt::PlainText);
                box.exec();
                return;
            }
        }
        QFileDialog::accept();
    }
};

void PrepareCommon(QFileDialog& dialog, const QString& folder, const QString& filter) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    // Data files come from many systems; HIST.VD1 is as good as hist.vd1.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        dialog.setDirectory(folder);
    }
}

}  // namespace

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Open"));
    dialog->setObjectName(QStringLiteral("CMDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    PrepareCommon(*dialog, folder, QStringLiteral("Data files: (*.vd1)"));
    return dialog;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& folder,
                                            const QString& proposed) {
    auto dialog = std::make_unique<SaveAsDialog>(parent, QStringLiteral("Save As"));
    dialog->setObjectName(QStringLiteral("CMDialog2"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Added only when the typed name has no extension of its own.
    dialog->setDefaultSuffix(QStringLiteral("Vd1"));
    PrepareCommon(*dialog, folder, QStringLiteral("Data files (*.vd1)"));
    if (!proposed.isEmpty()) {
        dialog->selectFile(QFileInfo(proposed).fileName());
    }
    return dialog;
}
