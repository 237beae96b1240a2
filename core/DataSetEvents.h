#pragma once

#include <QObject>

#include "DataSetChange.h"

// The one notice that the data set changed, and what of it. One lives beside
// the program's TimelineDatabase; the windows that show the data set follow
// it rather than looking for each other. The history announces every change
// made, taken back or made again; the main window a data set opened or
// started; the timeline views a new selection.
class DataSetEvents : public QObject {
    Q_OBJECT
public:
    explicit DataSetEvents(QObject* parent = nullptr) : QObject(parent) {}

    void Announce(DataSetParts parts) { Q_EMIT Changed(parts); }

Q_SIGNALS:
    void Changed(DataSetParts parts);
};
