#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Window positions and sizes are kept in twips (1/1440 inch) and converted with
// the logical resolution of the screen.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

QRect TwipsToPixels(int left, int top, int width, int height);
QSize TwipsToPixels(QSize twips);

// Places a child control at a position and size given in twips.
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);
