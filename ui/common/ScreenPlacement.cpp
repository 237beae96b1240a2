#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QScreen* ScreenShowingMostOf(const QRect& outer) {
    QScreen* best = nullptr;
    long long bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(outer);
        const long long area = static_cast<long long>(shared.width()) * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

}  // namespace

QRect InsideAvailableArea(const QRect& outer) {
    const QScreen* screen = ScreenShowingMostOf(outer);
    if (!screen) {
        return outer;
    }
    const QRect available = screen->availableGeometry();
    QRect inside(outer.topLeft(), outer.size().boundedTo(available.size()));
    inside.moveLeft(std::clamp(inside.left(), available.left(),
                               available.left() + available.width() - inside.width()));
    inside.moveTop(std::clamp(inside.top(), available.top(),
                              available.top() + available.height() - inside.height()));
    return inside;
}

void KeepInsideScreen(QWidget* window) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;  // the window manager fits these to the screen
    }
    // Before the window manager has framed the window its frame is not known:
    // room is kept for a usual one.
    QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame == client) {
        frame = client.marginsAdded(QMargins(8, 32, 8, 8));
        frame.moveTopLeft(client.topLeft());
    }
    const QSize margins = frame.size() - client.size();
    const QRect inside = InsideAvailableArea(frame);
    if (inside.size() != frame.size()) {
        window->resize(inside.size() - margins);
    }
    // A window not yet placed is left to the window manager, which places it on a screen.
    if (inside.topLeft() != frame.topLeft() &&
        (window->isVisible() || window->testAttribute(Qt::WA_Moved))) {
        window->move(inside.topLeft());
    }
}
