/*
 * Appends items to a menu as QActions that carry the command id and flags as properties, and for a
 * UnicodeMenu also keeps the text in the menu's own list.
 */
#include "framework/controls/unicode_menu.h"

#include <QAction>

namespace controls {

namespace {

QAction* Append(QMenu& menu, unsigned flags, int commandId, const std::u16string& text) {
    // A separator ignores the text but still gets its id and flags below.
    QAction* action = (flags & kMenuSeparator) ? menu.addSeparator()
                                               : menu.addAction(QString::fromStdU16String(text));
    action->setProperty(kCommandIdProperty, commandId);
    action->setProperty(kMenuFlagsProperty, flags);
    // Either flag alone disables the item.
    action->setEnabled((flags & (kMenuGrayed | kMenuDisabled)) == 0);
    if (flags & kMenuChecked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

}  // namespace

bool UnicodeMenu::AppendItem(unsigned flags, int commandId, const std::u16string& text) {
    texts_.push_back(text);
    QAction* action = Append(*this, flags | kMenuOwnerDraw, commandId, text);
    // The text was pushed just before, so its index is size - 1: 0 for the first item.
    action->setData(static_cast<int>(texts_.size() - 1));
    return true;
}

bool AppendUnicodeMenuItem(QMenu& menu, unsigned flags, int commandId, const std::u16string& text) {
    // AppendItem is not virtual, so the cast is what lets a UnicodeMenu passed as a plain QMenu
    // record the text.
    if (auto* unicode = dynamic_cast<UnicodeMenu*>(&menu))
        return unicode->AppendItem(flags, commandId, text);
    // Any other menu shows the text as it is too: no code page in between.
    Append(menu, flags, commandId, text);
    return true;
}

}  // namespace controls
