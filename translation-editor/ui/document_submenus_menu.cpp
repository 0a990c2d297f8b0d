/*
 * Refreshes a popup menu as it opens: surplus separators go, submenus are greyed by whether the
 * engine supports them, and a menu standing for a list has its old items swapped for fresh ones.
 * The id of a menu's first item decides which list it shows, and a parent menu reads that same id
 * from each submenu to grey it.
 */
#include "translation-editor/ui/document_submenus_menu.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

// An action without data counts as id 0.
int CommandOf(const QAction* action) {
    const QVariant data = action->data();
    return data.isValid() ? data.toInt() : 0;
}

// The id of a menu's first resource item, remembered once the menu has been filled.
int FirstIdOf(QMenu* menu) {
    const QVariant kept = menu->property(kSubmenuFirstIdProperty);
    if (kept.isValid()) return kept.toInt();
    const QList<QAction*> actions = menu->actions();
    return actions.isEmpty() ? 0 : CommandOf(actions.front());
}

void EnableSubmenus(QMenu* menu, DocumentSubmenus& submenus) {
    // Starting as true makes a leading separator count as a repeated one.
    bool afterSeparator = true;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            // No separator first or twice in a row.
            if (afterSeparator) menu->removeAction(action);
            afterSeparator = true;
            continue;
        }
        afterSeparator = false;
        if (QMenu* sub = action->menu())
            action->setEnabled(submenus.IsSubmenuEnabled(FirstIdOf(sub)));
    }
}

}  // namespace

void InitDocumentPopupMenu(QMenu* menu, DocumentSubmenus& submenus,
                           const std::function<void(int)>& command) {
    if (!menu) return;
    EnableSubmenus(menu, submenus);
    const int firstId = FirstIdOf(menu);
    const std::optional<std::vector<SubmenuItem>> items = submenus.Fill(firstId);
    if (!items) return;
    // Kept before the old items go: an empty list would leave no first item to read at the next
    // opening.
    menu->setProperty(kSubmenuFirstIdProperty, firstId);
    // The bookmark menu keeps its six fixed items.
    const QList<QAction*> actions = menu->actions();
    // With 9 actions in the bookmark menu, indexes 6 to 8 are replaced; the minimum covers a
    // shorter menu.
    const qsizetype keep =
        firstId == document_submenu::kBookmarks
            ? std::min<qsizetype>(actions.size(), qsizetype(document_submenu::kBookmarkFixedItems))
            : 0;
    for (qsizetype i = keep; i < actions.size(); ++i) {
        // removeAction does not delete the action, hence the deleteLater. The loop walks a copy of
        // the list, so its indexes hold.
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    for (const SubmenuItem& item : *items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(
            QString::fromUtf16(item.text.data(), static_cast<qsizetype>(item.text.size())));
        action->setData(item.id);
        action->setEnabled(!item.greyed);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const int id = item.id;
        // The lambda holds its own copy of command, which the caller may drop before an item is
        // chosen.
        QObject::connect(action, &QAction::triggered, menu, [command, id] {
            if (command) command(id);
        });
    }
}
