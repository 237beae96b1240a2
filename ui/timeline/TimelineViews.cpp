#include "TimelineViews.h"

#include <QWidget>

// Placeholder until the views are written.
TimelineViews::TimelineViews(TimelineDatabase& db, UserInterface& ui, QWidget* parent)
    : QObject(parent), m_db(db), m_ui(ui), m_parent(parent) {}

TimelineViews::~TimelineViews() = default;

void TimelineViews::ShowBoth() {}

void TimelineViews::CloseBoth() {}
