/*
 * Builds a menu bar from a resource file and checks its structure, a shortcut and the commands
 * sent when actions are triggered.
 */
#include "platform/ui/menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/test_application.h"

TEST(Menus, ResourceMenusSendTheirCommandsAndCarryTheirKeys) {
    // Qt needs an application object before any widget is made.
    ui::test::EnsureApplication();
    const auto file = ui::ResourceFile::Load("test.rc.txt");
    QMenuBar bar;
    std::vector<int> commands;
    ui::BuildMenuBar(bar, file.Menu(128, 0), file.Accelerators(128, 0),
                     [&](int id) { commands.push_back(id); });
    const auto top = bar.actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "&File");
    QMenu* fileMenu = top[0]->menu();
    ASSERT_NE(fileMenu, nullptr);
    const auto items = fileMenu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(items[1]->isSeparator());
    ASSERT_NE(items[2]->menu(), nullptr);
    items[0]->trigger();
    items[2]->menu()->actions().at(0)->trigger();
    // This top-level item has no popup, so its entry in the bar sends a command itself.
    top[1]->trigger();
    // The ids arrive in the order of the three triggers above.
    EXPECT_EQ(commands, (std::vector<int>{0xE100, 0xE110, 57665}));
}
