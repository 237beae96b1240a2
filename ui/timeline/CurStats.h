#pragma once

#include <QDialog>

class TimelineDatabase;

// The statistics window: file name, people and events counts, date range. It
// reads the data set once, when it is created, and does not follow later changes.
class curStats : public QDialog {
    Q_OBJECT
public:
    explicit curStats(const TimelineDatabase& db, QWidget* parent = nullptr);
};
