#pragma once

#include <qnamespace.h>
#include <QString>
#include <QStringView>

// A box that holds a number is put right when the user leaves it: its text
// becomes its value, held within the box's bounds. The editors' date boxes, the
// Report Writer's years and the chart's years per line all follow this rule.

// Whether a focus change for this reason leaves the box. Switching to another
// window or opening a menu over the box does not: the user comes back to it.
bool LeavesBox(Qt::FocusReason reason);

// The text a number box holds once left: the value raised to low, then lowered
// to high (so high wins when low is above it), in plain form; a fraction stays.
QString LeftBoxText(double value, double low, double high);
// The same for the value of a text read by the usual number rule.
QString LeftBoxText(QStringView text, double low, double high);
