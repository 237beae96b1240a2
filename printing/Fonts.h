#pragma once

#include <QFont>
#include <QString>

// The fonts the windows were designed with ("MS Sans Serif", "MS Serif",
// "Courier", "Fixedsys", "Black Chancery") are not on a Linux desktop; this maps
// each to the nearest installed family with the matching style hint.
QFont MappedFont(const QString& designName, double pointSize, bool bold = false);

// The fixed-pitch family used for timelines, reports and printing.
QFont FixedPitchFont(double pointSize, bool bold = false);
