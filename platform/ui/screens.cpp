/*
 * Converts Qt's screen and window geometry to RECT and places windows by their outer frame.
 * WindowRect and MoveWindowTo both use frame coordinates, so a rectangle read from one can be
 * given to the other.
 */
#include "platform/ui/screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

RECT ToRect(const QRect& r) {
    // QRect::right() is left + width - 1, so the edges are added up here: left 0 and width 1920
    // give right 1920, one past the last pixel.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

std::vector<RECT> WorkAreas() {
    std::vector<RECT> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) areas.push_back(ToRect(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(ToRect(screen->availableGeometry()));
    return areas;
}

RECT WindowRect(const QWidget* window) { return ToRect(window->frameGeometry()); }

void MoveWindowTo(QWidget* window, const RECT& rect) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // Frame sizes stay as they are: only the client part is set.
    window->move(rect.left, rect.top);
    // A target 400 wide with a 210 frame around a 200 client leaves 390 for the client.
    const int width = rect.right - rect.left - (frame.width() - inner.width());
    const int height = rect.bottom - rect.top - (frame.height() - inner.height());
    if (width != inner.width() || height != inner.height()) window->resize(width, height);
}

}  // namespace ui
