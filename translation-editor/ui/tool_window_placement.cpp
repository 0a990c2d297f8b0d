/*
 * Stores a tool window's rectangle as offsets from its parent's top left corner and puts the
 * window back from them. Saving subtracts the parent's screen origin and restoring adds the
 * present one, so the window follows a parent that has moved: left 200 with the parent at 150 is
 * kept as 50, and comes back as 450 when the parent stands at 400.
 */
#include "translation-editor/ui/tool_window_placement.h"

#include <QPoint>
#include <QWidget>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/window_placement.h"
#include "platform/ui/screens.h"

namespace {

constexpr int kMinPlacementSize = 10;
constexpr int kMaxPlacementSize = 1000;

// Without a parent the origin is (0, 0), so the offsets are plain screen coordinates.
QPoint OriginOf(const QWidget* window) {
    const QWidget* parent = window->parentWidget();
    return parent ? parent->mapToGlobal(QPoint(0, 0)) : QPoint();
}

}  // namespace

void SaveToolWindowPlacement(QWidget* window, const std::string& name) {
    if (!window) return;
    const RECT rect = ui::WindowRect(window);
    const QPoint origin = OriginOf(window);
    WindowPlacementRecord placement;
    placement.visible = window->isVisible();
    placement.left = rect.left - origin.x();
    placement.top = rect.top - origin.y();
    placement.right = rect.right - origin.x();
    placement.bottom = rect.bottom - origin.y();
    TranslatorAssistantPrefFile().WriteWindowPlacement(name, placement);
}

bool RestoreToolWindowPlacement(QWidget* window, const std::string& name) {
    if (!window) return false;
    WindowPlacementRecord placement;
    if (!TranslatorAssistantPrefFile().ReadWindowPlacement(name, placement)) return false;
    const auto inRange = [](int size) {
        return size >= kMinPlacementSize && size <= kMaxPlacementSize;
    };
    // Both limits are allowed. An inverted rectangle gives a negative size and fails here too,
    // before the window is touched.
    if (!inRange(placement.right - placement.left) || !inRange(placement.bottom - placement.top))
        return false;
    const QPoint origin = OriginOf(window);
    RECT rect{placement.left + origin.x(), placement.top + origin.y(), placement.right + origin.x(),
              placement.bottom + origin.y()};
    ui::MoveWindowTo(window, rect);
    MoveWindowIntoWorkArea(window);
    return true;
}
