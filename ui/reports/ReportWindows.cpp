#include "ReportWindows.h"

// Placeholder until the report windows are written.
void ShowReportWriter(TimelineDatabase&, UserInterface&, QWidget*) {}
void ShowCategoryList(TimelineDatabase&, UserInterface&, PicturePrinter&, QWidget*) {}
