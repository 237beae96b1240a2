/*
 * Hands the test the statistics and printers the code under test asks for. Statistics texts go
 * both to Log and to Statistics. Each printer is owned by the interface and reaches the code under
 * test only through a forwarding wrapper.
 */
#include "ScriptedUserInterface.h"

#include "timeline/Statistics.h"

void ScriptedUserInterface::ShowStatistics(const TimelineDatabase& db) {
    const QStringList texts = StatisticsTexts(db);
    Log.push_back({QStringLiteral("statistics"), texts.join(QLatin1Char('|')), {}});
    Statistics.push_back(texts);
    // The hook runs after Log and Statistics are filled, so it already sees this showing recorded.
    if (OnStatistics) {
        OnStatistics(db);
    }
}

namespace {

// Hands the test's printer to the code under test while the test keeps it.
class BorrowedPrinter : public LinePrinter {
public:
    // The code under test owns and destroys this wrapper, and the printer it forwards to lives on.
    explicit BorrowedPrinter(RecordingPrinter& p) : m_p(p) {}
    bool NewPage() override { return m_p.NewPage(); }
    bool PrintLine(const QString& line) override { return m_p.PrintLine(line); }
    bool EndDoc() override { return m_p.EndDoc(); }
    int CurrentY() const override { return m_p.CurrentY(); }
    int PageHeight() const override { return m_p.PageHeight(); }
    int LinesPerPage(int bottomZone) const override { return m_p.LinesPerPage(bottomZone); }
    QString ErrorString() const override { return m_p.ErrorString(); }
    int FitColumns(int columns) override { return m_p.FitColumns(columns); }
    void SetPageNote(const QString& note) override { m_p.SetPageNote(note); }
    void Abort() override { m_p.Abort(); }

private:
    RecordingPrinter& m_p;
};

}  // namespace

std::unique_ptr<LinePrinter> ScriptedUserInterface::OpenLinePrinter() {
    // The interface owns the printer, so the pointer kept in Printers stays valid after the
    // returned wrapper is gone.
    m_ownedPrinters.push_back(std::make_unique<RecordingPrinter>());
    RecordingPrinter& printer = *m_ownedPrinters.back();
    // This runs before the printer is handed out, so failures set here apply from its first call.
    if (PreparePrinter) {
        PreparePrinter(printer);
    }
    Printers.push_back(&printer);
    return std::make_unique<BorrowedPrinter>(printer);
}
