#pragma once

#include <QDialog>

// The selection windows of the two timeline views: plain modal windows that the
// user closes through the window frame. The selection itself comes from the
// data file's category lists and filter years when a file is loaded.
class SelectionWindow : public QDialog {
    Q_OBJECT
public:
    SelectionWindow(const QString& name, QWidget* parent);
};

// The name is shared with a POSIX function: write "class pselect" where both are seen.
class pselect : public SelectionWindow {
    Q_OBJECT
public:
    explicit pselect(QWidget* parent = nullptr);
};

class eselect : public SelectionWindow {
    Q_OBJECT
public:
    explicit eselect(QWidget* parent = nullptr);
};
