// The document's popup menus filled as they open: submenus greyed by the engine's features, and
// the lists (dictionaries, example files, bookmarks, alternatives, parts of speech) made from
// the document. The main window calls it from a menu's aboutToShow.
#pragma once

#include <functional>

#include "translation-editor/document/document_submenus.h"

class QMenu;

// The dynamic property under which a filled menu keeps the id of its first resource item.
inline constexpr char kSubmenuFirstIdProperty[] = "submenuFirstId";

// Greys the menu's submenu items and fills the menu itself when its first item names a list;
// a chosen item runs command with its id. Other menus are left alone.
void InitDocumentPopupMenu(QMenu* menu, DocumentSubmenus& submenus,
                           const std::function<void(int)>& command);
