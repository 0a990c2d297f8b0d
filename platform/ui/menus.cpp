/*
 * Turns a tree of menu items into Qt menus and actions. The bar and the popups share one template,
 * which calls BuildMenu for each nested level, so the same accelerators and handler reach every
 * depth.
 */
#include "platform/ui/menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/application.h"

namespace ui {

namespace {

QAction* MakeAction(QWidget* owner, const MenuItem& item,
                    const std::vector<Accelerator>& accelerators, const CommandHandler& command) {
    auto* action = new QAction(item.text, owner);
    // The first accelerator listed for the command wins; later ones for the same command are
    // ignored.
    for (const auto& accelerator : accelerators)
        if (accelerator.command == item.command) {
            action->setShortcut(QKeySequence(accelerator.keys));
            break;
        }
    const int id = item.command;
    // The handler and id are captured by value because the action outlives this call and the item
    // it was made from.
    QObject::connect(action, &QAction::triggered, action,
                     [command, id] { Guarded([&] { command(id); }); });
    return action;
}

template <class Container>
void AddItems(Container& container, const std::vector<MenuItem>& items,
              const std::vector<Accelerator>& accelerators, const CommandHandler& command) {
    for (const auto& item : items) {
        if (item.separator) {
            container.addSeparator();
        } else if (!item.items.empty() || item.command == 0) {
            // An item without children and with command 0 also lands here and becomes an empty
            // popup, as it has no id to send.
            QMenu* popup = container.addMenu(item.text);
            BuildMenu(*popup, item.items, accelerators, command);
        } else {
            // The container is the action's parent and so deletes it.
            container.addAction(MakeAction(&container, item, accelerators, command));
        }
    }
}

}  // namespace

void BuildMenuBar(QMenuBar& bar, const std::vector<MenuItem>& items,
                  const std::vector<Accelerator>& accelerators, const CommandHandler& command) {
    AddItems(bar, items, accelerators, command);
}

void BuildMenu(QMenu& menu, const std::vector<MenuItem>& items,
               const std::vector<Accelerator>& accelerators, const CommandHandler& command) {
    AddItems(menu, items, accelerators, command);
}

}  // namespace ui
