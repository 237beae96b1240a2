#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A plain-text file shown read-only in a window of the program's own, with a
// find box: the help and the catalog. It needs nothing outside the program, so
// it always opens.
class TextWindow : public QDialog {
    Q_OBJECT
public:
    TextWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    QString Text() const;
    // Selects the next (or previous) place of what, ignoring case, from the
    // selection on and around the end; false, and says so, when there is none.
    bool Find(const QString& what, bool backward = false);

private:
    QPlainTextEdit* m_text;
    QLineEdit* m_find;
    QLabel* m_status;
};

// The text of a file for showing: UTF-8 when the bytes are valid UTF-8, else
// Windows-1252, as the program's own text files are. nullopt with the reason in
// error when the file cannot be read.
std::optional<QString> ReadTextForShowing(const QString& path, QString* error);
