#include "BatchCommands.h"

#include <QStringList>

#include "core/QuietUserInterface.h"
#include "printing/PdfLinePrinter.h"
#include "reports/ReportPrinting.h"

#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"
#include "reports/ReportText.h"

namespace {

// Keeps what printing says; the batch command decides what reaches standard error.
class PrintUserInterface : public QuietUserInterface {
public:
    void ShowMessage(const QString& text, const QString&) override { Messages.append(text); }
    QStringList Messages;
};

// After a print into a PDF file: the failure, or any warning (such as lines cut
// at the right edge), on standard error.
int PrintOutcome(bool ok, const PrintUserInterface& ui) {
    if (!ok) {
        return Failure(ui.Messages.isEmpty() ? QStringLiteral("printing failed")
                                             : ui.Messages.constLast());
    }
    for (const QString& warning : ui.Messages) {
        Failure(warning);
    }
    return 0;
}

}  // namespace

int RunReportCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    // The years as the Report Writer's boxes hold them once they are left.
    const double from =
        ReportStartYear(request.ReportFrom.value_or(db.RangeStart), db.RangeStart, db.RangeEnd);
    const double to = ReportEndYear(request.ReportTo.value_or(db.RangeEnd), from, db.RangeEnd);
    const ReportOptions options{.Dates = request.Dates,
                                .Groupings = request.Groupings,
                                .Descriptions = request.Descriptions};
    const QString text = BuildReportText(db, request.Kind, from, to, options);
    if (!request.Pdf.isEmpty()) {
        PdfLinePrinter printer(request.Pdf, QStringLiteral("Tessaline Report"));
        PrintUserInterface ui;
        // Without the count of printed lines the desktop shows.
        const bool ok = PrintReportLines(text, printer, ui) >= 0;
        return PrintOutcome(ok, ui);
    }
    WriteText(text);
    return 0;
}

int RunListCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    const CategoryKind kind = request.List;
    const QStringList lines = CategoryListLines(db, kind);
    if (!request.Pdf.isEmpty()) {
        PdfLinePrinter printer(request.Pdf, QStringLiteral("Tessaline ") + CategoryCaption(kind));
        PrintUserInterface ui;
        const bool ok = PrintCategoryList(CategoryCaption(kind), lines, printer, ui);
        return PrintOutcome(ok, ui);
    }
    WriteText(lines.join(db.LineBreak));
    return 0;
}
