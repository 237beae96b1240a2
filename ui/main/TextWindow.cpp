/*
 * Shows a file's text read-only with a find row, and loads files for it. Next, Previous, Return in
 * the find box and the platform's find keys all call Find. Find searches from the text area's own
 * caret or selection, so each hit it selects is where the next search starts. ReadTextForShowing
 * tries UTF-8 and falls back to Windows-1252.
 */
#include "TextWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/Codepage1252.h"

TextWindow::TextWindow(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TextWindow"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setReadOnly(true);
    // Read-only, but the caret still moves with the keys and marks where a find starts.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The system fixed-pitch font with no wrapping keeps column-aligned lines of a file in their
    // columns.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setPlainText(text);
    layout->addWidget(m_text, 1);

    auto* findRow = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findText"));
    findLabel->setBuddy(m_find);
    auto* next = new QPushButton(QStringLiteral("&Next"), this);
    next->setObjectName(QStringLiteral("cmdFindNext"));
    // No button is auto-default, so Return in the find box runs only the find wired to
    // returnPressed and does not also press a default button such as Close.
    next->setAutoDefault(false);
    auto* previous = new QPushButton(QStringLiteral("&Previous"), this);
    previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    previous->setAutoDefault(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("findStatus"));
    findRow->addWidget(findLabel);
    findRow->addWidget(m_find, 1);
    findRow->addWidget(next);
    findRow->addWidget(previous);
    findRow->addWidget(m_status);
    layout->addLayout(findRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(next, &QPushButton::clicked, this, [this] { Find(m_find->text()); });
    connect(previous, &QPushButton::clicked, this, [this] { Find(m_find->text(), true); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] { Find(m_find->text()); });
    // The platform's Find key moves into the find box and selects the old term, so typing replaces
    // it.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
            [this] { Find(m_find->text()); });
    connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this,
            [this] { Find(m_find->text(), true); });

    resize(760, 560);
    // Focus starts in the text with the caret at the top, so the first forward find begins at the
    // start.
    m_text->setFocus();
}

QString TextWindow::Text() const {
    return m_text->toPlainText();
}

bool TextWindow::Find(const QString& what, bool backward) {
    // Clearing first means "Not found" only reflects the latest search; an empty term just moves
    // the focus to the find box.
    m_status->clear();
    if (what.isEmpty()) {
        m_find->setFocus();
        return false;
    }
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextDocument* document = m_text->document();
    // Without QTextDocument::FindCaseSensitively the search ignores case. With a selection, a
    // forward search starts after it and a backward one before it, so repeated Next steps from hit
    // to hit.
    QTextCursor found = document->find(what, m_text->textCursor(), flags);
    if (found.isNull()) {
        // Round the end to the other side.
        QTextCursor from(document);
        // Example: in "ab ab" with the caret after the second "ab", a forward find of "ab" fails,
        // then starts again from Start and selects the first one.
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = document->find(what, from, flags);
    }
    if (found.isNull()) {
        m_status->setText(QStringLiteral("Not found"));
        return false;
    }
    m_text->setTextCursor(found);
    m_text->ensureCursorVisible();
    return true;
}

std::optional<QString> ReadTextForShowing(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Any invalid UTF-8 sequence sends the whole file, not just that part, through the
        // Windows-1252 decoding.
        text = DecodeCp1252(bytes);
    }
    // The files have CR LF line ends: one line break each on screen.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
