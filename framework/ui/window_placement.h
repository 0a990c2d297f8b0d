// Keeping windows inside the visible desktop, and the start-up move out of a
// folder the user cannot write.
#pragma once

#include <vector>

#include "platform/ui/win_types.h"

class QWidget;

// Shrinks the rectangle to the bounds' size where it is larger and moves it
// inside them; a rectangle that fits keeps its size.
void ClampRectIntoBounds(RECT& rect, int left, int top, int right, int bottom);
// Into the work area of the screen it overlaps most; one that overlaps none (a
// screen removed since the last run) goes to the first (primary) work area.
// No work area at all leaves it as it is.
void ClampRectToWorkAreas(RECT& rect, const std::vector<RECT>& workAreas);
// With the work areas of the screens now attached.
void ClampRectToWorkArea(RECT& rect);
void FitWindowPosToWorkArea(int& x, int& y, int& width, int& height);

// Moves without resizing: left (then top) edges win over right (bottom) ones.
RECT MoveRectIntoBounds(const RECT& rect, const RECT& bounds);
// False when the window has no screen to go to.
bool MoveWindowIntoWorkArea(QWidget* window);

// A program started in a folder the user cannot write (the system folders)
// makes the user's documents folder its working folder, so that its file
// dialogs start there. Any other working folder stays.
void SetWorkingFolderToDocuments();
