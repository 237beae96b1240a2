#pragma once

#include <QDialog>

class TimelineDatabase;

// The statistics window: file name, people and events counts, date range.
class curStats : public QDialog {
    Q_OBJECT
public:
    curStats(const TimelineDatabase& db, QWidget* parent = nullptr);
};
