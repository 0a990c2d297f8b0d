// The user dictionary's key screen: what it may turn away and what never.
#include "ej-engine/dictionary/ud_key_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ej {

namespace {

// Beginnings of keys always pass (ASCII letters without case), and a text
// longer than every key never does; a key added later counts at once.
TEST(UDKeyScreen, BeginningsOfKeysPassAndLongerTextsDoNot) {
    UDKeyScreen screen;
    EXPECT_TRUE(screen.MayBeginKey("anything"));  // no filter yet: nothing is turned away
    EXPECT_TRUE(screen.MayBeginKeyOfLength(1000));
    const std::vector<std::u16string> keys = {u"BOY", u"BOYS", u"QUAGGA"};
    screen.Rebuild({keys.begin(), keys.end()}, {1, 1, 2});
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

// The keys' copy answers as a walk over the sorted keys does: the entries
// of the keys equal to a word and whether a longer key begins with it, for
// words shorter and longer than a head of four units; once a key has come,
// it no longer answers.
TEST(UDKeyScreen, EqualKeysAgreeWithTheSortedKeys) {
    std::vector<std::u16string> keys = {
        u"A",     u"AB",       u"AB",         u"ABC",      u"ABCD", u"ABCD",
        u"ABCDE", u"ABCDEFGH", u"ABCDF",      u"ABD",      u"BOY",  u"BOYS",
        u"INTER", u"INTERNAL", u"INTERNALLY", u"INTERVAL", u"Q",    u"\u30A2\u30A4"};
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < keys.size(); ++i) ids.push_back(i / 2 + 1);
    UDKeyScreen screen;
    screen.Rebuild({keys.begin(), keys.end()}, ids);
    std::vector<std::u16string> words = {u"", u"Z", u"AA", u"ABCDEF", u"INTERN", u"INTERNALS"};
    for (const auto& key : keys) {
        for (std::size_t n = 1; n <= key.size(); ++n) words.push_back(key.substr(0, n));
        words.push_back(key + u"A");
    }
    for (const auto& word : words) {
        SCOPED_TRACE(std::string(word.begin(), word.end()));
        std::vector<std::uint32_t> expected;
        std::size_t next = 0;
        while (next < keys.size() && keys[next] < word) ++next;
        for (; next < keys.size() && keys[next] == word; ++next) expected.push_back(ids[next]);
        const bool longer = next < keys.size() && keys[next].starts_with(word);
        UDKeyScreen::EqualKeys equal;
        if (word.empty()) {
            EXPECT_FALSE(screen.FindEqualKeys(word, equal));
            continue;
        }
        ASSERT_TRUE(screen.FindEqualKeys(word, equal));
        std::vector<std::uint32_t> found;
        for (std::size_t place = equal.first; place < equal.end; ++place)
            found.push_back(screen.IdAt(place));
        EXPECT_EQ(found, expected);
        EXPECT_EQ(equal.longerKeys, longer);
    }
    screen.Added(u"ABCDEFG");
    UDKeyScreen::EqualKeys equal;
    EXPECT_FALSE(screen.FindEqualKeys(u"ABC", equal));
}

}  // namespace

}  // namespace ej
