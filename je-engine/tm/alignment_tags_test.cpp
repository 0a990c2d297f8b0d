/*
 * Runs both tag parsers over accepted and refused texts and compares status, tag-free text and
 * keys. The last test joins text and keys with a tab and reads them back through tm_parse_keys,
 * which ties the key format written here to its reader.
 */
#include "je-engine/tm/alignment_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "je-engine/tm/tm_match.h"

namespace je {
namespace {

TEST(AlignmentTags, English) {
    // An empty tagFree in a row of status 0 means that the text is not compared, as for the long
    // span. A tag still open at the end of the text gives status 0 and no key.
    const struct {
        std::string text;
        int status;
        const char* tagFree;
        const char* keys;
    } cases[] = {
        {"I <1:saw> the <2:big dog>.", 0, "I saw the big dog.", "1;2;4:2;10;16"},
        {"<1:Hi> there", 0, "Hi there", "1;0;1"},
        {"a \\<b\\> \\\\", 0, "a <b> \\", ""},
        {"open <3:tag", 0, "open tag", ""},
        {"x<1:y> z", 38, "", ""},
        {"x <1:y>z", 38, "", ""},
        {"<1:a> <2:b>", 0, "a b", "1;0;0:2;2;2"},
        {"<1:a><2:b>", 38, "", ""},
        {"<:a>", 38, "", ""},
        {"<12345:a>", 37, "", ""},
        {"a> b", 36, "", ""},
        {"<1:a <2:b>", 36, "", ""},
        {"tab\there", 35, "", ""},
        {"bad \\q", 35, "", ""},
        {"<1:" + std::string(41, 'x') + ">", 0, "", "1;0;40"},
        {"<1:" + std::string(42, 'x') + ">", 33, "", ""},
    };
    for (const auto& c : cases) {
        std::string tagFree, keys;
        EXPECT_EQ(tm_parse_english_tags(c.text, tagFree, keys), c.status) << c.text;
        // Outputs are compared only on success, as a refused text may leave them partly filled.
        if (c.status != 0) continue;
        if (*c.tagFree) {
            EXPECT_EQ(tagFree, c.tagFree) << c.text;
        }
        EXPECT_EQ(keys, c.keys) << c.text;
    }
}

TEST(AlignmentTags, JapaneseWidensAndNeedsNoSeparators) {
    std::string tagFree, keys;
    // "あ<1:い>a" : "い" at bytes 2-3, then the widened "a".
    ASSERT_EQ(tm_parse_japanese_tags("\xA4\xA2<1:\xA4\xA4>a", tagFree, keys), 0);
    EXPECT_EQ(tagFree, "\xA4\xA2\xA4\xA4\xA3\xE1");
    // The span covers one two-byte character after another one, so it runs from byte 2 to byte 3.
    EXPECT_EQ(keys, "1;2;3");
    EXPECT_EQ(tm_parse_japanese_tags("<12345:\xA4\xA2>", tagFree, keys), 37);
    // Widening doubles the length: 67 letters take 134 bytes, 66 take 132, on either side of the
    // limit.
    EXPECT_EQ(tm_parse_japanese_tags("<1:" + std::string(67, 'x') + ">", tagFree, keys), 34);
    EXPECT_EQ(tm_parse_japanese_tags("<1:" + std::string(66, 'x') + ">", tagFree, keys), 0);
}

TEST(AlignmentTags, KeysOfBothSidesReadBackAsItems) {
    std::string source, sourceKeys, target, targetKeys;
    ASSERT_EQ(tm_parse_japanese_tags("<1:\xA4\xA2>\xA4\xA4", source, sourceKeys), 0);
    ASSERT_EQ(tm_parse_english_tags("<1:Ah> well", target, targetKeys), 0);
    // The tab separates the text from its keys, in the form tm_parse_keys takes.
    source += "\t" + sourceKeys;
    target += "\t" + targetKeys;
    std::vector<TmKeyItem> items;
    ASSERT_EQ(tm_parse_keys(source, target, items, 250, true), 1);
    // Both spans end at byte 1, one covering a single two-byte character and the other the two
    // letters of "Ah".
    EXPECT_EQ(items[0].sourceEnd, 1);
    EXPECT_EQ(items[0].targetEnd, 1);
    // The reader also cuts the tab and the keys off the string it is given.
    EXPECT_EQ(target, "Ah well");
}

}  // namespace
}  // namespace je
