/*
 * Checks how dialog templates are found by a name made of an id and a language, and how the text
 * resource format is parsed into strings, menus and accelerators. Language 2 (Spanish) falls back
 * to language 0 (English), while language 1 (Japanese) does not. Lookups that find nothing throw
 * ResourceNotFound, and text that cannot be parsed throws ResourceFormatError.
 */
#include "platform/ui/resources.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/controls.h"
#include "platform/ui/font_cache_leaks.h"
#include "platform/ui/test_application.h"

TEST(Resources, NamesAreTextMadeFromIdAndLanguage) {
    // The name is literal text and the sum in it is never worked out: 309 and 1 give
    // "309+1*10000", not "10309".
    EXPECT_EQ(ui::ResourceName(309, 1), "309+1*10000");
    EXPECT_EQ(ui::ResourceName(206, 0), "206+0*10000");
}

TEST(Resources, TemplatesLoadByNameAndSpanishFallsBackToEnglish) {
    ui::test::EnsureApplication();
    auto loaded = ui::LoadDialogTemplate("500+0*10000");
    // ASSERT ends the test here, since the next line dereferences root.
    ASSERT_TRUE(loaded.root);
    EXPECT_EQ(loaded.root->windowTitle(), "%s Sample");
    std::vector<int> ids;
    for (QWidget* control : loaded.controls) ids.push_back(ui::ControlId(control));
    EXPECT_EQ(ids, (std::vector<int>{1000, 1101, 1, 7}));

    EXPECT_TRUE(ui::DialogTemplateExists("500+2*10000"));
    EXPECT_FALSE(ui::DialogTemplateExists("500+1*10000"));  // Japanese has no fallback
    EXPECT_THROW(ui::LoadDialogTemplate("500+1*10000"), ui::ResourceNotFound);
    // A name with a path in front is refused like an absent one, although the plain name loads
    // above.
    EXPECT_THROW(ui::LoadDialogTemplate("../500+0*10000"), ui::ResourceNotFound);
}

TEST(Resources, TextFormatGivesStringsMenusAndAccelerators) {
    ui::test::EnsureApplication();
    const auto file = ui::ResourceFile::Load("test.rc.txt");
    EXPECT_EQ(file.String(101, 1), QString::fromUtf8("開く"));
    EXPECT_EQ(file.String(101, 2), "Open");  // Spanish falls back
    EXPECT_EQ(file.String(102, 0), "Tab\there \"quoted\"");
    // String 102 was just read in language 0, so this shows that Japanese does not borrow the
    // English text.
    EXPECT_THROW(file.String(102, 1), ui::ResourceNotFound);

    const auto& menu = file.Menu(128, 0);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].text, "&File");
    ASSERT_EQ(menu[0].items.size(), 3u);
    EXPECT_EQ(menu[0].items[0].command, 0xE100);
    EXPECT_TRUE(menu[0].items[1].separator);
    // at() throws on an empty submenu, where [] would be undefined behaviour.
    EXPECT_EQ(menu[0].items[2].items.at(0).text, "One");
    EXPECT_EQ(menu[1].command, 57665);
    EXPECT_EQ(file.Accelerators(128, 2).at(0).keys, "Ctrl+N");
}

TEST(Resources, MalformedTextFormatIsRefusedWithItsLine) {
    const char* bad[] = {
        "strings 0\n 101 \"unterminated\n",
        "strings x\n",
        "strings 0\n 101 \"a\" trailing\n",
        "menu 1 0\n item 5 \"a\"\n",  // no end
        "menu 1 0\n bogus\nend\n",
        "accelerators 1 0\n 5 \"Ctrl+A\"\n",
        "unknown block\n",
        "strings 0\n 99999999999 \"too big\"\n",
        "strings 0\n 1 \"bad \\q escape\"\n",
    };
    for (const char* text : bad)
        EXPECT_THROW(ui::ResourceFile::Parse(text), ui::ResourceFormatError) << text;
    std::string deep = "menu 1 0\n";
    for (int i = 0; i < 40; ++i) deep += "popup \"p\"\n";
    EXPECT_THROW(ui::ResourceFile::Parse(deep), ui::ResourceFormatError);
    try {
        ui::ResourceFile::Parse("# c\nstrings 0\n 1 \"a\"\n 2 oops\n");
        FAIL();
    } catch (const ui::ResourceFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
    }
}
