/*
 * Converts between twips and pixels with the primary screen's logical dots per inch, read again at
 * each call, or 96 when there is no primary screen. X and Y each use their own resolution.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;

double DpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double DpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

int TwipsToPixelsX(int twips) {
    // Rounded to the nearest pixel: at 96 dpi, 1440 twips give 96 pixels and 15 twips give 1.
    return static_cast<int>(std::lround(twips * DpiX() / kTwipsPerInch));
}

int TwipsToPixelsY(int twips) {
    return static_cast<int>(std::lround(twips * DpiY() / kTwipsPerInch));
}

int PixelsToTwipsX(int pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / DpiX()));
}

int PixelsToTwipsY(int pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / DpiY()));
}

// Each of the four values is rounded on its own, so the right edge can differ by a pixel from
// rounding left plus width.
QRect TwipsToPixels(int left, int top, int width, int height) {
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}

QSize TwipsToPixels(QSize twips) {
    return QSize(TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height()));
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left, top, width, height));
}
