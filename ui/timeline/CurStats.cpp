#include "CurStats.h"

// Placeholder until the window is written.
curStats::curStats(const TimelineDatabase&, QWidget* parent) : QDialog(parent) {}
