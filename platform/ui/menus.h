// Menus and accelerators of a resource file made into the toolkit's menus:
// each item becomes an action that sends its command id, and an accelerator
// gives the action of its command its keys.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/resources.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace ui {

using CommandHandler = std::function<void(int command)>;

// Top-level items of the menu become the bar's menus (or actions).
void BuildMenuBar(QMenuBar& bar, const std::vector<MenuItem>& items,
                  const std::vector<Accelerator>& accelerators, const CommandHandler& command);
void BuildMenu(QMenu& menu, const std::vector<MenuItem>& items,
               const std::vector<Accelerator>& accelerators, const CommandHandler& command);

}  // namespace ui
