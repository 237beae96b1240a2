#pragma once

class QWidget;
class TimelineDatabase;
class UserInterface;
class PicturePrinter;

// Shows the Report Writer without blocking.
void ShowReportWriter(TimelineDatabase& db, UserInterface& ui, QWidget* parent);
// Shows the category list window of db.ListKind modally.
void ShowCategoryList(TimelineDatabase& db, UserInterface& ui, PicturePrinter& printer,
                      QWidget* parent);
