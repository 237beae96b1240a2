#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "RecordingPrinter.h"
#include "core/UserInterface.h"

// A UserInterface for tests: records everything shown, answers questions and
// dialogs from queues set up by the test (No / cancel when a queue is empty).
class ScriptedUserInterface : public UserInterface {
public:
    struct Shown {
        QString Kind;  // "message", "question", "statistics", "open", "save", "printer", "editor"
        QString Text;
        QString Title;
    };

    void ShowMessage(const QString& text, const QString& title) override {
        Log.push_back({QStringLiteral("message"), text, title});
    }
    bool AskYesNo(const QString& text, const QString& title) override {
        Log.push_back({QStringLiteral("question"), text, title});
        // Cancel stands for Esc, which a Yes/No question takes as No.
        return Pop(Answers, Scripted(false)).Given == Answer::Yes;
    }
    Answer AskYesNoCancel(const QString& text, const QString& title) override {
        Log.push_back({QStringLiteral("question"), text, title});
        return Pop(Answers, Scripted(false)).Given;
    }
    void ShowStatistics(const TimelineDatabase& db) override;
    std::optional<QString> ChooseFileToOpen(const QString& proposed) override {
        Log.push_back({QStringLiteral("open"), proposed, {}});
        return Pop(OpenFiles, std::optional<QString>());
    }
    std::optional<QString> ChooseFileToSave(const QString& proposed) override {
        Log.push_back({QStringLiteral("save"), proposed, {}});
        return Pop(SaveFiles, std::optional<QString>());
    }
    bool ChoosePrinter() override {
        Log.push_back({QStringLiteral("printer"), {}, {}});
        return Pop(PrinterAnswers, true);
    }
    std::unique_ptr<LinePrinter> OpenLinePrinter() override;
    bool OpenTextFile(const QString& path) override {
        Log.push_back({QStringLiteral("editor"), path, {}});
        return true;
    }

    // Texts of everything of one kind, in order.
    QStringList Texts(const QString& kind) const {
        QStringList out;
        for (const Shown& s : Log) {
            if (s.Kind == kind) {
                out.append(s.Text);
            }
        }
        return out;
    }
    QStringList Messages() const { return Texts(QStringLiteral("message")); }
    QStringList Questions() const { return Texts(QStringLiteral("question")); }
    // Every entry as "kind: text", for checking the order of steps.
    QStringList Sequence() const {
        QStringList out;
        for (const Shown& s : Log) {
            out.append(s.Kind + QStringLiteral(": ") + s.Text);
        }
        return out;
    }

    // One answer to a question: true for Yes, false for No, or Answer::Cancel.
    struct Scripted {
        Scripted(bool yes)
            : Given(yes ? Answer::Yes : Answer::No) {}  // NOLINT(google-explicit-constructor)
        Scripted(Answer answer) : Given(answer) {}      // NOLINT(google-explicit-constructor)
        Answer Given;
    };
    std::deque<Scripted> Answers;                  // No when empty
    std::deque<std::optional<QString>> OpenFiles;  // nullopt = cancel
    std::deque<std::optional<QString>> SaveFiles;
    std::deque<bool> PrinterAnswers;  // printer dialog accepted?
    std::vector<Shown> Log;
    // The statistics texts each time the statistics window was shown.
    std::vector<QStringList> Statistics;
    // Called while the statistics window is "open", to look at the data set then.
    std::function<void(const TimelineDatabase&)> OnStatistics;
    // Printers handed out by OpenLinePrinter; the test may inspect them after.
    std::vector<RecordingPrinter*> Printers;
    // Set up a printer's failures before it is handed out.
    std::function<void(RecordingPrinter&)> PreparePrinter;

private:
    template <typename T>
    static T Pop(std::deque<T>& queue, T fallback) {
        if (!queue.empty()) {
            fallback = std::move(queue.front());
            queue.pop_front();
        }
        return fallback;
    }
    std::vector<std::unique_ptr<RecordingPrinter>> m_ownedPrinters;
};
