#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "core/LinePrinter.h"

// A TextPagePrinter that also keeps the order of every call, and can be told
// to fail, for tests.
class RecordingPrinter : public TextPagePrinter {
public:
    using TextPagePrinter::TextPagePrinter;

    bool NewPage() override;
    bool PrintLine(const QString& line) override;
    bool EndDoc() override;
    QString ErrorString() const override { return m_error; }
    int FitColumns(int columns) override;
    void SetPageNote(const QString& note) override { Notes.append(note); }
    void Abort() override;
    void SetFirstPageNumber(long long number) override { FirstPageNumber = number; }

    // Every call as "page", "line:<text>" or "end".
    QStringList Calls;
    // PrintLine fails on these call numbers (1-based count of PrintLine calls).
    std::vector<int> FailOnLines;
    QString FailureText = QStringLiteral("Printer out of paper");
    // How many characters fit across the page, as FitColumns answers; the
    // widths asked for are kept in Fitted.
    int ColumnsThatFit = 100000;
    std::vector<int> Fitted;
    QStringList Notes;
    bool Aborted = false;
    long long FirstPageNumber = 1;

private:
    int m_lineCalls = 0;
    QString m_error;
};
