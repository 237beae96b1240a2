#pragma once

#include <QDialog>

class QAction;
class QListWidget;
class PicturePrinter;
class TimelineDatabase;
class UserInterface;

// The category list window: one lookup list (the kind in ListKind) as numbered
// lines, printed as its title over those lines. The picture printer is no longer
// used for it; the parameter stays for the callers that hand it in.
class rptmisc : public QDialog {
    Q_OBJECT
public:
    rptmisc(TimelineDatabase& db, UserInterface& ui, PicturePrinter& printer,
            QWidget* parent = nullptr);

    // mnuPrint: prints the list's title and lines.
    void Print();

private:
    UserInterface& m_ui;
    PicturePrinter& m_printer;
    QWidget* m_client = nullptr;
    QListWidget* m_list1 = nullptr;
};
