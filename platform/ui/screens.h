// The visible desktop: the work area of each screen (the screen less panels
// and docks), in the global coordinates windows are placed in.
#pragma once

#include <vector>

#include "platform/ui/win_types.h"

class QWidget;

namespace ui {

// The primary screen's work area first; empty when no screen is known.
std::vector<RECT> WorkAreas();
RECT WindowRect(const QWidget* window);
// Moves (and sizes) the window to the rectangle's frame geometry.
void MoveWindowTo(QWidget* window, const RECT& rect);

}  // namespace ui
