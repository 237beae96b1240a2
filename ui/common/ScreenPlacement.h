#pragma once

#include <QRect>

class QWidget;

// The outer rectangle of a window moved, and shrunk where it is larger, as
// little as will put it wholly inside the available area (the screen less its
// panels) of the screen that shows most of it, or of the primary screen when
// none shows any of it.
QRect InsideAvailableArea(const QRect& outer);

// Keeps a window that is about to be shown, or is shown, inside the available
// area: its size no larger, and its place, if it was given one, on it.
void KeepInsideScreen(QWidget* window);
