// Menu items with UTF-16 texts appended at run time (alternative words in a
// popup menu, for example): the text is shown as it is, whatever the menu.
#pragma once

#include <QMenu>
#include <string>
#include <vector>

namespace controls {

// Menu flags the callers pass.
constexpr unsigned kMenuGrayed = 0x0001;
constexpr unsigned kMenuDisabled = 0x0002;
constexpr unsigned kMenuChecked = 0x0008;
constexpr unsigned kMenuOwnerDraw = 0x0100;
constexpr unsigned kMenuSeparator = 0x0800;

// The action's property holding the command id; "flags" holds the flags.
inline constexpr char kCommandIdProperty[] = "commandId";
inline constexpr char kMenuFlagsProperty[] = "menuFlags";

// A menu that keeps its items' texts; an item's data is the index of its
// text in that list.
class UnicodeMenu : public QMenu {
    Q_OBJECT
  public:
    using QMenu::QMenu;
    bool AppendItem(unsigned flags, int commandId, const std::u16string& text);
    const std::vector<std::u16string>& ItemTexts() const { return texts_; }

  private:
    std::vector<std::u16string> texts_;
};

// Appends to any menu; true on success.
bool AppendUnicodeMenuItem(QMenu& menu, unsigned flags, int commandId, const std::u16string& text);

}  // namespace controls
