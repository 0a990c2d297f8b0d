// The user dictionary's key screen: what it may turn away and what never.
#include "ej-engine/dictionary/ud_key_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Beginnings of keys always pass (ASCII letters without case), and a text
// longer than every key never does; a key added later counts at once.
TEST(UDKeyScreen, BeginningsOfKeysPassAndLongerTextsDoNot) {
    UDKeyScreen screen;
    EXPECT_TRUE(screen.MayBeginKey("anything"));  // no filter yet: nothing is turned away
    EXPECT_TRUE(screen.MayBeginKeyOfLength(1000));
    const std::vector<std::u16string> keys = {u"BOY", u"BOYS", u"QUAGGA"};
    screen.Rebuild({keys.begin(), keys.end()});
    EXPECT_TRUE(screen.MayBeginKeyOfLength(6));
    EXPECT_FALSE(screen.MayBeginKeyOfLength(7));
    for (const char* beginning : {"b", "Bo", "boy", "BOYS", "quag", "quagga"})
        EXPECT_TRUE(screen.MayBeginKey(beginning)) << beginning;
    EXPECT_FALSE(screen.MayBeginKey("quaggas"));
    const std::u16string longer = u"QUAGGAS";
    screen.Added(longer);
    EXPECT_TRUE(screen.MayBeginKeyOfLength(7));
    EXPECT_TRUE(screen.MayBeginKey("quaggas"));
    EXPECT_FALSE(screen.MayBeginKey("quaggass"));
}

}  // namespace
