// Where the editor's tool windows stand between runs: kept by name in the editor's settings,
// relative to the window they belong to.
#pragma once

#include <string>

class QWidget;

void SaveToolWindowPlacement(QWidget* window, const std::string& name);
// False when no place is kept or its size is outside 10 .. 1000 pixels; a place that is kept
// is moved into the work area.
bool RestoreToolWindowPlacement(QWidget* window, const std::string& name);
