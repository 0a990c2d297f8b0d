/*
 * Checks the text helpers on small literal inputs, chiefly at their edges: repeated and bare keys,
 * empty pieces, texts shorter than the compared length, and the last word of the list.
 */
#include "ej-engine/dictionary/dictionary_text_helpers.h"

#include <gtest/gtest.h>

namespace ej {

namespace {

TEST(DictionaryTextHelpers, PropertyListsRoundTrip) {
    const auto properties =
        ParsePropertyList("FileType=X\nFileVersion = 5.2\n\nFoo\nFileType=Y", '\n');
    EXPECT_EQ(properties, (std::map<std::string, std::string>{
                              {"FileType", "X"}, {"FileVersion", "5.2"}, {"Foo", ""}}));
    // Not the input text again: the spaces around '=', the blank line and the second FileType are
    // gone, and Foo has gained its '='.
    EXPECT_EQ(FormatPropertyList(properties, '\n'), "FileType=X\nFileVersion=5.2\nFoo=");
    EXPECT_EQ(SplitText("\na\n\nb\n", '\n'), (std::vector<std::string>{"a", "b"}));
}

TEST(DictionaryTextHelpers, ComparisonsAndCommonWords) {
    EXPECT_TRUE(IsCommonWord("The"));
    EXPECT_TRUE(IsCommonWord("THE"));
    EXPECT_TRUE(IsCommonWord("oughtn"));
    EXPECT_FALSE(IsCommonWord("thee"));
    EXPECT_FALSE(IsCommonWord(""));
    EXPECT_TRUE(IsCommonWordWide(u"Because"));
    // The length 5 is past the end of both texts, which end together and so agree.
    EXPECT_TRUE(EqualPrefixNoCase("ab", "AB", 5));
    EXPECT_TRUE(EqualPrefixNoCase("abc", "abd", 2));
    EXPECT_FALSE(EqualPrefixNoCase("ab", "abc", 5));
    EXPECT_FALSE(EqualAsciiNoCase("ab", "abc"));
    // The repeated u"b" collapses in the set, and the nullptr ends the array.
    const char16_t* words[] = {u"b", u"a", u"b", nullptr};
    EXPECT_EQ(MakeWideStringSet(words), (std::set<std::u16string>{u"a", u"b"}));
}

}  // namespace

}  // namespace ej
