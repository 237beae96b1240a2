#pragma once

#include <QDialog>

class QAction;
class QListWidget;
class PicturePrinter;
class TimelineDatabase;
class UserInterface;

// The category list window: one lookup list (the kind in ListKind) as numbered
// lines, and a picture of the window on the printer.
class rptmisc : public QDialog {
    Q_OBJECT
public:
    rptmisc(TimelineDatabase& db, UserInterface& ui, PicturePrinter& printer,
            QWidget* parent = nullptr);

    // mnuPrint: prints the client area as it is shown now.
    void Print();

private:
    UserInterface& m_ui;
    PicturePrinter& m_printer;
    QWidget* m_client = nullptr;
    QListWidget* m_list1 = nullptr;
};
