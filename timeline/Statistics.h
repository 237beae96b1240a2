#pragma once

#include <QStringList>

class TimelineDatabase;

// The four texts of the statistics window, in order: the file name, the people
// count, the events count and the current date range.
QStringList StatisticsTexts(const TimelineDatabase& db);
