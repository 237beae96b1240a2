#pragma once

#include <QStringList>

#include "LinePrinter.h"
#include "UserInterface.h"

// A UserInterface with nobody to ask: messages are kept, questions are answered
// No, dialogs are cancelled and nothing is shown. Batch commands and
// benchmarks build on it.
class QuietUserInterface : public UserInterface {
public:
    void ShowMessage(const QString& text, const QString&) override { Messages.append(text); }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    void ShowStatistics(const TimelineDatabase&) override {}
    std::optional<QString> ChooseFileToOpen(const QString&) override { return std::nullopt; }
    std::optional<QString> ChooseFileToSave(const QString&) override { return std::nullopt; }
    bool ChoosePrinter() override { return false; }
    std::unique_ptr<LinePrinter> OpenLinePrinter() override { return nullptr; }
    bool OpenTextFile(const QString&) override { return false; }

    QStringList Messages;
};
