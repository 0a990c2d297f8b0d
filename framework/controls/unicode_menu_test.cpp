/*
 * Appends through the free function to both kinds of menu and reads the resulting QActions back,
 * checking that text, state and properties survive and that a UnicodeMenu indexes its own texts.
 */
#include "framework/controls/unicode_menu.h"

#include <QAction>

#include "framework/ui/desktop_test_support.h"

namespace {

using controls::AppendUnicodeMenuItem;

class UnicodeMenuItems : public desktop_test::DesktopTest {};

TEST_F(UnicodeMenuItems, TextsOutsideTheCodePageSurviveOnEveryMenu) {
    // U+00E9 and U+20AC have no code in Shift-JIS; U+4E02 is a rare ideograph.
    const std::u16string text = u"café €5 丂 語";
    QMenu plain;
    controls::UnicodeMenu unicode;
    // Both menus go through as QMenu pointers, so the function has to find out the kind by itself.
    for (QMenu* menu : {&plain, static_cast<QMenu*>(&unicode)}) {
        ASSERT_TRUE(AppendUnicodeMenuItem(*menu, controls::kMenuGrayed, 33102, text));
        QAction* action = menu->actions().back();
        EXPECT_EQ(action->text().toStdU16String(), text);
        EXPECT_FALSE(action->isEnabled());
        EXPECT_EQ(action->property(controls::kCommandIdProperty).toInt(), 33102);
    }
    EXPECT_EQ(plain.actions().back()->property(controls::kMenuFlagsProperty).toUInt(),
              controls::kMenuGrayed);
    // The owner-draw bit is added on this menu only: 0x0001 becomes 0x0101, while the plain menu
    // keeps 0x0001.
    EXPECT_EQ(unicode.actions().back()->property(controls::kMenuFlagsProperty).toUInt(),
              controls::kMenuGrayed | controls::kMenuOwnerDraw);
}

TEST_F(UnicodeMenuItems, ItemDataIndexesTheMenusOwnTexts) {
    controls::UnicodeMenu menu;
    AppendUnicodeMenuItem(menu, 0, 1, u"一");
    AppendUnicodeMenuItem(menu, controls::kMenuChecked, 2, u"二");
    ASSERT_EQ(menu.actions().size(), 2);
    // The data is the position in ItemTexts, not the command id: ids 1 and 2 have data 0 and 1.
    EXPECT_EQ(menu.actions()[0]->data().toInt(), 0);
    EXPECT_EQ(menu.actions()[1]->data().toInt(), 1);
    EXPECT_TRUE(menu.actions()[1]->isChecked());
    EXPECT_EQ(menu.ItemTexts(), (std::vector<std::u16string>{u"一", u"二"}));
}

}  // namespace
