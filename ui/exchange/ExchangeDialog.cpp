/*
 * One dialog class serves Import, Export and web-page export, and its constructor picks names,
 * captions and the OK text from the mode. OK starts disabled, and FileChanged enables it once the
 * file box holds a non-blank name. In Import mode, FileChanged also forces People for a .ged file.
 * Browse fills the box through a non-native file chooser, which sets off FileChanged again. The
 * Show functions start the chooser in the data file's folder, run the dialog through a runner or
 * exec, and hand the kind and the file name, with separators converted back, to the exchange
 * functions.
 */
#include "ExchangeDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/TimelineDatabase.h"
#include "exchange/Exchange.h"
#include "exchange/WebPage.h"

ExchangeDialog::ExchangeDialog(Mode mode, const QString& folder, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_folder(folder) {
    const bool importing = mode == Mode::Import;
    const bool web = mode == Mode::WebPage;
    // The object name tells the three modes apart for anything looking the dialog up by name.
    setObjectName(importing ? QStringLiteral("ImportDialog")
                  : web     ? QStringLiteral("WebPageDialog")
                            : QStringLiteral("ExportDialog"));
    setWindowTitle(importing ? QStringLiteral("Import")
                   : web     ? QStringLiteral("Export Web Page")
                             : QStringLiteral("Export"));

    auto* what = new QGroupBox(importing ? QStringLiteral("Add to the data set")
                                         : QStringLiteral("Write from the data set"),
                               this);
    m_people = new QRadioButton(QStringLiteral("&People"), what);
    m_events = new QRadioButton(QStringLiteral("&Events"), what);
    // People is the default, and also the kind Kind reports while Events is unchecked.
    m_people->setChecked(true);
    auto* whatLayout = new QHBoxLayout(what);
    whatLayout->addWidget(m_people);
    whatLayout->addWidget(m_events);

    auto* label = new QLabel(importing ? QStringLiteral("&From (CSV, or GEDCOM for people):")
                             : web     ? QStringLiteral("&To (web page of the selected records):")
                                       : QStringLiteral("&To (CSV):"),
                             this);
    label->setTextFormat(Qt::PlainText);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("FileBox"));
    label->setBuddy(m_file);
    // The escape is the single ellipsis character.
    auto* browse = new QPushButton(QStringLiteral("&Browse\u2026"), this);
    auto* fileLayout = new QHBoxLayout;
    fileLayout->addWidget(m_file, 1);
    fileLayout->addWidget(browse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(importing ? QStringLiteral("&Import") : QStringLiteral("E&xport"));
    // FileChanged enables OK, since the box starts empty.
    m_ok->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(label);
    layout->addLayout(fileLayout);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &ExchangeDialog::Browse);
    // textChanged fires for typing and for setText from Browse, so both paths update OK and run
    // the GEDCOM check.
    connect(m_file, &QLineEdit::textChanged, this, &ExchangeDialog::FileChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RecordKind ExchangeDialog::Kind() const {
    return m_events->isChecked() ? RecordKind::Events : RecordKind::People;
}

QString ExchangeDialog::FileName() const {
    // Surrounding blanks are dropped, so "  people.csv " gives "people.csv", and a name of only
    // blanks gives an empty string.
    return m_file->text().trimmed();
}

void ExchangeDialog::FileChanged(const QString& text) {
    m_ok->setEnabled(!text.trimmed().isEmpty());
    // A GEDCOM file holds people only.
    const bool gedcom =
        m_mode == Mode::Import &&
        QFileInfo(text.trimmed()).suffix().compare(u"ged", Qt::CaseInsensitive) == 0;
    if (gedcom) {
        m_people->setChecked(true);
    }
    // Events is enabled again as soon as the name stops ending in .ged.
    m_events->setEnabled(!gedcom);
}

void ExchangeDialog::Browse() {
    QFileDialog dialog(this, windowTitle());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Files come from many systems: PEOPLE.CSV is as good as people.csv.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    const QString current = FileName();
    // A name already typed wins over m_folder; a relative name resolves against the process's
    // current folder.
    dialog.setDirectory(current.isEmpty() ? m_folder : QFileInfo(current).absolutePath());
    if (m_mode == Mode::Import) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("CSV and GEDCOM files (*.csv *.ged)"),
                               QStringLiteral("All files (*)")});
    } else if (m_mode == Mode::WebPage) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("html"));
        dialog.setNameFilters(
            {QStringLiteral("Web pages (*.html *.htm)"), QStringLiteral("All files (*)")});
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.setNameFilters(
            {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")});
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        // The chosen path is shown with native separators; the callers convert it back with
        // fromNativeSeparators.
        m_file->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    }
}

namespace {

QString StartFolder(const TimelineDatabase& db) {
    // With no data file open yet, the chooser starts in the home folder.
    return db.CurrentFileName.isEmpty() ? QDir::homePath()
                                        : QFileInfo(db.CurrentFileName).absolutePath();
}

int Run(ExchangeDialog& dialog, const DialogRunner& run) {
    // An empty runner means a normal modal exec.
    return run ? run(dialog) : dialog.exec();
}

}  // namespace

bool ShowImportDialog(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                      const DialogRunner& run, std::unique_ptr<DataSetChange>* change) {
    ExchangeDialog dialog(ExchangeDialog::Mode::Import, StartFolder(db), parent);
    // A runner can return Accepted without OK ever being enabled, so the empty name is checked
    // again here.
    if (Run(dialog, run) != QDialog::Accepted || dialog.FileName().isEmpty()) {
        return false;
    }
    // The import's own success is the result, so a cancelled dialog and a failed import both give
    // false.
    return ImportFile(db, dialog.Kind(), QDir::fromNativeSeparators(dialog.FileName()), ui, nullptr,
                      change);
}

void ShowExportDialog(const TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                      const DialogRunner& run) {
    ExchangeDialog dialog(ExchangeDialog::Mode::Export, StartFolder(db), parent);
    if (Run(dialog, run) != QDialog::Accepted || dialog.FileName().isEmpty()) {
        return;
    }
    ExportCsvFile(db, dialog.Kind(), QDir::fromNativeSeparators(dialog.FileName()), ui);
}

void ShowWebPageDialog(const TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                       const DialogRunner& run) {
    ExchangeDialog dialog(ExchangeDialog::Mode::WebPage, StartFolder(db), parent);
    if (Run(dialog, run) != QDialog::Accepted || dialog.FileName().isEmpty()) {
        return;
    }
    ExportWebPageFile(db, dialog.Kind(), QDir::fromNativeSeparators(dialog.FileName()), {}, ui);
}
