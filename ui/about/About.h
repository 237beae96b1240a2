#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class UserInterface;

// The About window: the artwork, the name banner, the version and the Catalog
// button, which shows the catalog of example data sets as plain text.
class about : public QDialog {
    Q_OBJECT
public:
    // folder: where "name.bmp" and "mervane.TXT" are found.
    about(UserInterface& ui, const QString& folder, QWidget* parent = nullptr);

    // The Catalog button: shows the catalog text (the user interface reports a
    // catalog that cannot be read).
    void ShowCatalog();

private:
    UserInterface& m_ui;
    QString m_folder;
};
