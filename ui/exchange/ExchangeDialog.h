#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "core/DataSetChange.h"
#include "exchange/Csv.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TimelineDatabase;
class UserInterface;

// The Import and Export dialogs of the Files menu: people or events, and the
// file. Reading and writing are the exchange library's.
class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Import, Export, WebPage };

    // folder: where the file chooser starts.
    ExchangeDialog(Mode mode, const QString& folder, QWidget* parent = nullptr);

    RecordKind Kind() const;
    QString FileName() const;

    QRadioButton* PeopleOption() const { return m_people; }
    QRadioButton* EventsOption() const { return m_events; }
    QLineEdit* FileBox() const { return m_file; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void Browse();
    void FileChanged(const QString& text);

    Mode m_mode;
    QString m_folder;
    QRadioButton* m_people;
    QRadioButton* m_events;
    QLineEdit* m_file;
    QPushButton* m_ok;
};

// How a dialog is run: modally by default; tests fill it in and answer instead.
using DialogRunner = std::function<int(ExchangeDialog&)>;

// Files > Import...: asks what and from which file, imports all or nothing and
// tells the result. True when records came in; change, when given, receives
// the change made, for the history.
bool ShowImportDialog(TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                      const DialogRunner& run = {},
                      std::unique_ptr<DataSetChange>* change = nullptr);
// Files > Export...: asks what and to which file, writes it and tells the result.
void ShowExportDialog(const TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                      const DialogRunner& run = {});
// Files > Export > Web page...: the selected people or events as one web page.
void ShowWebPageDialog(const TimelineDatabase& db, UserInterface& ui, QWidget* parent,
                       const DialogRunner& run = {});
