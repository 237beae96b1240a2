/*
 * Batch commands for exchange files: CSV export, import into the data file, and a web page. Each
 * returns 0 on success, or a nonzero status whose message is already on standard error.
 */
#include "BatchCommands.h"
#include "core/DataFile.h"
#include "core/TimelineDatabase.h"
#include "exchange/Exchange.h"
#include "exchange/WebPage.h"

#include <QFileInfo>

int RunExportCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    BatchUserInterface ui;
    return ExportCsvFile(db, request.Kind, request.Exchange, ui) ? 0 : 1;
}

int RunImportCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (!LoadForBatch(db, request.File)) {
        return 1;
    }
    BatchUserInterface ui;
    QString summary;
    if (!ImportFile(db, request.Kind, request.Exchange, ui, &summary)) {
        return 1;
    }
    // The imported records are kept only through this save to request.Output. If the save fails,
    // no summary is shown.
    if (!SaveDataFile(db, request.Output, ui, {.ShowSavingMessage = false})) {
        return 1;
    }
    // Only now is there something to count.
    ui.ShowMessage(summary, {});
    return 0;
}

int RunHtmlCommand(const BatchRequest& request) {
    TimelineDatabase db;
    if (const int status = LoadSelectedForBatch(db, request)) {
        return status;
    }
    WebPageOptions options;
    // Bce maps to BceCe, Plain to Plain, and any other style to BcAd.
    options.Era = request.Era == YearStyle::Bce     ? EraStyle::BceCe
                  : request.Era == YearStyle::Plain ? EraStyle::Plain
                                                    : EraStyle::BcAd;
    options.Packed = request.Packed;
    options.FileName = QFileInfo(request.File).fileName();
    BatchUserInterface ui;
    return ExportWebPageFile(db, request.Kind, request.Exchange, options, ui) ? 0 : 1;
}
