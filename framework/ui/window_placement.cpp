/*
 * Fits rectangles and windows to the visible desktop. The clamp functions may shrink a rectangle
 * as well as move it, while MoveRectIntoBounds only shifts it. Where several work areas are
 * possible, WorkAreaFor picks the target first and the geometry is then done against that single
 * rectangle. The working-folder routine at the end is independent of the rest.
 */
#include "framework/ui/window_placement.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ui/screens.h"
#include "platform/win32/folders.h"

namespace {

long long OverlapArea(const RECT& a, const RECT& b) {
    const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both extents must be positive: for rectangles apart in both directions, the product of two
    // negative extents would look like an overlap.
    return width > 0 && height > 0 ? width * height : 0;
}

// The result points into workAreas, so the vector has to outlive it.
const RECT* WorkAreaFor(const RECT& rect, const std::vector<RECT>& workAreas) {
    if (workAreas.empty()) return nullptr;
    const RECT* best = &workAreas.front();
    long long bestArea = 0;
    for (const RECT& area : workAreas) {
        const long long overlap = OverlapArea(rect, area);
        // Strictly greater, so a tie stays with the earlier area and no overlap at all leaves the
        // first one chosen.
        if (overlap > bestArea) {
            bestArea = overlap;
            best = &area;
        }
    }
    return best;
}

}  // namespace

void ClampRectIntoBounds(RECT& rect, int left, int top, int right, int bottom) {
    const int width = std::min(rect.right - rect.left, right - left);
    const int height = std::min(rect.bottom - rect.top, bottom - top);
    int x = std::max(rect.left, left);
    int y = std::max(rect.top, top);
    // The size is already cut to the bounds, so pulling back from the right cannot pass the left
    // edge: 900..1100 in 0..1024 has width 200 and moves to 824..1024.
    if (x + width > right) x = right - width;
    if (y + height > bottom) y = bottom - height;
    rect = {x, y, x + width, y + height};
}

void ClampRectToWorkAreas(RECT& rect, const std::vector<RECT>& workAreas) {
    if (const RECT* area = WorkAreaFor(rect, workAreas))
        ClampRectIntoBounds(rect, area->left, area->top, area->right, area->bottom);
}

void ClampRectToWorkArea(RECT& rect) { ClampRectToWorkAreas(rect, ui::WorkAreas()); }

void FitWindowPosToWorkArea(int& x, int& y, int& width, int& height) {
    RECT rect{x, y, x + width, y + height};
    ClampRectToWorkArea(rect);
    x = rect.left;
    y = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

RECT MoveRectIntoBounds(const RECT& rect, const RECT& bounds) {
    int dx = 0;
    int dy = 0;
    if (rect.left < bounds.left)
        dx = bounds.left - rect.left;
    else if (rect.right > bounds.right)
        dx = bounds.right - rect.right;
    if (rect.top < bounds.top)
        dy = bounds.top - rect.top;
    else if (rect.bottom > bounds.bottom)
        dy = bounds.bottom - rect.bottom;
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

bool MoveWindowIntoWorkArea(QWidget* window) {
    const auto areas = ui::WorkAreas();
    const RECT rect = ui::WindowRect(window);
    const RECT* area = WorkAreaFor(rect, areas);
    if (area == nullptr) return false;
    ui::MoveWindowTo(window, MoveRectIntoBounds(rect, *area));
    return true;
}

void SetWorkingFolderToDocuments() {
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    // A current folder that cannot be determined is left alone, just like a writable one.
    if (error || ::access(current.c_str(), W_OK) == 0) return;
    const auto documents = win32::DocumentsFolder();
    if (std::filesystem::is_directory(documents, error))
        std::filesystem::current_path(documents, error);
}
