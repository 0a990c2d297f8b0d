/*
 * Opens a parent menu and its dictionary submenu the way the main window would, with the engine's
 * answers replaced by lambdas. One test follows the submenu from its placeholder item to a filled
 * list, a chosen item and a second filling, then switches the feature off and opens the parent
 * again.
 */
#include "translation-editor/ui/document_submenus_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "translation-editor/document/document_test_support.h"

namespace {

class DocumentSubmenusMenu : public document_test::DocumentTest {};

TEST_F(DocumentSubmenusMenu, ListsAreFilledAsTheyOpenAndSubmenusGreyedByFeature) {
    DocumentSubmenus submenus(Doc());
    bool userDictionaries = true;
    submenus.featureSupported = [&](const char16_t* feature) {
        // Captured by reference, so clearing userDictionaries later turns this feature off without
        // a new DocumentSubmenus.
        return userDictionaries || std::u16string(feature) != u"UDs";
    };
    submenus.userDictionaries = [] { return std::vector<std::string>{"Mine", "Team"}; };
    submenus.displayName = [](const std::string& name) {
        return std::u16string(name.begin(), name.end());
    };
    submenus.classifySelectionWord = [] { return 1; };
    QMenu top;
    top.addSeparator();  // a leading separator goes
    QMenu* add = top.addMenu("&Add Word to UD");
    // The placeholder's id marks the submenu as the dictionary list; the items made from it count
    // up from there, so "Team" gets 30302.
    add->addAction("")->setData(30301);
    std::vector<int> chosen;
    InitDocumentPopupMenu(&top, submenus, [&](int id) { chosen.push_back(id); });
    EXPECT_FALSE(top.actions().front()->isSeparator());
    EXPECT_TRUE(top.actions().front()->isEnabled());

    InitDocumentPopupMenu(add, submenus, [&](int id) { chosen.push_back(id); });
    ASSERT_EQ(add->actions().size(), 2);
    EXPECT_EQ(add->actions()[0]->text(), "Mine\tCtrl+H");
    EXPECT_EQ(add->actions()[1]->text(), "Team");
    add->actions()[1]->trigger();
    EXPECT_EQ(chosen, std::vector<int>{30302});
    // Filled again on the next opening, known by the id it had first.
    InitDocumentPopupMenu(add, submenus, [&](int id) { chosen.push_back(id); });
    // Still two: the old items were replaced, not added to.
    EXPECT_EQ(add->actions().size(), 2);

    userDictionaries = false;
    InitDocumentPopupMenu(&top, submenus, nullptr);
    EXPECT_FALSE(top.actions().front()->isEnabled());
}

}  // namespace
