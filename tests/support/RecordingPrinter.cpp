/*
 * Logs each printer call into Calls and then passes it on to TextPagePrinter, except for the
 * PrintLine calls the test has marked to fail.
 */
#include "RecordingPrinter.h"

#include <algorithm>

bool RecordingPrinter::NewPage() {
    Calls.append(QStringLiteral("page"));
    return TextPagePrinter::NewPage();
}

bool RecordingPrinter::PrintLine(const QString& line) {
    ++m_lineCalls;
    // A failing call is still counted, logs "fail:" with its text, sets what ErrorString returns,
    // and never reaches the page.
    if (std::find(FailOnLines.begin(), FailOnLines.end(), m_lineCalls) != FailOnLines.end()) {
        Calls.append(QStringLiteral("fail:") + line);
        m_error = FailureText;
        return false;
    }
    Calls.append(QStringLiteral("line:") + line);
    return TextPagePrinter::PrintLine(line);
}

bool RecordingPrinter::EndDoc() {
    Calls.append(QStringLiteral("end"));
    return TextPagePrinter::EndDoc();
}

int RecordingPrinter::FitColumns(int columns) {
    Fitted.push_back(columns);
    return ColumnsThatFit;
}

void RecordingPrinter::Abort() {
    Calls.append(QStringLiteral("abort"));
    Aborted = true;
}
